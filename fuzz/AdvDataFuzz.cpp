// Any bytes as the story's message, stage, motion-table and face-lookup data: every query asked over
// its whole index range and beyond; nothing reads outside the bytes.
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Script/AdvScriptCtrl.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// One copy of the input serves as all four kinds of data at once, so every query meets the same
// bytes under a different reading. Answers are dropped, and only a bad memory access can fail the
// run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    CAdvScriptCtrl script;
    AdvScriptSetup setup;
    setup.messageData = bytes.data();
    setup.messageSize = bytes.size();
    setup.stageData = bytes.data();
    setup.stageSize = bytes.size();
    setup.tableData = bytes.data();
    setup.tableSize = bytes.size();
    setup.lookupData = bytes.data();
    setup.lookupSize = bytes.size();
    script.Setup(setup);
    char label[16];
    for (int group = 0; group < 8; ++group) {
        for (int number = 0; number < 8; ++number) {
            // The labels run from ms00text00000 to ms07text00007: 13 characters and a terminator,
            // within the 16 bytes.
            std::snprintf(label, sizeof(label), "ms%02dtext%05d", group, number);
            script.GetMessageText(label);
            script.GetMessageKey(label);
        }
    }
    for (std::int32_t i = -1; i < 64; ++i) {
        Vector4 p;
        Vector4 r;
        AdvCameraStream stream;
        script.GetPointPos(&p, i, false);
        script.GetPointPos(&p, i, true);
        script.GetBasePoint(&p, &r, i);
        script.GetCameraSetup(&stream, i);
        script.GetEffectRecord(i);
        script.GetTableRecord(i);
        // The masks fold i into a small range, so -1 becomes 3 here and 7 in the next call, while
        // 97 + i runs from 96 to 160.
        script.GetLookupEntry(i & 3, i);
        script.GetLookupRecord(i, i & 7);
        script.GetLookupRecord(97 + i, 0);
    }
    return 0;
}
