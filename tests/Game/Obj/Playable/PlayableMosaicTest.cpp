// The player's censor mosaics: created while drawn at the last costume stage, hidden while not drawn
// or in the cut-in pose, stopped once the stage drops or the character leaves play; and the body
// motion's range events that lift single mosaics.
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Role/MosaicAnchors.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using namespace playertest;

// Attack motion 250 lifts mosaics over frames 5..9 by `value`.
datakit::AnimInfoFile LiftingMotions(std::int32_t value) {
    // Starts from the shared motions and overwrites one entry, so the fixture's other motions stay
    // as every character test has them. Assigning the list also drops whatever range events that
    // entry carried, which leaves this event as its sole source of a lift.
    datakit::AnimInfoFile file = charatest::CommonMotions();
    file.varContent[0].rangeEvents = {{5.0f, 9.0f, 2, value}};
    return file;
}

// Every test starts with a bound player already at stage 4 but with no mosaic created yet. The
// first UpdateBustJoint call is what starts them, so tests can put the player into another state
// before that call.
class PlayerMosaic : public testing::Test {
protected:
    // The setup runs in the constructor so that a derived fixture can choose the lift value before
    // the motions are built. Its checks are EXPECT because googletest's ASSERT macros return from
    // the function and cannot be used in a constructor.
    explicit PlayerMosaic(std::int32_t lift = 0) : motions(LiftingMotions(lift)) {
        EXPECT_EQ(rig.Register({fxgametest::Named("com_mosaic")}), 0);
        BindPlayer(player, motions, actions, view);
        EXPECT_TRUE(parts.Give(player));
        BreakFully();
    }
    // The last stage, as the next sync walk applies it.
    void BreakFully() {
        // SetCosBreak alone is not enough here: UpdateCostume applies the stage to the role, and
        // the mosaic update comes after both. The same pair with stage 0 takes the stage back
        // down.
        EXPECT_TRUE(player.SetCosBreak(4));
        player.GetRole().UpdateCostume();
    }
    // Whether mosaic a lives, and whether it is shown.
    bool Live(std::int32_t a) { return rig.ctrl.IsEffectActive(player.GetMosaicHandle(a)); }
    // A mosaic that does not exist also counts as not shown, so a false result alone cannot tell
    // hidden from stopped. Tests that mean hidden check Live as well.
    bool Shown(std::int32_t a) {
        const CEffect* e = rig.ctrl.GetEffect(player.GetMosaicHandle(a));
        return e != nullptr && e->IsShow();
    }
    // Takes a handle instead of a mosaic number because the player's own handle becomes -1 once a
    // mosaic is stopped. A handle saved earlier can still be asked, and an effect that is already
    // gone reads as not looping.
    bool Looping(EffectHandle h) {
        const CEffect* e = rig.ctrl.GetEffect(h);
        return e != nullptr && e->IsLoop();
    }

    // Members are destroyed in reverse order, so the player goes first and the effect controller
    // last. Keep the player below everything it is bound to, and view below params, which it is
    // built from.
    fxgametest::ControllerRig rig;
    PlayWorkGuard guard;
    charatest::MotionSet motions;
    charatest::ActionTable actions{PlayerActionFile()};
    std::array<std::vector<sActionParam>, kActionKindCount> params = charatest::OpenParams();
    sActionParamTable view = charatest::ViewOf(params);
    PartRecords parts{1};
    LentPlayer player;
};

TEST_F(PlayerMosaic, theLastStageDrawnStartsThreeOnceAndHidesThemWhileNotDrawn) {
    ASSERT_EQ(player.GetCosBreakStage(), 4);
    player.UpdateBustJoint();
    // The handles are saved so that the second update can be told apart from a restart: a new
    // start would change the handle or raise the live count above 3.
    const EffectHandle first[3] = {player.GetMosaicHandle(0), player.GetMosaicHandle(1), player.GetMosaicHandle(2)};
    for (std::int32_t a = 0; a < kMosaicAnchorCount; ++a) {
        EXPECT_TRUE(Live(a)) << a;
        EXPECT_TRUE(Looping(first[a]));
    }
    player.UpdateBustJoint();
    EXPECT_EQ(player.GetMosaicHandle(2), first[2]) << "kept, not started again";
    EXPECT_EQ(rig.ctrl.GetLiveCount(), 3);

    // No mosaic update runs between the switch and the checks, here or when drawing is turned on
    // again, so SetDrawEnable itself has to pass the change on to the running effects.
    player.SetDrawEnable(false);
    for (std::int32_t a = 0; a < kMosaicAnchorCount; ++a) {
        EXPECT_TRUE(Live(a)) << "hiding never stops them";
        EXPECT_FALSE(Shown(a));
    }
    player.SetDrawEnable(true);
    EXPECT_TRUE(Shown(0)) << "the draw switch shows them at once";

    // The cut-in pose (15, 7) hides them too.
    player.m_actKind = kActScript;
    // The action fields are written directly, which notifies nobody, so the mosaics react at the
    // next UpdateBustJoint.
    player.m_actNo = 7;
    player.UpdateBustJoint();
    EXPECT_TRUE(Live(1));
    EXPECT_FALSE(Shown(1));
}

// Checks the mosaics against IsShown row by row. The expected results run shown, hidden, shown,
// hidden, hidden, shown, so the same three effects are switched in both directions without being
// restarted. Attribute bit 16 hides the character, while its neighbour bit 15 does not.
TEST_F(PlayerMosaic, theyShowOnlyWhileTheCharacterIsShown) {
    player.UpdateBustJoint();
    ASSERT_TRUE(Live(0));
    struct Row {
        std::int32_t kind;
        std::int32_t number;
        std::uint8_t teleport;
        std::uint32_t drawnAttr;
        bool shown;
    };
    // An event action shows them only while a teleport art has the character in view.
    const Row rows[] = {{kActStand, 0, 0, 0, true},       {kActScript, 20, 0, 0, false},
                        {kActScript, 33, 1, 0, true},     {kActScript, 33, 0, 0, false},
                        {kActStand, 0, 0, 1u << 16, false}, {kActStand, 0, 0, 1u << 15, true}};
    for (const Row& row : rows) {
        player.m_actKind = row.kind;
        player.m_actNo = row.number;
        player.m_HisyoActive = row.teleport;
        player.m_attrFlagsDraw = row.drawnAttr;
        EXPECT_EQ(player.IsShown(), row.shown) << row.kind << ", " << row.number;
        player.UpdateBustJoint();
        EXPECT_EQ(Shown(0), row.shown) << row.kind << ", " << row.number;
        EXPECT_TRUE(Live(0)) << "hidden, never stopped";
    }
}

// Here drawing is off before the first update, so no effect starts and the handle keeps its empty
// value -1. Turning drawing off after the start would only hide them.
TEST_F(PlayerMosaic, nothingIsCreatedWhileNotDrawn) {
    player.SetDrawEnable(false);
    player.UpdateBustJoint();
    EXPECT_EQ(player.GetMosaicHandle(0), -1);
    EXPECT_EQ(rig.ctrl.GetLiveCount(), 0);
}

TEST_F(PlayerMosaic, aDroppedStageStopsThem) {
    player.UpdateBustJoint();
    // Read before the stage drops, because afterwards the player no longer holds the handle.
    const EffectHandle hips = player.GetMosaicHandle(2);
    ASSERT_TRUE(player.SetCosBreak(0));
    player.GetRole().UpdateCostume();
    player.UpdateBustJoint();
    EXPECT_EQ(player.GetMosaicHandle(2), -1);
    EXPECT_FALSE(Looping(hips)) << "wound down";
}

TEST_F(PlayerMosaic, leavingPlayStopsThemWhateverTheStage) {
    player.UpdateBustJoint();
    const EffectHandle bust = player.GetMosaicHandle(0);
    // The costume stage is not touched here, so the stop comes from the release alone.
    player.Release(true);
    EXPECT_EQ(player.GetMosaicHandle(0), -1);
    EXPECT_FALSE(Looping(bust));
    player.UpdateBustJoint();
    EXPECT_EQ(player.GetMosaicHandle(0), -1) << "none again while out of play";
    player.SetActive(1);
    // So does the exit.
    player.Activate();
    BreakFully();
    player.UpdateBustJoint();
    const EffectHandle again = player.GetMosaicHandle(1);
    // Asserts a running loop first; otherwise the check after Exit would also pass for a mosaic
    // that never started.
    ASSERT_TRUE(Looping(again));
    player.Exit();
    EXPECT_FALSE(Looping(again));
}

struct LiftCase {
    const char* name;
    std::int32_t value;
    bool shown[3]; // left bust, right bust, hips inside the event
};

// The event value is not a mosaic number: value 0 hides entry 1 and value 1 hides entry 0. Values
// 3 and 4 lift groups, and 5 lies past the last meaning and hides nothing.
const LiftCase kLiftCases[] = {
    {"rightBust", 0, {true, false, true}},  {"leftBust", 1, {false, true, true}},
    {"hips", 2, {true, true, false}},       {"bothBusts", 3, {false, false, true}},
    {"allThree", 4, {false, false, false}}, {"aboveFourLiftsNothing", 5, {true, true, true}},
};

class PlayerMosaicLift : public PlayerMosaic, public testing::WithParamInterface<LiftCase> {
protected:
    // GetParam is already valid in a constructor, since googletest sets the parameter before it
    // creates the fixture.
    PlayerMosaicLift() : PlayerMosaic(GetParam().value) {}
    // Moves the motion by hand from one frame to the next. The range event runs before the mosaic
    // update, so the update sees the lift of the same step and must not show the mosaic again.
    void Pass(float prev, float now) {
        player.m_motFramePrev = prev;
        player.m_motFrame = now;
        player.UpdateMotionRangeEvent();
        player.UpdateBustJoint();
    }
};

TEST_P(PlayerMosaicLift, liftsItsMosaicsForTheEventsFrames) {
    const LiftCase& row = GetParam();
    player.UpdateBustJoint();
    player.StartAttack(0, 0, 0);
    ASSERT_EQ(player.GetMotionIndex(), 250);
    // With the event on 5 to 9, the step 4 to 6 enters it, 6 to 8 stays inside and 8 to 10 leaves
    // it, which brings all three back.
    Pass(4.0f, 6.0f);
    for (std::int32_t a = 0; a < kMosaicAnchorCount; ++a) {
        EXPECT_EQ(Shown(a), row.shown[a]) << a;
        EXPECT_TRUE(Live(a)) << "lifted, still running";
    }
    Pass(6.0f, 8.0f);
    EXPECT_EQ(Shown(0), row.shown[0]) << "the mosaic update leaves a lift alone";
    Pass(8.0f, 10.0f);
    for (std::int32_t a = 0; a < kMosaicAnchorCount; ++a) {
        EXPECT_TRUE(Shown(a)) << a;
    }
    EXPECT_EQ(player.m_MosaicOffByMotion, 0);
}

// The row names become part of the test names, so they may hold only letters, digits and
// underscores, and no two may be equal.
INSTANTIATE_TEST_SUITE_P(Rows, PlayerMosaicLift, testing::ValuesIn(kLiftCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MosaicAnchors, theBustOffsetsFollowTheCharacterAndItsForm) {
    // The form changes the result for character 18 (0.02 in form 0, 0.1 in form 1) but not for
    // character 8, so neither argument decides alone. The hips offset stays the same in all rows.
    for (const auto& [chara, form, centred] :
         {std::tuple{0, 0, true}, std::tuple{8, 0, false}, std::tuple{8, 1, false}, std::tuple{40, 1, false},
          std::tuple{18, 0, false}, std::tuple{18, 1, true}, std::tuple{70, 0, false}}) {
        float bust[3];
        MosaicOffset(0, chara, form, bust);
        EXPECT_FLOAT_EQ(bust[2], centred ? 0.1f : 0.02f) << chara << " in form " << form;
        float hips[3];
        MosaicOffset(2, chara, form, hips);
        EXPECT_FLOAT_EQ(hips[1], -0.1f);
    }
}

} // namespace
