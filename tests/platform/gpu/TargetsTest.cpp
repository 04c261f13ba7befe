// Multiple render targets, depth and stencil, depth and stencil-plane views, depth bias and clip,
// viewports and blending, checked on read-back pixels.
#include "tests/platform/gpu/GpuFixture.h"
#include "tests/support/NamedRows.h"

#include <cmath>
#include <cstring>

namespace platform::gpu::testing {
namespace {

using valkor::test::PrintTo;

// A full-screen triangle at the depth in x of vertex constant buffer b0, coloured by pixel constant
// buffer b0; `left` in y of b0 shrinks it to the left half.
constexpr std::string_view kDepthVs = R"(#version 450
layout(std140, binding = 0) uniform VsConstants { vec4 depthLeft; };
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vec2 clip = vec2(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0);
    // Squeezing x into [-1, 0] maps the covered screen onto its left half.
    if (depthLeft.y > 0.5) {
        clip.x = clip.x * 0.5 - 0.5;
    }
    gl_Position = vec4(clip, depthLeft.x, 1.0);
}
)";

// The block sits at binding 16 although DrawAt sets pixel constant slot 0. The vertex stage's slot
// 0 is at binding 0, so the two stages keep separate constants.
constexpr std::string_view kConstantPs = R"(#version 450
layout(std140, binding = 16) uniform PsConstants { vec4 color; };
layout(location = 0) out vec4 target;
void main() { target = color; }
)";

// Gives each test an opaque black colour target and a shader pair whose depth and colour come from
// constants. Depth is opt-in: m_depth and m_depthView stay null until MakeDepth runs, and
// DepthTexels dereferences m_depth, so MakeDepth has to come first.
class TargetsTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the code below would use a device that may be null.
        if (HasFatalFailure()) {
            return;
        }
        m_depthVs = CompileVs(kDepthVs);
        m_constantPs = CompilePs(kConstantPs);
        ASSERT_NE(m_depthVs, nullptr);
        ASSERT_NE(m_constantPs, nullptr);
        m_color = MakeTarget();
        const float black[4] = {0, 0, 0, 1};
        // Pixels that no draw touches therefore read back as {0, 0, 0, 255}, which several tests
        // rely on.
        Context().ClearRenderTargetView(m_color.view.get(), black);
    }

    // R24G8 storage with a D24S8 view, as the engine's depth targets are made.
    void MakeDepth() {
        Texture2DDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        // Typeless storage lets the same texture be written through a depth-stencil view and later
        // read through depth or stencil shader views.
        desc.format = Format::kR24G8Typeless;
        desc.bindFlags = kBindDepthStencil | kBindShaderResource;
        m_depth = Dev().CreateTexture2D(desc);
        ASSERT_NE(m_depth, nullptr);
        ViewDesc view;
        view.format = Format::kD24UnormS8Uint;
        m_depthView = Dev().CreateDepthStencilView(m_depth.get(), &view);
        ASSERT_NE(m_depthView, nullptr);
        // Depth starts at the far value, 0xFFFFFF in 24 bits, and stencil at 0, so the first draw
        // nearer than 1.0 passes the default test.
        Context().ClearDepthStencilView(m_depthView.get(), kClearDepth | kClearStencil, 1.0f, 0);
    }

    // Draws the full-screen (or left-half) triangle at `depth` in `color`.
    void DrawAt(float depth, const std::array<float, 4>& color, bool leftHalf = false) {
        // x carries the depth and y the left-half flag; the shader tests y > 0.5. All 16 bytes of
        // the vec4 are supplied.
        const float vs[4] = {depth, leftHalf ? 1.0f : 0.0f, 0, 0};
        // Each call makes its own buffers, and these locals keep them alive through the Draw.
        // Render targets, depth-stencil, rasterizer and blend state are not touched here, so
        // whatever the test set before still applies.
        auto vsConstants = MakeConstants(vs, sizeof(vs));
        auto psConstants = MakeConstants(color.data(), 16);
        Buffer* vsBuffers[] = {vsConstants.get()};
        Buffer* psBuffers[] = {psConstants.get()};
        Context().VSSetConstantBuffers(0, 1, vsBuffers);
        Context().PSSetConstantBuffers(0, 1, psBuffers);
        Context().IASetInputLayout(nullptr);
        Context().IASetPrimitiveTopology(PrimitiveTopology::kTriangleList);
        Context().VSSetShader(m_depthVs.get());
        Context().PSSetShader(m_constantPs.get());
        Context().Draw(3, 0);
    }

    void SetDepthStencil(const DepthStencilDesc& desc, std::uint32_t ref) {
        auto state = Dev().CreateDepthStencilState(desc);
        ASSERT_NE(state, nullptr);
        // `ref` is both the value that stencil comparisons use and the one that a replace
        // operation writes.
        Context().OMSetDepthStencilState(state.get(), ref);
    }

    // The 24-bit depth of each texel from a staging copy of the depth texture.
    std::vector<std::uint32_t> DepthTexels() {
        // Whole 32-bit words are returned, not just the depth: callers mask with 0xFFFFFF for
        // depth and shift right by 24 for stencil. The 64 x 36 texture gives 2304 words, indexed
        // as y * kWidth + x.
        const auto bytes = ReadBack(*m_depth);
        std::vector<std::uint32_t> texels(bytes.size() / 4);
        std::memcpy(texels.data(), bytes.data(), texels.size() * 4);
        return texels;
    }

    std::shared_ptr<VertexShader> m_depthVs;
    std::shared_ptr<PixelShader> m_constantPs;
    Target m_color;
    // Both stay null until MakeDepth is called.
    std::shared_ptr<Texture2D> m_depth;
    std::shared_ptr<DepthStencilView> m_depthView;
};

// Channels are only 0 or 1, so they convert to 0 or 255 with no rounding. Each array is also
// exactly the 16 bytes that DrawAt uploads.
constexpr std::array<float, 4> kRed = {1, 0, 0, 1};
constexpr std::array<float, 4> kGreen = {0, 1, 0, 1};
constexpr std::array<float, 4> kBlue = {0, 0, 1, 1};

TEST_F(TargetsTest, pixelShaderWritesFourTargetsAtOnce) {
    constexpr std::string_view kFourPs = R"(#version 450
layout(location = 0) out vec4 t0;
layout(location = 1) out vec4 t1;
layout(location = 2) out vec4 t2;
layout(location = 3) out vec4 t3;
void main() {
    t0 = vec4(1, 0, 0, 1);
    t1 = vec4(0, 1, 0, 1);
    t2 = vec4(0, 0, 1, 1);
    t3 = vec4(0.5, 0.5, 0.5, 0.5);
}
)";
    auto ps = CompilePs(kFourPs);
    ASSERT_NE(ps, nullptr);
    std::vector<Target> targets;
    std::vector<RenderTargetView*> views;
    // `views` holds raw pointers, so `targets` has to outlive the draw. Growing the vector moves
    // the shared pointers but not the views they own. The fourth target has a different channel
    // order, which puts mixed formats in one binding.
    for (int i = 0; i < 4; ++i) {
        targets.push_back(MakeTarget(i == 3 ? Format::kB8G8R8A8Unorm : Format::kR8G8B8A8Unorm));
        views.push_back(targets.back().view.get());
    }
    BindTargets(views);
    DrawFullScreen(*ps);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*targets[0].texture), 10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*targets[1].texture), 10, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*targets[2].texture), 10, 10), {0, 0, 255, 255}));
    // Read back in the target's own byte order (B, G, R, A).
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*targets[3].texture), 10, 10), {128, 128, 128, 128}));
}

TEST_F(TargetsTest, depthTestKeepsTheNearerSurface) {
    MakeDepth();
    BindTargets({m_color.view.get()}, m_depthView.get());
    DrawAt(0.3f, kRed);
    // With the default depth state the second draw is farther, 0.7 against the stored 0.3, and
    // must be rejected, so red stays.
    DrawAt(0.7f, kGreen);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_color.texture), 5, 5), {255, 0, 0, 255}));

    // The same draw with the comparison reversed: 0.7 is greater than the stored 0.3, so green now
    // replaces red.
    DepthStencilDesc greater;
    greater.depthFunc = ComparisonFunc::kGreater;
    SetDepthStencil(greater, 0);
    DrawAt(0.7f, kGreen);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_color.texture), 5, 5), {0, 255, 0, 255}));
}

TEST_F(TargetsTest, depthReadsBackThroughStagingAndThroughADepthView) {
    MakeDepth();
    BindTargets({m_color.view.get()}, m_depthView.get());
    // Drawing the left half alone leaves both cases in one texture: x = 5 is covered, while x = 60
    // keeps the cleared depth.
    DrawAt(0.25f, kRed, true);
    const auto texels = DepthTexels();
    // Direct3D's packing: depth in the low 24 bits, stencil in the high byte.
    EXPECT_NEAR(double(texels[5 * kWidth + 5] & 0xFFFFFF), 0.25 * 0xFFFFFF, 2.0);
    // The word is compared unmasked, so this also proves that the untouched texel's stencil byte
    // is still 0.
    EXPECT_EQ(texels[5 * kWidth + 60], 0xFFFFFFu & 0xFFFFFF);

    constexpr std::string_view kShowDepthPs = R"(#version 450
layout(binding = 1) uniform sampler2D depthTex;
layout(location = 0) out vec4 target;
void main() { target = vec4(texelFetch(depthTex, ivec2(gl_FragCoord.xy), 0).r, 0, 0, 1); }
)";
    auto ps = CompilePs(kShowDepthPs);
    ASSERT_NE(ps, nullptr);
    ViewDesc depthRead;
    // This view exposes the 24 depth bits as a normalized float in the red channel, which is what
    // the shader fetches.
    depthRead.format = Format::kR24UnormX8Typeless;
    auto depthSrv = Dev().CreateShaderResourceView(m_depth.get(), &depthRead);
    ASSERT_NE(depthSrv, nullptr);
    auto shown = MakeTarget();
    // Binding without a depth view detaches m_depth, since a texture should not be the depth
    // target and a shader input in the same draw.
    BindTargets({shown.view.get()});
    ShaderResourceView* views[] = {depthSrv.get()};
    // Slot 1 matches `binding = 1` of the sampler in the shader.
    Context().PSSetShaderResources(1, 1, views);
    DrawFullScreen(*ps);
    const auto pixels = ReadBack(*shown.texture);
    // The stored depth 0.25 shows as 0.25 * 255 = 63.75, so 64; the cleared right side shows 1.0
    // as 255.
    EXPECT_TRUE(PixelNear(Pixel(pixels, 5, 5), {64, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 60, 5), {255, 0, 0, 255}));
}

TEST_F(TargetsTest, stencilReplaceMarksPixelsThatALaterEqualTestSelects) {
    MakeDepth();
    BindTargets({m_color.view.get()}, m_depthView.get());
    DepthStencilDesc mark;
    mark.stencilEnable = true;
    // The third operation applies when both stencil and depth tests pass. The draw at 0.5 passes
    // against the cleared 1.0, so the left half gets the reference 5 and the right half keeps 0.
    mark.frontFace = {StencilOp::kKeep, StencilOp::kKeep, StencilOp::kReplace, ComparisonFunc::kAlways};
    // Using the same operations for both faces makes the result independent of the triangle's
    // winding.
    mark.backFace = mark.frontFace;
    SetDepthStencil(mark, 5);
    DrawAt(0.5f, kRed, true);

    DepthStencilDesc select;
    // The left half already holds depth 0.5, so a draw at 0.9 would fail the depth test there.
    // With depth off, stencil alone decides.
    select.depthEnable = false;
    select.stencilEnable = true;
    select.frontFace = {StencilOp::kKeep, StencilOp::kKeep, StencilOp::kKeep, ComparisonFunc::kEqual};
    select.backFace = select.frontFace;
    SetDepthStencil(select, 5);
    DrawAt(0.9f, kBlue);
    const auto pixels = ReadBack(*m_color.texture);
    // The second draw covers the whole screen, but blue appears only where the stencil equals 5;
    // the right half keeps the black clear.
    EXPECT_TRUE(PixelNear(Pixel(pixels, 5, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 60, 5), {0, 0, 0, 255}));
    const auto texels = DepthTexels();
    // Stencil is the top byte of each word: 5 where marked, 0 elsewhere.
    EXPECT_EQ(texels[5 * kWidth + 5] >> 24, 5u);
    EXPECT_EQ(texels[5 * kWidth + 60] >> 24, 0u);
}

TEST_F(TargetsTest, stencilPlaneViewReadsTheStencilInGreen) {
    MakeDepth();
    // The flags name stencil only, so the 0.0 passed for depth must have no effect; the last check
    // of the test confirms this.
    Context().ClearDepthStencilView(m_depthView.get(), kClearStencil, 0.0f, 7);
    constexpr std::string_view kShowStencilPs = R"(#version 450
layout(binding = 1) uniform usampler2D stencilTex;
layout(location = 0) out vec4 target;
void main() { target = vec4(0, float(texelFetch(stencilTex, ivec2(gl_FragCoord.xy), 0).g) / 255.0, 0, 1); }
)";
    auto ps = CompilePs(kShowStencilPs);
    ASSERT_NE(ps, nullptr);
    ViewDesc stencilRead;
    // This view exposes the stencil bits as an unsigned integer in green, so the shader needs a
    // usampler2D and reads .g.
    stencilRead.format = Format::kX24TypelessG8Uint;
    auto stencilSrv = Dev().CreateShaderResourceView(m_depth.get(), &stencilRead);
    ASSERT_NE(stencilSrv, nullptr);
    BindTargets({m_color.view.get()});
    ShaderResourceView* views[] = {stencilSrv.get()};
    Context().PSSetShaderResources(1, 1, views);
    // The engine binds its filtering sampler records to every slot; integer reads ignore them.
    SamplerState* samplers[] = {Dev().CreateSamplerState({}).get()};
    Context().PSSetSamplers(1, 1, samplers);
    DrawFullScreen(*ps);
    // The shader divides 7 by 255 and the 8-bit target multiplies it back, giving 7 again.
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_color.texture), 5, 5), {0, 7, 0, 255}, 1));
    // The stencil-only clear left the depth at its earlier value.
    EXPECT_EQ(DepthTexels()[0] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(TargetsTest, depthBiasPushesDepthAndDepthClipDecidesAboutFarGeometry) {
    MakeDepth();
    BindTargets({m_color.view.get()}, m_depthView.get());
    RasterizerDesc biased;
    // Without culling, the triangle's winding cannot affect the outcome.
    biased.cullMode = CullMode::kNone;
    biased.depthBias = 1000;
    auto state = Dev().CreateRasterizerState(biased);
    Context().RSSetState(state.get());
    DrawAt(0.5f, kRed);
    const double unbiased = 0.5 * 0xFFFFFF;
    // For a 24-bit normalized depth buffer one bias unit is about one step of the stored integer,
    // so 0.5 lands near 8388607.5 + 1000. The draw covers the whole screen, so any index would do.
    EXPECT_NEAR(double(DepthTexels()[100] & 0xFFFFFF), unbiased + 1000.0, 4.0);

    // Beyond the far plane: clipped away with depth clip, clamped to 1 without it.
    Context().ClearRenderTargetView(m_color.view.get(), kGreen.data());
    Context().ClearDepthStencilView(m_depthView.get(), kClearDepth, 1.0f, 0);
    DepthStencilDesc always;
    // A clamped depth of 1 would fail a less-than test against the cleared 1.0. Always passing
    // leaves depth clipping as the one thing that decides whether red appears.
    always.depthFunc = ComparisonFunc::kAlways;
    SetDepthStencil(always, 0);
    // A null state restores the defaults, which drop the earlier bias and have depth clipping on.
    Context().RSSetState(nullptr);
    // With w = 1, a z of 1.5 puts all three vertices beyond the far plane, so the whole triangle
    // is clipped and the green clear stays.
    DrawAt(1.5f, kRed);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_color.texture), 5, 5), {0, 255, 0, 255}));
    RasterizerDesc noClip;
    noClip.depthClipEnable = false;
    auto clamp = Dev().CreateRasterizerState(noClip);
    Context().RSSetState(clamp.get());
    DrawAt(1.5f, kRed);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_color.texture), 5, 5), {255, 0, 0, 255}));
}

TEST_F(TargetsTest, viewportPlacesTheDrawAndMapsDepthIntoItsRange) {
    MakeDepth();
    // Binds directly because BindTargets would also set the full viewport. The temporary array
    // lives until the end of this statement, long enough for the call.
    Context().OMSetRenderTargets(1, std::array{m_color.view.get()}.data(), m_depthView.get());
    // Covers x 32 to 63 and y 18 to 35, with depth squeezed into 0.5 to 1. A shader depth of 0 is
    // therefore stored as 0.5 + 0 * 0.5 = 0.5, still nearer than the cleared 1.0.
    const Viewport rightBottom{32.0f, 18.0f, 32.0f, 18.0f, 0.5f, 1.0f};
    Context().RSSetViewports(1, &rightBottom);
    DrawAt(0.0f, kRed);
    const auto pixels = ReadBack(*m_color.texture);
    // One sample lies inside the rectangle, one above it and one to its left. Together they show
    // that the origin is at the top left with y growing downwards.
    EXPECT_TRUE(PixelNear(Pixel(pixels, 40, 30), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 40, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 5, 30), {0, 0, 0, 255}));
    EXPECT_NEAR(double(DepthTexels()[30 * kWidth + 40] & 0xFFFFFF), 0.5 * 0xFFFFFF, 2.0);
}

// `expected` is the blended result in R, G, B, A order, as fractions from 0 to 1 that the test
// scales to bytes.
struct BlendCase {
    const char* name;
    RenderTargetBlendDesc target;
    std::array<float, 4> expected;
};

// Source (0.6, 0.4, 0.2, 0.5) drawn over destination (0.2, 0.5, 0.8, 1.0).
constexpr std::array<float, 4> kSource = {0.6f, 0.4f, 0.2f, 0.5f};
constexpr std::array<float, 4> kDestination = {0.2f, 0.5f, 0.8f, 1.0f};

// With alphaAsColor false, alpha becomes source * 1 + destination * 0, so those rows expect the
// source alpha, 0.5. Modes with colour factors such as kSrcColor need this, because Direct3D does
// not accept colour factors for alpha. The default mask of 15 writes all four channels.
RenderTargetBlendDesc Mode(Blend src, Blend dst, BlendOp op, bool alphaAsColor, std::uint8_t mask = 15) {
    RenderTargetBlendDesc desc;
    desc.blendEnable = true;
    desc.srcBlend = src;
    desc.destBlend = dst;
    desc.blendOp = op;
    desc.srcBlendAlpha = alphaAsColor ? src : Blend::kOne;
    desc.destBlendAlpha = alphaAsColor ? dst : Blend::kZero;
    desc.blendOpAlpha = alphaAsColor ? op : BlendOp::kAdd;
    desc.writeMask = mask;
    return desc;
}

// Leaves the other fields at their defaults and changes just the write mask. Written channels take
// the source value as is, and masked ones keep the destination.
RenderTargetBlendDesc Opaque(std::uint8_t mask) {
    RenderTargetBlendDesc desc;
    desc.writeMask = mask;
    return desc;
}

class BlendTest : public TargetsTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, combinesSourceAndDestinationAsTheModeSays) {
    const BlendCase& row = GetParam();
    Context().ClearRenderTargetView(m_color.view.get(), kDestination.data());
    BlendDesc desc;
    desc.renderTarget[0] = row.target;
    auto state = Dev().CreateBlendState(desc);
    ASSERT_NE(state, nullptr);
    // No depth view is bound, so the depth given to DrawAt cannot reject the draw.
    BindTargets({m_color.view.get()});
    // No row uses a blend-factor mode, so the factor may be null; the mask of all ones keeps every
    // sample.
    Context().OMSetBlendState(state.get(), nullptr, 0xFFFFFFFF);
    DrawAt(0.5f, kSource);
    const Rgba8 pixel = Pixel(ReadBack(*m_color.texture), 10, 10);
    // Rounds to the nearest byte: 0.45 * 255 = 114.75 becomes 115. The tolerance of 3 below allows
    // for rounding of the stored destination and of the blended result.
    const Rgba8 wanted = {
        std::uint8_t(std::lround(row.expected[0] * 255)), std::uint8_t(std::lround(row.expected[1] * 255)),
        std::uint8_t(std::lround(row.expected[2] * 255)), std::uint8_t(std::lround(row.expected[3] * 255))};
    EXPECT_TRUE(PixelNear(pixel, wanted, 3));
}

// The engine's ten blend modes, plus the per-channel write mask; expected values worked by hand.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::ValuesIn(std::vector<BlendCase>{
        {"alpha",
         Mode(Blend::kSrcAlpha, Blend::kInvSrcAlpha, BlendOp::kAdd, true),
         {0.4f, 0.45f, 0.5f, 0.75f}},
        {"add", Mode(Blend::kSrcAlpha, Blend::kOne, BlendOp::kAdd, true), {0.5f, 0.7f, 0.9f, 1.0f}},
        {"subtract",
         Mode(Blend::kSrcAlpha, Blend::kOne, BlendOp::kRevSubtract, true),
         {0.0f, 0.3f, 0.7f, 0.75f}},
        {"screen",
         Mode(Blend::kInvSrcColor, Blend::kDestColor, BlendOp::kAdd, false),
         {0.28f, 0.49f, 0.8f, 0.5f}},
        {"invert",
         Mode(Blend::kInvDestColor, Blend::kInvSrcAlpha, BlendOp::kAdd, false),
         {0.58f, 0.45f, 0.44f, 0.5f}},
        {"colorOver",
         Mode(Blend::kSrcColor, Blend::kInvSrcAlpha, BlendOp::kAdd, false),
         {0.46f, 0.41f, 0.44f, 0.5f}},
        {"colorAdd", Mode(Blend::kSrcColor, Blend::kOne, BlendOp::kAdd, false), {0.56f, 0.66f, 0.84f, 0.5f}},
        {"colorSubtract",
         Mode(Blend::kSrcColor, Blend::kOne, BlendOp::kRevSubtract, false),
         {0.0f, 0.34f, 0.76f, 0.5f}},
        {"opaque", Opaque(15), {0.6f, 0.4f, 0.2f, 0.5f}},
        {"noColor", Opaque(0), {0.2f, 0.5f, 0.8f, 1.0f}},
        {"redAndAlphaOnly", Opaque(kColorWriteRed | kColorWriteAlpha), {0.6f, 0.5f, 0.8f, 0.5f}},
        {"min", Mode(Blend::kOne, Blend::kOne, BlendOp::kMin, true), {0.2f, 0.4f, 0.2f, 0.5f}},
        {"max", Mode(Blend::kOne, Blend::kOne, BlendOp::kMax, true), {0.6f, 0.5f, 0.8f, 1.0f}},
    }),
    [](const ::testing::TestParamInfo<BlendCase>& row) { return std::string(row.param.name); });

TEST_F(TargetsTest, independentBlendGivesEachTargetItsOwnMode) {
    constexpr std::string_view kTwoPs = R"(#version 450
layout(location = 0) out vec4 t0;
layout(location = 1) out vec4 t1;
void main() { t0 = vec4(0.5, 0.5, 0.5, 1); t1 = vec4(0.5, 0.5, 0.5, 1); }
)";
    auto ps = CompilePs(kTwoPs);
    auto second = MakeTarget();
    const float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    Context().ClearRenderTargetView(m_color.view.get(), grey);
    Context().ClearRenderTargetView(second.view.get(), grey);
    BlendDesc desc;
    // Without this flag Direct3D applies entry 0 to all targets, and the second target would be
    // blended additively as well.
    desc.independentBlendEnable = true;
    // Adds source to destination: 0.5 + 0.25 = 0.75, or 191. Alpha 1 + 1 clamps to 255.
    desc.renderTarget[0] = Mode(Blend::kOne, Blend::kOne, BlendOp::kAdd, true);
    // Only red is replaced, by 0.5 or 128; green and blue keep the cleared 0.25, which is 64, and
    // alpha keeps 1.
    desc.renderTarget[1] = Opaque(kColorWriteRed);
    auto state = Dev().CreateBlendState(desc);
    BindTargets({m_color.view.get(), second.view.get()});
    Context().OMSetBlendState(state.get(), nullptr, 0xFFFFFFFF);
    DrawFullScreen(*ps);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_color.texture), 3, 3), {191, 191, 191, 255}));
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*second.texture), 3, 3), {128, 64, 64, 255}));
}

TEST_F(TargetsTest, equalDescriptionsShareOneStateObject) {
    DepthStencilDesc desc;
    desc.depthFunc = ComparisonFunc::kLessEqual;
    // Compares shared pointers, so it tests identity and not equal contents. Both results are
    // alive during the comparison, so one address cannot have been reused for two objects.
    EXPECT_EQ(Dev().CreateDepthStencilState(desc), Dev().CreateDepthStencilState(desc));
    SamplerDesc sampler;
    EXPECT_EQ(Dev().CreateSamplerState(sampler), Dev().CreateSamplerState(sampler));
    // The cast makes a comparison function outside the named ones, and creation has to answer with
    // null instead of a state object.
    desc.depthFunc = ComparisonFunc(9);
    EXPECT_EQ(Dev().CreateDepthStencilState(desc), nullptr);
}

TEST_F(TargetsTest, constantBufferUpdatesReachTheNextDraw) {
    BindTargets({m_color.view.get()});
    BufferDesc desc;
    desc.byteWidth = 16;
    desc.bindFlags = kBindConstantBuffer;
    // Created without initial data; the loop fills it before the first draw.
    auto constants = Dev().CreateBuffer(desc);
    ASSERT_NE(constants, nullptr);
    const float depth[4] = {0.5f, 0, 0, 0};
    auto vsConstants = MakeConstants(depth, sizeof(depth));
    Buffer* vsBuffers[] = {vsConstants.get()};
    Buffer* psBuffers[] = {constants.get()};
    Context().VSSetConstantBuffers(0, 1, vsBuffers);
    Context().PSSetConstantBuffers(0, 1, psBuffers);
    Context().IASetPrimitiveTopology(PrimitiveTopology::kTriangleList);
    Context().VSSetShader(m_depthVs.get());
    Context().PSSetShader(m_constantPs.get());
    // The buffer is bound once, before the loop. Each pass changes its contents without binding it
    // again, so the draw has to pick up the new data. No depth view is bound, so the second draw
    // at the same depth is not rejected.
    for (const auto& color : {kRed, kGreen}) {
        // A null box means the whole buffer, here the 16 bytes of one colour.
        Context().UpdateSubresource(constants.get(), 0, nullptr, color.data(), 0, 0);
        Context().Draw(3, 0);
        // Reading back on each pass checks red before green overwrites it. Blue is a fixed 0
        // because neither colour has any.
        EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_color.texture), 7, 7),
                              {std::uint8_t(color[0] * 255), std::uint8_t(color[1] * 255), 0, 255}));
    }
}

TEST_F(TargetsTest, comparisonSamplerTestsTheReferenceAgainstStoredDepth) {
    MakeDepth();
    // The same depth everywhere means that linear filtering mixes equal comparison results and
    // cannot blur the answer.
    Context().ClearDepthStencilView(m_depthView.get(), kClearDepth, 0.5f, 0);
    constexpr std::string_view kShadowPs = R"(#version 450
layout(binding = 2) uniform sampler2DShadow shadowTex;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 target;
void main() {
    float reference = uv.x < 0.5 ? 0.25 : 0.75;
    target = vec4(texture(shadowTex, vec3(uv, reference)), 0, 0, 1);
}
)";
    auto ps = CompilePs(kShadowPs);
    ASSERT_NE(ps, nullptr);
    ViewDesc depthRead;
    depthRead.format = Format::kR24UnormX8Typeless;
    auto view = Dev().CreateShaderResourceView(m_depth.get(), &depthRead);
    SamplerDesc compare;
    // A comparison filter makes the lookup return the test result instead of the depth, as
    // sampler2DShadow expects.
    compare.filter = Filter::kComparisonMinMagMipLinear;
    // The reference is the left operand: 0.25 <= 0.5 passes and gives 1, while 0.75 <= 0.5 fails
    // and gives 0.
    compare.comparisonFunc = ComparisonFunc::kLessEqual;
    auto sampler = Dev().CreateSamplerState(compare);
    ASSERT_NE(sampler, nullptr);
    // Binding colour alone detaches the depth texture before the shader samples it.
    BindTargets({m_color.view.get()});
    ShaderResourceView* views[] = {view.get()};
    SamplerState* samplers[] = {sampler.get()};
    // GLSL joins texture and sampler in one object, so both must go to slot 2 to match `binding =
    // 2`.
    Context().PSSetShaderResources(2, 1, views);
    Context().PSSetSamplers(2, 1, samplers);
    DrawFullScreen(*ps);
    const auto pixels = ReadBack(*m_color.texture);
    // Pixel centres give uv.x = 5.5 / 64 = 0.09 and 60.5 / 64 = 0.95, one on each side of the
    // shader's 0.5 split.
    EXPECT_TRUE(PixelNear(Pixel(pixels, 5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 60, 5), {0, 0, 0, 255}));
}

} // namespace
} // namespace platform::gpu::testing
