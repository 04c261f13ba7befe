// Any bytes as the colour-grading pack (file 14211), built by the resource manager as the start-up
// builds it and taken by the action effect; every table number in the pack and a few outside are
// checked for use, selected and handed over. There is no device, so no table may pass the check.
#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "fuzz/FuzzPatch.h"
#include "fuzz/FuzzResource.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ColorGradingPackWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr FileId kGradingPack = 14211;

std::vector<std::uint8_t> Seed() {
    const datakit::GradingTable warm = datakit::MakeGradingTable([](float r, float g, float b) {
        return std::array<float, 3>{r * 1.1f, g, b * 0.9f};
    });
    return datakit::PackBlock(Vyxlib::kBinTexturePack,
                              {{{"grading"}, datakit::ColorGradingPack({datakit::IdentityGradingTable(), warm})}});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartFuzzResources(4u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (2u << 20)) {
        return 0;
    }
    static const std::vector<std::uint8_t> seed = Seed();
    const std::vector<std::uint8_t> bytes = PatchedInput(seed, data, size);
    if (!BuildFuzzFile(kGradingPack, bytes.data(), bytes.size())) {
        return 0;
    }

    CAppActionEffect& effect = GetAppActionEffect();
    effect.SetGradingPack();
    CColorGrading& grading = effect.GetColorGrading();
    Vyxlib::CTextureBase* pack = grading.GetPack();
    const std::int32_t tables = pack != nullptr ? std::min(pack->GetImageCount(), 64) : 0;
    for (std::int32_t table = -2; table <= tables + 1; ++table) {
        if (CColorGrading::IsTableUsable(pack, table, false)) {
            std::abort();
        }
        grading.SetTable(table);
        grading.Sync();
    }
    effect.Reset();
    grading.SetPack(nullptr);
    grading.Sync();
    CResManager::FreeData(kGradingPack);
    return 0;
}
