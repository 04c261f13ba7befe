// The registry's draw passes over a test cast and a shadow-renderer double: each pass walks the
// previous frame's casts with the draw camera and the light camera, the shadow map draws the chosen
// casters with "VSM0" then "VSA0" (and nothing but the cascades when not full), and an empty registry
// touches no renderer. The pre-pass, velocity and water passes run on the engine's device.
#include "Game/Obj/ActCast/CastRegistryDraw.h"
#include "Engine/File/LoadManager.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/VelocityBlur.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleLensFlare.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One entry of a log that the casts and the shadow renderer double share, so the order between
// them can be checked. The cameras are kept only to compare addresses. The meaning of pass depends
// on the entry: a pass number, an object type, a box edge, an alpha or a count of GPU draws.
struct DrawCall {
    std::string what;
    const void* camera;
    const void* light;
    std::int32_t pass;
    std::uint32_t tag;
};

// Log writes through the log pointer without a test, so it must be set before a pass can draw this
// cast.
struct DrawCast {
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
    std::int32_t objType = 2;
    std::vector<DrawCall>* log = nullptr;
};

} // namespace

// The registry templates reach a cast only through these static functions. The specialization must
// stand in the primary template's own namespace, hence the break in the unnamed one, and must come
// before the first use of CCastRegistry<DrawCast>.
template <> struct CastRegistryTraits<DrawCast> {
    static bool IsMainThreadUpdate(DrawCast&) { return false; }
    static void Update(DrawCast&, float, Vyxlib::CCamera*) {}
    static void Sync(DrawCast&) {}
    static bool IsActive(DrawCast&) { return true; }
    static bool IsDrawable(DrawCast&) { return true; }
    static std::int32_t GetObjType(DrawCast& c) { return c.objType; }
    static std::int32_t GetTeam(DrawCast&) { return -1; }
    static std::int32_t GetShapeKind(DrawCast&) { return -1; }
    static bool IsFlag(DrawCast&, std::uint32_t) { return false; }
    static bool IsSmallShape(DrawCast&) { return false; }
    static bool IsNearCell(DrawCast&, DrawCast&) { return true; }
    static void UpdateMove(DrawCast&) {}
    static void Damage(DrawCast&, DrawCast&) {}
    static bool ShapeTest(DrawCast&, DrawCast&, std::int32_t*) { return false; }
    static void RecordTouchedPart(DrawCast&, std::int32_t) {}
    static std::int32_t GetCharaState(DrawCast&) { return 0; }
    static bool IsShadow(DrawCast&) { return true; }
    // The position leaves y out, while the centre and the top include it. In these tests casts are
    // spread along x alone, so their distances are plain differences of x.
    static Vector4 GetPos(DrawCast& c) { return {c.x, 0.0f, 0.0f, 1.0f}; }
    static std::int32_t GetCellLevel(DrawCast&) { return 0; }
    static Vector4 GetCenterPos(DrawCast& c) { return {c.x, c.y + c.height * 0.5f, 0.0f, 1.0f}; }
    static Vector4 GetTopPos(DrawCast& c) { return {c.x, c.y + c.height, 0.0f, 1.0f}; }
    static float GetHeightValue(DrawCast& c) { return c.height; }
    // Takes CasterShaderTag at the moment of the draw, because the passes change that global
    // between their loops and put it back at the end.
    static void Log(DrawCast& c, const char* what, const void* camera, const void* light, std::int32_t pass) {
        c.log->push_back({what, camera, light, pass, CasterShaderTag});
    }
    static void DrawPass0(DrawCast& c, const Vyxlib::CCamera* cam, const Vyxlib::CCamera*,
                          const Vyxlib::CCamera* light) {
        Log(c, "pass0", cam, light, 0);
    }
    static void DrawPass1(DrawCast& c, const Vyxlib::CCamera* cam, const Vyxlib::CCamera*,
                          const Vyxlib::CCamera* light) {
        Log(c, "pass1", cam, light, 1);
    }
    static void DrawPass2(DrawCast& c, const Vyxlib::CCamera* cam, const Vyxlib::CCamera*,
                          const Vyxlib::CCamera* light) {
        // The pass number carries the colour scale's w in hundredths.
        Log(c, "pass2", cam, light,
            static_cast<std::int32_t>(GetDrawShaderParams().Get(&ShaderGroupColor::m_ColorScale).w * 100.0f));
    }
    static void DrawPrePass(DrawCast& c, std::int32_t pass, const Vyxlib::CCamera* cam) {
        Log(c, "pre", cam, nullptr, pass);
    }
    // Records the object type as the pass, which makes the order of types visible in the log.
    static void DrawVelocity(DrawCast& c, const Vyxlib::CCamera* cam) {
        Log(c, "velocity", cam, nullptr, c.objType);
    }
    static void DrawWater(DrawCast& c, const Vyxlib::CCamera* cam) { Log(c, "water", cam, nullptr, 0); }
    static void DrawExtra(DrawCast& c, const Vyxlib::CCamera* cam) { Log(c, "extra", cam, nullptr, 0); }
    // The pass number carries how many GPU draws the trace held when the cast drew.
    static void DrawOverlay(DrawCast& c, const Vyxlib::CCamera* cam) {
        Log(c, "overlay", cam, nullptr, gpuDraws != nullptr ? gpuDraws() : 0);
    }
    // Shared by all tests in the process. A test that sets it must clear it again, since the
    // function it stores refers to that test's trace.
    inline static std::function<std::int32_t()> gpuDraws;
    static void DrawShadow(DrawCast& c, const Vyxlib::CCamera* cam, std::int32_t pass) {
        Log(c, "shadow", cam, nullptr, pass);
    }
    static bool GetBoundingBox(DrawCast&, Vector4*, Vector4*) { return true; }
};

namespace {

// Stands in for the cascade renderer without touching a device. It records the calls and accepts
// every caster, so the registry's own choice by distance is the only one that can leave a cast
// out.
class ShadowDouble : public CShadowRender {
public:
    void BeginShadowPass(std::int32_t) override { log->push_back({"begin", nullptr, nullptr, 0, 0}); }
    void EndShadowPass() override { log->push_back({"end", nullptr, nullptr, 0, 0}); }
    bool TestCaster(CShadowCaster*) override { return true; }
    // Keeps only the box's smallest x, cut to a whole number, as proof of which box arrived.
    void Setup(Vyxlib::CCamera* camera, const Vector4&, const Vector4& boxMin, const Vector4&) override {
        log->push_back({"setup", camera, nullptr, static_cast<std::int32_t>(boxMin.x), 0});
    }
    void BindShadowMap() override { log->push_back({"bind", nullptr, nullptr, 0, 0}); }
    // The same camera for every cascade index, so a test can recognise it by its address.
    Vyxlib::CShadowCamera* GetShadowCamera(std::int32_t) override { return &light; }
    Vyxlib::CShadowCamera light;
    std::vector<DrawCall>* log = nullptr;
};

// The base decides what the passes run on: a plain gtest base for those that need only the double,
// or the post effect fixture for those that need the device.
template <class Base> class RegistryDrawFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        m_registry->Init();
        m_shadow.log = &m_log;
        m_draw->SetShadowRender(&m_shadow);
        m_draw->SetDrawCamera(&m_camera);
        for (std::size_t i = 0; i < m_casts.size(); ++i) {
            m_casts[i].log = &m_log;
        }
        // Cast 0 is the usual focus. The other two lie just inside and just outside the shadow
        // distance, which falls between 74 and 76.
        m_casts[0].x = 0.0f;
        m_casts[1].x = 74.0f;
        m_casts[2].x = 76.0f;
    }
    // The registry exits before the base takes down whatever the passes ran on.
    void TearDown() override {
        m_registry->Exit();
        Base::TearDown();
    }
    // Plays one whole frame. The draw passes read the previous frame's casts, so registering alone
    // would show them nothing. Once ResetRegist has run, these casts are that previous frame, and
    // a later call replaces them: two casts followed by none leaves none to draw.
    void HandOver(int count) {
        for (int i = 0; i < count; ++i) {
            m_registry->RegistCast(&m_casts[static_cast<std::size_t>(i)]);
        }
        m_registry->Update(1.0f, nullptr);
        m_registry->MainSync();
        m_registry->ResetRegist();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const DrawCall& call : m_log) {
            names.push_back(call.what);
        }
        return names;
    }

    std::vector<DrawCall> m_log;
    // Declared before m_draw, which is built on a reference to it. Members are built in this order
    // and destroyed in reverse, so the reference stays valid throughout.
    std::unique_ptr<CCastRegistry<DrawCast>> m_registry = std::make_unique<CCastRegistry<DrawCast>>();
    std::unique_ptr<CCastRegistryDraw<DrawCast>> m_draw =
        std::make_unique<CCastRegistryDraw<DrawCast>>(*m_registry);
    ShadowDouble m_shadow;
    Vyxlib::CCamera m_camera;
    std::array<DrawCast, 3> m_casts;
};

using CastRegistryDrawTest = RegistryDrawFixture<testing::Test>;

TEST_F(CastRegistryDrawTest, colourPassesWalkThePreviousCastsWithTheDrawAndLightCameras) {
    HandOver(2);
    m_draw->DrawPass0();
    m_draw->DrawPass1();
    m_draw->DrawExtra();
    m_draw->DrawOverlay();
    // Pass 1 binds the shadow map again before each cast, while pass 0 does not bind it at all.
    EXPECT_EQ(Names(), (std::vector<std::string>{"pass0", "pass0", "bind", "pass1", "bind", "pass1", "extra",
                                                 "extra", "overlay", "overlay"}));
    EXPECT_EQ(m_log[0].camera, &m_camera);
    EXPECT_EQ(m_log[0].light, &m_shadow.light);
}

TEST_F(CastRegistryDrawTest, nothingIsRegisteredSoNoRendererIsTouched) {
    HandOver(0);
    // A focus and the full flag are both given, so the empty hand-over alone has to stop the pass
    // before it begins.
    m_draw->DrawShadowMap(&m_casts[0], nullptr, true);
    m_draw->DrawPass1();
    m_draw->DrawOverlay();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(CastRegistryDrawTest, theShadowMapDrawsTheChosenCastersOpaqueThenAlphaTested) {
    HandOver(3);
    m_draw->DrawShadowMap(&m_casts[0], &m_casts[2], true);
    // Setup with the box, the extra caster's three passes, then casts 0 and 1 (74 away) but not 2 (76).
    const std::vector<std::string> want{"setup",  "begin",  "shadow", "shadow", "shadow",
                                        "shadow", "shadow", "shadow", "shadow", "end"};
    ASSERT_EQ(Names(), want);
    // The box reaches 25 units to the negative side of the focus, which stands at x = 0.
    EXPECT_EQ(m_log[0].pass, -25);
    // Entries 2 to 4 belong to the extra caster, which is drawn although it lies 76 away. Entries
    // 5 and 6 are casts 0 and 1 opaque, and 7 and 8 are the same two alpha tested.
    EXPECT_EQ(m_log[2].tag, MakeShaderTag("VSM0"));
    EXPECT_EQ(m_log[3].tag, MakeShaderTag("VSA0"));
    EXPECT_EQ(m_log[5].tag, MakeShaderTag("VSM0"));
    EXPECT_EQ(m_log[6].tag, MakeShaderTag("VSM0"));
    EXPECT_EQ(m_log[7].tag, MakeShaderTag("VSA0"));
    // The pass has to put the default tag back, or later draws would pick the shadow shaders.
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
}

TEST_F(CastRegistryDrawTest, notFullRendersTheCascadesAlone) {
    HandOver(3);
    m_draw->DrawShadowMap(&m_casts[0], &m_casts[2], false);
    // Even the extra caster is left out, though the renderer is still set up, begun and ended.
    EXPECT_EQ(Names(), (std::vector<std::string>{"setup", "begin", "end"}));
}

// The focus's centre and the point above its top along the light reach the shader constants from the
// hand-over copy: casts moved after it (the update worker's next frame) change neither them nor the
// choice of casters.
TEST_F(CastRegistryDrawTest, theShadowPassPublishesTheFocusAsItWasHandedOver) {
    // These constants belong to the whole process, so both are saved here and restored at the end
    // of the test.
    CShaderParamSet& params = GetDrawShaderParams();
    const Vector4 centreBefore = params.Get(&ShaderGroupShadow::m_ShadowCenter);
    const Vector4 pointBefore = params.Get(&ShaderGroupColor::m_CharaPosition);
    m_casts[0].y = 1.0f;
    m_casts[0].height = 2.0f;
    HandOver(3);
    // With these later positions cast 2 would be only 50 from the focus and would be chosen. Its
    // flag of 0 below shows that the handed-over positions were used.
    m_casts[0].x = 50.0f;
    m_casts[2].x = 0.0f;
    m_draw->DrawShadowMap(&m_casts[0], nullptr, true);

    const Vector4 centre = params.Get(&ShaderGroupShadow::m_ShadowCenter);
    EXPECT_EQ(centre.x, 0.0f);
    // The feet at 1.0 plus half the height of 2.0.
    EXPECT_EQ(centre.y, 2.0f);
    const Vector4 light = Vec3Normalize(GlobalLight::DirectionOf(GlobalLight::GetDrawn().m_Rotation));
    // The point starts at the top, 1.0 + 2.0 = 3.0, and goes along the light by a reach that grows
    // with the light's own y. For a light.y of 0.5 the reach is 5.0 and the point's y is 3.0 + 2.5
    // = 5.5.
    const float reach = (light.y + 2.0f) * 2.0f;
    const Vector4 point = params.Get(&ShaderGroupColor::m_CharaPosition);
    EXPECT_FLOAT_EQ(point.x, light.x * reach);
    EXPECT_FLOAT_EQ(point.y, 3.0f + light.y * reach);
    EXPECT_FLOAT_EQ(point.z, light.z * reach);
    EXPECT_EQ(m_registry->GetShadowFlags()[0], 1);
    EXPECT_EQ(m_registry->GetShadowFlags()[1], 1);
    EXPECT_EQ(m_registry->GetShadowFlags()[2], 0);
    params.Set(&ShaderGroupShadow::m_ShadowCenter, centreBefore);
    params.Set(&ShaderGroupColor::m_CharaPosition, pointBefore);
}

// Which focus the shadow pass takes: the one given, else the local player of the hand-over; a focus
// that was not registered last frame has no hand-over copy and draws nothing.
TEST_F(CastRegistryDrawTest, theShadowPassFallsBackToTheLocalPlayer) {
    struct Row {
        const char* name;
        int focus;       // index into the casts, -1 none, 3 a cast not registered
        int localPlayer; // likewise
        bool draws;
    };
    const Row rows[] = {
        {"givenFocus", 0, -1, true},         {"localPlayer", -1, 1, true},         {"neither", -1, -1, false},
        {"unregisteredFocus", 3, -1, false}, {"unregisteredPlayer", -1, 3, false},
    };
    // Never registered and given no log, so a pass that drew it would write through a null
    // pointer.
    DrawCast outsider;
    const auto pick = [&](int i) -> DrawCast* {
        return i < 0 ? nullptr : i == 3 ? &outsider : &m_casts[static_cast<std::size_t>(i)];
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_log.clear();
        // Set before the hand-over, because the shadow pass takes the local player that was handed
        // over with the frame.
        m_registry->SetLocalPlayer(pick(row.localPlayer));
        HandOver(3);
        // A null focus makes the pass fall back to the local player.
        m_draw->DrawShadowMap(pick(row.focus), nullptr, true);
        EXPECT_EQ(!m_log.empty(), row.draws);
    }
}

TEST_F(CastRegistryDrawTest, passTwoDrawsWithTheColourScaleAtFullAlphaAndPutsItBack) {
    struct Row {
        const char* name;
        float w;
        // Writing the same alpha back would be no change, so the group is marked only when the
        // pass really had to raise w to 1.
        bool marked; // the colour group changed by the pass
    };
    const Row rows[] = {{"scaledAlpha", 0.25f, true}, {"fullAlpha", 1.0f, false}};
    CShaderParamSet& params = GetDrawShaderParams();
    const Vector4 before = params.Get(&ShaderGroupColor::m_ColorScale);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        params.Set(&ShaderGroupColor::m_ColorScale, Vector4{0.5f, 0.5f, 0.5f, row.w});
        // Cleared after the test's own Set, so that a mark found later can come only from the
        // pass.
        ShaderDirtyWord = 0;
        m_log.clear();
        HandOver(2);
        m_draw->DrawPass2();
        ASSERT_EQ(Names(), (std::vector<std::string>{"bind", "pass2", "bind", "pass2"}));
        // The casts saw a w of 1.0 in both rows. A pass that left the scale alone would log 25 in
        // the first.
        EXPECT_EQ(m_log[1].pass, 100);
        EXPECT_EQ(m_log[3].pass, 100);
        EXPECT_EQ(params.Get(&ShaderGroupColor::m_ColorScale).w, row.w);
        EXPECT_EQ((ShaderDirtyWord & (1u << kShaderGroupColor)) != 0, row.marked);
    }
    params.Set(&ShaderGroupColor::m_ColorScale, before);
}

// The passes that switch render states and targets, on the engine's device.
class CastRegistryPassTest : public RegistryDrawFixture<PostEffectFixture> {
protected:
    // Settings and render states are process-wide, so what an earlier test switched on is reset
    // before each test.
    void SetUp() override {
        RegistryDrawFixture<PostEffectFixture>::SetUp();
        Vyxlib::ResetRenderSettings();
        Vyxlib::ResetRenderStates();
    }
    // Restores the tag even when a test stopped halfway, and destroys the shared velocity renderer
    // before the base fixture is torn down.
    void TearDown() override {
        CasterShaderTag = MakeShaderTag("SHD0");
        CVelocityBlurRender::Destroy();
        RegistryDrawFixture<PostEffectFixture>::TearDown();
    }
    // Joins name and number, so one comparison checks both the order and the pass, as in "pre 1".
    std::vector<std::string> Passes() const {
        std::vector<std::string> out;
        for (const DrawCall& call : m_log) {
            out.push_back(call.what + " " + std::to_string(call.pass));
        }
        return out;
    }
};

TEST_F(CastRegistryPassTest, prePassDrawsEveryOpaqueKindThenEveryAlphaTestedKindWithItsTag) {
    Vyxlib::GetDrawRenderSettings().m_ParamBankFlag = 1;
    HandOver(2);
    m_draw->DrawPrePass();
    // All casts go through pass 0 before any goes through pass 1, rather than each cast drawing
    // both in turn.
    ASSERT_EQ(Passes(), (std::vector<std::string>{"pre 0", "pre 0", "pre 1", "pre 1"}));
    EXPECT_EQ(m_log[0].tag, MakeShaderTag("PRN0"));
    EXPECT_EQ(m_log[2].tag, MakeShaderTag("PRA0"));
    EXPECT_EQ(m_log[0].camera, &m_camera);
    // The depth bias must be off again once the pass is over, or it would shift the depth of later
    // draws.
    EXPECT_EQ(GetDepthBiasParams().m_Enable, 0u);
}

TEST_F(CastRegistryPassTest, prePassWithItsSettingOffDrawsNothing) {
    // The casts are registered as usual, so the setting alone keeps the log empty.
    Vyxlib::GetDrawRenderSettings().m_ParamBankFlag = 0;
    HandOver(2);
    m_draw->DrawPrePass();
    EXPECT_TRUE(m_log.empty());
}

struct VelocityRow {
    const char* name;
    bool enemies;
    bool field;
    // Each entry reads "velocity" and the object type, as Passes builds it.
    std::vector<std::string> passes; // the player first, then by object type
};

class CastRegistryVelocityTest : public CastRegistryPassTest,
                                 public testing::WithParamInterface<VelocityRow> {};

TEST_P(CastRegistryVelocityTest, drawsThePlayerThenTheTypesItsSettingsAskFor) {
    ResizeVelocityBlur(64, 36);
    m_draw->SetVelocityRender(CVelocityBlurRender::Create());
    Vyxlib::PostEffectSwitches& on = Vyxlib::GetDrawRenderSettings().m_Switch;
    on.m_VelocityBlurEnable = 1;
    on.m_VelocityBlurEnemyEnable = GetParam().enemies ? 1 : 0;
    on.m_VelocityBlurBackgroundEnable = GetParam().field ? 1 : 0;
    // Only named as the local player and not registered as a cast, yet every row expects it first.
    DrawCast player;
    player.objType = 1;
    player.log = &m_log;
    // The field object is registered ahead of the type 2 cast. When both are asked for, type 2
    // still comes first, so the order follows the type and not the registration.
    m_casts[0].objType = kObjTypeField;
    m_casts[1].objType = 2;
    // No row expects type 3, so neither setting may let this cast through.
    m_casts[2].objType = 3;
    m_registry->SetLocalPlayer(&player);
    HandOver(3);
    m_draw->DrawVelocity();
    EXPECT_EQ(Passes(), GetParam().passes);
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
}

const VelocityRow kVelocityRows[] = {
    {"playerOnly", false, false, {"velocity 1"}},
    {"enemies", true, false, {"velocity 1", "velocity 2"}},
    {"field", false, true, {"velocity 1", "velocity 5"}},
    {"both", true, true, {"velocity 1", "velocity 2", "velocity 5"}},
};
INSTANTIATE_TEST_SUITE_P(Settings, CastRegistryVelocityTest, testing::ValuesIn(kVelocityRows),
                         [](const testing::TestParamInfo<VelocityRow>& row) { return row.param.name; });

TEST_F(CastRegistryPassTest, velocityWithTheBlurOffDrawsNothing) {
    m_draw->SetVelocityRender(CVelocityBlurRender::Create());
    // The main switch wins over everything else: even the local player is not drawn.
    Vyxlib::GetDrawRenderSettings().m_Switch.m_VelocityBlurEnable = 0;
    DrawCast player;
    player.log = &m_log;
    m_registry->SetLocalPlayer(&player);
    HandOver(1);
    m_draw->DrawVelocity();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(CastRegistryPassTest, waterCopiesTheFrameIntoThePostBufferThenDrawsOnTheFrameTargets) {
    // The frame is drawn in the buffer the index does not name, which leaves the named one free to
    // take the copy. With index 0 the frame is buffer 1.
    Vyxlib::CColorRenderTarget* frame = GetPostEffectBufferAt(1 - GetPostEffectIndex());
    Vyxlib::SetRenderTarget(0, frame);
    Vyxlib::SetRenderTargetCount(1);
    Vyxlib::ApplyRenderTargets(&m_device);
    HandOver(2);
    // Started after the hand-over, so the trace holds nothing but the water pass.
    StartTrace();
    m_draw->DrawWater();
    Context().SetTrace(nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"water", "water"}));
    const std::string copy = GetPostEffectIndex() == 0 ? "buffer0" : "buffer1";
    // The test casts only write to the log, so the single GPU draw in the trace is the copy.
    EXPECT_EQ(DrawTargets(), (std::vector<std::string>{copy}));
    // After the copy the frame must be the target again, or the water would be drawn into its own
    // source.
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Color[0].m_Target, frame);
}

TEST_F(CastRegistryPassTest, waterWithoutCastsCopiesNothing) {
    HandOver(0);
    StartTrace();
    m_draw->DrawWater();
    Context().SetTrace(nullptr);
    // Without water to draw the copy would be wasted, so the pass must not touch the GPU at all.
    EXPECT_TRUE(m_trace.Entries().empty());
}

// The lens flare draws before the casts' overlays, from the resident pack as the sample data builds
// it; without casts it still draws.
TEST_F(CastRegistryPassTest, overlayDrawsTheLensFlareFromTheResidentPackBeforeTheCasts) {
    restest::DataFolder folder;
    restest::ResourceEnvironment resources;
    ASSERT_TRUE(resources.Ready());
    folder.AddFile(sampledata::kSampleLensFlareFile, "flare.bin",
                   sampledata::ResidentFileBlock(sampledata::kSampleLensFlareFile));
    // The file table has to know the sample file before it can be requested, and the load must
    // have ended before the overlay looks for its textures.
    ASSERT_TRUE(folder.InstallTable());
    CLoadManager::RequestLoad(sampledata::kSampleLensFlareFile, 7);
    ASSERT_TRUE(restest::WaitLoadEnd());
    ASSERT_EQ(CResManager::GetTexture(sampledata::kSampleLensFlareFile, 0)->GetImageCount(),
              sampledata::kSampleLensFlareImages);

    Vyxlib::GetDrawRenderSettings().m_Switch.m_LensFlareEnable = 1;
    LensFlareState flare;
    flare.m_Drawn = {{0.25f, 0.5f, 0.5f, 1.0f}, {0.25f, 0.0f, 0.0f, 0.0f}, 1.0f, 0.0f, true};
    m_draw->SetLensFlare(&flare);
    const auto draws = [this] {
        std::int32_t n = 0;
        for (const platform::gpu::TraceEntry& entry : m_trace.Entries()) {
            // A search backwards from position 0 can match only at the very start, so this counts
            // the calls whose name begins with "Draw".
            n += entry.call.rfind("Draw", 0) == 0 ? 1 : 0;
        }
        return n;
    };
    CastRegistryTraits<DrawCast>::gpuDraws = draws;
    struct Row {
        const char* name;
        int casts;
    };
    // The second row shows that the flare does not depend on the casts, unlike the water pass,
    // which does nothing without them.
    for (const Row row : {Row{"twoCasts", 2}, Row{"noCasts", 0}}) {
        SCOPED_TRACE(row.name);
        m_log.clear();
        HandOver(row.casts);
        StartTrace();
        m_draw->DrawOverlay();
        Context().SetTrace(nullptr);
        // Every one of the nine default elements names one of the pack's images.
        EXPECT_EQ(draws(), Vyxlib::kLensFlareCount);
        ASSERT_EQ(m_log.size(), static_cast<std::size_t>(row.casts));
        for (const DrawCall& call : m_log) {
            // Each cast already found all the flare draws in the trace. Had the casts come first,
            // they would have logged 0.
            EXPECT_EQ(call.pass, Vyxlib::kLensFlareCount);
        }
    }
    // The stored function holds this test's pointer and would dangle once the test is gone.
    CastRegistryTraits<DrawCast>::gpuDraws = nullptr;
    CResManager::FreeData(sampledata::kSampleLensFlareFile);
}

// The action stage's registry publishes itself and holds the shared renderers from Init to Exit; the
// next Init makes them anew, and a registry deleted while it holds them gives them back. Its
// blob-shadow pass draws nothing.
TEST_F(CastRegistryPassTest, theActionRegistryHoldsTheSharedRenderersFromInitToExit) {
    auto ctrl = std::make_unique<CActCastThreadCtrl>();
    // Constructing the registry does not publish it; only Init does.
    EXPECT_EQ(CActCastThreadCtrl::GetInstance(), nullptr);
    // The second round shows that Exit gives back everything Init took, so the pair can be
    // repeated.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ctrl->Init();
        EXPECT_EQ(CActCastThreadCtrl::GetInstance(), ctrl.get());
        // Asserted before the comparison, because two null pointers would also be equal.
        ASSERT_NE(ctrl->GetShadowRender(), nullptr);
        EXPECT_EQ(ctrl->GetShadowRender(), PeekSharedCascadeShadowRender());
        ASSERT_NE(ctrl->GetVelocityRender(), nullptr);
        EXPECT_EQ(ctrl->GetVelocityRender(), CVelocityBlurRender::Get());
        EXPECT_EQ(ctrl->GetLensFlare(), GetLensFlareState());
        // The camera is set further down in each round, so the second round shows that it does not
        // survive into the next Init.
        EXPECT_EQ(ctrl->Draw().GetDrawCamera(), nullptr);
        ctrl->SetDrawCamera(&m_camera);
        StartTrace();
        ctrl->Draw().DrawBlobShadow();
        Context().SetTrace(nullptr);
        EXPECT_TRUE(m_trace.Entries().empty());
        ctrl->Exit();
        EXPECT_EQ(CActCastThreadCtrl::GetInstance(), nullptr);
        EXPECT_EQ(PeekSharedCascadeShadowRender(), nullptr);
        EXPECT_EQ(CVelocityBlurRender::Get(), nullptr);
    }
    // A program that ends during play deletes the registry without its Exit.
    ctrl->Init();
    // Here the destructor alone must withdraw the instance and release both shared renderers.
    ctrl.reset();
    EXPECT_EQ(CActCastThreadCtrl::GetInstance(), nullptr);
    EXPECT_EQ(PeekSharedCascadeShadowRender(), nullptr);
    EXPECT_EQ(CVelocityBlurRender::Get(), nullptr);
}

// Real action casts through the real registry and the shared cascade renderer: the local player is the
// focus, the casters are chosen 74 and 76 units away, and its centre is published.
TEST_F(CastRegistryPassTest, theActionRegistryChoosesCastersAroundItsLocalPlayer) {
    auto ctrl = std::make_unique<CActCastThreadCtrl>();
    ctrl->Init();
    std::array<CActCast, 3> casts;
    const float xs[] = {0.0f, 74.0f, 76.0f};
    CastCreate create;
    // Marks the casts as shadow casters, which leaves distance as the reason for cast 2 to drop
    // out.
    create.bShadow = 1;
    for (std::size_t i = 0; i < casts.size(); ++i) {
        casts[i].CreateCast(create, nullptr, 0);
        casts[i].SetPos({xs[i], 0.0f, 0.0f, 1.0f});
        casts[i].SetHeightValue(1.6f);
        casts[i].SetActive(1);
        ctrl->RegistCast(&casts[i]);
    }
    // Has to come before Update for the player to be part of this frame's hand-over.
    ctrl->SetLocalPlayer(&casts[0]);
    ctrl->Update(1.0f, &m_camera);
    // The real casts' frame has this extra step between Update and MainSync, which HandOver leaves
    // out for the test casts.
    ctrl->HitAsideMove();
    ctrl->MainSync();
    ctrl->ResetRegist();
    ctrl->SetDrawCamera(&m_camera);
    // No focus is given, so the pass takes the local player, cast 0.
    ctrl->Draw().DrawShadowMap(nullptr, nullptr, true);
    EXPECT_EQ(ctrl->GetShadowFlags()[0], 1);
    EXPECT_EQ(ctrl->GetShadowFlags()[1], 1);
    EXPECT_EQ(ctrl->GetShadowFlags()[2], 0);
    const Vector4 centre = GetDrawShaderParams().Get(&ShaderGroupShadow::m_ShadowCenter);
    Vector4 want;
    // The test does not move the cast after the hand-over, so its present centre can serve as the
    // expected value.
    casts[0].GetCenterPos(&want);
    EXPECT_EQ(centre.x, want.x);
    EXPECT_EQ(centre.y, want.y);
    ctrl->Exit();
}

} // namespace
