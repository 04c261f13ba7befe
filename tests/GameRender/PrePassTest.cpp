// The depth pre-pass and stencil-mark helpers: what they leave in the render-state cache and apply on
// the immediate context.
#include "GameRender/PrePass.h"
#include "GameRender/ShadowCaster.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"
#include "tests/support/NamedRows.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;

// The settings, render states and caster tag tested here are shared between tests, so the fixture
// puts them back around each one.
class PrePass : public PostEffectFixture {
protected:
    void SetUp() override {
        PostEffectFixture::SetUp();
        Vyxlib::ResetRenderSettings();
        Vyxlib::ResetRenderStates();
    }
    void TearDown() override {
        // The pre-pass setters leave their own tag in this global, so it is set back before the
        // base fixture goes away.
        CasterShaderTag = MakeShaderTag("SHD0");
        PostEffectFixture::TearDown();
    }

    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const gpu::TraceEntry& entry : m_trace.Entries()) {
            calls.push_back(entry.call);
        }
        return calls;
    }
    // With empty args a call matches by name alone; otherwise the whole recorded argument string
    // must be equal.
    bool Called(const std::string& call, const std::string& args = "") const {
        for (const gpu::TraceEntry& entry : m_trace.Entries()) {
            if (entry.call == call && (args.empty() || entry.args == args)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PrePass, beginsWithTheBiasedRasterizerAndEndsWithTheSlotTargets) {
    StartTrace();
    BeginPrePass();
    const Vyxlib::DepthBiasParams bias = GetDepthBiasParams();
    EXPECT_EQ(bias.m_Enable, 1u);
    EXPECT_FLOAT_EQ(bias.m_Slope, 5.0f);
    EXPECT_FLOAT_EQ(bias.m_Bias, 6000.0f);
    gpu::RasterizerDesc desc;
    // The expected description follows whatever cull mode and front face are current, so that only
    // the two bias values are fixed by this test.
    desc.cullMode = Vyxlib::GetCullMode() == 1   ? gpu::CullMode::kFront
                    : Vyxlib::GetCullMode() == 2 ? gpu::CullMode::kBack
                                                 : gpu::CullMode::kNone;
    desc.frontCounterClockwise = Vyxlib::GetFrontFace() == 0;
    desc.depthBias = 6000;
    desc.slopeScaledDepthBias = 5.0f;
    // The check relies on the device returning the same state object for an equal description: its
    // id must be the one the pass bound.
    const auto biased = GetDeviceObject()->m_Device->CreateRasterizerState(desc);
    ASSERT_TRUE(biased);
    EXPECT_TRUE(Called("RSSetState", "#" + std::to_string(biased->Id())));
    EXPECT_TRUE(Called("OMSetBlendState"));
    EXPECT_TRUE(Called("OMSetDepthStencilState"));

    // Dropping the earlier entries lets the checks below see only what the end of the pass issues.
    m_trace.Clear();
    EndPrePass();
    EXPECT_EQ(GetDepthBiasParams().m_Enable, 0u);
    EXPECT_TRUE(Called("OMSetRenderTargets"));
    // Ending switches the bias off in the cached parameters but sends no rasterizer call of its
    // own.
    EXPECT_FALSE(Called("RSSetState"));
}

struct TagCase {
    const char* m_Name;
    void (*m_Set)();
    std::uint32_t m_Tag;
    std::uint32_t m_BlendMode;
};

class PrePassTags : public PrePass, public testing::WithParamInterface<TagCase> {};

TEST_P(PrePassTags, drawOpaqueWithTheirBlendMode) {
    // Blending is switched on first, so finding it off afterwards proves that the setter did it.
    Vyxlib::SetBlendEnable(true);
    GetParam().m_Set();
    EXPECT_EQ(CasterShaderTag, GetParam().m_Tag);
    EXPECT_FALSE(Vyxlib::GetBlendEnable());
    EXPECT_EQ(Vyxlib::GetBlendMode(), GetParam().m_BlendMode);
}

const TagCase kTags[] = {
    {"PRN0", SetPrePassTagPRN0, MakeShaderTag("PRN0"), 8},
    {"PRA0", SetPrePassTagPRA0, MakeShaderTag("PRA0"), 0},
};
INSTANTIATE_TEST_SUITE_P(Tags, PrePassTags, testing::ValuesIn(kTags),
                         [](const testing::TestParamInfo<TagCase>& row) { return row.param.m_Name; });

class LoggedCast : public CPrePassCaster {
public:
    // The log is held by reference and shared by the casters, which is what makes their relative
    // order visible; it must outlive them.
    explicit LoggedCast(std::vector<std::string>& log, bool throws = false) : m_Log(log), m_Throws(throws) {}
    void DrawPrePass(std::int32_t kind) override {
        if (m_Throws) {
            throw std::runtime_error("draw");
        }
        // The tag is read at the moment of drawing, so an entry such as "PRN0 0" shows which tag
        // was active for which kind.
        const std::uint32_t tag = CasterShaderTag;
        m_Log.push_back(std::string(reinterpret_cast<const char*>(&tag), 4) + " " + std::to_string(kind));
    }
    std::vector<std::string>& m_Log;
    bool m_Throws;
};

TEST_F(PrePass, drawsEveryOpaqueKindBeforeEveryAlphaTestedKindWhileTheBankFlagIsSet) {
    std::vector<std::string> log;
    LoggedCast a(log);
    LoggedCast b(log);
    CPrePassCaster* casts[] = {&a, &b};
    // While the flag is zero the pass returns false and calls no caster.
    EXPECT_FALSE(DrawPrePass(casts, 2));
    EXPECT_TRUE(log.empty());
    Vyxlib::GetDrawRenderSettings().m_ParamBankFlag = 1;
    EXPECT_TRUE(DrawPrePass(casts, 2));
    // Both casters finish kind 0 under PRN0 before either starts kind 1 under PRA0; going caster
    // by caster would alternate the tags instead.
    EXPECT_EQ(log, (std::vector<std::string>{"PRN0 0", "PRN0 0", "PRA0 1", "PRA0 1"}));
    EXPECT_EQ(GetDepthBiasParams().m_Enable, 0u);
}

TEST_F(PrePass, endsAlsoWhenADrawThrows) {
    Vyxlib::GetDrawRenderSettings().m_ParamBankFlag = 1;
    std::vector<std::string> log;
    LoggedCast cast(log, true);
    CPrePassCaster* casts[] = {&cast};
    EXPECT_THROW(DrawPrePass(casts, 1), std::runtime_error);
    // The exception reaches the caller, yet the bias is off again, so the pass must be ended
    // during unwinding too. Otherwise later draws would inherit the bias.
    EXPECT_EQ(GetDepthBiasParams().m_Enable, 0u);
}

TEST_F(PrePass, aStencilMarkWritesItsReferenceIntoTheShadowConstantsAndApplies) {
    ShaderDirtyWord = 0;
    StartTrace();
    SetStencilMark(kSunStencilReference);
    EXPECT_TRUE(GetStencilEnable());
    EXPECT_EQ(GetStencilFunc(), 7u);
    EXPECT_EQ(GetStencilRef(), 100u);
    // The shader sees the 8-bit reference scaled to 0..1: 100 / 255 = 0.39215687.
    EXPECT_FLOAT_EQ(GetShaderShadow().m_ExShadowParam[1].w, 0.39215687f);
    EXPECT_NE(ShaderDirtyWord & (1u << kShaderGroupShadow), 0u);
    EXPECT_TRUE(Called("OMSetDepthStencilState"));

    m_trace.Clear();
    ClearStencilMark();
    EXPECT_FALSE(GetStencilEnable());
    // Clearing changes only the cached state; nothing reaches the context until a later apply.
    EXPECT_TRUE(Calls().empty());
}

} // namespace
