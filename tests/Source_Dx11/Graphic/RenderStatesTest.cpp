/*
 * Checks that render-state settings reach the GPU context only when something has changed, and
 * that the bound states have the wanted effect on drawn pixels. The setters write to state that
 * outlives a single test; an apply call turns it into context calls, and a call trace records
 * these for the tests to count or read. The pixel tests draw a red full-screen triangle over a
 * blue target and read one pixel back. The fixture builds the state objects before any apply and
 * puts the shared settings back afterwards.
 */
#include "Source_Dx11/Graphic/RenderStates.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Trace.h"
#include "tests/Source_Dx11/Graphic/TestShaders.h"
#include "tests/platform/gpu/GpuFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using graphic_testing::kRedPs;

class RenderStates : public platform::gpu::testing::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A failed assertion here makes gtest skip the test body, so no test runs without state
        // objects. TearDown still runs in that case.
        ASSERT_TRUE(Vyxlib::InitRenderStates(Dev()));
        SetShaderParamDefaults();
        // Attached after the state objects are made, so the counts start at zero for the test's
        // own calls.
        Context().SetTrace(&trace);
        device = std::make_unique<Vyxlib::CDeferredRenderDevice>(&Context());
    }
    void TearDown() override {
        // The context holds a pointer to a member of this fixture, so it must let go before the
        // fixture is destroyed.
        Context().SetTrace(nullptr);
        Vyxlib::ReleaseRenderStates();
        // The per-frame reset keeps the sampler quality, so a test that changed it would pass it
        // on to the next one if it were not put back here.
        SetNormalQuality();
        SetShaderParamDefaults();
        GpuTest::TearDown();
    }

    // Counts the calls since SetUp, including those a test makes on the context directly.
    std::size_t Count(const char* call) const { return trace.Calls(call).size(); }

    platform::gpu::CallTrace trace;
    std::unique_ptr<Vyxlib::CDeferredRenderDevice> device;
};

TEST_F(RenderStates, aRepeatedApplyMakesNoDeviceCall) {
    Vyxlib::ApplyRenderState(*device);
    Vyxlib::ApplyRenderState(*device);
    EXPECT_EQ(Count("OMSetBlendState"), 1u);
    EXPECT_EQ(Count("OMSetDepthStencilState"), 1u);
    EXPECT_EQ(Count("RSSetState"), 1u);

    // Only the cull mode and the stencil reference change, so the rasteriser and depth-stencil
    // counts go from 1 to 2 while the blend count stays at 1. The reference is an argument of
    // OMSetDepthStencilState and not part of the state object, so a new reference alone must cause
    // a new call.
    Vyxlib::SetCullMode(0);
    SetStencilRef(5);
    Vyxlib::ApplyRenderState(*device);
    EXPECT_EQ(Count("OMSetBlendState"), 1u);
    EXPECT_EQ(Count("RSSetState"), 2u);
    ASSERT_EQ(Count("OMSetDepthStencilState"), 2u);
    // The trace keeps the arguments as text with the reference last, so the text after the last
    // space of the second call is compared.
    EXPECT_EQ(trace.Calls("OMSetDepthStencilState")[1].args.substr(
                  trace.Calls("OMSetDepthStencilState")[1].args.rfind(' ') + 1),
              "5");
    // Shaders get the reference too, scaled from a byte to 0..1: 5 becomes 5/255, about 0.0196.
    EXPECT_FLOAT_EQ(GetDrawShaderParams().Groups().m_Shadow.m_ExShadowParam[1].w, 5.0f / 255.0f);
}

TEST_F(RenderStates, withTheOverrideOffEveryModeDrawsOpaque) {
    // Blending is still disabled here, so mode 3 has to resolve to the same state object as mode
    // 8. That makes the first bind.
    Vyxlib::SetBlendMode(3);
    Vyxlib::SetBlendState(*device);
    // Mode 8 is the opaque state: already bound, so no second call.
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(8);
    Vyxlib::SetBlendState(*device);
    EXPECT_EQ(Count("OMSetBlendState"), 1u);
    // With blending enabled the same mode 3 now has a state of its own. The second call proves
    // that the enable flag, and not the mode number, made the first bind opaque.
    Vyxlib::SetBlendMode(3);
    Vyxlib::SetBlendState(*device);
    EXPECT_EQ(Count("OMSetBlendState"), 2u);
}

TEST_F(RenderStates, blendStateCarriesTheAlphaReferenceIntoTheParamGroup) {
    SetAlphaRef(0.25f);
    // Cleared first so that the equality below also proves that no other parameter group was
    // marked dirty.
    ShaderDirtyWord = 0;
    Vyxlib::SetBlendState(*device);
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Param.m_AlphaParam.x, 0.25f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupParam);
}

// One blend mode and the RGBA bytes expected after red is drawn over blue with it.
struct BlendPixelCase {
    std::uint32_t mode;
    platform::gpu::testing::Rgba8 pixel;
};

// The fixture already has a gtest base, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test.
class RenderStatesBlendMode : public RenderStates, public ::testing::WithParamInterface<BlendPixelCase> {};

TEST_P(RenderStatesBlendMode, drawsRedOverBlueAsTheModeSays) {
    auto target = MakeTarget();
    BindTargets({target.view.get()});
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Context().ClearRenderTargetView(target.view.get(), blue);
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(GetParam().mode);
    // Depth testing and culling are switched off so that the blend state alone decides the pixel.
    // With the default front face the back cull would remove the fixture's triangle and every mode
    // would leave blue.
    Vyxlib::SetDepthEnable(false);
    Vyxlib::SetCullMode(0);
    Vyxlib::ApplyRenderState(*device);
    auto ps = CompilePs(kRedPs);
    ASSERT_NE(ps, nullptr);
    DrawFullScreen(*ps);
    const auto texels = ReadBack(*target.texture);
    EXPECT_TRUE(platform::gpu::testing::PixelNear(Pixel(texels, 10, 10), GetParam().pixel));
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// It makes a failure name the mode.
void PrintTo(const BlendPixelCase& c, std::ostream* os) {
    *os << "mode " << c.mode;
}

// Mode 9 writes no colour, so blue stays. Mode 8 replaces blue with red. Mode 1 adds them: (255,
// 0, 0) over (0, 0, 255) gives (255, 0, 255).
INSTANTIATE_TEST_SUITE_P(Modes, RenderStatesBlendMode,
                         ::testing::Values(BlendPixelCase{9, {0, 0, 255, 255}},
                                           BlendPixelCase{8, {255, 0, 0, 255}},
                                           BlendPixelCase{1, {255, 0, 255, 255}}));

TEST_F(RenderStates, perFrameResetRestoresTheFrameDefaultsAndRebindsOnce) {
    // Gives each count its first call. The settings changed below are not applied before the
    // reset, so a second call can come only from the apply after it.
    Vyxlib::ApplyRenderState(*device);
    SetAnisotropicQuality();
    // Hands the anisotropic quality to the draw side. Without this walk the reset would fill the
    // sampler records from the old quality.
    Vyxlib::SyncSamplerQuality();
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(4);
    SetAlphaRef(0.5f);
    Vyxlib::SetDepthEnable(false);
    SetDepthFunc(7);
    SetStencilEnable(true);
    SetStencilRef(9);
    Vyxlib::SetCullMode(0);
    Vyxlib::SetFrontFace(1);
    SetDepthBiasParams({1, 2.0f, 3.0f});
    SetSamplerFilterMode(3, 2);
    Vyxlib::SetSamplerAddressMode(3, 4, 4, 4);

    Vyxlib::ResetRenderStates();
    EXPECT_FALSE(Vyxlib::GetBlendEnable());
    EXPECT_EQ(Vyxlib::GetBlendMode(), 0u);
    EXPECT_EQ(GetAlphaRef(), 0.0f);
    EXPECT_TRUE(Vyxlib::GetDepthEnable());
    EXPECT_EQ(GetDepthFunc(), 3u);
    EXPECT_FALSE(GetStencilEnable());
    EXPECT_EQ(GetStencilRef(), 0u);
    EXPECT_EQ(Vyxlib::GetCullMode(), 2u);
    EXPECT_EQ(Vyxlib::GetFrontFace(), 0u);
    EXPECT_EQ(GetDepthBiasParams().m_Enable, 0u);
    for (std::uint32_t slot = 0; slot < Vyxlib::kSamplerSlotCount; ++slot) {
        const Vyxlib::SamplerRecord* record = GetSamplerRecord(slot);
        // The 4 comes from the synced quality, whereas the filter and address modes go back to
        // fixed defaults. Slot 3, changed above, must match the others.
        EXPECT_EQ(record->m_Anisotropy, 4u);
        EXPECT_EQ(record->m_MinMagMode, 1u);
        EXPECT_EQ(record->m_AddressU, 0u);
        EXPECT_EQ(record->m_Slot, slot);
    }
    EXPECT_TRUE(IsAnisotropicQuality());
    // The reset forgets what was bound: the frame's first apply reaches the device again.
    Vyxlib::ApplyRenderState(*device);
    EXPECT_EQ(Count("OMSetBlendState"), 2u);
    EXPECT_EQ(Count("RSSetState"), 2u);
}

// The game sets the quality on the update worker while the render worker draws: the draw keeps the
// quality it was handed until the next sync walk.
TEST_F(RenderStates, theGamesSamplerQualityReachesTheDrawAtTheSyncWalk) {
    // A quality change, and the anisotropy and quality number the draw side must show once it has
    // been synced.
    struct Step {
        void (*set)();
        std::uint32_t anisotropy;
        std::uint32_t quality;
    };
    // The second step changes the anisotropy from 4 to 2 but keeps quality 3, so the two values
    // are shown to travel separately.
    const Step steps[] = {
        {SetAnisotropicQuality, 4, 3},
        {[] { SetDefaultAnisotropy(2); }, 2, 3},
        {SetNormalQuality, 0, 1},
    };
    // What the draw side holds before any sync. After each step these take that step's values, so
    // the checks before the next walk expect the previous step: in step two they want 4 and 3, and
    // after the walk 2 and 3.
    std::uint32_t drawnAnisotropy = 0;
    std::uint32_t drawnQuality = 1;
    for (const Step& step : steps) {
        step.set();
        Vyxlib::ResetRenderStates();
        // Slot 0 is overridden and then restored, while slot 9 is left alone. Neither the reset
        // nor the restore may pick up the new quality before the walk.
        SetSamplerAnisotropy(0, 1);
        RestoreSamplerAnisotropy();
        EXPECT_EQ(GetSamplerRecord(0)->m_Anisotropy, drawnAnisotropy) << "before the sync walk";
        EXPECT_EQ(GetSamplerRecord(9)->m_Anisotropy, drawnAnisotropy) << "before the sync walk";
        EXPECT_EQ(GetSamplerQuality(), drawnQuality) << "before the sync walk";

        Vyxlib::SyncSamplerQuality();
        Vyxlib::ResetRenderStates();
        drawnAnisotropy = step.anisotropy;
        drawnQuality = step.quality;
        for (std::uint32_t slot = 0; slot < Vyxlib::kSamplerSlotCount; ++slot) {
            EXPECT_EQ(GetSamplerRecord(slot)->m_Anisotropy, drawnAnisotropy) << "slot " << slot;
            // The default is what a restore goes back to, so the walk has to update it along with
            // the current value.
            EXPECT_EQ(GetSamplerRecord(slot)->m_DefaultAnisotropy, drawnAnisotropy) << "slot " << slot;
        }
        EXPECT_EQ(GetSamplerQuality(), drawnQuality);
        EXPECT_EQ(IsAnisotropicQuality(), drawnQuality == 3);
    }
}

TEST_F(RenderStates, samplersBindToBothStagesOncePerDescription) {
    SetSamplerFilterMode(2, 2);
    SetSamplerAnisotropy(2, 3);
    ApplySampler(2, *device);
    // Same description as the line before, so neither stage is bound again.
    ApplySampler(2, *device);
    ASSERT_EQ(Count("PSSetSamplers"), 1u);
    EXPECT_EQ(Count("VSSetSamplers"), 1u);
    // The traced arguments begin with the slot number.
    EXPECT_EQ(trace.Calls("PSSetSamplers")[0].args.substr(0, 2), "2,");
    // One changed field makes a new description, and the slot is bound a second time.
    SetSamplerAnisotropy(2, 4);
    ApplySampler(2, *device);
    EXPECT_EQ(Count("PSSetSamplers"), 2u);
    SetSamplerMipMode(16, 0); // refused, nothing written past the records
    // A slot out of range gives null and not a fallback record, so a caller that cannot vouch for
    // its slot has to check.
    EXPECT_EQ(GetSamplerRecord(16), nullptr);
}

TEST_F(RenderStates, blendMode9StillWritesDepth) {
    auto target = MakeTarget();
    platform::gpu::Texture2DDesc depthDesc;
    depthDesc.width = platform::gpu::testing::kWidth;
    depthDesc.height = platform::gpu::testing::kHeight;
    depthDesc.format = platform::gpu::Format::kD24UnormS8Uint;
    depthDesc.bindFlags = platform::gpu::kBindDepthStencil;
    auto depth = Dev().CreateTexture2D(depthDesc);
    ASSERT_NE(depth, nullptr);
    auto depthView = Dev().CreateDepthStencilView(depth.get());
    ASSERT_NE(depthView, nullptr);
    BindTargets({target.view.get()}, depthView.get());
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Context().ClearRenderTargetView(target.view.get(), blue);
    // The far value 1.0 lets the first draw at depth 0.5 pass.
    Context().ClearDepthStencilView(depthView.get(), platform::gpu::kClearDepth, 1.0f, 0);
    auto ps = CompilePs(kRedPs);
    ASSERT_NE(ps, nullptr);
    // Without this the triangle would be culled and would write no depth, so the test would prove
    // nothing.
    Vyxlib::SetCullMode(0);
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(9);
    Vyxlib::ApplyRenderState(*device);
    DrawFullScreen(*ps); // depth 0.5 written, no colour
    // An opaque draw at the same depth fails LESS only because the first draw wrote its depth.
    SetDepthFunc(1);
    Vyxlib::SetBlendMode(8);
    Vyxlib::ApplyRenderState(*device);
    DrawFullScreen(*ps);
    // Blue survives only if both halves hold: mode 9 wrote no colour, and the red draw was
    // rejected because 0.5 is not less than 0.5. Had the depth stayed at 1.0, red would have
    // passed.
    EXPECT_TRUE(
        platform::gpu::testing::PixelNear(Pixel(ReadBack(*target.texture), 10, 10), {0, 0, 255, 255}));
}

TEST_F(RenderStates, frontFaceSelectsWhichWindingTheBackCullRemoves) {
    auto target = MakeTarget();
    BindTargets({target.view.get()});
    auto ps = CompilePs(kRedPs);
    ASSERT_NE(ps, nullptr);
    // Leaves culling as the only thing that can reject the triangle. The cull mode is not set here
    // and stays at its default of 2, the back cull.
    Vyxlib::SetDepthEnable(false);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The fixture's triangle is clockwise on the screen.
    for (const std::uint32_t frontFace : {0u, 1u}) {
        Context().ClearRenderTargetView(target.view.get(), blue);
        Vyxlib::SetFrontFace(frontFace);
        Vyxlib::ApplyRenderState(*device);
        DrawFullScreen(*ps);
        // With front face 0 the clockwise triangle counts as a back face and is removed, leaving
        // blue. With 1 it faces front and is drawn red.
        const platform::gpu::testing::Rgba8 wanted = frontFace == 0
                                                         ? platform::gpu::testing::Rgba8{0, 0, 255, 255}
                                                         : platform::gpu::testing::Rgba8{255, 0, 0, 255};
        EXPECT_TRUE(platform::gpu::testing::PixelNear(Pixel(ReadBack(*target.texture), 10, 10), wanted))
            << "front face " << frontFace;
    }
    Vyxlib::ResetRenderStates();
    EXPECT_EQ(Vyxlib::GetFrontFace(), 0u);
}

TEST_F(RenderStates, anisotropicFilterModesUseTheMaximumOfTheirIndex) {
    SetSamplerFilterMode(1, 3);
    SetSamplerAnisotropy(1, 2);
    ApplySampler(1, *device);
    platform::gpu::SamplerDesc wanted;
    wanted.filter = platform::gpu::Filter::kAnisotropic;
    wanted.addressU = wanted.addressV = wanted.addressW = platform::gpu::TextureAddressMode::kWrap;
    // The setter takes an index, not the maximum itself: index 2 stands for a maximum of 4.
    wanted.maxAnisotropy = 4;
    wanted.borderColor = {0.0f, 0.0f, 0.0f, 1.0f};
    wanted.minLod = 0.0f;
    // Equal minimum and maximum of 0 restrict sampling to the most detailed level, which is what
    // an untouched slot asks for.
    wanted.maxLod = 0.0f;
    // Equal descriptions give the same object: the bound sampler is the one of that description.
    const auto expected = Dev().CreateSamplerState(wanted);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(Count("PSSetSamplers"), 1u);
    // The trace writes objects as # and their id, so this text means slot 1 with exactly that
    // sampler.
    EXPECT_EQ(trace.Calls("PSSetSamplers")[0].args, "1, [#" + std::to_string(expected->Id()) + "]");
}

} // namespace
