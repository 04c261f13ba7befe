// A texture pack read from a data folder and built by the resource layer's deploy thread, which has
// no GL context of its own, then drawn on the main thread.
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/TextureDx11.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <memory>
#include <string_view>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

constexpr FileId kPackFile = 710;
constexpr std::uint32_t kWidth = 8;
constexpr std::uint32_t kHeight = 4;

// Vertices 0, 1 and 2 give corners (0,0), (2,0) and (0,2), so the clip positions are (-1,1), (3,1)
// and (-1,-3). That single triangle covers the whole viewport and needs no vertex buffer.
constexpr std::string_view kFullScreenVs = R"(#version 450
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.5, 1.0);
}
)";

// texelFetch takes whole texel coordinates and applies no filtering, so pixel (5,2) receives
// exactly texel (5,2) of level 0. A filtered sample could blend neighbours and spoil the
// byte-for-byte comparison.
constexpr std::string_view kFetchPs = R"(#version 450
layout(binding = 0) uniform sampler2D image;
layout(location = 0) out vec4 target;
void main() { target = texelFetch(image, ivec2(gl_FragCoord.xy), 0); }
)";

// Every texel differs from its neighbours and from the other image's.
std::vector<std::uint8_t> Texels(std::uint8_t seed) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // Blue numbers the texels through x + y * 8, which runs from 0 to 31. With seed 3 it
            // spans 6 to 37 and with seed 70 it spans 140 to 171, so swapped images or shifted
            // rows cannot compare equal.
            rgba.insert(rgba.end(), {std::uint8_t(seed + x * 9), std::uint8_t(seed + y * 31),
                                     std::uint8_t(seed * 2 + x + y * 8), 255});
        }
    }
    return rgba;
}

class TexturePackDeploy : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        m_folder = std::make_unique<restest::DataFolder>();
        m_resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_resources->Ready());
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the resource environment goes before the
        // folder, and both go while the engine is still started.
        m_resources.reset();
        m_folder.reset();
        EngineStart::TearDown();
    }

    // Draws `view` texel for texel into a fresh target on the main thread and reads it back.
    static std::vector<std::uint8_t> Draw(gpu::ShaderResourceView& view) {
        gpu::Device& device = *GetDeviceObject()->m_Device;
        gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
        gpu::Texture2DDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.format = gpu::Format::kR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindRenderTarget;
        auto target = device.CreateTexture2D(desc);
        auto vs = device.CreateVertexShader(kFullScreenVs.data(), kFullScreenVs.size());
        auto ps = device.CreatePixelShader(kFetchPs.data(), kFetchPs.size());
        // ASSERT_* returns nothing, so it cannot be used in a function that returns a vector. The
        // empty result also fails the caller's comparison, because Texels gives 128 bytes.
        if (target == nullptr || vs == nullptr || ps == nullptr) {
            ADD_FAILURE() << "no target or shaders";
            return {};
        }
        auto targetView = device.CreateRenderTargetView(target.get());
        gpu::RenderTargetView* targets[] = {targetView.get()};
        context.OMSetRenderTargets(1, targets, nullptr);
        // The viewport matches the target, so gl_FragCoord.x runs from 0.5 to 7.5 and truncates to
        // texel columns 0 to 7.
        const gpu::Viewport viewport{0.0f, 0.0f, float(kWidth), float(kHeight), 0.0f, 1.0f};
        context.RSSetViewports(1, &viewport);
        gpu::ShaderResourceView* views[] = {&view};
        context.PSSetShaderResources(0, 1, views);
        context.IASetInputLayout(nullptr);
        context.IASetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleList);
        context.VSSetShader(vs.get());
        context.PSSetShader(ps.get());
        context.Draw(3, 0);
        // The pixels are read before the locals go away. ClearState then unbinds the target, the
        // view and the shaders, so the context keeps no binding to objects released on return.
        std::vector<std::uint8_t> pixels = ReadPixels(*target);
        context.ClearState();
        return pixels;
    }

    std::unique_ptr<restest::DataFolder> m_folder;
    std::unique_ptr<restest::ResourceEnvironment> m_resources;
};

TEST_F(TexturePackDeploy, imagesBuiltOnTheDeployThreadDrawTexelForTexelOnTheMainThread) {
    const auto image = [](std::uint8_t seed) {
        return datakit::DdsFileBytes(datakit::RgbaDds(kWidth, kHeight, Texels(seed)));
    };
    // The block has one entry, "font", whose pack holds two images. The test therefore expects one
    // texture with two images, not two textures.
    m_folder->AddFile(
        kPackFile, "pack.bin",
        datakit::PackBlock(kBinTexturePack, {{{"font"}, datakit::TexturePack({image(3), image(70)})}}));
    ASSERT_TRUE(m_folder->InstallTable());

    CLoadManager::RequestLoad(kPackFile, 7);
    // The request and the wait are separate steps; the lookups below need the load to have ended.
    ASSERT_TRUE(restest::WaitLoadEnd());
    ASSERT_EQ(CResManager::GetTextureNum(kPackFile), 1);
    CTexture* pack = CResManager::GetTexture(kPackFile, 0);
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->GetImageCount(), 2);
    for (std::int32_t index = 0; index < 2; ++index) {
        sTextureImage* built = pack->GetImage(index);
        ASSERT_NE(built, nullptr);
        // Draw takes the view by reference, so a null view has to end the test before it is
        // dereferenced.
        ASSERT_NE(built->m_View, nullptr);
        EXPECT_EQ(Draw(*built->m_View), Texels(index == 0 ? 3 : 70)) << "image " << index;
    }
}

} // namespace
} // namespace Vyxlib
