#pragma once
// Small model files for the role tests: models of one joint with named textures, and a fixture that
// loads files by id through the resource layer and holds a cast and its buffer.

#include "AppMaterial/AppMaterial.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstdlib>
#include <memory>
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

// Costume 0 in both forms, no lingerie, hairstyle 0 alone, every accessory slot empty.
inline CharaDressData PlainDress() {
    CharaDressData dress{};
    dress.costume[0] = dress.costume[1] = 0;
    dress.lingerie[0] = dress.lingerie[1] = -1;
    dress.hairstyle[0] = 0;
    dress.hairstyle[1] = dress.hairstyle[2] = -1;
    for (AccessorySlot& slot : dress.slot) {
        slot = AccessorySlot{-1, 2, 0, {0, 0, 0}, {0, 0, 0}, {100, 100, 100}};
    }
    return dress;
}

struct AlignedFree {
    void operator()(void* p) const { std::free(p); }
};

// Derived fixtures add their files in AddFiles; SetUp loads them all before the test.
class RoleFiles : public EngineStart {
protected:
    virtual void AddFiles() = 0;
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        AppMaterial::Setup();
        m_Folder = std::make_unique<restest::DataFolder>();
        m_Resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_Resources->Ready());
        AddFiles();
        ASSERT_TRUE(m_Folder->InstallTable());
        for (const FileId id : m_Files) {
            CLoadManager::RequestLoad(id, 7);
        }
        ASSERT_TRUE(restest::WaitLoadEnd());
        m_Cast.ResetData();
    }
    void TearDown() override {
        m_Cast.Exit();
        m_Buffer.reset();
        for (const FileId id : m_Files) {
            CResManager::FreeData(id);
        }
        m_Resources.reset();
        m_Folder.reset();
        AppMaterial::Cleanup();
        EngineStart::TearDown();
    }
    void Add(FileId id, const datakit::Bytes& bytes) {
        m_Files.push_back(id);
        m_Folder->AddFile(id, "f" + std::to_string(id) + ".bin", bytes);
    }
    // A 16-aligned buffer of at least `size` bytes, kept until the next call.
    void* Buffer(std::int64_t size) {
        m_Buffer.reset(std::aligned_alloc(16, static_cast<std::size_t>((size + 15) / 16 * 16)));
        return m_Buffer.get();
    }

    std::unique_ptr<restest::DataFolder> m_Folder;
    std::unique_ptr<restest::ResourceEnvironment> m_Resources;
    std::vector<FileId> m_Files;
    std::unique_ptr<void, AlignedFree> m_Buffer;
    CCast m_Cast;
};

} // namespace roletest
