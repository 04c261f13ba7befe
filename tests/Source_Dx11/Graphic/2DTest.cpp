// Immediate 2-D drawing on the engine's device into 64 x 36 targets.
#include "Source_Dx11/Graphic/2D.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;

// The exact pixel comparisons rest on this size. An image of 64 x 36 drawn over the whole target
// maps one texel to one pixel.
constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 36;
constexpr std::uint32_t kTag2d00 = MakeShaderTag("2d00");

// The whole target as a strip facing the viewer under the default culling (counter-clockwise): top
// left, bottom left, top right, bottom right.
std::array<C2DVertex, 4> FullQuad(float r, float g, float b) {
    // Depth is 0 and alpha 1 at each corner. The last two values are texture coordinates with v
    // growing downwards, so the top left corner (-1, 1) reads texel row 0 and an image lands
    // upright.
    return {{{-1, 1, 0, r, g, b, 1, 0, 0},
             {-1, -1, 0, r, g, b, 1, 0, 1},
             {1, 1, 0, r, g, b, 1, 1, 0},
             {1, -1, 0, r, g, b, 1, 1, 1}}};
}

// An image whose every texel differs from its neighbours.
std::vector<std::uint8_t> Pattern(std::uint32_t width = kWidth, std::uint32_t height = kHeight) {
    // Rows are packed without padding, four bytes per texel, because the tests compare the whole
    // vector with the pixels read back.
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* texel = &rgba[(std::size_t{y} * width + x) * 4];
            // At 64 x 36 neither channel wraps: the last texel holds 63 * 4 = 252 and 35 * 7 =
            // 245. In a larger image the cast keeps the low byte, so red repeats after 64 columns,
            // yet a step sideways still changes it by 4 modulo 256.
            texel[0] = static_cast<std::uint8_t>(x * 4);
            texel[1] = static_cast<std::uint8_t>(y * 7);
            // Blue mixes both coordinates with different weights, (1, 0) giving 13 and (0, 1)
            // giving 29, so a picture with its axes swapped cannot pass the comparison.
            texel[2] = static_cast<std::uint8_t>((x * 13 + y * 29) & 0xFF);
            texel[3] = 255;
        }
    }
    return rgba;
}

// Fixture that starts the engine in a window, readies shaders and render states and binds a small
// target, so a test body can draw at once and read the result with Pixels(). The tear-down runs
// the other way round and leaves the engine itself to the end.
class Draw2D : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // m_device is constructed with a null argument and filled here from an immediate device,
        // after Start. The calls drawn through it therefore show up in the trace set on the
        // engine's immediate context.
        m_device.SetFrom(CImmediateRenderDevice());
        gpu::Device& device = *GetDeviceObject()->m_Device;
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test draws without its
        // shaders or states. TearDown still runs in that case.
        ASSERT_TRUE(RegisterEngineShaders(device));
        ASSERT_TRUE(InitRenderStates(device));
        // With blending off a pixel takes the drawn colour as it is, whatever the target held
        // before, which the exact comparisons need.
        SetBlendEnable(false);
        m_target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_target.Create(), 0);
        // The target stays bound for the whole test. A test that wants another one calls Begin on
        // that, as the back buffer test does.
        m_target.Begin(&m_device);
    }
    void TearDown() override {
        // The context was given the address of m_trace, a member of this fixture, so the pointer
        // is taken back before the fixture is destroyed. The clean-up calls below are not recorded
        // either.
        Context().SetTrace(nullptr);
        // The C2D slots are static and outlive a test; a texture left in them would show up in the
        // next one.
        C2D::ClearTextures();
        ClearTextureSlots(&m_device);
        m_target.Release();
        ReleaseRenderStates();
        ReleaseShaders();
        EngineStart::TearDown();
    }

    static gpu::DeviceContext& Context() { return *GetDeviceObject()->m_ImmediateContext; }
    // Recording starts at this call. Tests make it shortly before the draws they check, so the
    // expected call counts leave out the fixture's own set-up.
    void Trace() { Context().SetTrace(&m_trace); }
    // Spells a device object the way the trace does, as "#" and its number or "null", because the
    // tests compare argument strings.
    static std::string Id(const gpu::DeviceChild* object) {
        return object != nullptr ? "#" + std::to_string(object->Id()) : "null";
    }
    std::vector<std::uint8_t> Pixels() { return ReadPixels(*m_target.m_Image.m_Texture); }

    CColorRenderTargetVr m_target;
    CDeferredRenderDevice m_device{nullptr};
    gpu::CallTrace m_trace;
};

TEST_F(Draw2D, aColourQuadFillsTheTarget) {
    const std::array<C2DVertex, 4> quad = FullQuad(0.0f, 1.0f, 0.0f);
    std::array<C2DVertexColor, 4> colours{};
    for (std::size_t i = 0; i < 4; ++i) {
        // C2DVertexColor has the layout of the first seven floats of C2DVertex, position and
        // colour, so copying its size drops just u and v.
        std::memcpy(&colours[i], &quad[i], sizeof(C2DVertexColor));
    }
    // The first argument names the vertex type: 1 goes with C2DVertexColor, as 0 goes with
    // C2DVertexPos and 2 with C2DVertex in the other tests.
    C2D::RenderQuad(1, colours.data(), &m_device, kTag2d00);
    ExpectEveryPixel(Pixels(), 0, 255, 0, 255);
}

TEST_F(Draw2D, aPositionQuadDrawsWith2d00Variant1WhateverTheTag) {
    const std::array<C2DVertexPos, 4> quad{{{-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}}};
    Trace();
    C2D::RenderQuad(0, quad.data(), &m_device, MakeShaderTag("MV00"));
    const auto layouts = m_trace.Calls("IASetInputLayout");
    ASSERT_EQ(layouts.size(), 1u);
    // The bound input layout shows which shader was picked: variant 1 of 2d00, although the call
    // passed MV00.
    EXPECT_EQ(layouts[0].args, Id(FindVsShader(kTag2d00, 1)->GetLayout()));
    // 5 is Direct3D's value for a triangle strip, which the corner order of the quad relies on.
    EXPECT_EQ(m_trace.Calls("IASetPrimitiveTopology")[0].args, "5");
    ExpectEveryPixel(Pixels(), 255, 255, 255, 255);
}

TEST_F(Draw2D, twoDrawsBothReadTheStartOfTheBufferAndTheSecondReplacesTheFirst) {
    Trace();
    const std::array<C2DVertex, 4> red = FullQuad(1.0f, 0.0f, 0.0f);
    const std::array<C2DVertex, 4> blue = FullQuad(0.0f, 0.0f, 1.0f);
    std::vector<C2DVertexColor> vertices(4);
    for (const auto* quad : {&red, &blue}) {
        for (std::size_t i = 0; i < 4; ++i) {
            std::memcpy(&vertices[i], &(*quad)[i], sizeof(C2DVertexColor));
        }
        C2D::RenderColor(vertices.data(), 4, 4, kTag2d00, &m_device);
    }
    const auto draws = m_trace.Calls("DrawIndexed");
    ASSERT_EQ(draws.size(), 2u);
    // The arguments are index count, start index and base vertex. Zeros in both draws mean that
    // the second one did not append behind the first, and the blue target shows that it read its
    // own vertices.
    EXPECT_EQ(draws[0].args, "4, 0, 0");
    EXPECT_EQ(draws[1].args, "4, 0, 0");
    ExpectEveryPixel(Pixels(), 0, 0, 255, 255);
}

// Adds a pack of two 1 x 1 images, so the colour of the target tells which image index was used:
// white for 0, grey 128 for 1.
class Draw2DTextured : public Draw2D {
protected:
    void SetUp() override {
        Draw2D::SetUp();
        const std::vector<std::uint8_t> white =
            datakit::DdsFileBytes(datakit::RgbaDds(1, 1, {255, 255, 255, 255}));
        const std::vector<std::uint8_t> grey =
            datakit::DdsFileBytes(datakit::RgbaDds(1, 1, {128, 128, 128, 255}));
        const std::vector<std::uint8_t> pack = datakit::TexturePack({white, grey});
        ASSERT_TRUE(m_texture.Construct(pack.data(), pack.size()));
    }
    void TearDown() override {
        // The slots may still point at m_texture, so they are emptied before Destruct; the same
        // call in Draw2D::TearDown would come too late for that.
        ClearTextureSlots(&m_device);
        m_texture.Destruct();
        Draw2D::TearDown();
    }
    std::vector<gpu::TraceEntry> PixelBinds() const { return m_trace.Calls("PSSetShaderResources"); }

    CTexture m_texture;
};

TEST_F(Draw2DTextured, skipsASlotWhoseImageIndexIsNone) {
    C2D::SetTexture(&m_texture, 0, 0);
    // Slot 3 gets a real texture, so only the image index can make the draw pass over it.
    C2D::SetTexture(&m_texture, kC2DNoImage, 3);
    Trace();
    const std::array<C2DVertex, 4> quad = FullQuad(1.0f, 1.0f, 1.0f);
    C2D::Render(quad.data(), 4, 4, kTag2d00, &m_device);
    const auto binds = PixelBinds();
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].args, "0, [" + Id(m_texture.GetImage(0)->m_View.get()) + "]");
    ExpectEveryPixel(Pixels(), 255, 255, 255, 255);
}

TEST_F(Draw2DTextured, clearingTheSlotsKeepsTheImageIndices) {
    C2D::SetTexture(&m_texture, 1, 0);
    ClearTextureSlots(&m_device);
    EXPECT_EQ(C2D::m_Textures[0].m_Texture, nullptr);
    EXPECT_EQ(C2D::m_Textures[0].m_Index, 1u);
    // The pointer is put back by hand, without SetTexture, so the draw has to use the index that
    // survived: image 1, grey and not white.
    C2D::m_Textures[0].m_Texture = &m_texture;
    const std::array<C2DVertex, 4> quad = FullQuad(1.0f, 1.0f, 1.0f);
    C2D::Render(quad.data(), 4, 4, kTag2d00, &m_device);
    ExpectEveryPixel(Pixels(), 128, 128, 128, 255);
    // ClearTextures, unlike ClearTextureSlots, sets the index back to 0 as well.
    EXPECT_EQ(C2D::ClearTextures(), 0);
    EXPECT_EQ(C2D::m_Textures[0].m_Index, 0u);
}

// One draw longer than the buffer: primitive is 3 for a triangle list or 4 for a strip, and draws
// lists the DrawIndexed arguments expected for each part.
struct LongDraw {
    const char* name;
    std::int32_t primitive;
    std::uint32_t count;
    std::vector<std::string> draws;
};

class Draw2DLong : public Draw2D, public ::testing::WithParamInterface<LongDraw> {};

// Every vertex but the last few is degenerate, so the target is covered only when the vertices past the
// buffer's 2,048 are drawn as well.
TEST_P(Draw2DLong, isCutIntoPartsThatFitTheBufferWithALogLine) {
    const LongDraw& row = GetParam();
    std::vector<C2DVertexColor> vertices(row.count, C2DVertexColor{-1, -1, 0, 0, 0, 0, 1});
    const std::array<C2DVertex, 4> quad = FullQuad(1.0f, 0.0f, 1.0f);
    // The list needs two whole triangles, both counter-clockwise. The strip needs only the four
    // corners, with the first repeated in front to fill the same six places.
    const std::array<std::size_t, 6> order = row.primitive == 3
                                                 ? std::array<std::size_t, 6>{0, 1, 2, 2, 1, 3}
                                                 : std::array<std::size_t, 6>{0, 0, 0, 1, 2, 3};
    for (std::size_t i = 0; i < 6; ++i) {
        std::memcpy(&vertices[row.count - 6 + i], &quad[order[i]], sizeof(C2DVertexColor));
    }
    if (row.primitive == 4) {
        // The strip's last four vertices make the quad; the two before repeat its first corner.
        vertices[row.count - 6] = vertices[row.count - 4];
        vertices[row.count - 5] = vertices[row.count - 4];
    }
    std::string log;
    Trace();
    {
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        C2D::RenderColor(vertices.data(), row.count, row.primitive, kTag2d00, &m_device);
    }
    // The comparison is exact, so the line may appear once for the whole draw and not once for
    // each part.
    EXPECT_EQ(log, "Assert C2D::Render IndexBufferSizeOver\n");
    std::vector<std::string> draws;
    for (const auto& draw : m_trace.Calls("DrawIndexed")) {
        draws.push_back(draw.args);
    }
    EXPECT_EQ(draws, row.draws);
    ExpectEveryPixel(Pixels(), 255, 0, 255, 255);
}

// A list part holds whole triangles: 2046 = 682 * 3 is the most that fits in 2048, and 4500 - 2 *
// 2046 = 408. A strip part repeats the last two vertices of the part before it, so the parts start
// at 0, 2046 and 4092 and the last has 5000 - 4092 = 908. These even starts keep the winding of
// the strip.
INSTANTIATE_TEST_SUITE_P(
    Rows, Draw2DLong,
    ::testing::Values(LongDraw{"TriangleList", 3, 4500, {"2046, 0, 0", "2046, 0, 0", "408, 0, 0"}},
                      LongDraw{"TriangleStrip", 4, 5000, {"2048, 0, 0", "2048, 0, 0", "908, 0, 0"}}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(Draw2D, aLongDrawOfAKindThatCannotBeCutIsRefused) {
    std::vector<C2DVertexColor> vertices(3000, C2DVertexColor{0, 0, 0, 1, 1, 1, 1});
    Trace();
    C2D::RenderColor(vertices.data(), 3000, 8, kTag2d00, &m_device);
    EXPECT_TRUE(m_trace.Calls("DrawIndexed").empty());
    // No Map either: the refusal comes before the vertex buffer is touched.
    EXPECT_TRUE(m_trace.Calls("Map").empty());
}

// A DDS image inside a texture pack, built by the resource layer, drawn with C2D and read back.
class Draw2DFromPack : public Draw2D {
protected:
    static constexpr FileId kFile = 701;
    void SetUp() override {
        Draw2D::SetUp();
        m_blocks = std::make_unique<ResourceBlocks>(kFile);
        ASSERT_TRUE(m_blocks->Ready());
    }
    void TearDown() override {
        // The blocks are made after the engine start and dropped before its tear-down, so what
        // they build lives only while the engine runs.
        m_blocks.reset();
        Draw2D::TearDown();
    }

    // Builds a pack of one image of the given size through the resource layer and draws it over the
    // whole of the bound target.
    void DrawPackImage(const std::vector<std::uint8_t>& image, std::uint32_t width, std::uint32_t height) {
        const std::vector<std::uint8_t> file = datakit::PackBlock(
            kBinTexturePack,
            {{{"pattern"},
              datakit::TexturePack({datakit::DdsFileBytes(datakit::RgbaDds(width, height, image))})}});
        // The file has to be built first; GetTexture then finds the pack by file id and index 0.
        m_blocks->BuildFile(file);
        CTexture* texture = CResManager::GetTexture(kFile, 0);
        ASSERT_NE(texture, nullptr);
        SetSamplerFilterMode(0, 0);
        C2D::SetTexture(texture, 0, 0);
        const std::array<C2DVertex, 4> quad = FullQuad(1.0f, 1.0f, 1.0f);
        C2D::RenderQuad(2, quad.data(), &m_device, kTag2d00);
        // TearDown drops m_blocks before Draw2D::TearDown empties the slots, so the pointer to the
        // pack's texture is removed here.
        ClearTextureSlots(&m_device);
    }

    std::unique_ptr<ResourceBlocks> m_blocks;
};

TEST_F(Draw2DFromPack, drawsThePacksImageIntoATargetPixelForPixel) {
    const std::vector<std::uint8_t> image = Pattern();
    DrawPackImage(image, kWidth, kHeight);
    EXPECT_EQ(Pixels(), image);
}

TEST_F(Draw2DFromPack, drawsThePacksImageIntoTheBackBufferPixelForPixel) {
    CColorRenderTarget* back = GetBackBufferTarget();
    ASSERT_NE(back, nullptr);
    // The pattern takes the back buffer's own size, since a scaled image could not match pixel for
    // pixel.
    const std::uint32_t width = back->m_Image.m_Width;
    const std::uint32_t height = back->m_Image.m_Height;
    back->Begin(&m_device);
    const std::vector<std::uint8_t> image = Pattern(width, height);
    DrawPackImage(image, width, height);
    EXPECT_EQ(ReadPixels(*back->m_Image.m_Texture), image);
}

} // namespace
} // namespace Vyxlib
