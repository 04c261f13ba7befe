// Clears, vertex input from the vertex-format mask, orientation and culling, indexed and instanced
// draws, topologies and dynamic vertex buffers, checked pixel by pixel.
#include "tests/platform/gpu/GpuFixture.h"

#include "bench/AllocCounter.h"
#include "platform/gpu/Shaders.h"
#include "tests/support/NamedRows.h"

#include <cstring>
#include <ostream>

namespace platform::gpu::testing {
namespace {

using valkor::test::PrintTo;

// Position and colour: vertex-format mask 65.
constexpr std::uint32_t kPositionColor = 65;

// Must match the layout that mask 65 describes, because the buffers are filled straight from
// arrays of this struct. 65 is 1 + 64, bits 0 and 6, and those bits are also the input locations
// in the vertex shader below.
struct Vertex {
    float position[3];
    float color[4];
};
// Three floats and four floats make 12 + 16 = 28 bytes, the stride the mask table at the end of
// the file expects for 65.
static_assert(sizeof(Vertex) == 28);

// Positions pass through unchanged apart from the instance shift. Clip space is 2 wide, so a shift
// of 1.0 moves an instance by half the target, 32 of its 64 pixels.
constexpr std::string_view kColorVs = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 6) in vec4 color;
layout(location = 0) out vec4 vertexColor;
void main() {
    vertexColor = color;
    gl_Position = vec4(position + vec3(float(gl_InstanceID) * 1.0, 0.0, 0.0), 1.0);
}
)";

// Gives each test a compiled shader pair, a matching input layout and a bound target already
// cleared to black. Tests make a buffer, bind it, draw and read the target back; a test that draws
// several pictures must clear between them itself.
class DrawTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on without a working device.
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
        // A dynamic buffer must ask for CPU write access to be mapped later; an immutable one has
        // none and gets its contents from the initial data alone.
        desc.cpuAccessFlags = usage == Usage::kDynamic ? std::uint32_t(kCpuAccessWrite) : 0u;
        const SubresourceData initial{vertices.data(), 0};
        return Dev().CreateBuffer(desc, &initial);
    }

    // Sets all the vertex-side state and both shaders, but neither the targets nor the rasterizer
    // state, which stay as the test or SetUp left them.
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

    // Counts pixels by their red byte alone, so white, red and magenta count as lit while black
    // and pure green do not.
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
    // Scaled to bytes these are 63.75, 127.5, 191.25 and 255, which round to the expected 64, 128,
    // 191 and 255.
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    Context().ClearRenderTargetView(m_target.view.get(), colour);
    const auto texels = ReadBack(*m_target.texture);
    ASSERT_EQ(texels.size(), kWidth * kHeight * 4);
    // Steps of 7 and 9 end exactly on the last row, 35, and the last column, 63, so the far edges
    // are sampled too.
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
    // Near the slanted edge but inside: 56.5 / 64 + 2.5 / 36 is about 0.95, and the triangle
    // covers the points where this sum is below 1. Pixel (62, 34) gives about 1.93 and stays
    // black.
    EXPECT_TRUE(PixelNear(Pixel(texels, 56, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(texels, 62, 34), {0, 0, 0, 255}));
}

// A shader pair first drawn mid-game links into the room the context made for its programs: none of
// the draw's heap allocations are this program's own (the driver's compiler makes its own).
TEST_F(DrawTest, aShaderPairDrawnTheFirstTimeMakesNoHeapAllocationOfOurs) {
    const std::vector<Vertex> vertices = {
        {{-1, 1, 0.5f}, {1, 0, 0, 1}}, {{1, 1, 0.5f}, {1, 0, 0, 1}}, {{-1, -1, 0.5f}, {1, 0, 0, 1}}};
    auto buffer = MakeVertices(vertices);
    Bind(*buffer, PrimitiveTopology::kTriangleList);
    // Draws once with the fixture's pair first, so work that belongs to the first draw of all is
    // not counted against the new pair.
    Context().Draw(3, 0);
    const auto green = CompilePs(R"(#version 450
layout(location = 0) in vec4 vertexColor;
layout(location = 0) out vec4 target;
void main() { target = vec4(0.0, vertexColor.r, 0.0, 1.0); }
)");
    ASSERT_NE(green, nullptr);
    Context().PSSetShader(green.get());
    // Taken after the new shader is compiled and bound, so only the draw itself lies between the
    // two readings.
    const std::uint64_t before = bench::OwnNewCount();
    bench::SortOwnAllocations(true);
    Context().Draw(3, 0);
    bench::SortOwnAllocations(false);
    EXPECT_EQ(bench::OwnNewCount() - before, 0u);
    // Shows that the new pair really drew: it moves the red of the vertices into the green
    // channel.
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_target.texture), 1, 1), {0, 255, 0, 255}));
}

TEST_F(DrawTest, counterClockwiseTrianglesAreCulledUnlessFrontFaceOrCullingSaysOtherwise) {
    // The same corners as the clockwise triangle with the last two swapped, which reverses the
    // winding.
    const std::vector<Vertex> vertices = {
        {{-1, 1, 0.5f}, {1, 0, 0, 1}}, {{-1, -1, 0.5f}, {1, 0, 0, 1}}, {{1, 1, 0.5f}, {1, 0, 0, 1}}};
    auto buffer = MakeVertices(vertices);
    Bind(*buffer, PrimitiveTopology::kTriangleList);
    Context().Draw(3, 0);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_target.texture), 1, 1), {0, 0, 0, 255}));

    // Calling counter-clockwise the front turns the same triangle towards the viewer, so the
    // default back-face culling keeps it.
    RasterizerDesc frontCcw;
    frontCcw.frontCounterClockwise = true;
    auto ccw = Dev().CreateRasterizerState(frontCcw);
    Context().RSSetState(ccw.get());
    Context().Draw(3, 0);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_target.texture), 1, 1), {255, 0, 0, 255}));

    Context().ClearRenderTargetView(m_target.view.get(), kRed);
    RasterizerDesc cullFront;
    cullFront.cullMode = CullMode::kFront;
    // The triangle counts as front-facing again, but now front faces are the ones dropped.
    cullFront.frontCounterClockwise = true;
    const float black[4] = {0, 0, 0, 1};
    // The previous draw left the triangle red; without a clear the black check below could not
    // tell a culled draw from a drawn one.
    Context().ClearRenderTargetView(m_target.view.get(), black);
    auto front = Dev().CreateRasterizerState(cullFront);
    Context().RSSetState(front.get());
    Context().Draw(3, 0);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_target.texture), 1, 1), {0, 0, 0, 255}));
}

// Clip-space position of the centre of pixel (x, y) of the 64 x 36 target.
Vertex At(float x, float y) {
    // 32 and 18 are half the target's width and height, and the added 0.5 goes to the pixel's
    // centre. At(0, 0) gives x = 0.5 / 32 - 1 = -0.984 and y = 1 - 0.5 / 18 = 0.972; y is
    // subtracted because rows count downwards.
    return {{(x + 0.5f) / 32.0f - 1.0f, 1.0f - (y + 0.5f) / 18.0f, 0.5f}, {1, 1, 1, 1}};
}

// The left and right halves of the target, each split in two triangles.
std::vector<Vertex> Halves() {
    // The corners run from x = -1 to 0, so the six vertices fill the 32 columns on the left, 32 *
    // 36 = 1152 pixels. Both triangles are clockwise, so default culling keeps them.
    const Vertex a = {{-1, 1, 0.5f}, {1, 1, 1, 1}};
    const Vertex b = {{0, 1, 0.5f}, {1, 1, 1, 1}};
    const Vertex c = {{-1, -1, 0.5f}, {1, 1, 1, 1}};
    const Vertex d = {{0, -1, 0.5f}, {1, 1, 1, 1}};
    return {a, b, c, b, d, c};
}

TEST_F(DrawTest, indexedDrawsReadSixteenAndThirtyTwoBitIndicesWithABaseVertex) {
    std::vector<Vertex> vertices = {At(0, 0), At(0, 0), At(0, 0)}; // three unused vertices first
    for (const Vertex& v : Halves()) {
        vertices.push_back(v);
    }
    auto buffer = MakeVertices(vertices);
    for (const Format format : {Format::kR16Uint, Format::kR32Uint}) {
        // Each index width starts from black, or the second pass would count pixels lit by the
        // first.
        const float black[4] = {0, 0, 0, 1};
        Context().ClearRenderTargetView(m_target.view.get(), black);
        const std::uint16_t narrow[] = {0, 1, 2, 3, 4, 5};
        const std::uint32_t wide[] = {0, 1, 2, 3, 4, 5};
        BufferDesc desc;
        desc.byteWidth = format == Format::kR16Uint ? sizeof(narrow) : sizeof(wide);
        desc.bindFlags = kBindIndexBuffer;
        // The cast gives both branches a common pointer type, which two arrays of different
        // element types do not have.
        const SubresourceData initial{format == Format::kR16Uint ? static_cast<const void*>(narrow) : wide,
                                      0};
        auto indices = Dev().CreateBuffer(desc, &initial);
        ASSERT_NE(indices, nullptr);
        Bind(*buffer, PrimitiveTopology::kTriangleList);
        Context().IASetIndexBuffer(indices.get(), format, 0);
        // Six indices from index 0, with 3 added to each, so 0 to 5 fetch vertices 3 to 8. If the
        // base were ignored, the first triangle would collapse to a point and the count would come
        // out too low.
        Context().DrawIndexed(6, 0, 3);
        const auto texels = ReadBack(*m_target.texture);
        EXPECT_EQ(CountLit(texels), int(kWidth * kHeight / 2)) << unsigned(format);
        EXPECT_TRUE(PixelNear(Pixel(texels, 1, 1), {255, 255, 255, 255}));
    }
}

TEST_F(DrawTest, instancedDrawGivesEachInstanceItsId) {
    // The vertex shader moves instance i right by i half-widths.
    auto buffer = MakeVertices(Halves());
    const std::uint16_t indices[] = {0, 1, 2, 3, 4, 5};
    BufferDesc desc;
    desc.byteWidth = sizeof(indices);
    desc.bindFlags = kBindIndexBuffer;
    const SubresourceData initial{indices, 0};
    auto indexBuffer = Dev().CreateBuffer(desc, &initial);
    Bind(*buffer, PrimitiveTopology::kTriangleList);
    Context().IASetIndexBuffer(indexBuffer.get(), Format::kR16Uint, 0);
    Context().DrawIndexedInstanced(6, 1, 0, 0, 0);
    // One instance has id 0 and is not shifted, so only the left half is lit.
    EXPECT_EQ(CountLit(ReadBack(*m_target.texture)), int(kWidth * kHeight / 2));
    // No clear is needed here: instance 0 repaints the left half and instance 1 adds the right
    // one, giving 64 * 36 = 2304.
    Context().DrawIndexedInstanced(6, 2, 0, 0, 0);
    EXPECT_EQ(CountLit(ReadBack(*m_target.texture)), int(kWidth * kHeight));

    const float black[4] = {0, 0, 0, 1};
    // The target is fully lit by now, so the draw without indices would pass even if it drew
    // nothing.
    Context().ClearRenderTargetView(m_target.view.get(), black);
    Context().DrawInstanced(6, 2, 0, 0);
    EXPECT_EQ(CountLit(ReadBack(*m_target.texture)), int(kWidth * kHeight));
}

// One topology with its vertices and the number of pixels they should light.
struct TopologyCase {
    const char* name;
    PrimitiveTopology topology;
    std::vector<Vertex> vertices;
    int lit;
};

class TopologyTest : public DrawTest, public ::testing::WithParamInterface<TopologyCase> {};

TEST_P(TopologyTest, drawsTheExpectedNumberOfPixels) {
    const TopologyCase& row = GetParam();
    auto buffer = MakeVertices(row.vertices);
    Bind(*buffer, row.topology);
    Context().Draw(std::uint32_t(row.vertices.size()), 0);
    // The tolerance of one pixel leaves room for drivers that treat the end of a line differently.
    EXPECT_NEAR(CountLit(ReadBack(*m_target.texture)), row.lit, 1);
}

const Vertex kTopLeft = {{-1, 1, 0.5f}, {1, 1, 1, 1}};
const Vertex kTopRight = {{1, 1, 0.5f}, {1, 1, 1, 1}};
const Vertex kBottomLeft = {{-1, -1, 0.5f}, {1, 1, 1, 1}};
const Vertex kBottomRight = {{1, -1, 0.5f}, {1, 1, 1, 1}};

// A line does not light its last pixel, so the list gives 10 + 20 = 30, and the strip 10 across
// plus 20 down, also 30. The triangle strip needs four corners for the area that takes the list
// six, and its alternate triangles have their winding reversed by the strip rule.
INSTANTIATE_TEST_SUITE_P(
    Topologies, TopologyTest,
    ::testing::ValuesIn(std::vector<TopologyCase>{
        {"points", PrimitiveTopology::kPointList, {At(3, 3), At(10, 20), At(40, 30)}, 3},
        {"lines", PrimitiveTopology::kLineList, {At(0, 5), At(10, 5), At(0, 9), At(20, 9)}, 30},
        {"lineStrip", PrimitiveTopology::kLineStrip, {At(0, 5), At(10, 5), At(10, 25)}, 30},
        {"triangles",
         PrimitiveTopology::kTriangleList,
         {kTopLeft, kTopRight, kBottomLeft, kTopRight, kBottomRight, kBottomLeft},
         int(kWidth* kHeight)},
        {"triangleStrip",
         PrimitiveTopology::kTriangleStrip,
         {kTopLeft, kTopRight, kBottomLeft, kBottomRight},
         int(kWidth* kHeight)},
    }),
    [](const ::testing::TestParamInfo<TopologyCase>& row) { return std::string(row.param.name); });

TEST_F(DrawTest, dynamicBufferTakesDiscardThenNoOverwriteWrites) {
    BufferDesc desc;
    // Room for two sets of six vertices, 336 bytes: the first written with discard, the second
    // appended.
    desc.byteWidth = 12 * sizeof(Vertex);
    desc.usage = Usage::kDynamic;
    desc.bindFlags = kBindVertexBuffer;
    desc.cpuAccessFlags = kCpuAccessWrite;
    auto buffer = Dev().CreateBuffer(desc);
    ASSERT_NE(buffer, nullptr);
    const auto halves = Halves();
    MappedSubresource mapped;
    ASSERT_TRUE(Context().Map(buffer.get(), 0, MapType::kWriteDiscard, &mapped));
    std::memcpy(mapped.data, halves.data(), 6 * sizeof(Vertex));
    Context().Unmap(buffer.get(), 0);
    Bind(*buffer, PrimitiveTopology::kTriangleList);
    Context().Draw(6, 0);

    // The first six vertices are in use by the draw above; append the right half after them.
    std::vector<Vertex> right = halves;
    // Moves the copy right by half the target and removes its green, so white becomes magenta and
    // the two draws can be told apart.
    for (Vertex& v : right) {
        v.position[0] += 1.0f;
        v.color[1] = 0.0f;
    }
    // No-overwrite promises that the part in use is left alone, which is why the copy below starts
    // six vertices, or 168 bytes, in.
    ASSERT_TRUE(Context().Map(buffer.get(), 0, MapType::kWriteNoOverwrite, &mapped));
    std::memcpy(static_cast<Vertex*>(mapped.data) + 6, right.data(), 6 * sizeof(Vertex));
    Context().Unmap(buffer.get(), 0);
    Context().Draw(6, 6);

    const auto texels = ReadBack(*m_target.texture);
    // White on the left shows that the append did not disturb the first draw's vertices; column 50
    // lies in the right half, from 32 on.
    EXPECT_TRUE(PixelNear(Pixel(texels, 5, 5), {255, 255, 255, 255}));
    EXPECT_TRUE(PixelNear(Pixel(texels, 50, 30), {255, 0, 255, 255}));
}

TEST_F(DrawTest, mapIsRefusedForResourcesThatCannotBeMapped) {
    auto immutable = MakeVertices(Halves());
    MappedSubresource mapped;
    EXPECT_FALSE(Context().Map(immutable.get(), 0, MapType::kWriteDiscard, &mapped));
    EXPECT_EQ(mapped.data, nullptr);
    BufferDesc desc;
    desc.byteWidth = 64;
    desc.usage = Usage::kDynamic;
    desc.bindFlags = kBindVertexBuffer;
    desc.cpuAccessFlags = kCpuAccessWrite;
    auto dynamic = Dev().CreateBuffer(desc);
    // The buffer was made with write access only, so mapping it for reading is refused.
    EXPECT_FALSE(Context().Map(dynamic.get(), 0, MapType::kRead, &mapped));
    // Unmapping after the failed map (as the 2-D drawing does) leaves later creation unharmed.
    Context().Unmap(dynamic.get(), 0);
    EXPECT_NE(Dev().CreateBuffer(desc), nullptr);
    ASSERT_TRUE(Context().Map(dynamic.get(), 0, MapType::kWriteDiscard, &mapped));
    MappedSubresource twice;
    // A buffer that is already mapped cannot be mapped again until it is unmapped. The separate
    // result struct keeps the first mapping's data out of this call.
    EXPECT_FALSE(Context().Map(dynamic.get(), 0, MapType::kWriteDiscard, &twice));
    Context().Unmap(dynamic.get(), 0);
    EXPECT_TRUE(Context().Map(dynamic.get(), 0, MapType::kWriteNoOverwrite, &mapped));
    Context().Unmap(dynamic.get(), 0);
}

TEST_F(DrawTest, inputLayoutMustGiveEveryInputTheShaderReads) {
    // Mask 1 gives the position alone, while the vertex shader also reads a colour at location 6.
    const auto positionOnly = VertexFormatElements(1);
    EXPECT_EQ(Dev().CreateInputLayout(positionOnly.data(), std::uint32_t(positionOnly.size()), *m_vs),
              nullptr);
    // A lone FOG element supplies neither of the two inputs the shader reads.
    const InputElementDesc unknown[] = {{"FOG", 0, Format::kR32Float, 0, 0}};
    EXPECT_EQ(Dev().CreateInputLayout(unknown, 1, *m_vs), nullptr);
}

// A vertex-format mask with the stride in bytes and the number of elements it should produce.
struct MaskCase {
    std::uint32_t mask;
    std::uint32_t stride;
    std::size_t elements;
};
// Lets GoogleTest name the mask in a failure message instead of dumping the struct's bytes.
void PrintTo(const MaskCase& row, std::ostream* out) {
    *out << "mask " << row.mask;
}

class VertexFormatMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(VertexFormatMask, givesPackedElementsInBitOrder) {
    const MaskCase& row = GetParam();
    EXPECT_EQ(VertexFormatStride(row.mask), row.stride);
    const auto elements = VertexFormatElements(row.mask);
    ASSERT_EQ(elements.size(), row.elements);
    // Adds up the sizes seen so far, so a gap or overlap between elements shows at once. For mask
    // 65 the position sits at 0 and the colour at 12.
    std::uint32_t offset = 0;
    int previous = -1;
    for (const InputElementDesc& element : elements) {
        EXPECT_EQ(element.alignedByteOffset, offset);
        const int location = SemanticLocation(element.semanticName, element.semanticIndex);
        // Strictly rising locations rule out duplicates as well as wrong order; starting from -1
        // lets location 0 pass.
        EXPECT_GT(location, previous);
        EXPECT_NE(row.mask & (1u << location), 0u);
        previous = location;
        offset += FormatElementBytes(element.format);
    }
}

// A set bit need not produce an element: 8201 is 8192 + 8 + 1, three bits, yet two elements are
// expected. Mask 0 must give a zero stride and an empty list.
INSTANTIATE_TEST_SUITE_P(Masks, VertexFormatMask,
                         ::testing::Values(MaskCase{65, 28, 2}, MaskCase{577, 36, 3}, MaskCase{1609, 56, 5},
                                           MaskCase{1615, 64, 7}, MaskCase{8201, 24, 2},
                                           MaskCase{18047, 88, 9}, MaskCase{0, 0, 0}));

} // namespace
} // namespace platform::gpu::testing
