// The effect package of an effect file, from the sample file broken at random: its sections 5 and 0
// are read with every offset checked, the data set registered without the parts that are out of
// range, and every effect created and run for 30 frames of update, sync, sort and draw into a renderer
// that only counts.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/EffectLoader.h"
#include "fuzz/FuzzPatch.h"
#include "fx/RenderDx11.h"
#include "tests/fx/QuietRender.h"
#include "tests/support/MemoryRegions.h"
#include "tools/datakit/EffectDataWriter.h"
#include "tools/datakit/EffectFileWriter.h"
#include "tools/sampledata/SampleEffects.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class CCountingRender : public fxtest::CQuietRender {
public:
    // Reads every float handed over, as the GPU upload would.
    void Draw(const Fx::fxShaderAccessorDx11&, Fx::fxTopology, const Fx::fxStreams& s, std::uint32_t count) override {
        for (std::uint32_t v = 0; v < count; ++v) {
            m_sum += s.position != nullptr ? s.position[3 * v] : 0.0f;
        }
    }
    float m_sum = 0.0f;
};

std::vector<std::uint8_t> Seed() {
    datakit::EffectFileDesc desc;
    desc.effectData = sampledata::SampleEffectData();
    desc.swapIds = std::vector<std::uint32_t>{0, 1, 0, 2};
    return datakit::EffectPackage(desc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> seed = Seed();
    static const valkor::test::MemoryRegions regions; // the data sets' blocks
    static const std::unique_ptr<CEffectCtrl> ctrl = [] {
        auto c = std::make_unique<CEffectCtrl>();
        c->Init();
        c->SetupBuffer(nullptr);
        c->SetTextureNameLookup(nullptr);
        return c;
    }();
    CCountingRender render;
    std::vector<std::uint8_t> bytes = PatchedInput(seed, data, size);
    EffectFileView view;
    if (!ReadEffectFile(bytes.data(), bytes.size(), 14090, &view)) {
        return 0;
    }
    const std::int32_t set = ctrl->CreateEffectData(view.effectData, view.effectSize, 14090, view.swapList,
                                                    view.swapSize, 14090, EffectFileParts{});
    if (set < 0) {
        return 0;
    }
    for (const char* name : sampledata::SampleEffectNames()) {
        EffectRequest request;
        std::snprintf(request.name, sizeof request.name, "%s", name);
        InitEffectParam(&request, 0);
        (void)ctrl->CreateEffect(request);
    }
    for (int frame = 0; frame < 30; ++frame) {
        ctrl->Update(1.0f);
        ctrl->Sync();
        ctrl->SortDraw(nullptr, true);
        ctrl->Draw(nullptr);
    }
    ctrl->ClearEffectData(set);
    return 0;
}
