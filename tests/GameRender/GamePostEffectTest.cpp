/*
 * Checks how the scene's look is chosen, blended and passed on to rendering. A preset stands for a
 * parameter set, and its areas can bring in other sets, weighted by how deep the reference point
 * lies inside. Update works out the blended set in m_Current and writes it to the update-side
 * shader parameters and render settings; PreFrame then carries those to the draw side. These
 * settings and the list of controllers are global, so tests reset them and each controller must
 * leave the list. To tell whether an Update applied anything, tests overwrite the fog with a
 * marker and see if it survives.
 */
#include "GameRender/GamePostEffect.h"

#include "Game/Obj/GlobalLight.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "app/PreFrame.h"
#include "platform/os/DebugLog.h"

#include "tests/GameRender/SceneParamTools.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

// Reads the update side, so a change shows right after Update without a PreFrame. In this vector x
// is the near distance and y the far one.
Vector4 FogParameter() {
    return GetUpdateShaderParams().Get(&ShaderGroupColor::m_FogParameter);
}
Vector4 RimParam() {
    return GetUpdateShaderParams().Get(&ShaderGroupColor::m_RimParam);
}

// Written over the fog after an Update. If it is still there after the next one, that Update
// applied no set.
const Vector4 kSentinel{-7.0f, -7.0f, -7.0f, -7.0f};
void WriteFogSentinel() {
    GetUpdateShaderParams().Set(&ShaderGroupColor::m_FogParameter, kSentinel);
}
bool FogIsSentinel() {
    return FogParameter().x == kSentinel.x && FogParameter().w == kSentinel.w;
}

// A registered controller on the scene's preset reference, left again at the end of the test.
class GamePostEffectTest : public testing::Test {
protected:
    // Shader parameters and render settings are global, so they go back to defaults before the
    // controller exists and cannot carry values over from another test. The controller then reads
    // its preset through m_Ref, which the tests change directly.
    void SetUp() override {
        SetShaderParamDefaults();
        Vyxlib::ResetRenderSettings();
        m_Effect = std::make_unique<CGamePostEffect>();
        m_Effect->m_AreaRef = &m_Ref;
    }
    void TearDown() override {
        // Leaves the instance list first and then restores the defaults, so nothing this
        // controller wrote remains for the next test.
        m_Effect->Exit();
        SetShaderParamDefaults();
        Vyxlib::ResetRenderSettings();
    }

    // Declared before m_Effect, which points to it, and therefore destroyed after it.
    ScenePresetRef m_Ref;
    std::unique_ptr<CGamePostEffect> m_Effect;
};

// At most two controllers can be registered, and the most recent one is current. A third is
// constructed but not listed: it logs one line and leaves count and current as they were.
TEST(GamePostEffectInstances, refuseAThirdRegistrationWithALogLine) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    CGamePostEffect first;
    CGamePostEffect second;
    EXPECT_EQ(CGamePostEffect::GetInstanceCount(), 2);
    {
        CGamePostEffect third;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "Too Many CGamePostEffect Instance\n");
        EXPECT_EQ(CGamePostEffect::GetInstanceCount(), 2);
        EXPECT_EQ(CGamePostEffect::GetCurrent(), &second);
        // The refused one leaves without taking the second's entry with it.
        third.Exit();
        EXPECT_EQ(CGamePostEffect::GetCurrent(), &second);
    }
    second.Exit();
    EXPECT_EQ(CGamePostEffect::GetCurrent(), &first);
    first.Exit();
    EXPECT_EQ(CGamePostEffect::GetInstanceCount(), 0);
    EXPECT_EQ(CGamePostEffect::GetCurrent(), nullptr);
    // Exit may be called again on a controller that has already left; the count stays at 0 instead
    // of going below it.
    first.Exit();
    EXPECT_EQ(CGamePostEffect::GetInstanceCount(), 0);
}

// Exit removes the controller's own entry and not simply the last one, so second stays current
// when first leaves before it.
TEST(GamePostEffectInstances, aControllerLeavingOutOfTurnTakesOnlyItsOwnEntry) {
    CGamePostEffect first;
    CGamePostEffect second;
    first.Exit();
    EXPECT_EQ(CGamePostEffect::GetInstanceCount(), 1);
    EXPECT_EQ(CGamePostEffect::GetCurrent(), &second);
    second.Exit();
    EXPECT_EQ(CGamePostEffect::GetInstanceCount(), 0);
    EXPECT_EQ(CGamePostEffect::GetCurrent(), nullptr);
}

// The destructor takes the entry out as well, so a controller that goes out of scope leaves no
// dangling pointer as current.
TEST(GamePostEffectInstances, aControllerDroppedWithoutExitLeavesTheList) {
    {
        CGamePostEffect scoped;
        EXPECT_EQ(CGamePostEffect::GetCurrent(), &scoped);
    }
    EXPECT_EQ(CGamePostEffect::GetInstanceCount(), 0);
    EXPECT_EQ(CGamePostEffect::GetCurrent(), nullptr);
}

// setId and weight are compared only when inside is true; the zeros in the other rows are fillers.
struct AreaCase {
    std::string name;
    std::int32_t preset;
    Vector4 point;
    bool inside;
    std::int32_t setId;
    float weight;
};

class PresetAreaWeight : public testing::TestWithParam<AreaCase> {};

// The weight is the distance to a face divided by that face's fade width. Preset 11's -x face lies
// at 7 - 25 = -18, so x = -15.5 is 2.5 inside and gives 2.5 / 5 = 0.5. Its top is at 25, so y =
// 23.75 gives 1.25 / 5 = 0.25. A point exactly on a fading face still counts as inside, with
// weight 0, while a face without fade keeps the weight at 1.
TEST_P(PresetAreaWeight, fadesTowardsTheFacesWithAFadeWidth) {
    const AreaCase& c = GetParam();
    ScenePresetRef ref;
    ref.Set(c.preset);
    // Starting from -5 makes a found area that leaves an output unwritten fail the comparison.
    std::int32_t setId = -5;
    float weight = -5.0f;
    ASSERT_EQ(CGamePostEffect::FindArea(ref, c.point, &setId, &weight), c.inside);
    if (c.inside) {
        EXPECT_EQ(setId, c.setId);
        EXPECT_FLOAT_EQ(weight, c.weight);
    }
}

// Preset 11: box centred (7, 0, 20), 50 on each side, fades 5 except the bottom.
INSTANTIATE_TEST_SUITE_P(
    Presets, PresetAreaWeight,
    testing::ValuesIn(std::vector<AreaCase>{
        {"atTheCentreFully", 11, {7.0f, 0.0f, 20.0f, 1.0f}, true, 70, 1.0f},
        {"halfWayIntoTheMinusXFade", 11, {-15.5f, 0.0f, 20.0f, 1.0f}, true, 70, 0.5f},
        {"onTheMinusXFaceInsideAtZero", 11, {-18.0f, 0.0f, 20.0f, 1.0f}, true, 70, 0.0f},
        {"justPastTheFaceOutside", 11, {-18.01f, 0.0f, 20.0f, 1.0f}, false, 0, 0.0f},
        {"nearThePlusZFace", 11, {7.0f, 0.0f, 44.0f, 1.0f}, true, 70, 0.2f},
        {"nearTheTop", 11, {7.0f, 23.75f, 20.0f, 1.0f}, true, 70, 0.25f},
        {"onTheBottomWithoutFade", 11, {7.0f, -25.0f, 20.0f, 1.0f}, true, 70, 1.0f},
        {"inTheSecondBoxOfPresetSeven", 7, {-53.0f, 0.0f, 0.0f, 1.0f}, true, 69, 1.0f},
        {"wideFadeOfTheFirstBox", 7, {112.0f, 20.0f, -9.0f, 1.0f}, true, 68, 2.5f / 30.0f},
        {"noAreasInPresetZero", 0, {0.0f, 0.0f, 0.0f, 1.0f}, false, 0, 0.0f}}),
    [](const testing::TestParamInfo<AreaCase>& row) { return row.param.name; });

TEST_F(GamePostEffectTest, followsTheCameraIntoAnAreaAndBlendsItsSet) {
    Vyxlib::CCamera camera;
    camera.SetEye({-15.5f, 0.0f, 20.0f, 1.0f});
    m_Effect->m_Camera = &camera;
    m_Ref.Set(11);
    m_Effect->SetPreset(11);
    m_Effect->Update();
    EXPECT_EQ(m_Effect->m_SetId, 70);
    EXPECT_FLOAT_EQ(m_Effect->m_AreaWeight, 0.5f);
    SceneParam expected{};
    // The weight belongs to the first of the two sets: 0 would give the preset's set 11 and 1 the
    // area's set 70. The eye is 2.5 inside a fade of 5, hence 0.5.
    BlendSceneParam(&expected, SetOf(70), SetOf(11), 0.5f);
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, expected));
    EXPECT_FLOAT_EQ(FogParameter().y, expected.m_FogFar);
    // The set stores the near distance as a share of the far one, so the fog's x is the product of
    // the two blended values.
    EXPECT_FLOAT_EQ(FogParameter().x, expected.m_FogNearRate * expected.m_FogFar);
    EXPECT_NE(GetUpdateShaderParams().DirtyWord() & (1u << kShaderGroupColor), 0u);

    // Standing still changes nothing, so nothing is applied again.
    WriteFogSentinel();
    m_Effect->Update();
    EXPECT_TRUE(FogIsSentinel());

    // Far outside the box the look returns to the preset's own set, unblended.
    camera.SetEye({300.0f, 0.0f, 0.0f, 1.0f});
    m_Effect->Update();
    EXPECT_EQ(m_Effect->m_SetId, 11);
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, SetOf(11)));
}

TEST_F(GamePostEffectTest, withNeitherCastNorCameraTestsTheOriginOnlyWhenThePresetSetChanged) {
    m_Ref.Set(0);
    // The preset is assigned directly and not through SetPreset, which would already fill
    // m_Current and mark it for applying. What follows is thus the work of Update alone.
    m_Effect->m_Preset = 0;
    m_Effect->Update();
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, SetOf(0)));
    WriteFogSentinel();
    m_Effect->Update();
    EXPECT_TRUE(FogIsSentinel());

    // Preset 14's first box holds the origin, 3.5 inside its -z face of fade 5.
    m_Ref.Set(14);
    m_Effect->m_Preset = 14;
    m_Effect->Update();
    EXPECT_EQ(m_Effect->m_SetId, 75);
    // The origin is 3.5 inside a face with fade 5, so the weight is 3.5 / 5 = 0.7.
    EXPECT_FLOAT_EQ(m_Effect->m_AreaWeight, 0.7f);
    EXPECT_FALSE(FogIsSentinel());
}

TEST_F(GamePostEffectTest, reachesTheTargetOfASixtyFrameBlendOnTheSixtiethUpdate) {
    // Fixed mode keeps the areas out of it, so the look changes only through the sets named here.
    m_Effect->m_FixedMode = 1;
    m_Effect->ApplyParamSet(53);
    m_Effect->Update();
    // The blend starts from the look already applied, set 53, and heads for the held set, which is
    // assigned afterwards. Frame n shows n / 60 of the target.
    m_Effect->StartBlend(60);
    m_Effect->m_HeldSetId = 0;
    const SceneParam from = SetOf(53);
    const SceneParam to = SetOf(0);
    for (int frame = 1; frame < 60; ++frame) {
        m_Effect->Update();
        SceneParam expected{};
        BlendSceneParam(&expected, to, from, static_cast<float>(frame) / 60.0f);
        ASSERT_TRUE(SameBytes(m_Effect->m_Current, expected)) << frame;
    }
    EXPECT_EQ(m_Effect->m_BlendCounter, 59);
    // After 59 updates the weight is 59 / 60; this one must land on the target byte for byte and
    // clear both length and counter, so that no blend is left pending.
    m_Effect->Update();
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, to));
    EXPECT_EQ(m_Effect->m_BlendLength, 0);
    EXPECT_EQ(m_Effect->m_BlendCounter, 0);
    EXPECT_FLOAT_EQ(FogParameter().y, to.m_FogFar);

    // Fixed mode with nothing pending writes nothing.
    WriteFogSentinel();
    m_Effect->Update();
    EXPECT_TRUE(FogIsSentinel());
}

// Nothing to follow tests no area after the first frame, yet the blend must still arrive at the
// preset's look.
TEST_F(GamePostEffectTest, blendsBackToThePresetLookWithNeitherCastNorCamera) {
    m_Ref.Set(3);
    m_Effect->SetPreset(3);
    m_Effect->m_FixedMode = 1;
    m_Effect->ApplyParamSet(GetActionSceneParamId(0));
    m_Effect->Update();
    // Leaving fixed mode makes the preset's set the target again, while the blend starts from the
    // action set still on show. The first update therefore gives 1 / 10 of set 3.
    m_Effect->m_FixedMode = 0;
    m_Effect->StartBlend(10);
    const SceneParam from = SetOf(GetActionSceneParamId(0));
    for (int frame = 1; frame < 10; ++frame) {
        m_Effect->Update();
        SceneParam expected{};
        BlendSceneParam(&expected, SetOf(3), from, static_cast<float>(frame) / 10.0f);
        ASSERT_TRUE(SameBytes(m_Effect->m_Current, expected)) << frame;
    }
    m_Effect->Update();
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, SetOf(3)));
    EXPECT_FLOAT_EQ(FogParameter().y, SetOf(3).m_FogFar);
}

TEST_F(GamePostEffectTest, returnsToThePresetLookWithoutAnAreaTest) {
    Vyxlib::CCamera camera;
    const Vector4 cast{0.0f, 0.0f, 0.0f, 1.0f};
    m_Effect->m_Camera = &camera;
    // This mode yields no reference point even though both a camera and a cast position are given,
    // so the way back to set 3 cannot depend on an area test.
    m_Effect->m_TrackingMode = kTrackingNoArea;
    m_Ref.Set(3);
    m_Effect->SetPreset(3);
    m_Effect->m_FixedMode = 1;
    m_Effect->ApplyParamSet(GetActionSceneParamId(0));
    m_Effect->StartBlend(5);
    // Five frames use up the first blend completely, so the second one starts from a settled look.
    for (int frame = 0; frame < 5; ++frame) {
        m_Effect->UpdateFrom(&cast);
    }
    m_Effect->m_FixedMode = 0;
    m_Effect->StartBlend(10);
    for (int frame = 0; frame < 10; ++frame) {
        m_Effect->UpdateFrom(&cast);
    }
    EXPECT_EQ(m_Effect->m_SetId, 3);
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, SetOf(3)));
    EXPECT_FLOAT_EQ(FogParameter().y, SetOf(3).m_FogFar);
}

// Unlike StartBlend, this change has no frame counter: Update leaves m_ChangeProgress alone and
// shows the share it finds there. At 0 the old set stays, and at 0.5 the two are mixed evenly.
TEST_F(GamePostEffectTest, changesSetsByTheProgressTheSceneDrives) {
    m_Effect->m_FixedMode = 1;
    m_Effect->ApplyParamSet(0);
    m_Effect->Update();
    m_Effect->ChangeParamSet(53);
    m_Effect->Update();
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, SetOf(0)));
    m_Effect->m_ChangeProgress = 0.5f;
    m_Effect->Update();
    SceneParam expected{};
    BlendSceneParam(&expected, SetOf(53), SetOf(0), 0.5f);
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, expected));
    // Ends the change mode and puts the progress at 1, but the new set is only shown and written
    // by the next Update.
    m_Effect->FinishChange();
    EXPECT_EQ(m_Effect->m_ChangeMode, 0);
    EXPECT_FLOAT_EQ(m_Effect->m_ChangeProgress, 1.0f);
    m_Effect->Update();
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, SetOf(53)));
    EXPECT_FLOAT_EQ(FogParameter().y, 3000.0f);
}

TEST_F(GamePostEffectTest, writesTheAppliedSetIntoTheRenderSettings) {
    m_Effect->m_FixedMode = 1;
    m_Effect->ApplyParamSet(53);
    // The 0.25 in w is a value the set must not touch: applying it replaces x, y and z and keeps
    // w, as the last check shows.
    GetUpdateShaderParams().Set(&ShaderGroupColor::m_FieldColorScale, Vector4{2.0f, 2.0f, 2.0f, 0.25f});
    m_Effect->Update();
    const SceneParam b = SetOf(53);
    EXPECT_TRUE(IsFxaaEnable());
    EXPECT_FALSE(IsToneMapEnable());
    EXPECT_FLOAT_EQ(GetBaseLuma(), b.m_BaseLuma);
    EXPECT_FLOAT_EQ(GetContrast(), 0.5f);
    EXPECT_TRUE(IsColorCorrectEnable());
    // Colour corrections are expected as a byte over 255, so 80 comes to about 0.314.
    EXPECT_FLOAT_EQ(GetColorCorrectGreen(), 80.0f / 255.0f);
    EXPECT_FLOAT_EQ(GetColorCorrectAlpha(), 1.0f);
    EXPECT_TRUE(IsHsvCorrectEnable());
    EXPECT_FLOAT_EQ(GetHsvValue(), 180.0f / 255.0f);
    EXPECT_TRUE(IsGlareEnable());
    EXPECT_FLOAT_EQ(GetGlareWidth(0), b.m_GlareWidth);
    EXPECT_FLOAT_EQ(GetGlareCharaRate(), b.m_GlareCharaRate);
    EXPECT_FLOAT_EQ(GetShadowDir().y, -0.76f);
    EXPECT_FLOAT_EQ(GetShadowDir().w, 0.0f);
    EXPECT_TRUE(IsDisplayFilterEnable());
    EXPECT_EQ(GetDisplayFilterMode(), b.m_DisplayFilterMode);
    EXPECT_FLOAT_EQ(GetDisplayFilterColor(1).w, 0.1f);
    EXPECT_TRUE(IsDofEnable());
    EXPECT_FLOAT_EQ(GetDofBlurFar(), 950.0f);
    EXPECT_FLOAT_EQ(GetLensFlarePositionRate(8), 1.9f);
    EXPECT_FLOAT_EQ(GetLensFlareColor(8).w, 0.4f);
    EXPECT_FLOAT_EQ(GetLensFlareColor(8).x, 1.0f);
    EXPECT_EQ(GetLensFlareTextureId(8), 5);
    const Vector4 shadow = GetUpdateShaderParams().Get(&ShaderGroupColor::m_FieldShadowColor);
    EXPECT_FLOAT_EQ(shadow.w, 0.5f);
    const Vector4 scale = GetUpdateShaderParams().Get(&ShaderGroupColor::m_FieldColorScale);
    EXPECT_FLOAT_EQ(scale.x, b.m_FieldColorScale[0]);
    EXPECT_FLOAT_EQ(scale.w, 0.25f);
}

TEST_F(GamePostEffectTest, reachesTheDrawSideInThePreFrameSync) {
    m_Effect->m_FixedMode = 1;
    m_Effect->ApplyParamSet(53);
    m_Effect->Update();
    // Update has written the blur distance on the update side only; the draw side still shows the
    // default until PreFrame, and 950 after it.
    EXPECT_FLOAT_EQ(Vyxlib::GetDrawRenderSettings().m_Dof.m_BlurFar, Vyxlib::DofDistances{}.m_BlurFar);
    PreFrame();
    EXPECT_FLOAT_EQ(GetDrawShaderParams().Get(&ShaderGroupColor::m_FogParameter).y, 3000.0f);
    // The colour group's bit must arrive along with the values, as it marks the group as changed
    // on the draw side.
    EXPECT_NE(ShaderDirtyWord & (1u << kShaderGroupColor), 0u);
    EXPECT_FLOAT_EQ(Vyxlib::GetDrawRenderSettings().m_Dof.m_BlurFar, 950.0f);
}

TEST_F(GamePostEffectTest, theSetsLightAnglesTurnTheGlobalLightAfterThePreFrameSync) {
    GlobalLight::Reset();
    // The controller passes its light angles to whatever function is installed here, so without
    // this call the global light would not turn.
    SetSceneLightSink(GlobalLight::SetRotation);
    m_Effect->m_FixedMode = 1;
    m_Effect->ApplyParamSet(53);
    m_Effect->Update();
    const SceneParam b = SetOf(53);
    const Vector4 rotation = GlobalLight::Get().m_Rotation;
    // Angles are given in degrees and stored in radians, yaw in x and pitch in y; 90 degrees would
    // become about 1.571.
    EXPECT_FLOAT_EQ(rotation.x, static_cast<float>(b.m_LightYaw) * 0.017453292f);
    EXPECT_FLOAT_EQ(rotation.y, static_cast<float>(b.m_LightPitch) * 0.017453292f);
    // The drawn light still has its old angle here, because only the sync in PreFrame takes the
    // new rotation over.
    EXPECT_FLOAT_EQ(GlobalLight::GetDrawn().m_Rotation.x, 6.0831857f);
    PreFrame();
    // Has to follow PreFrame: it turns the rotation just synced into the direction vector the
    // draw-side shaders read.
    UpdateGlobalLight();
    const Vector4 expected = GlobalLight::DirectionOf(rotation);
    const Vector4 drawn = GetDrawShaderParams().Get(&ShaderGroupColor::m_LightDirection);
    EXPECT_FLOAT_EQ(drawn.x, expected.x);
    EXPECT_FLOAT_EQ(drawn.z, expected.z);
    GlobalLight::Reset();
    // The sink is global, so it is removed again; otherwise later tests that apply a set would go
    // on turning the light.
    SetSceneLightSink(nullptr);
}

TEST_F(GamePostEffectTest, keepsSomebodyElsesRimLightUntilHandedBack) {
    m_Effect->SetPreset(0);
    // While this flag is clear the controller leaves the rim parameters to others, so the 9
    // written below survives an Update that applies set 0.
    m_Effect->m_Flags &= ~kGamePostEffectFlagRimLight;
    const Vector4 other{9.0f, 8.0f, 7.0f, 6.0f};
    GetUpdateShaderParams().Set(&ShaderGroupColor::m_RimParam, other);
    m_Effect->Update();
    EXPECT_FLOAT_EQ(RimParam().x, 9.0f);
    m_Effect->m_Flags |= kGamePostEffectFlagRimLight;
    // Setting the flag alone is not relied on to bring the values back; this call writes the set's
    // own 0.3 and 2.5.
    m_Effect->ApplyRimLight();
    EXPECT_FLOAT_EQ(RimParam().x, 0.3f);
    EXPECT_FLOAT_EQ(RimParam().w, 2.5f);
}

// An unknown preset such as 200 is remembered as given while set 0 stands in for it. Preset and
// set numbers are not the same thing: preset 16 uses set 54. SetPreset fills m_Current at once and
// raises m_Apply, which leaves the writing to the next Update.
TEST_F(GamePostEffectTest, presetsOutsideTheTableFallBackToSetZero) {
    m_Effect->SetPreset(200);
    EXPECT_EQ(m_Effect->m_SetId, 0);
    EXPECT_EQ(m_Effect->m_Preset, 200);
    m_Effect->SetPreset(16);
    EXPECT_EQ(m_Effect->m_HeldSetId, 54);
    EXPECT_FLOAT_EQ(m_Effect->m_AreaWeight, 1.0f);
    EXPECT_EQ(m_Effect->m_Apply, 1);
    EXPECT_TRUE(SameBytes(m_Effect->m_Current, SetOf(54)));
}

TEST_F(GamePostEffectTest, showsTheSetsOverlayAndGradingTable) {
    m_Effect->m_FixedMode = 1;
    m_Effect->ApplyParamSet(57);
    m_Effect->Update();
    EXPECT_EQ(m_Effect->m_OverlayNumber, 3);
    // Set 71 has no overlay, so applying it must also clear the 3 left by set 57, besides turning
    // on table 13.
    m_Effect->ApplyParamSet(71);
    m_Effect->Update();
    EXPECT_EQ(m_Effect->m_OverlayNumber, 0);
    EXPECT_EQ(m_Effect->m_GradingOn, 1);
    EXPECT_EQ(m_Effect->m_GradingTable, 13);
    m_Effect->ApplyParamSet(38);
    m_Effect->Update();
    EXPECT_EQ(m_Effect->m_GradingOn, 0);
    // Number 9 has no slot, so selecting it leaves the overlay at 0.
    m_Effect->SelectOverlay(9);
    EXPECT_EQ(m_Effect->m_OverlayNumber, 0);
    EXPECT_FLOAT_EQ(m_Effect->GetOverlayVector().w, 1.0f);
}

// Without a reference Update gives up before writing anything. m_Apply stays 1, so the preset's
// set is still waiting to be applied.
TEST_F(GamePostEffectTest, doesNothingWithoutAnAreaReference) {
    m_Effect->m_AreaRef = nullptr;
    m_Effect->SetPreset(53);
    WriteFogSentinel();
    m_Effect->Update();
    EXPECT_TRUE(FogIsSentinel());
    EXPECT_EQ(m_Effect->m_Apply, 1);
}

// Numbers 1 to 8 have a slot, though not in order: 1 goes to 4 but 4 goes to 1. Zero, 9 and
// negative numbers give -1.
TEST(GamePostEffectOverlays, mapNumbersToSlots) {
    const std::int32_t slots[] = {-1, 4, 5, 6, 1, 2, 3, 8, 9, -1};
    for (std::int32_t n = 0; n <= 9; ++n) {
        EXPECT_EQ(CGamePostEffect::OverlaySlotOf(n), slots[n]) << n;
    }
    EXPECT_EQ(CGamePostEffect::OverlaySlotOf(-1), -1);
}

TEST(GamePostEffectReferencePoint, followsTheTrackingMode) {
    CGamePostEffect effect;
    Vyxlib::CCamera camera;
    camera.SetEye({0.0f, 10.0f, 0.0f, 1.0f});
    camera.SetTarget({10.0f, 0.0f, 0.0f, 1.0f});
    const Vector4 cast{5.0f, 0.0f, 3.0f, 1.0f};
    Vector4 p{};

    // Without a camera the cast's own position is the reference.
    ASSERT_TRUE(effect.ChooseReferencePoint(&cast, 0, &p));
    EXPECT_FLOAT_EQ(p.z, 3.0f);

    effect.m_Camera = &camera;
    // With both, the cast is projected onto the line of sight as seen from above. Along the ground
    // the view runs 10 in x and the cast lies 5 along it, so the point is halfway from eye to
    // target: (5, 5, 0). The cast's sideways offset of 3 in z drops out.
    ASSERT_TRUE(effect.ChooseReferencePoint(&cast, 0, &p));
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);

    effect.m_TrackingMode = kTrackingEye;
    ASSERT_TRUE(effect.ChooseReferencePoint(&cast, 0, &p));
    EXPECT_FLOAT_EQ(p.y, 10.0f);

    effect.m_TrackingMode = kTrackingNoArea;
    // A false result means there is no point to test, even with a camera and a cast at hand.
    EXPECT_FALSE(effect.ChooseReferencePoint(&cast, 0, &p));

    // A camera looking straight down has no line of sight along the ground: its eye is used.
    camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
    effect.m_TrackingMode = 0;
    ASSERT_TRUE(effect.ChooseReferencePoint(&cast, 0, &p));
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    effect.Exit();
}

} // namespace
