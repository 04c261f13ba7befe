// Any bytes as a compiled story script: bound, every part selected and run for a while on story
// objects that have no characters; nothing reads outside the bytes.
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvModelCtrl.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvTarget.h"
#include "Adv/Script/AdvScriptCtrl.h"

#include <cstdint>
#include <vector>

// Tries 20 pairs of kind and value, and for each part found collects its characters and
// backgrounds before starting and stepping it. One controller and one set of objects serve all the
// parts, so what one part leaves behind is there for the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    CAdvCamera camera;
    CAdvFieldCtrl field;
    CAdvPlayer player;
    CAdvTarget target;
    AdvModelCtrl models;
    CAdvScriptCtrl script;
    AdvScriptSetup setup;
    setup.script = bytes.data();
    setup.scriptSize = bytes.size();
    setup.camera = &camera;
    setup.field = &field;
    setup.player = &player;
    setup.target = &target;
    setup.models = &models;
    setup.bank = 2;
    script.Setup(setup);
    for (std::int32_t kind = 0; kind < 5; ++kind) {
        for (std::int32_t value = 0; value < 4; ++value) {
            if (!script.SelectPartBy(value, 0, kind)) {
                continue;
            }
            std::int32_t ids[5];
            std::int32_t raw[5];
            // The arrays start uninitialised, so this has to come before raw[0] is used below.
            script.CollectAppearCharas(ids, raw);
            std::int32_t backgrounds[16];
            script.CollectBackgrounds(backgrounds, 16);
            script.GetCharaResourceSet(raw[0], nullptr);
            script.Start();
            // A nonzero answer from Update ends the part; the limit of 300 frames stops one that
            // would never finish.
            for (int frame = 0; frame < 300 && script.Update() == 0; ++frame) {
            }
        }
    }
    return 0;
}
