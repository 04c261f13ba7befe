// A texture pack inside a data block, built by the resource layer on the engine's device.
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstring>
#include <memory>

namespace Vyxlib {
namespace {

constexpr FileId kPackFile = 700;

// A 4 x 2 image whose texels count up from `first`.
std::vector<std::uint8_t> Image(std::uint8_t first) {
    std::vector<std::uint8_t> rgba(4 * 2 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // The sum wraps at 256. Image(100) holds the bytes 100 to 131, so its first and last byte
        // are enough to identify it.
        rgba[i] = static_cast<std::uint8_t>(first + i);
    }
    return datakit::DdsFileBytes(datakit::RgbaDds(4, 2, rgba));
}

class TexturePackLoad : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        m_blocks = std::make_unique<ResourceBlocks>(kPackFile);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use m_blocks
        // without checking it again.
        ASSERT_TRUE(m_blocks->Ready());
    }
    void TearDown() override {
        // The blocks are released while the engine's device is still up.
        m_blocks.reset();
        EngineStart::TearDown();
    }
    void Build(const std::vector<std::uint8_t>& file) const { m_blocks->BuildFile(file); }

    std::unique_ptr<ResourceBlocks> m_blocks;
};

TEST_F(TexturePackLoad, buildsOneTextureOfEveryPackWithItsImages) {
    Build(datakit::PackBlock(kBinTexturePack, {{{"font"}, datakit::TexturePack({Image(0), Image(100)})},
                                               {{"logo"}, datakit::TexturePack({Image(50)})}}));
    // Each block entry becomes one texture, numbered in entry order: "font" is 0 and "logo" is 1.
    ASSERT_EQ(CResManager::GetTextureNum(kPackFile), 2);
    CTexture* font = CResManager::GetTexture(kPackFile, 0);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetImageCount(), 2);
    EXPECT_EQ(font->GetWidth(1), 4u);
    // Image 1 is Image(100), 4 * 2 * 4 = 32 bytes long, so byte 31 is 100 + 31 = 131.
    std::vector<std::uint8_t> texels = ReadPixels(*font->GetImage(1)->m_Texture);
    EXPECT_EQ(texels[0], 100);
    EXPECT_EQ(texels[31], 131);
    EXPECT_EQ(CResManager::GetTexture(kPackFile, 1)->GetImageCount(), 1);
}

TEST_F(TexturePackLoad, anInconsistentPackBuildsAnEmptyTexture) {
    std::vector<std::uint8_t> pack = datakit::TexturePack({Image(0)});
    const std::uint32_t tooLarge = 1 << 20;
    // The word at byte 8 is the pack's data size. It now claims 1048576 bytes while the pack's one
    // image has 160, a 128-byte header and 32 bytes of texels.
    std::memcpy(pack.data() + 8, &tooLarge, 4);
    Build(datakit::PackBlock(kBinTexturePack, {{{"bad"}, pack}}));
    // A refused pack still takes its place in the file's texture list, so the textures after it
    // would keep their numbers. What marks the failure is the image count of 0.
    ASSERT_EQ(CResManager::GetTextureNum(kPackFile), 1);
    EXPECT_EQ(CResManager::GetTexture(kPackFile, 0)->GetImageCount(), 0);
}

} // namespace
} // namespace Vyxlib
