// The immediate 3-D drawing on the engine's device, read back from a small target.
#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/Debug/DFigure.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/DdsWriter.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 36;

class Draw3D : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        SetBlendEnable(false);
        m_Target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_Target.Create(), 0);
        m_Target.Begin(&m_Device);
    }
    void TearDown() override {
        ClearRender3DTextures();
        m_Target.Release();
        EngineStart::TearDown();
    }

    // The red channel at a pixel.
    int Red(std::uint32_t x, std::uint32_t y) {
        return ReadPixels(*m_Target.m_Image.m_Texture)[(std::size_t{y} * kWidth + x) * 4];
    }

    CImmediateRenderDevice m_Device;
    CColorRenderTargetVr m_Target;
};

// A square of side 2 around the origin as a strip facing the viewer (counter-clockwise); u, v set.
std::vector<Render3DVertex> Square(float r, float g, float b) {
    return {{-1, 1, 0.5f, r, g, b, 1, 0, 0},
            {-1, -1, 0.5f, r, g, b, 1, 0, 1},
            {1, 1, 0.5f, r, g, b, 1, 1, 0},
            {1, -1, 0.5f, r, g, b, 1, 1, 1}};
}

// Without a texture in slot 0 the colour alone is drawn; the world matrix moves the square right by 1,
// the view-projection halves it: it covers x 0 .. 1 and y -0.5 .. 0.5 of clip space.
TEST_F(Draw3D, anUntexturedDrawShowsTheVertexColourThroughBothMatrices) {
    Matrix44 world = kIdentityMatrix;
    world.m[3][0] = 1.0f;
    Matrix44 viewProj = kIdentityMatrix;
    viewProj.m[0][0] = 0.5f;
    viewProj.m[1][1] = 0.5f;
    SetRender3DWorldMatrix(world);
    SetRender3DViewProjMatrix(viewProj);
    const std::vector<Render3DVertex> square = Square(0.2f, 0.4f, 0.6f);
    Render3D(square.data(), 4, 4, MakeShaderTag("3d00"), &m_Device);
    EXPECT_EQ(Red(48, 18), 51);
    EXPECT_EQ(Red(16, 18), 0);
    EXPECT_EQ(Red(48, 2), 0);
    EXPECT_EQ(Red(48, 33), 0);
}

TEST_F(Draw3D, aDrawOfMoreThanTheBufferHoldsIsRefusedWithALogLine) {
    SetRender3DWorldMatrix(kIdentityMatrix);
    SetRender3DViewProjMatrix(kIdentityMatrix);
    std::vector<Render3DVertex> vertices = Square(1.0f, 1.0f, 1.0f);
    vertices.resize(kRender3DMaxVertices + 1, vertices.back());
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    Render3D(vertices.data(), kRender3DMaxVertices + 1, 4, MakeShaderTag("3d00"), &m_Device);
    EXPECT_EQ(Red(32, 18), 0);
    EXPECT_NE(log.find("Render3D"), std::string::npos) << log;
    // The buffer's worth itself is drawn.
    Render3D(vertices.data(), kRender3DMaxVertices, 4, MakeShaderTag("3d00"), &m_Device);
    EXPECT_EQ(Red(32, 18), 255);
}

// The soft-depth drawing fades a sprite where the scene's depth behind it is near: a square at device
// depth 0.5 over a depth map that is 0.5 on the left (the square touches the scene) and 0.9 on the
// right (the scene lies far behind).
TEST_F(Draw3D, theSoftDepthDrawFadesWhereTheSceneIsNearBehindIt) {
    std::vector<float> depth(std::size_t{kWidth} * kHeight);
    for (std::size_t i = 0; i < depth.size(); ++i) {
        depth[i] = i % kWidth < kWidth / 2 ? 0.5f : 0.9f;
    }
    std::vector<std::uint8_t> bytes(depth.size() * 4);
    std::memcpy(bytes.data(), depth.data(), bytes.size());
    const std::vector<std::uint8_t> file =
        datakit::DdsFileBytes(datakit::Dx10Dds(kWidth, kHeight, 41, bytes));
    CTextureImage depthMap;
    ASSERT_TRUE(depthMap.Load(file.data(), file.size()));
    // 1 / fade distance 0.5 view units; near 1, far 100.
    const float rate[4] = {0.5f, 1.0f, 100.0f, 0.0f};
    std::shared_ptr<platform::gpu::Buffer> rateBuffer;
    ASSERT_TRUE(CreateConstantBuffer(rateBuffer, sizeof(rate), *GetDeviceObject()->m_Device));
    UpdateConstantBufferBoth(rateBuffer.get(), 1, rate, m_Device);

    SetRender3DWorldMatrix(kIdentityMatrix);
    SetRender3DViewProjMatrix(kIdentityMatrix);
    SetRender3DTexture(&depthMap, 0, 1);
    const std::vector<Render3DVertex> square = Square(0.2f, 0.4f, 0.6f);
    Render3D(square.data(), 4, 4, MakeShaderTag("3sft"), &m_Device);
    const std::vector<std::uint8_t> pixels = ReadPixels(*m_Target.m_Image.m_Texture);
    const auto at = [&](std::uint32_t x, std::uint32_t y, int channel) {
        return pixels[(std::size_t{y} * kWidth + x) * 4 + static_cast<std::size_t>(channel)];
    };
    EXPECT_EQ(at(48, 18, 0), 51);
    EXPECT_EQ(at(48, 18, 3), 255);
    EXPECT_EQ(at(16, 18, 0), 51);
    EXPECT_EQ(at(16, 18, 3), 0);
}

} // namespace
} // namespace Vyxlib

namespace Vyxlib {
namespace {

// Each entry point with a red square over the whole target, and one vertex more than it takes.
struct EntryCase {
    const char* name;
    std::uint32_t most;
    // Draws `count` vertices of a red square strip (the rest repeat its last corner).
    void (*draw)(std::uint32_t count, const CRenderDevice* device);
};

template <typename V, typename Make> std::vector<V> Strip(std::uint32_t count, Make make) {
    const float corners[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    std::vector<V> out;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto& c = corners[std::min<std::uint32_t>(i, 3)];
        out.push_back(make(c[0], c[1]));
    }
    return out;
}

const EntryCase kEntryCases[] = {
    {"colourVertices", kRender3DMaxVertices,
     [](std::uint32_t n, const CRenderDevice* d) {
         const auto v = Strip<Render3DColorVertex>(
             n, [](float x, float y) { return Render3DColorVertex{x, y, 0.5f, 1, 0, 0, 1}; });
         Render3DColor(v.data(), n, 4, MakeShaderTag("3d00"), d);
     }},
    {"byFormatOneIsColour", kRender3DMaxVertices,
     [](std::uint32_t n, const CRenderDevice* d) {
         const auto v = Strip<Render3DColorVertex>(
             n, [](float x, float y) { return Render3DColorVertex{x, y, 0.5f, 1, 0, 0, 1}; });
         Render3DByFormat(4, 1, v.data(), n, d);
     }},
    {"twoTexCoordsWithoutTextureDrawAsColour", kRender3DMaxVertices,
     [](std::uint32_t n, const CRenderDevice* d) {
         const auto v = Strip<Render3DTex2Vertex>(
             n, [](float x, float y) { return Render3DTex2Vertex{x, y, 0.5f, 1, 0, 0, 1, 0, 0, 0, 0}; });
         Render3DTex2(v.data(), n, 4, MakeShaderTag("3d00"), d);
     }},
    {"arraysWithColours", kRender3DMaxVertices,
     [](std::uint32_t n, const CRenderDevice* d) {
         const auto p = Strip<Vector4>(n, [](float x, float y) { return Vector4{x, y, 0.5f, 1}; });
         const std::vector<Vector4> c(n, Vector4{1, 0, 0, 1});
         Render3DArrays(p.data(), c.data(), n, 4, MakeShaderTag("3d00"), d);
     }},
    {"linesTakeSixtyFour", kRenderLinesMaxVertices,
     [](std::uint32_t n, const CRenderDevice* d) {
         // Horizontal lines over every row: a line list of the full width, one pair per row.
         std::vector<Render3DColorVertex> v;
         for (std::uint32_t i = 0; i < n; ++i) {
             const float y = 1.0f - 2.0f * (float(i / 2) + 0.5f) / float(kHeight);
             v.push_back({i % 2 == 0 ? -1.0f : 1.0f, y, 0.5f, 1, 0, 0, 1});
         }
         RenderLines(v.data(), n, d);
     }},
};

class Draw3DEntries : public Draw3D, public testing::WithParamInterface<EntryCase> {};

TEST_P(Draw3DEntries, DrawsTheirFormatAndRefuseOneVertexTooMany) {
    const EntryCase& row = GetParam();
    SetRender3DWorldMatrix(kIdentityMatrix);
    SetRender3DViewProjMatrix(kIdentityMatrix);
    SetLineViewProjMatrix(kIdentityMatrix);
    SetLineWorldMatrix(kIdentityMatrix);
    std::string log;
    {
        platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
        row.draw(row.most + 1, &m_Device);
    }
    EXPECT_EQ(Red(32, 1), 0);
    EXPECT_NE(log.find("at most"), std::string::npos) << log;
    row.draw(std::min<std::uint32_t>(row.most, 2 * kHeight), &m_Device);
    EXPECT_EQ(Red(32, 1), 255);
}

INSTANTIATE_TEST_SUITE_P(Rows, Draw3DEntries, testing::ValuesIn(kEntryCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Draw3D, TexturedTwoCoordinateDrawsAreRefusedAbove418) {
    SetRender3DWorldMatrix(kIdentityMatrix);
    SetRender3DViewProjMatrix(kIdentityMatrix);
    CTextureBase placeholder;
    SetRender3DTexture(&placeholder, 0, 0);
    std::vector<Render3DTex2Vertex> v(kRender3DMaxTex2Vertices + 1, {1, -1, 0.5f, 1, 0, 0, 1, 0, 0, 0, 0});
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    Render3DTex2(v.data(), kRender3DMaxTex2Vertices + 1, 4, MakeShaderTag("3d00"), &m_Device);
    EXPECT_NE(log.find("at most 418"), std::string::npos) << log;
    ClearRender3DTextures();
}

} // namespace
} // namespace Vyxlib

namespace Vyxlib {
namespace {

TEST(DFigureMesh, SizesOfTheSharedFigures) {
    struct alignas(16) Block {
        std::uint8_t b[16];
    };
    std::vector<Block> block(CalcSphereMeshSize(16) / 16 + 1);
    DSphere sphere;
    ASSERT_TRUE(sphere.CreateMesh(16, block.data()));
    EXPECT_EQ(sphere.GetVertexCount(), 289u);
    EXPECT_EQ(sphere.GetIndexCount(), 1536u);
    EXPECT_EQ(CalcSphereMeshSize(16), 12u * 289 + 12u * 256);
    EXPECT_EQ(CalcCylinderMeshSize(16), 48u * 16 + 72);
    DCylinder cylinder;
    std::vector<Block> cylinderBlock(CalcCylinderMeshSize(16) / 16 + 1);
    ASSERT_TRUE(cylinder.CreateMesh(16, cylinderBlock.data()));
    EXPECT_EQ(std::uint64_t{cylinder.GetVertexCount()} * 12, CalcCylinderMeshSize(16));
    EXPECT_EQ(CalcFanMeshSize(16), 48u * 16 + 120);
    DFan fan;
    std::vector<Block> fanBlock(CalcFanMeshSize(16) / 16 + 1);
    ASSERT_TRUE(fan.ConstructHalf(16, fanBlock.data()));
    EXPECT_EQ(std::uint64_t{fan.GetVertexCount()} * 12, CalcFanMeshSize(16));
    ASSERT_TRUE(fan.Construct(8, fanBlock.data()));
    EXPECT_EQ(std::uint64_t{fan.GetVertexCount()} * 12, CalcFanMeshSize(8));
}

TEST_F(Draw3D, aHalfFanCoversOneSideOfItsAxisOnly) {
    SetBlendEnable(false);
    DFan& fan = SharedFan();
    ASSERT_TRUE(fan.ConstructHalf(16, nullptr));
    // Seen along x (z across the screen, x into its depth), the half turn from angle 0 to pi lies at
    // z >= 0 only: the right half of where a whole cylinder would stand.
    Matrix44 view = kIdentityMatrix;
    view.m[0][0] = 0.0f;
    view.m[0][2] = 0.5f;
    view.m[2][0] = 1.0f;
    view.m[2][2] = 0.0f;
    view.m[3][2] = 0.5f;
    fan.SetViewProjMatrix(view);
    fan.SetColor(1, 0, 0, 1);
    fan.Draw(m_Device);
    EXPECT_EQ(Red(40, 18), 255);
    EXPECT_EQ(Red(24, 18), 0);
    fan.Reset();
}

TEST_F(Draw3D, FiguresDrawTheirColourWhereTheyStand) {
    SetBlendEnable(false);
    CreateFigureMeshes();
    SetFigureViewProjMatrix(kIdentityMatrix);
    Matrix44 world = kIdentityMatrix;
    world.m[2][2] = 0.5f;
    world.m[3][2] = 0.5f; // inside the depth range
    SetFigureWorldMatrix(world);
    SetFigureColor(1, 0, 0, 1);
    SharedSphere().Draw(m_Device);
    EXPECT_EQ(Red(32, 18), 255);
    EXPECT_EQ(Red(2, 2), 0);
    SharedBox().Draw(m_Device);
    SharedCylinder().Draw(m_Device);
    SharedCapsule().Draw(m_Device);
    SharedAxis().Draw(m_Device);
    FreeFigureMeshes();
}

} // namespace
} // namespace Vyxlib
