/*
 * Checks the scene parameter sets, the lookups that lead to them, the area and back camera
 * presets, and the blend of two sets, mainly against literal values. Tests that need a whole set
 * take it from SetOf into a local record, then compare it byte by byte or field by field. Two
 * suites are table driven: a row feeds one TEST_P body and its name becomes part of the test name.
 * The blend rows start from two copies of set 0 and alter a few fields, so they lean on that set's
 * stored switches and values, and editing its data can break them too.
 */
#include "GameRender/SceneParam.h"

#include "tests/GameRender/SceneParamTools.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

struct LookupCase {
    // Becomes the test name suffix, so GoogleTest needs it to be unique within the suite and free
    // of spaces and punctuation.
    std::string name;
    std::function<std::int32_t(std::int32_t)> lookup;
    std::int32_t argument;
    std::int32_t expected;
};

class SceneTableLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(SceneTableLookup, givesTheTableEntryOrItsFallBack) {
    EXPECT_EQ(GetParam().lookup(GetParam().argument), GetParam().expected);
}

// These three wrappers give the lookups one common signature, so a single row type and a single
// test body serve all the tables.
const auto kPreset = [](std::int32_t n) { return GetPresetParamSetId(n); };
const auto kStory = [](std::int32_t n) { return GetStorySceneParamId(n); };
const auto kAction = [](std::int32_t n) { return GetActionSceneParamId(n); };

// The rows pin both ends of each table and the first argument beyond it. The fall-backs differ: a
// preset outside 0 to 87 gives set 0, which is itself a real set, while a story number outside 0
// to 78 or an action number past 7 gives -1, which a caller can tell from a set id.
INSTANTIATE_TEST_SUITE_P(Tables, SceneTableLookup,
                         testing::ValuesIn(std::vector<LookupCase>{
                             {"presetZero", kPreset, 0, 0},
                             {"presetSixteenSharesSet54", kPreset, 16, 54},
                             {"presetTwentySeven", kPreset, 27, 72},
                             {"presetFifty", kPreset, 50, 72},
                             {"presetFiftyOne", kPreset, 51, 27},
                             {"presetSeventy", kPreset, 70, 67},
                             {"presetLast", kPreset, 87, 0},
                             {"presetPastTheEnd", kPreset, 88, 0},
                             {"presetNegative", kPreset, -1, 0},
                             {"storyFirst", kStory, 0, 78},
                             {"storyFortySeven", kStory, 47, 152},
                             {"storyFortyEight", kStory, 48, 126},
                             {"storyLast", kStory, 78, 156},
                             {"storyPastTheEnd", kStory, 79, -1},
                             {"storyNegative", kStory, -1, -1},
                             {"actionFirst", kAction, 0, 53},
                             {"actionThird", kAction, 3, 61},
                             {"actionLast", kAction, 7, 60},
                             {"actionPastTheEnd", kAction, 8, -1}}),
                         [](const testing::TestParamInfo<LookupCase>& row) { return row.param.name; });

// With 157 sets the valid ids run from 0 to 156, so 157 is the first one past the end. Set 53 is
// compared as well to show that SameBytes does tell different sets apart.
TEST(SceneParamTable, copiesSetZeroForIdsOutsideTheTable) {
    const SceneParam zero = SetOf(0);
    EXPECT_TRUE(SameBytes(SetOf(-1), zero));
    EXPECT_TRUE(SameBytes(SetOf(157), zero));
    EXPECT_FALSE(SameBytes(SetOf(53), zero));
    EXPECT_EQ(GetSceneParamCount(), 157);
}

TEST(SceneParamTable, setZeroHoldsTheFallBackLook) {
    const SceneParam p = SetOf(0);
    EXPECT_FLOAT_EQ(p.m_BaseLuma, 0.5f);
    EXPECT_FLOAT_EQ(p.m_GlareWidth, 25.0f);
    EXPECT_FLOAT_EQ(p.m_FogFar, 50000.0f);
    EXPECT_FLOAT_EQ(p.m_DisplayFilterColor[1][3], 0.1f);
    EXPECT_FLOAT_EQ(p.m_Dof[3], 7000.0f);
    EXPECT_FLOAT_EQ(p.m_LensFlare[8].m_Scale, 1.26f);
    EXPECT_EQ(p.m_LensFlare[8].m_TextureId, 5);
    EXPECT_EQ(p.m_LightYaw, 346);
    EXPECT_EQ(p.m_LightPitch, 33);
    EXPECT_EQ(p.m_DisplayFilterMode, 1);
    EXPECT_EQ(p.m_OverlayNumber, 0);
    // Each switch has its own binary weight, so the sum shows which ones are on: with switches of
    // 0 or 1, a total of 1 means FXAA alone.
    EXPECT_EQ(p.m_FxaaEnable + p.m_ToneMapEnable * 2 + p.m_ColorCorrectEnable * 4 + p.m_HsvCorrectEnable * 8,
              1);
    // The reserved field is 0 in every set, as the rule test below checks, so a sum of 3 means
    // glare, display filter and depth of field are all on. Many blend rows rely on this and switch
    // a side off explicitly.
    EXPECT_EQ(p.m_GlareEnable + p.m_DisplayFilterEnable + p.m_DofEnable + p.m_Reserved, 3);
}

TEST(SceneParamTable, namedRowsCarryTheirLooks) {
    const SceneParam special = SetOf(53);
    EXPECT_FLOAT_EQ(special.m_Brightness, 0.2f);
    EXPECT_FLOAT_EQ(special.m_Contrast, 0.5f);
    EXPECT_EQ(special.m_CorrectColor[1], 80);
    EXPECT_EQ(special.m_Hsv[2], 180);
    // The bitwise and gives 1 only if both switches have their low bit set, so one check covers
    // the two.
    EXPECT_EQ(special.m_ColorCorrectEnable & special.m_HsvCorrectEnable, 1);
    EXPECT_FLOAT_EQ(special.m_ShadowColor[3], 0.5f);
    EXPECT_FLOAT_EQ(special.m_FogFar, 3000.0f);
    EXPECT_FLOAT_EQ(special.m_Dof[3], 950.0f);
    EXPECT_EQ(special.m_LightYaw, 284);
    EXPECT_FLOAT_EQ(special.m_OverlayVector[3], 0.3f);
    EXPECT_EQ(SetOf(38).m_CorrectColor[0], 230);
    EXPECT_EQ(SetOf(38).m_GradingTable, -1);
    EXPECT_EQ(SetOf(71).m_GradingTable, 13);
    EXPECT_EQ(SetOf(71).m_DisplayFilterEnable, 0);
    EXPECT_EQ(SetOf(156).m_GradingTable, 5);
    EXPECT_EQ(SetOf(156).m_DofEnable, 0);
}

// Walks all the sets, so a new or edited row that breaks a shared rule fails here, with its id
// printed by the streamed value.
TEST(SceneParamTable, keepsTheRulesEverySetFollows) {
    const SceneParam zero = SetOf(0);
    int otherFilterModes = 0;
    int overlays = 0;
    for (std::int32_t id = 0; id < GetSceneParamCount(); ++id) {
        const SceneParam p = SetOf(id);
        // The lens flare block is identical in every set, which is why comparing with set 0 is
        // enough.
        EXPECT_EQ(std::memcmp(p.m_LensFlare, zero.m_LensFlare, sizeof(p.m_LensFlare)), 0) << id;
        EXPECT_EQ(p.m_FxaaEnable, 1) << id;
        EXPECT_EQ(p.m_ToneMapEnable, 0) << id;
        EXPECT_EQ(p.m_Reserved, 0) << id;
        if (p.m_DisplayFilterMode != 1) {
            EXPECT_TRUE(p.m_DisplayFilterMode == 0 || p.m_DisplayFilterMode == 2) << id;
            ++otherFilterModes;
        }
        if (p.m_OverlayNumber != 0) {
            EXPECT_TRUE(std::set<int>({3, 6, 7, 8}).count(p.m_OverlayNumber) == 1) << id;
            ++overlays;
        }
    }
    // These totals pin the data itself: adding a set with another filter mode or with an overlay
    // means updating the number here.
    EXPECT_EQ(otherFilterModes, 20);
    EXPECT_EQ(overlays, 9);
}

TEST(ScenePresetRef, keepsTheNumberInRangeAndGivesNothingWhenUnset) {
    ScenePresetRef ref;
    // A fresh reference has no preset, and its getters must cope with that by giving null and zero
    // counts.
    EXPECT_EQ(ref.GetAreas(), nullptr);
    EXPECT_EQ(ref.GetAreaBoxCount(), 0);
    // A number outside the range is stored as preset 0, not as unset; -1 comes back only through
    // Reset.
    ref.Set(200);
    EXPECT_EQ(ref.m_Preset, 0);
    EXPECT_EQ(ref.GetAreaCount(), 0);
    ref.Set(7);
    // ASSERT ends the test at once on a wrong count, so the indexing below never reads through a
    // null or short array.
    ASSERT_EQ(ref.GetAreaBoxCount(), 3);
    ASSERT_EQ(ref.GetAreaCount(), 3);
    EXPECT_FLOAT_EQ(ref.GetAreaBoxes()[0].m_Center[0], 112.0f);
    EXPECT_EQ(ref.GetAreas()[0].m_ParamSetId, 68);
    EXPECT_FLOAT_EQ(ref.GetAreas()[1].m_Fade[kAreaFaceTop], 10.0f);
    EXPECT_EQ(ref.GetFirstList(), nullptr);
    EXPECT_EQ(ref.GetThirdCount(), 0);
    ref.Reset();
    EXPECT_EQ(ref.m_Preset, -1);
    EXPECT_EQ(ref.GetAreaBoxes(), nullptr);
}

// Goes through every preset number, so giving areas to another preset, or taking them from one of
// these six, fails until the set is updated.
TEST(ScenePresetRef, onlyTheSixAreaPresetsHaveAreas) {
    const std::set<int> withAreas = {7, 11, 14, 62, 68, 70};
    ScenePresetRef ref;
    for (std::int32_t n = 0; n < kScenePresetCount; ++n) {
        ref.Set(n);
        EXPECT_EQ(ref.GetAreaCount() > 0, withAreas.count(n) == 1) << n;
        for (std::int32_t i = 0; i < ref.GetAreaCount(); ++i) {
            // An area refers to its box by index, so the index must stay below the box count of
            // the same preset.
            EXPECT_LT(ref.GetAreas()[i].m_BoxIndex, ref.GetAreaBoxCount()) << n;
        }
    }
    ref.Set(70);
    EXPECT_EQ(ref.GetAreas()[0].m_ParamSetId, 46);
    EXPECT_FLOAT_EQ(ref.GetAreaBoxes()[0].m_Size[0], 350.0f);
}

TEST(BackCameraPreset, convertsDegreesAndPercentAndGivesTheFlag) {
    BackCameraPreset p{};
    EXPECT_EQ(GetBackCameraPreset(4, &p), 0);
    EXPECT_FLOAT_EQ(p.m_Value[0], -2.2f);
    // Slots 2, 3 and 5 are expected in radians: 30 degrees times 0.017453292 gives about 0.5236.
    // Slots 0 and 4 are compared without that factor.
    EXPECT_FLOAT_EQ(p.m_Value[2], -2.63f * 0.017453292f);
    EXPECT_FLOAT_EQ(p.m_Value[3], 30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(p.m_Value[4], 15.95f);
    EXPECT_FLOAT_EQ(p.m_Value[5], 21.44f * 0.017453292f);
    EXPECT_FLOAT_EQ(p.m_Value[6], 0.97f);
    EXPECT_FLOAT_EQ(p.m_Value[8], 0.585f);
    EXPECT_FLOAT_EQ(p.m_Value[9], 50.0f);
    EXPECT_FLOAT_EQ(p.m_Value[10], 1.0f);
    EXPECT_EQ(GetBackCameraPreset(2, &p), 1);
    // Both records start zeroed, so bytes that neither call writes cannot upset the memcmp. Number
    // 8 is the first past the end and must give the same values as preset 0.
    BackCameraPreset outside{};
    BackCameraPreset first{};
    GetBackCameraPreset(8, &outside);
    GetBackCameraPreset(0, &first);
    EXPECT_EQ(std::memcmp(&outside, &first, sizeof(first)), 0);
    EXPECT_EQ(GetBackCameraPresetCount(), 8);
}

// One row: two records made from set 0, a weight and what the blend must give.
struct BlendCase {
    std::string name;
    // Edits the two fresh copies before the blend. The target comes first and the source second,
    // the same order BlendSceneParam takes them in.
    std::function<void(SceneParam& to, SceneParam& from)> prepare;
    // Weight of the target: 0 stands at from, 1 at to.
    float t;
    std::function<void(const SceneParam& out, const SceneParam& to, const SceneParam& from)> check;
};

class BlendSceneParamRow : public testing::TestWithParam<BlendCase> {};

TEST_P(BlendSceneParamRow, formsEachFieldAsItsRuleSays) {
    SceneParam to = SetOf(0);
    SceneParam from = SetOf(0);
    GetParam().prepare(to, from);
    // The result goes to a third record, so the check can still compare it with both inputs.
    SceneParam out{};
    BlendSceneParam(&out, to, from, GetParam().t);
    GetParam().check(out, to, from);
}

const std::vector<BlendCase> kBlendCases = {
    {"copiesToExactlyAtOne",
     [](SceneParam& to, SceneParam& from) {
         // The sides disagree on several switches on purpose. Below 1, glare on either side keeps
         // the output's glare switch on, but at exactly 1 the result must equal to in every byte,
         // with glare off.
         to.m_GlareEnable = 0;
         to.m_FxaaEnable = 0;
         from.m_HsvCorrectEnable = 1;
         to.m_Brightness = 0.7f;
     },
     1.0f,
     [](const SceneParam& out, const SceneParam& to, const SceneParam&) { EXPECT_TRUE(SameBytes(out, to)); }},
    {"fadesGlareInWhenOnlyToHasIt", [](SceneParam&, SceneParam& from) { from.m_GlareEnable = 0; }, 0.999f,
     [](const SceneParam& out, const SceneParam& to, const SceneParam&) {
         // Just below 1 the blend still applies: the side without glare counts as strength 0, so
         // the target's strength is scaled by 0.999, and the switch is already on.
         EXPECT_FLOAT_EQ(out.m_GlareStrength, to.m_GlareStrength * 0.999f);
         EXPECT_EQ(out.m_GlareEnable, 1);
     }},
    {"fadesGlareOutWhenOnlyFromHasIt",
     [](SceneParam& to, SceneParam& from) {
         to.m_GlareEnable = 0;
         // A width that must not show up: with glare off in to, the width stays that of from while
         // the strength falls, 4.0 * (1 - 0.25) = 3.0.
         to.m_GlareWidth = 3.0f;
         from.m_GlareStrength = 4.0f;
     },
     0.25f,
     [](const SceneParam& out, const SceneParam&, const SceneParam& from) {
         EXPECT_FLOAT_EQ(out.m_GlareStrength, 3.0f);
         EXPECT_FLOAT_EQ(out.m_GlareWidth, from.m_GlareWidth);
     }},
    {"startsTheHueAtTheNearEndTowardsAHighHue",
     [](SceneParam& to, SceneParam&) {
         to.m_HsvCorrectEnable = 1;
         to.m_Hsv[0] = 250;
         to.m_Hsv[1] = 100;
     },
     0.0f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         EXPECT_EQ(out.m_Hsv[0], 255);
         EXPECT_EQ(out.m_Hsv[1], 255);
         EXPECT_EQ(out.m_HsvCorrectEnable, 1);
     }},
    {"startsTheHueAtZeroTowardsALowHue",
     [](SceneParam& to, SceneParam& from) {
         to.m_HsvCorrectEnable = 1;
         to.m_Hsv[0] = 100;
         // This stored hue must be ignored, since from has its correction off. The target of 100
         // is nearer to 0, so the blend starts there.
         from.m_Hsv[0] = 250;
     },
     0.0f, [](const SceneParam& out, const SceneParam&, const SceneParam&) { EXPECT_EQ(out.m_Hsv[0], 0); }},
    {"countsASideWithoutCorrectionAsWhite",
     [](SceneParam& to, SceneParam& from) {
         to.m_ColorCorrectEnable = 1;
         to.m_CorrectColor[0] = 200;
         // If this stored 0 were used, the result would be 100. A side with correction off counts
         // as 255 instead, so halfway to 200 is 227.5, cut down to 227.
         from.m_CorrectColor[0] = 0;
     },
     0.5f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         EXPECT_EQ(out.m_CorrectColor[0], 227);
     }},
    {"turnsTheLightTheLongWayAsPlainNumbers",
     [](SceneParam& to, SceneParam& from) {
         to.m_LightYaw = 10;
         from.m_LightYaw = 346;
         to.m_LightPitch = 0;
         from.m_LightPitch = 33;
     },
     0.5f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         // Angles are mixed without wrapping: halfway between 346 and 10 is 178, whereas the short
         // way through 360 would give 358. The pitch of 16.5 loses its fraction.
         EXPECT_EQ(out.m_LightYaw, 178);
         EXPECT_EQ(out.m_LightPitch, 16);
     }},
    {"takesTheFilterModeFromTheOnlySideWithTheFilter",
     [](SceneParam& to, SceneParam& from) {
         to.m_DisplayFilterEnable = 0;
         to.m_DisplayFilterMode = 2;
         from.m_DisplayFilterMode = 0;
         from.m_DisplayFilterColor[0][0] = 1.0f;
     },
     0.5f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         // Mode 0 comes from from, as the target's filter is off and its mode 2 does not count.
         // The first colour channel, though, has moved away from the 1.0 stored in from.
         EXPECT_EQ(out.m_DisplayFilterMode, 0);
         EXPECT_FLOAT_EQ(out.m_DisplayFilterColor[0][3], 0.075f);
         EXPECT_FLOAT_EQ(out.m_DisplayFilterColor[0][0], 0.65f);
         EXPECT_EQ(out.m_DisplayFilterEnable, 1);
     }},
    {"blursFromTheOpenRangeWhenFromHasNoDepthOfField",
     [](SceneParam&, SceneParam& from) { from.m_DofEnable = 0; }, 0.5f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         EXPECT_FLOAT_EQ(out.m_Dof[0], 1.0f);
         EXPECT_FLOAT_EQ(out.m_Dof[1], 15.5f);
         EXPECT_FLOAT_EQ(out.m_Dof[2], 4290.0f);
         EXPECT_FLOAT_EQ(out.m_Dof[3], 7750.0f);
     }},
    {"keepsFxaaAndToneMapSwitchesOfTo",
     [](SceneParam& to, SceneParam& from) {
         to.m_FxaaEnable = 0;
         from.m_ToneMapEnable = 1;
         to.m_GradingTable = 4;
         from.m_LensFlare[0].m_TextureId = 9;
     },
     0.5f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         // These fields are not mixed: they come from to at this weight, whatever from holds.
         EXPECT_EQ(out.m_FxaaEnable, 0);
         EXPECT_EQ(out.m_ToneMapEnable, 0);
         EXPECT_EQ(out.m_GradingTable, 4);
         EXPECT_EQ(out.m_LensFlare[0].m_TextureId, 0);
     }},
    {"keepsTheOldOverlayFadingOutBeforeHalfWay",
     [](SceneParam& to, SceneParam& from) {
         to.m_OverlayNumber = 5;
         from.m_OverlayNumber = 2;
         from.m_OverlayVector[3] = 0.8f;
     },
     0.25f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         EXPECT_EQ(out.m_OverlayNumber, 2);
         // Two different overlays share the blend, one half each. The old one fades over the first
         // half, so at 0.25 it keeps 1 - 2 * 0.25 = 0.5 of its 0.8.
         EXPECT_FLOAT_EQ(out.m_OverlayVector[3], 0.4f);
     }},
    {"showsTheNewOverlayFadingInAfterHalfWay",
     [](SceneParam& to, SceneParam& from) {
         to.m_OverlayNumber = 5;
         from.m_OverlayNumber = 2;
     },
     0.75f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         // Past the middle the number switches to the new overlay, whose fade starts from zero at
         // 0.5: 2 * 0.75 - 1 = 0.5.
         EXPECT_EQ(out.m_OverlayNumber, 5);
         EXPECT_FLOAT_EQ(out.m_OverlayVector[3], 0.5f);
     }},
    {"fadesAnOverlayOnlyToNamesIn", [](SceneParam& to, SceneParam&) { to.m_OverlayNumber = 3; }, 0.3f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         EXPECT_EQ(out.m_OverlayNumber, 3);
         // With no old overlay to fade out first, the new one uses the whole range, so its last
         // component follows the weight directly.
         EXPECT_FLOAT_EQ(out.m_OverlayVector[3], 0.3f);
     }},
    {"lerpsTheVectorOfTheSameOverlay",
     [](SceneParam& to, SceneParam& from) {
         // With equal numbers nothing has to fade out, so the vector is mixed like a plain value,
         // from 0 to 1 here.
         to.m_OverlayNumber = from.m_OverlayNumber = 6;
         from.m_OverlayVector[0] = 0.0f;
     },
     0.25f,
     [](const SceneParam& out, const SceneParam&, const SceneParam&) {
         EXPECT_EQ(out.m_OverlayNumber, 6);
         EXPECT_FLOAT_EQ(out.m_OverlayVector[0], 0.25f);
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, BlendSceneParamRow, testing::ValuesIn(kBlendCases),
                         [](const testing::TestParamInfo<BlendCase>& row) { return row.param.name; });

TEST(BlendSceneParam, mayWriteOverItsOwnTarget) {
    SceneParam to = SetOf(0);
    const SceneParam from = SetOf(53);
    SceneParam expected{};
    BlendSceneParam(&expected, to, from, 0.4f);
    // The output is also the target, so a field written too early would spoil any later read of
    // it. The expected record has to be made first, because this call overwrites to.
    BlendSceneParam(&to, to, from, 0.4f);
    EXPECT_TRUE(SameBytes(to, expected));
}

} // namespace
