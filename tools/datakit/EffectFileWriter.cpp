/*
 * Builds the file from the inside out, because each finished block's bytes become an entry or
 * section of the block around it. EffectPackage makes the package, and EffectFile puts it last in
 * the container, behind the texture pack if there are images.
 */
#include "tools/datakit/EffectFileWriter.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/EffectDataWriter.h"
#include "tools/datakit/TexturePackWriter.h"

namespace datakit {

Bytes EffectPackage(const EffectFileDesc& desc) {
    BinListWriter package;
    // Empty data still takes an entry, so a swap list that follows stays in second place.
    if (desc.effectData.empty()) {
        package.AddEmpty();
    } else {
        package.Add(desc.effectData);
    }
    if (desc.rawSwapList.has_value()) {
        package.Add(*desc.rawSwapList);
    } else if (desc.swapIds.has_value()) {
        package.Add(BuildModelIdList(*desc.swapIds));
    }
    BinBlockWriter block;
    block.AddSection(Vyxlib::kBinRaw, package.Build());
    if (!desc.models.empty()) {
        BinListWriter images;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < desc.models.size(); ++i) {
            names.push_back("model" + std::to_string(i));
        }
        images.Add(ToBytes(CsvNameText(names)));
        // A missing model keeps its place, so model i is entry i + 1: {A, nullopt, B} fills
        // entries 1 and 3.
        for (const std::optional<Bytes>& model : desc.models) {
            if (model.has_value()) {
                images.Add(*model);
            } else {
                images.AddEmpty();
            }
        }
        BinBlockWriter models;
        models.AddSection(Vyxlib::kBinGex2, images.Build());
        BinListWriter subBlocks;
        subBlocks.Add(models.Build());
        block.AddSection(Vyxlib::kBinContainer, subBlocks.Build());
    }
    return block.Build();
}

Bytes EffectFile(const EffectFileDesc& desc) {
    std::vector<Bytes> subBlocks;
    if (!desc.textureImages.empty()) {
        subBlocks.push_back(PackBlock(Vyxlib::kBinTexturePack, {{desc.textureNames, TexturePack(desc.textureImages)}}));
    }
    subBlocks.push_back(EffectPackage(desc));
    return ContainerBlock(subBlocks);
}

} // namespace datakit
