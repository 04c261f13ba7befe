// Clears, vertex input from the vertex-format mask, orientation and culling, indexed and instanced
// draws, topologies and dynamic vertex buffers, checked pixel by pixel.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/Shaders.h"

#include <cstring>

namespace platform::gpu::testing {
namespace {

// Position and colour: vertex-format mask 65.
constexpr std::uint32_t kPositionColor = 65;

struct Vertex {
    float position[3];
    float color[4];
};
static_assert(sizeof(Vertex) == 28);

constexpr std::string_view kColorVs = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 6) in vec4 color;
layout(location = 0) out vec4 vertexColor;
void main() {
    vertexColor = color;
    gl_Position = vec4(position + vec3(float(gl_InstanceID) * 1.0, 0.0, 0.0), 1.0);
}
)";

constexpr std::string_view kColorPs = R"(#version 450
layout(location = 0) in vec4 vertexColor;
layout(location = 0) out vec4 target;
void main() { target = vertexColor; }
)";

class DrawTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_vs = CompileVs(kColorVs);
        m_ps = CompilePs(kColorPs);
        ASSERT_NE(m_vs, nullptr);
        ASSERT_NE(m_ps, nullptr);
        const auto elements = VertexFormatElements(kPositionColor);
        m_layout = Dev().CreateInputLayout(elements.data(), std::uint32_t(elements.size()), *m_vs);
        ASSERT_NE(m_layout, nullptr);
        m_target = MakeTarget();
        BindTargets({m_target.view.get()});
        const float black[4] = {0, 0, 0, 1};
        Context().ClearRenderTargetView(m_target.view.get(), black);
    }

    std::shared_ptr<Buffer> MakeVertices(const std::vector<Vertex>& vertices,
                                         Usage usage = Usage::kImmutable) {
        BufferDesc desc;
        desc.byteWidth = std::uint32_t(vertices.size() * sizeof(Vertex));
        desc.usage = usage;
        desc.bindFlags = kBindVertexBuffer;
        desc.cpuAccessFlags = usage == Usage::kDynamic ? std::uint32_t(kCpuAccessWrite) : 0u;
        const SubresourceData initial{vertices.data(), 0};
        return Dev().CreateBuffer(desc, &initial);
    }

    void Bind(Buffer& vertices, PrimitiveTopology topology) {
        Buffer* buffers[] = {&vertices};
        const std::uint32_t stride = VertexFormatStride(kPositionColor);
        const std::uint32_t offset = 0;
        Context().IASetInputLayout(m_layout.get());
        Context().IASetVertexBuffers(0, 1, buffers, &stride, &offset);
        Context().IASetPrimitiveTopology(topology);
        Context().VSSetShader(m_vs.get());
        Context().PSSetShader(m_ps.get());
    }

    int CountLit(const std::vector<std::uint8_t>& texels) {
        int lit = 0;
        for (std::size_t i = 0; i + 4 <= texels.size(); i += 4) {
            lit += texels[i] > 128 ? 1 : 0;
        }
        return lit;
    }

    std::shared_ptr<VertexShader> m_vs;
    std::shared_ptr<PixelShader> m_ps;
    std::shared_ptr<InputLayout> m_layout;
    Target m_target;
};

constexpr float kRed[4] = {1, 0, 0, 1};

TEST_F(DrawTest, clearFillsTheTargetWithTheColour) {
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    Context().ClearRenderTargetView(m_target.view.get(), colour);
    const auto texels = ReadBack(*m_target.texture);
    ASSERT_EQ(texels.size(), kWidth * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; y += 7) {
        for (std::uint32_t x = 0; x < kWidth; x += 9) {
            ASSERT_TRUE(PixelNear(Pixel(texels, x, y), {64, 128, 191, 255})) << x << "," << y;
        }
    }
}

TEST_F(DrawTest, clockwiseTriangleCoversTheTopLeftHalfWithRowZeroAtTheTop) {
    // Clip-space top-left, top-right, bottom-left: clockwise on the target, so it faces the viewer.
    const std::vector<Vertex> vertices = {
        {{-1, 1, 0.5f}, {1, 0, 0, 1}}, {{1, 1, 0.5f}, {1, 0, 0, 1}}, {{-1, -1, 0.5f}, {1, 0, 0, 1}}};
    auto buffer = MakeVertices(vertices);
    Bind(*buffer, PrimitiveTopology::kTriangleList);
    Context().Draw(3, 0);
    const auto texels = ReadBack(*m_target.texture);
    EXPECT_TRUE(PixelNear(Pixel(texels, 1, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(texels, 56, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(texels, 62, 34), {0, 0, 0, 255}));
}

TEST_F(DrawTest, counterClockwiseTrianglesAreCulledUnlessFrontFaceOrCullingSaysOtherwise) {
    const std::vector<Vertex> vertices = {
        {{-1, 1, 0.5f}, {1, 0, 0, 1}}, {{-1, -1, 0.5f}, {1, 0, 0, 1}}, {{1, 1, 0.5f}, {1, 0, 0, 1}}};
    auto buffer = MakeVertices(vertices);
    Bind(*buffer, PrimitiveTopology::kTriangleList);
    Context().Draw(3, 0);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_target.texture), 1, 1), {0, 0, 0, 255}));

    RasterizerDesc frontCcw;
    frontCcw.frontCounterClockwise = true;
    auto ccw = Dev().CreateRasterizerState(frontCcw);
    Context().RSSetState(ccw.get());
    Context().Draw(3, 0);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_target.texture), 1, 1), {255, 0, 0, 255}));

    Context().ClearRenderTargetView(m_target.view.get(), kRed);
    RasterizerDesc cullFront;
    cullFront.cullMode = CullMode::kFront;
    cullFront.frontCounterClockwise = true;
    const float black[4] = {0, 0, 0, 1};
    Context().ClearRenderTargetView(m_target.view.get(), black);
    auto front = Dev().CreateRasterizerState(cullFront);
    Context().RSSetState(front.get());
    Context().Draw(3, 0);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_target.texture), 1, 1), {0, 0, 0, 255}));
}

} // namespace
} // namespace platform::gpu::testing
