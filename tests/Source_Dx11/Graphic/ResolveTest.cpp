// The resolve object: a full-screen copy of a target or a texture into its own target, read back.
#include "Source_Dx11/Graphic/Resolve.h"

#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/DdsWriter.h"

#include <vector>

namespace Vyxlib {
namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 36;

// Keeps a resolve object whose target has the size of the test images, so that a copy maps each
// texel to one pixel.
class Resolves : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        m_Resolve.m_Target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_Resolve.m_Target.Create(), 0);
    }
    void TearDown() override {
        // Released while the engine's device still exists.
        m_Resolve.m_Target.Release();
        EngineStart::TearDown();
    }

    std::vector<std::uint8_t> Copied() { return ReadPixels(*m_Resolve.m_Target.m_Image.m_Texture); }

    CImmediateRenderDevice m_Device;
    CResolve m_Resolve;
};

// Left half red, right half blue: a copy that samples the wrong texel or flips shows at the edge.
std::vector<std::uint8_t> EdgeImage() {
    std::vector<std::uint8_t> rgba(std::size_t{kWidth} * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            std::uint8_t* texel = &rgba[(std::size_t{y} * kWidth + x) * 4];
            // The edge lies between columns 31 and 32, so a shift by one texel or a mirrored copy
            // changes bytes there.
            texel[0] = x < kWidth / 2 ? 255 : 0;
            // Gives each row its own green value, which exposes a vertical flip. The last row
            // gives 35 * 7 = 245, which still fits in a byte.
            texel[1] = static_cast<std::uint8_t>(y * 7);
            texel[2] = x < kWidth / 2 ? 0 : 255;
            texel[3] = 255;
        }
    }
    return rgba;
}

TEST_F(Resolves, aTextureIsCopiedTexelForTexel) {
    const std::vector<std::uint8_t> rgba = EdgeImage();
    const std::vector<std::uint8_t> file = datakit::DdsFileBytes(datakit::RgbaDds(kWidth, kHeight, rgba));
    CTextureImage image;
    ASSERT_TRUE(image.Load(file.data(), file.size()));
    m_Resolve.ResolveTexture(&image, &m_Device);
    // Compares all 64 * 36 * 4 = 9216 bytes without tolerance, so any filtering between neighbours
    // would fail.
    EXPECT_EQ(Copied(), rgba);
}

TEST_F(Resolves, aTargetIsCopiedFromItsTexture) {
    CColorRenderTargetVr source;
    source.SetSize(kWidth, kHeight, 0);
    ASSERT_EQ(source.Create(), 0);
    source.SetClearColor(0.2f, 0.4f, 0.6f);
    source.Begin(&m_Device); // clears to its colour
    source.End(&m_Device);
    // White differs from the source in every colour channel, so a copy that only cleared its
    // target cannot pass.
    m_Resolve.m_Target.SetClearColor(1.0f, 1.0f, 1.0f);
    m_Resolve.Resolve(&source, &m_Device);
    const std::vector<std::uint8_t> pixels = Copied();
    // The first and the last texel, 0 and 2303, stand for the whole evenly coloured image. A draw
    // that misses a corner shows up in one of them.
    for (const std::size_t texel : {std::size_t{0}, std::size_t{kWidth * kHeight - 1}}) {
        EXPECT_EQ(pixels[texel * 4 + 0], 51) << texel;
        EXPECT_EQ(pixels[texel * 4 + 1], 102) << texel;
        EXPECT_EQ(pixels[texel * 4 + 2], 153) << texel;
    }
}

TEST_F(Resolves, theDepthCopyIsTheTargetOfAResolveObject) {
    // Compares addresses: both accessors must lead to one target, so a resolve into it is what
    // readers of the depth copy see.
    EXPECT_EQ(GetDepthCopyTarget(), &GetDepthResolve()->m_Target);
}

} // namespace
} // namespace Vyxlib
