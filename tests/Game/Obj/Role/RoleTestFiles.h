#pragma once
// Small model files for the role tests: models of one joint with named textures, as the resource layer
// loads them by id.

#include "Engine/File/BinBlock.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <string>
#include <vector>

namespace roletest {

inline datakit::Bytes Pack(const std::vector<std::string>& names) {
    std::vector<datakit::Bytes> images;
    for (std::size_t i = 0; i < names.size(); ++i) {
        datakit::DdsImage image;
        image.width = image.height = 4;
        image.fill = static_cast<std::uint8_t>(40 * i);
        images.push_back(datakit::DdsBytes(image));
    }
    return datakit::TexturePack(images);
}

// Models named `models`, each a chain of one joint with `meshes` objects, and one pack per model with
// the texture names given.
inline datakit::Bytes ModelFile(const std::vector<std::string>& models, int meshes,
                                const std::vector<std::string>& textures) {
    std::vector<datakit::Bytes> objects;
    std::vector<datakit::PackEntry> packs;
    for (std::size_t m = 0; m < models.size(); ++m) {
        objects.push_back(
            datakit::Gex2Bytes(casttest::ChainModel(1, std::vector<std::string>(meshes, "SKN0"))));
        packs.push_back({textures, Pack(textures)});
    }
    return datakit::ContainerBlock({datakit::TypedBlock(Vyxlib::kBinGex2, models, objects),
                                    datakit::PackBlock(Vyxlib::kBinTexturePack, packs)});
}

} // namespace roletest
