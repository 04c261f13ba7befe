/*
 * Builds the sample's effect files and writes them through the shared WriteSampleUiFiles. All four
 * ids get the same effect data, textures and models; only kSampleEffectFile also carries swap ids.
 */
#include "tools/sampledata/SampleEffectFiles.h"

#include "tools/datakit/EffectFileWriter.h"
#include "tools/sampledata/SampleEffects.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

namespace sampledata {

std::optional<std::vector<std::uint8_t>> SampleEffectFileBlock(std::int32_t id) {
    // Any other id gives an empty result, so a new effect file must be added both here and to the
    // list in WriteSampleEffectFiles.
    if (id != kSampleEffectFile && id != kSampleEffectFile2 && id != kSampleResultEffectFile &&
        id != kSampleStoryEffectFile) {
        return std::nullopt;
    }
    datakit::EffectFileDesc desc;
    desc.effectData = SampleEffectData();
    desc.textureNames = SampleEffectTextureNames();
    desc.textureImages = SampleEffectTextureImages();
    for (auto& model : SampleEffectModels()) {
        desc.models.emplace_back(std::move(model));
    }
    if (id == kSampleEffectFile) {
        // Every texture keeps its own image: 0 means no swap.
        desc.swapIds = std::vector<std::uint32_t>(static_cast<std::size_t>(kSampleEffectTextures), 0u);
    }
    return datakit::EffectFile(desc);
}

bool WriteSampleEffectFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    return WriteSampleUiFiles(gameData, names, {kSampleEffectFile, kSampleEffectFile2, kSampleResultEffectFile, kSampleStoryEffectFile},
                              &SampleEffectFileBlock, "effect file");
}

} // namespace sampledata
