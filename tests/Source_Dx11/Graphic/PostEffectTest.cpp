// The post-effect chain's ping-pong between the buffer pair, the linear-depth test, the switches that
// turn passes on and off, and the letterboxed finish of the frame.
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/ToneMap.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

namespace {

namespace gpu = platform::gpu;
using Names = std::vector<std::string>;

// Stands in for the game's appended effect: copies the current image into the other buffer.
class CopyingAppendedEffect : public Vyxlib::IAppendPostEffect {
public:
    explicit CopyingAppendedEffect(Vyxlib::CRenderDevice* device) : m_device(device) {}
    // The source must be fetched before the index flips, because GetPostEffectBuffer follows the
    // index. XOR with 1 swaps 0 and 1, so the image always goes into the buffer not being read.
    // The index is left on the written buffer, and the chain goes on from there.
    void Draw() override {
        Vyxlib::CColorRenderTarget* src = GetPostEffectBuffer();
        SetPostEffectIndex(GetPostEffectIndex() ^ 1);
        Vyxlib::CColorRenderTarget* dst = GetPostEffectBuffer();
        dst->Begin(m_device);
        RenderCopy(MakeShaderTag("PE00"), src, m_device);
        dst->End(m_device);
    }

private:
    // Borrowed, not owned. The tests pass the fixture's device, which outlives the effect they
    // create as a local.
    Vyxlib::CRenderDevice* m_device;
};

struct PingPongCase {
    const char* name;
    bool toneMap;
    bool appended;
    bool final;
    // One name per draw call, in order, as DrawTargets reports them from the trace. The index
    // beside it is the buffer that must be current once the chain has ended.
    Names draws;
    std::int32_t index;
};

void PrintTo(const PingPongCase& c, std::ostream* out) {
    *out << c.name;
}

class PingPong : public PostEffectFixture, public testing::WithParamInterface<PingPongCase> {};

TEST_P(PingPong, passesAlternateBuffersAndTheEndCopiesBackOrOut) {
    const PingPongCase& c = GetParam();
    AllSwitchesOff();
    SetToneMapEnable(c.toneMap);
    CopyingAppendedEffect appended(&m_device);
    // The effect is a local registered by address, so the test has to call ClearAppendedPostEffect
    // before it returns, or the chain would keep a dangling pointer.
    if (c.appended) {
        SetAppendedPostEffect(&appended);
    }
    Vyxlib::SyncRenderSettings();
    BeginPostEffectFrame(&m_device);
    // The trace starts after the frame has begun, so the list compared below holds just the draws
    // made by RenderPostEffects.
    StartTrace();
    RenderPostEffects(nullptr, c.final, &m_device);
    EXPECT_EQ(DrawTargets(), c.draws);
    EXPECT_EQ(GetPostEffectIndex(), c.index);
    ClearAppendedPostEffect();
}

// A chain that is not final must end in buffer 0. One pass writes buffer 1 and needs a copy back,
// while two passes land in buffer 0 by themselves and need none. A final chain draws its current
// buffer out to the result instead and leaves the index alone, so one pass ends with index 1.
const PingPongCase kPingPong[] = {
    {"noPassNotFinal", false, false, false, {}, 0},
    {"onePassNotFinal", true, false, false, {"buffer1", "buffer0"}, 0},
    {"twoPassesNotFinal", true, true, false, {"buffer1", "buffer0"}, 0},
    {"noPassFinal", false, false, true, {"result"}, 0},
    {"onePassFinal", true, false, true, {"buffer1", "result"}, 1},
    {"twoPassesFinal", true, true, true, {"buffer1", "buffer0", "result"}, 0},
};
INSTANTIATE_TEST_SUITE_P(Chain, PingPong, testing::ValuesIn(kPingPong),
                         [](const auto& param) { return std::string(param.param.name); });

// Stands in for the game's appended passes, which keep the cull index they find: a copy into the other
// buffer.
class CullKeepingAppendedEffect : public Vyxlib::IAppendPostEffect {
public:
    explicit CullKeepingAppendedEffect(Vyxlib::CRenderDevice* device) : m_device(device) {}
    void Draw() override {
        Vyxlib::CColorRenderTarget* src = GetPostEffectBuffer();
        SetPostEffectIndex(GetPostEffectIndex() ^ 1);
        GetPostEffectBuffer()->Begin(m_device);
        // Depth is the one state set here. ApplyRenderState then applies the cached cull mode and
        // front face as they stand, so if the chain handed on the scene's culling, the full-screen
        // draw could be discarded and the buffer that is now current would never receive the
        // image.
        Vyxlib::SetDepthEnable(false);
        Vyxlib::ApplyRenderState(*m_device);
        SetVsShader(MakeShaderTag("PE00"), 0, *m_device);
        SetPsShader(MakeShaderTag("CP00"), 0, *m_device);
        DrawFullScreenPass(src->GetTexture(), m_device);
        GetPostEffectBuffer()->End(m_device);
    }

private:
    Vyxlib::CRenderDevice* m_device;
};

// The scene leaves some faces culled: the back ones with the winding flipped (as an outline pass does)
// or the front ones (as printed 3-D text does). The chain's passes and what is drawn over its image
// (menus, a room's pictures) apply the cached state as they find it, so the chain must not hand the
// scene's on, whether or not a pass of its own ran.
struct AfterTheChainCase {
    const char* name;
    bool toneMap;
    bool appended;
    std::uint32_t cull;
    std::uint32_t frontFace;
};
void PrintTo(const AfterTheChainCase& c, std::ostream* out) {
    *out << c.name;
}

class AfterTheChain : public PostEffectFixture, public testing::WithParamInterface<AfterTheChainCase> {};

// A red clear stands for the scene and a green quad for a menu drawn over the finished chain. If
// leftover culling removes the quad, the left half stays red. If it removes one of the chain's own
// draws, the red is lost. Both show up as wrong pixels in the back buffer.
TEST_P(AfterTheChain, theSceneAndAQuadDrawnAfterTheChainShowWhateverStateTheSceneLeft) {
    const AfterTheChainCase& c = GetParam();
    AllSwitchesOff();
    SetToneMapEnable(c.toneMap);
    CullKeepingAppendedEffect appended(&m_device);
    if (c.appended) {
        SetAppendedPostEffect(&appended);
    }
    Vyxlib::SyncRenderSettings();
    Vyxlib::ResetRenderStates();
    BeginPostEffectFrame(&m_device);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    Context().ClearRenderTargetView(GetPostEffectBufferAt(0)->m_Views.m_View.get(), red);
    // The awkward state is applied after the clear and just before the chain, as a scene's last
    // draw would leave it. Nothing resets it in the test between here and the quad, so any repair
    // has to come from RenderPostEffects.
    Vyxlib::SetDepthEnable(false);
    Vyxlib::SetFrontFace(c.frontFace);
    Vyxlib::SetCullMode(c.cull);
    Vyxlib::ApplyRenderState(m_device);
    RenderPostEffects(nullptr, false, &m_device);
    ClearAppendedPostEffect();
    // The quad has to land on the chain's image, so the buffer that is current now is bound
    // explicitly. GetPostEffectBuffer is asked after the chain has run, because passes may have
    // moved the index.
    Vyxlib::SetRenderTargetCount(1);
    Vyxlib::SetRenderTarget(0, GetPostEffectBuffer());
    Vyxlib::ApplyRenderTargets(&m_device);
    // Green over the left half, wound as the 2-D draws its quads.
    std::array<Vyxlib::C2DVertexColor, 4> quad{};
    const float corners[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    for (std::size_t i = 0; i < quad.size(); ++i) {
        quad[i] = {corners[i][0], corners[i][1], 0.5f, 0.0f, 1.0f, 0.0f, 1.0f};
    }
    Vyxlib::C2D::RenderQuad(1, quad.data(), &m_device, MakeShaderTag("2d00"));
    FinishFrameTargets(&m_device);
    gpu::Texture2D& back = *GetBackBufferTarget()->m_Image.m_Texture;
    const std::uint32_t width = back.Desc().width;
    const std::vector<std::uint8_t> pixels = ReadPixels(back);
    std::size_t wrong = 0;
    // Four bytes make a pixel, so i / 4 % width is its column. At a width of 640, columns 0 to 319
    // must be pure green and columns 320 to 639 red. A quad lost to culling would make the whole
    // left half count as wrong.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // The tone map leaves a red scene some other red: only its channels' order is checked.
        const bool left = i / 4 % width < width / 2;
        const bool isGreen = pixels[i] == 0 && pixels[i + 1] == 255 && pixels[i + 2] == 0;
        const bool isRed = pixels[i] > 100 && pixels[i + 1] < 50 && pixels[i + 2] < 50;
        wrong += (left ? isGreen : isRed) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0u) << "of " << pixels.size() / 4;
}

const AfterTheChainCase kAfterTheChain[] = {
    {"noPassBackCulledFlipped", false, false, 2, 1},
    {"noPassFrontCulled", false, false, 1, 0},
    {"onePassBackCulledFlipped", true, false, 2, 1},
    {"appendedOnlyBackCulledFlipped", false, true, 2, 1},
    {"appendedOnlyFrontCulled", false, true, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Chain, AfterTheChain, testing::ValuesIn(kAfterTheChain),
                         [](const auto& param) { return std::string(param.param.name); });

// The tone map is switched on so that the chain would have a pass to draw. The empty trace then
// comes from the missing BeginPostEffectFrame and not from a lack of work.
TEST_F(PostEffectFixture, theChainDrawsNothingBeforeTheFrameBegins) {
    SetToneMapEnable(true);
    Vyxlib::SyncRenderSettings();
    StartTrace();
    RenderPostEffects(nullptr, false, &m_device);
    EXPECT_TRUE(DrawTargets().empty());
    EXPECT_FALSE(IsPostEffectActive());
}

TEST_F(PostEffectFixture, theFinishCopiesFromTheBufferAFinalChainLeftCurrent) {
    AllSwitchesOff();
    SetToneMapEnable(true);
    Vyxlib::SyncRenderSettings();
    BeginPostEffectFrame(&m_device);
    RenderPostEffects(nullptr, true, &m_device);
    // The rest of the test depends on this. With the image in buffer 1, a finish that read buffer
    // 0 regardless would bind a different view and be caught by the check on the first
    // PSSetShaderResources call.
    ASSERT_EQ(GetPostEffectIndex(), 1);
    StartTrace();
    FinishFrameTargets(&m_device);
    // Same sizes, no bars: one draw writes both.
    EXPECT_EQ(DrawTargets(), (Names{"back buffer+previous frame"}));
    const std::string source = "[#" + std::to_string(GetPostEffectBufferAt(1)->m_Image.m_View->Id()) + "]";
    const auto views = m_trace.Calls("PSSetShaderResources");
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.front().args, "0, " + source);
    // The finish also closes the frame: the chain is inactive until the next BeginPostEffectFrame,
    // and the main depth target is back in the slot table for whatever draws next.
    EXPECT_FALSE(IsPostEffectActive());
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_DepthTarget, GetMainDepthTarget());
}

// The chain's copies and the finish move the image texel for texel (alpha made opaque): a pattern
// where every neighbour differs shows any filtering between texels.
struct ExactCopyCase {
    const char* name;
    bool appended;
    bool final;
};
void PrintTo(const ExactCopyCase& row, std::ostream* out) {
    *out << row.name;
}

class PatternBuffer : public PostEffectFixture {
protected:
    // Buffer 0 filled with bytes that differ from texel to texel.
    std::vector<std::uint8_t> FillBufferZero() {
        gpu::Texture2D& texture = *GetPostEffectBufferAt(0)->m_Image.m_Texture;
        const std::uint32_t width = texture.Desc().width;
        std::vector<std::uint8_t> bytes(std::size_t{width} * texture.Desc().height * 4);
        // The fixed seed gives the same pattern on each run. The byte is taken from the top of the
        // state because the low bits of such a generator repeat after short periods.
        std::uint32_t state = 12345;
        for (std::uint8_t& byte : bytes) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(state >> 24);
        }
        Context().UpdateSubresource(&texture, 0, nullptr, bytes.data(), width * 4, 0);
        return bytes;
    }
    // Takes its argument by value, so the caller's pattern keeps its own alpha for the case where
    // nothing was copied.
    static std::vector<std::uint8_t> Opaque(std::vector<std::uint8_t> bytes) {
        for (std::size_t i = 3; i < bytes.size(); i += 4) {
            bytes[i] = 255;
        }
        return bytes;
    }
};

class ExactCopy : public PatternBuffer, public testing::WithParamInterface<ExactCopyCase> {};

TEST_P(ExactCopy, theChainsCopiesAndTheFinishKeepEveryTexel) {
    const ExactCopyCase& c = GetParam();
    AllSwitchesOff();
    CopyingAppendedEffect appended(&m_device);
    if (c.appended) {
        SetAppendedPostEffect(&appended);
    }
    Vyxlib::SyncRenderSettings();
    Vyxlib::ResetRenderStates();
    BeginPostEffectFrame(&m_device);
    const std::vector<std::uint8_t> pattern = FillBufferZero();
    RenderPostEffects(nullptr, c.final, &m_device);
    ClearAppendedPostEffect();
    // A chain without passes leaves buffer 0 as it was, alpha included.
    const bool copied = c.appended || c.final;
    Vyxlib::CColorRenderTarget* chainEnd = c.final ? GetPostResultTarget() : GetPostEffectBufferAt(0);
    EXPECT_TRUE(ReadPixels(*chainEnd->m_Image.m_Texture) == (copied ? Opaque(pattern) : pattern))
        << "the chain's end";
    if (c.final) {
        return;
    }
    // Texel-for-texel equality holds only when source and target have the same size. A scaled
    // finish would blend neighbours and fail the comparisons below for a reason this test is not
    // about.
    ASSERT_EQ(GetBackBufferTarget()->m_Image.m_Texture->Desc().width,
              GetPostEffectBufferAt(0)->m_Image.m_Texture->Desc().width);
    FinishFrameTargets(&m_device);
    EXPECT_TRUE(ReadPixels(*GetPreviousFrameTarget()->m_Image.m_Texture) == Opaque(pattern))
        << "the previous frame";
    EXPECT_TRUE(ReadPixels(*GetBackBufferTarget()->m_Image.m_Texture) == Opaque(pattern))
        << "the back buffer";
}

const ExactCopyCase kExactCopies[] = {
    {"noPass", false, false},
    {"copiedBackFromBufferOne", true, false},
    {"outToTheResult", true, true},
};
INSTANTIATE_TEST_SUITE_P(Copies, ExactCopy, testing::ValuesIn(kExactCopies),
                         [](const auto& param) { return std::string(param.param.name); });

// The correction passes of the chain draw between buffers of one size: each output texel is its own
// source texel corrected, nothing of its neighbours (the pattern differs from texel to texel).
struct TexelPassCase {
    const char* name;
    // A pointer to member lets one test body set whichever switch the row names. It is applied to
    // the settings' m_Switch after all the others have been turned off.
    std::int32_t Vyxlib::PostEffectSwitches::*sw;
    std::array<float, 3> scale; // the expected factor of red, green and blue
};
void PrintTo(const TexelPassCase& row, std::ostream* out) {
    *out << row.name;
}

class TexelPass : public PatternBuffer, public testing::WithParamInterface<TexelPassCase> {};

TEST_P(TexelPass, correctsEveryTexelFromItselfAlone) {
    const TexelPassCase& c = GetParam();
    AllSwitchesOff();
    Vyxlib::GetRenderSettings().m_Switch.*c.sw = 1;
    // Both corrections get their values in both cases, but only the one whose switch is on may
    // act. The colour factors match the first row's scale. The HSV values are no hue shift and
    // factors of one, so the second row expects the picture back unchanged.
    Vyxlib::GetRenderSettings().m_ColorCorrect.SetColor(0.5f, 1.0f, 0.25f, 1.0f);
    Vyxlib::GetRenderSettings().m_Hsv.SetHsv(0.0f, 1.0f, 1.0f);
    Vyxlib::SyncRenderSettings();
    Vyxlib::ResetRenderStates();
    BeginPostEffectFrame(&m_device);
    const std::vector<std::uint8_t> pattern = FillBufferZero();
    RenderPostEffects(nullptr, false, &m_device);
    const std::vector<std::uint8_t> out = ReadPixels(*GetPostEffectBufferAt(0)->m_Image.m_Texture);
    ASSERT_EQ(out.size(), pattern.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < pattern.size(); i += 4) {
        for (std::size_t k = 0; k < 3; ++k) {
            const float expected = static_cast<float>(pattern[i + k]) * c.scale[k];
            // One step of 255 is allowed for rounding: a byte of 101 halved is 50.5 and may be
            // stored as 50 or 51. Blending with a neighbour would go far beyond that for many
            // texels of the random pattern.
            wrong += std::fabs(static_cast<float>(out[i + k]) - expected) > 1.0f ? 1 : 0;
        }
        wrong += out[i + 3] != 255 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u) << "of " << pattern.size() << " bytes";
    // AllSwitchesOff resets just the switches, so the correction values are put back to their
    // defaults here rather than left in the shared settings.
    Vyxlib::GetRenderSettings().m_ColorCorrect = {};
    Vyxlib::GetRenderSettings().m_Hsv = {};
}

const TexelPassCase kTexelPasses[] = {
    {"colourCorrection", &Vyxlib::PostEffectSwitches::m_ColorCorrectEnable, {0.5f, 1.0f, 0.25f}},
    {"hsvCorrection", &Vyxlib::PostEffectSwitches::m_HsvCorrectEnable, {1.0f, 1.0f, 1.0f}},
};
INSTANTIATE_TEST_SUITE_P(Corrections, TexelPass, testing::ValuesIn(kTexelPasses),
                         [](const auto& param) { return std::string(param.param.name); });

// Which switches make the linear depth: velocity blur and the request count 2, depth of field 1,
// and more than 1 is needed.
struct SwitchCase {
    const char* name;
    std::int32_t Vyxlib::PostEffectSwitches::*sw;
    Names draws;
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

class SwitchTurnsItsPass : public PostEffectFixture, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTurnsItsPass, onAndOffInTheFrame) {
    const SwitchCase& c = GetParam();
    // On comes first, so the off round follows a frame in which the pass really ran. That would
    // expose a switch or request that lingers past its frame. The finish at the end of each round
    // closes the frame before the next one begins.
    for (bool on : {true, false}) {
        AllSwitchesOff();
        Vyxlib::GetRenderSettings().m_Switch.*c.sw = on ? 1 : 0;
        Vyxlib::SyncRenderSettings();
        BeginPostEffectFrame(&m_device);
        StartTrace();
        RenderPostEffects(nullptr, false, &m_device);
        EXPECT_EQ(DrawTargets(), on ? c.draws : Names{}) << (on ? "on" : "off");
        FinishFrameTargets(&m_device);
    }
}

// Linear depth goes to a target of its own, so the buffer pair is untouched and no copy back
// follows. Depth of field first fills its two private targets, then draws into buffer 1, which a
// non-final chain has to copy back to buffer 0.
const SwitchCase kSwitches[] = {
    {"toneMap", &Vyxlib::PostEffectSwitches::m_ToneMapEnable, {"buffer1", "buffer0"}},
    {"velocityBlurMakesLinearDepth", &Vyxlib::PostEffectSwitches::m_VelocityBlurEnable, {"linear depth"}},
    {"linearDepthRequest", &Vyxlib::PostEffectSwitches::m_LinearDepthRequest, {"linear depth"}},
    {"depthOfFieldAloneMakesNoLinearDepth",
     &Vyxlib::PostEffectSwitches::m_DofEnable,
     {"dof blur", "dof target", "buffer1", "buffer0"}},
    {"depthOfFieldMaskAloneDrawsNothing", &Vyxlib::PostEffectSwitches::m_DofMaskEnable, {}},
};
INSTANTIATE_TEST_SUITE_P(Settings, SwitchTurnsItsPass, testing::ValuesIn(kSwitches),
                         [](const auto& param) { return std::string(param.param.name); });

// Reads the first texel of a float target from its raw bytes. memcpy avoids reading a float
// through a byte pointer. The vector must hold at least four bytes.
float FirstFloat(const std::vector<std::uint8_t>& texels) {
    float value = 0.0f;
    std::memcpy(&value, texels.data(), sizeof(value));
    return value;
}

// The expected values follow from near 0.5 and far 100. Depth 0.99497487 gives a view distance of
// 0.5 * 100 / (100 - 0.99497487 * 99.5), which is 50, and (50 - 0.5) / 99.5 is 0.49749. The two
// planes themselves must give exactly the ends of the range, within the tolerance.
TEST_F(PostEffectFixture, theLinearDepthIsZeroAtTheNearPlaneAndOneAtTheFar) {
    AllSwitchesOff();
    SetLinearDepthRequest(true);
    SetLinearDepthNear(0.5f);
    SetLinearDepthFar(100.0f);
    Vyxlib::SyncRenderSettings();
    gpu::DepthStencilView* depth = GetMainDepthTarget()->m_Views.m_View.get();
    struct Case {
        float depth, linear;
    };
    // Depth 0.995 of a 0.5 .. 100 projection lies at view distance 50 (0.4975 of the way).
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.99497487f, 0.49749f}}) {
        Context().ClearDepthStencilView(depth, gpu::kClearDepth, c.depth, 0);
        // As each frame of the render worker starts (the finish leaves the border addressing).
        Vyxlib::ResetRenderStates();
        BeginPostEffectFrame(&m_device);
        RenderPostEffects(nullptr, false, &m_device);
        EXPECT_NEAR(FirstFloat(ReadPixels(*GetLinearDepthTarget()->m_Image.m_Texture)), c.linear, 1e-3f)
            << "depth " << c.depth;
        FinishFrameTargets(&m_device);
    }
}

struct LetterboxCase {
    float width, height, scale, offset;
};

void PrintTo(const LetterboxCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height;
}

class LetterboxOfScreen : public testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxOfScreen, keepsTheImageSixteenByNine) {
    const LetterboxCase& c = GetParam();
    const Vyxlib::Letterbox box = Vyxlib::ComputeLetterbox(c.width, c.height);
    EXPECT_NEAR(box.m_ScaleY, c.scale, 1e-4f);
    EXPECT_NEAR(box.m_OffsetY, c.offset, 1e-4f);
}

// A screen of 1920 x 1200 is 1200 / 1080 = 1.11111 times as tall as a 16:9 image of its width, and
// the offset is half the excess, negated: (1 - 1.11111) / 2 = -0.05556. A screen wider than 16:9,
// such as 2560 x 1080, stays at scale 1 with no offset.
const LetterboxCase kLetterbox[] = {
    {1920.0f, 1080.0f, 1.0f, 0.0f},
    {1920.0f, 1200.0f, 1.11111f, -0.05556f},
    {2560.0f, 1080.0f, 1.0f, 0.0f},
    {640.0f, 480.0f, 1.33333f, -0.16667f},
};
INSTANTIATE_TEST_SUITE_P(Finish, LetterboxOfScreen, testing::ValuesIn(kLetterbox), [](const auto& param) {
    // The sizes are cut to whole numbers because a test name may not contain a decimal point. Two
    // rows that differed only in a fraction would get the same name.
    return std::to_string(static_cast<int>(param.param.width)) + "x" +
           std::to_string(static_cast<int>(param.param.height));
});

// A 640 x 480 screen shows the 16:9 image in rows 60 to 419, black bars above and below.
TEST_F(PostEffectFixture, aTallScreenGetsBlackBarsAboveAndBelow) {
    DeviceDx11* object = GetDeviceObject();
    // The new size has to reach the swap chain, the stored screen size, the render targets and the
    // post-effect targets, each through its own call. The viewport is set last, once the targets
    // have their new size.
    ASSERT_TRUE(ResizeSwapChain(object, 640, 480));
    SetScreenWidth(640);
    SetScreenHeight(480);
    Vyxlib::CImmediateRenderDevice immediate;
    RebuildRenderTargets(&immediate);
    CreatePostEffectTargets(640, 480);
    SetViewportFull(&m_device);
    BeginPostEffectFrame(&m_device);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Context().ClearRenderTargetView(GetPostEffectBufferAt(0)->m_Views.m_View.get(), white);
    StartTrace();
    FinishFrameTargets(&m_device);
    // With bars the two copies differ: each has its own draw.
    EXPECT_EQ(DrawTargets(), (Names{"previous frame", "back buffer"}));
    const auto previous = ReadPixels(*GetPreviousFrameTarget()->m_Image.m_Texture);
    EXPECT_TRUE(std::all_of(previous.begin(), previous.end(), [](std::uint8_t v) { return v == 255; }))
        << "the previous frame holds the whole image, without bars";
    const auto pixels = ReadPixels(*GetBackBufferTarget()->m_Image.m_Texture);
    struct Row {
        std::uint32_t row;
        int value;
    };
    // At a width of 640 the 16:9 image is 360 rows high, which leaves 120 rows, or 60 for each
    // bar. Rows 59 and 60, and 419 and 420, straddle the two edges, so a shift by a single row
    // fails.
    for (const Row& r :
         {Row{0, 0}, Row{59, 0}, Row{60, 255}, Row{240, 255}, Row{419, 255}, Row{420, 0}, Row{479, 0}}) {
        // The sample sits in the middle column, four bytes to a pixel. Alpha is checked in the
        // bars too: they must be opaque black, not transparent.
        const std::size_t at = (std::size_t{r.row} * 640 + 320) * 4;
        EXPECT_NEAR(pixels[at], r.value, 2) << "row " << r.row;
        EXPECT_EQ(pixels[at + 3], 255) << "row " << r.row;
    }
}

} // namespace

namespace {

TEST_F(PostEffectFixture, everyPassShaderIsRegisteredByItsTag) {
    struct Pass {
        const char* tag;
        bool vertex;
        bool pixel;
    };
    const Pass passes[] = {{"PE00", true, false}, {"PEUV", true, false}, {"CP00", false, true},
                           {"LNDP", false, true}, {"TONE", false, true}, {"BRT0", false, true},
                           {"GUSW", true, true},  {"GUSH", true, true},  {"GUCW", true, true},
                           {"GUCH", true, true},  {"DOF0", false, true}, {"DOF1", false, true},
                           {"DOFH", false, true}, {"DOFN", false, true}, {"MHIL", false, true},
                           {"CP02", false, true}};
    // Vertex and pixel shaders are looked up separately, and absence is checked as well as
    // presence. PE00, for example, must be found as a vertex shader and must not be found as a
    // pixel shader.
    for (const Pass& pass : passes) {
        const char name[5] = {pass.tag[0], pass.tag[1], pass.tag[2], pass.tag[3], 0};
        EXPECT_EQ(FindVsShader(MakeShaderTag(name), 0) != nullptr, pass.vertex) << pass.tag;
        EXPECT_EQ(FindPsShader(MakeShaderTag(name), 0) != nullptr, pass.pixel) << pass.tag;
    }
}

// A scene without a post chain: the full tier clears and draws into all four scene targets as every
// scene does; the software tier leaves the three that nothing reads alone, and the frame's colour
// comes out the same in both.
TEST_F(PostEffectFixture, aSceneWithoutAChainWritesTheSceneTargetsOnlyInTheFullTier) {
    Vyxlib::sTextureImage& source = MakeSource(1, 1, {0.25f, 0.5f, 0.75f, 1.0f});
    Vyxlib::CTextureUser texture(&source);
    std::vector<std::uint8_t> colour[2];
    for (const Vyxlib::RenderTier tier : {Vyxlib::RenderTier::kFull, Vyxlib::RenderTier::kSoftware}) {
        const bool full = tier == Vyxlib::RenderTier::kFull;
        Vyxlib::SetRenderTier(tier);
        Vyxlib::CColorRenderTarget* scene[3] = {GetSceneFloatTarget(), GetDofMaskTarget(), GetGlareMaskTarget()};
        for (Vyxlib::CColorRenderTarget* target : scene) {
            // Grey gives each target a value that the black clear further down would change, so a
            // target that was left alone can be told from one that was cleared.
            const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
            Context().ClearRenderTargetView(target->m_Views.m_View.get(), grey);
        }
        BeginPostEffectFrame(&m_device);
        // Slot 1 is filled with an unrelated target on purpose. The full tier has to replace it
        // with the scene's float target, and the software tier has to empty it.
        Vyxlib::SetRenderTarget(1, GetPostResultTarget());
        BindSceneTargetsWithoutChain(&m_device);
        const Vyxlib::RenderTargetSlotTable& slots = Vyxlib::RenderTargetSlots();
        ASSERT_EQ(slots.m_Count, full ? 4 : 1);
        EXPECT_EQ(slots.m_Color[0].m_Target, GetPostEffectBufferAt(0));
        // The software tier empties the other slots rather than keep what a pass before left there.
        for (std::int32_t slot = 1; slot < 4; ++slot) {
            EXPECT_EQ(slots.m_Color[static_cast<std::size_t>(slot)].m_Target, full ? scene[slot - 1] : nullptr)
                << slot;
        }
        ClearRenderTargets(0.0f, 0.0f, 0.0f, &m_device);
        RenderCopyTexture(nullptr, &texture, &m_device);
        colour[full ? 0 : 1] = ReadPixels(*GetPostEffectBufferAt(0)->m_Image.m_Texture);
        // The full tier's clear reached the mask; the software tier's left it grey.
        EXPECT_EQ(ReadPixels(*GetDofMaskTarget()->m_Image.m_Texture)[0] == 0, full) << full;
    }
    // The fixture's own TearDown does not restore the tier, so the test puts the full tier back
    // itself before the remaining checks.
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);
    ASSERT_FALSE(colour[0].empty());
    EXPECT_EQ(colour[0], colour[1]);
    // Equality alone would also hold for two black pictures. Red of 0.25 is 63.75 of 255, so a
    // value near 64 proves that the copy was drawn.
    EXPECT_NEAR(colour[0][0], 64, 1);
}

// A copy writes opaque pixels whatever alpha the source holds.
TEST_F(PostEffectFixture, theCopyWritesTheSourceColourWithAlphaOne) {
    // Alpha is zero here, so a copy that passed it through or blended with it would fail. The
    // colours become 63.75, 127.5 and 191.25 of 255, hence the margin of one step.
    Vyxlib::sTextureImage& source = MakeSource(1, 1, {0.25f, 0.5f, 0.75f, 0.0f});
    Vyxlib::CColorRenderTarget& dst = *GetPostResultTarget();
    dst.Begin(&m_device);
    Vyxlib::CTextureUser texture(&source);
    RenderCopyTexture(nullptr, &texture, &m_device);
    const auto pixels = ReadPixels(*dst.m_Image.m_Texture);
    EXPECT_NEAR(pixels[0], 64, 1);
    EXPECT_NEAR(pixels[1], 128, 1);
    EXPECT_NEAR(pixels[2], 191, 1);
    EXPECT_EQ(pixels[3], 255);
}

// The subtractive highlight keeps what lies above the threshold in each channel, alpha as it was.
TEST_F(PostEffectFixture, theSubtractiveHighlightKeepsWhatLiesAboveTheThreshold) {
    Vyxlib::sTextureImage& source = MakeSource(2, 1, {0.8f, 0.3f, 0.6f, 0.5f, 0.2f, 0.4f, 0.1f, 1.0f});
    Vyxlib::CColorRenderTarget dst;
    // A float target keeps the differences unrounded, which the tolerance of 1e-6 needs; eight
    // bits a channel could not hold 0.1 that closely.
    MakeFloatTarget(dst, 2, 1);
    std::shared_ptr<gpu::Buffer> buffer;
    ASSERT_TRUE(CreateConstantBuffer(buffer, 16, *GetDeviceObject()->m_Device));
    const float threshold[4] = {0.5f, 10.0f, 0.0f, 0.0f};
    dst.Begin(&m_device);
    BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("MHIL"), &m_device);
    UpdatePsConstantBuffer(buffer.get(), 0, threshold, m_device);
    DrawFullScreenPass(&source, &m_device);
    dst.End(&m_device);
    const std::vector<float> texels = ReadFloats(*dst.m_Image.m_Texture);
    // With a threshold of 0.5 the first texel gives 0.8 - 0.5 = 0.3, then 0 because 0.3 lies below
    // it, then 0.6 - 0.5 = 0.1. The second texel lies below it in all three colours and turns
    // black rather than negative. Both alphas, 0.5 and 1, pass through.
    const std::vector<float> expected = {0.3f, 0.0f, 0.1f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(texels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(texels[i], expected[i], 1e-6f) << i;
    }
    dst.Release();
}

} // namespace

namespace {

TEST_F(PostEffectFixture, aResizeRebuildsTheScreenSizedTargetsAtTheNewSize) {
    SetResolution(2);
    // The new size is read back only after this call, which carries out the pending display
    // change; the checks below rely on it having finished.
    ApplyDisplayChangeAndQuitRequest();
    ASSERT_EQ(GetScreenWidth(), 960);
    for (Vyxlib::CColorRenderTarget* target :
         {GetPostEffectBufferAt(0), GetPostEffectBufferAt(1), GetPostResultTarget(), GetSceneFloatTarget()}) {
        EXPECT_EQ(target->m_Image.m_Width, 960u);
        EXPECT_EQ(target->m_Image.m_Height, 540u);
    }
    EXPECT_EQ(GetPostDepthTarget()->m_Image.m_Width, 960u);
    // The depth of field's blur follows at half the size.
    EXPECT_EQ(GetDepthOfField().m_Target.m_Image.m_Width, 480u);
    EXPECT_EQ(GetDepthOfField().m_Blur.m_Target.m_Image.m_Height, 270u);
    // The shared texture wrapper has to point at the record of buffer 0 after the rebuild, because
    // anything that samples the chain's image through it would otherwise read the wrong image.
    EXPECT_EQ(GetPostEffectTexture()->m_Image, GetPostEffectBufferAt(0)->GetTexture());
}

} // namespace

namespace {

TEST_F(PostEffectFixture, aRefusedScreenQuadStopsTheStartBeforeAnythingElseIsMade) {
    for (int skip : {0, 1}) {
        // The fixture has already created the effects, so they are torn down first. Otherwise the
        // refused InitPostEffects would be tested against objects that still exist.
        ExitPostEffects();
        {
            // The vertex buffer, then the index buffer.
            gpu::ScopedCreateFailure refuse(gpu::CreateCall::kBuffer, 1, skip);
            InitPostEffects();
        }
        EXPECT_FALSE(IsPostEffectsCreated()) << skip;
        EXPECT_EQ(GetPostEffectBufferAt(0)->m_Image.m_Texture, nullptr) << skip;
        // A resize after the refused start must not create the buffers either, or a half-made set
        // of effects would appear without its screen quad.
        ResizePostEffects(320, 180);
        EXPECT_EQ(GetPostEffectBufferAt(0)->m_Image.m_Texture, nullptr) << skip;
    }
    // With the refusal out of scope, the same call must succeed. This shows that the failed starts
    // left nothing behind that blocks a new one, and it hands TearDown the created state that
    // SetUp had made.
    InitPostEffects();
    EXPECT_TRUE(IsPostEffectsCreated());
}

} // namespace
