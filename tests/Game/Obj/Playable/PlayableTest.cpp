// The player character on its own, without parts: counters, flags, the lifecycle, the per-frame steps
// and the action rules, on the character's test data built in code.
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using namespace charatest;
using namespace playertest;

// Records the cut-ins and head actions the player asks for instead of running them, so tests can
// check which were requested and how often.
class TestPlayer : public LentPlayer {
public:
    void StartCutin(std::int32_t kind, bool) override { cutins.push_back(kind); }
    void SetHeadAct(std::int32_t kind) override { headActs.push_back(kind); }
    std::vector<std::int32_t> cutins;
    std::vector<std::int32_t> headActs;
};

// Binds one player to data that lives as long as the fixture. Tests that need more players call
// Bind on their own, and these share the same motions, actions and view.
class PlayerFixture : public testing::Test {
protected:
    PlayerFixture() : motions(CommonMotions()), actions(PlayerActionFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        Bind(player);
    }
    // Some tests install a source that returns this fixture's player. It is removed here, before
    // the player is destroyed, so that later tests cannot reach a dead object through it.
    void TearDown() override { SetPlayerSource(nullptr); }
    void Bind(TestPlayer& p) { BindPlayer(p, motions, actions, view); }

    // Declared first and therefore destroyed last, after the player.
    PlayWorkGuard playWork;
    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    TestPlayer player;
};

using PlayerClass = PlayerFixture;

TEST_F(PlayerClass, playCountsStayInsideTheirArrayAndSaturate) {
    struct Row {
        std::int32_t index;
        std::uint32_t first;
        std::uint32_t second;
        std::uint32_t expected;
    };
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    // Indices 0 and 107 are the two ends of the array. In the last row, adding 5 to the maximum
    // minus 1 would wrap round to 3 in 32 bits; the counter has to stay at the maximum instead.
    const Row rows[] = {{0, 3, 4, 7}, {107, 1, 1, 2}, {5, kMax - 1, 5, kMax}};
    for (const Row& row : rows) {
        player.AddPlayCount(row.index, row.first);
        player.AddPlayCount(row.index, row.second);
        EXPECT_EQ(player.GetPlayCount(row.index), row.expected) << row.index;
    }
    // Outside the 108 counters nothing is written, before or after them.
    player.AddPlayCount(108, 9);
    player.AddPlayCount(-1, 9);
    EXPECT_EQ(player.GetPlayCount(108), 0u);
    EXPECT_EQ(player.GetPlayCount(-1), 0u);
    // Looks for a stray write from the two calls outside the range. Indices 0, 5 and 107 are
    // skipped because the rows above filled them.
    for (std::int32_t i = 0; i < kPlayCountSize; ++i) {
        if (i != 0 && i != 5 && i != 107) {
            EXPECT_EQ(player.GetPlayCount(i), 0u) << i;
        }
    }
}

TEST_F(PlayerClass, stateFlagZeroIsTimedAndSlowedIsFlagFive) {
    player.SetSlowed();
    EXPECT_TRUE(player.IsStateFlag(kPlayerStateSlowed));
    player.ClearSlowed();
    EXPECT_FALSE(player.IsStateFlag(kPlayerStateSlowed));

    // Ten units pass with no time set and flag 0 clear. The timed-out flag must not appear, or
    // every untimed player would be reported as run out.
    player.UpdateStateTime(10.0f);
    EXPECT_FALSE(player.IsStateFlag(kPlayerStateTimedOut)) << "without flag 0 the timer does nothing";

    player.SetStateFlag(kPlayerStateTimed);
    // The time goes from 4 to 1 and then to exactly 0. Reaching 0 already ends it: flag 0 is
    // cleared and the timed-out flag is set in the same update.
    player.m_StateTime = 4.0f;
    player.UpdateStateTime(3.0f);
    EXPECT_TRUE(player.IsStateFlag(kPlayerStateTimed));
    player.UpdateStateTime(1.0f);
    EXPECT_FALSE(player.IsStateFlag(kPlayerStateTimed));
    EXPECT_TRUE(player.IsStateFlag(kPlayerStateTimedOut));
    EXPECT_EQ(player.m_StateTime, 0.0f);
    EXPECT_FALSE(player.IsReactionSuppressed(nullptr));
}

TEST_F(PlayerClass, theLocalPlayerComesFromThePlayerControlOrIsNone) {
    EXPECT_EQ(GetLocalPlayer(), nullptr);
    static TestPlayer* s_player = nullptr;
    // The pointer is static so that the lambda can read it without a capture and still convert to
    // a plain function pointer. It is assigned on its own line because a static's initializer runs
    // just once, and a repeated run would keep the earlier fixture's player.
    s_player = &player;
    SetPlayerSource([](std::int32_t i) -> CActPlayable* { return i == 0 ? s_player : nullptr; });
    EXPECT_EQ(GetLocalPlayer(), &player);
}

TEST_F(PlayerClass, aResetPlayerIsAPlayerCharacterWithNoHeadActAndTheLookDefaults) {
    // Both fields are given other values first, so the checks prove that ResetData writes them and
    // does not merely find them at their defaults.
    player.m_HeadActKind = 3;
    player.m_EarnedExp = 40;
    player.ResetData();
    EXPECT_EQ(player.GetObjType(), OBJ_TYPE_PLAYER);
    EXPECT_EQ(player.m_HeadActKind, -1);
    EXPECT_EQ(player.GetEarnedExp(), 0u);
    EXPECT_EQ(player.m_LookVec[0].w, 0.1f);
    EXPECT_EQ(player.m_LookVec[1].w, 0.1f);
    EXPECT_EQ(player.m_LookVec[2].w, 0.25f);
    EXPECT_TRUE(player.GetRole().IsPlayerFlag());
    EXPECT_EQ(std::string(player.GetClassName()), "CActPlayable");
}

TEST_F(PlayerClass, theCostumeDurabilityFallsWithTheLevelInsideEachBandOfFifteen) {
    struct Row {
        std::int32_t level;
        float expected;
    };
    // The expected value is 300 * (1.5 - step / 15), where step is the level inside its band.
    // Level 14 gives 170, level 15 starts a new band at 450 again, and level 22 is step 7 and
    // gives 310.
    const Row rows[] = {{0, 450.0f}, {14, 300.0f * (1.5f - 14.0f / 15.0f)}, {15, 450.0f}, {22, 300.0f * (1.5f - 7.0f / 15.0f)}};
    for (const Row& row : rows) {
        player.m_level = row.level;
        // The level is written directly, so Activate has to run to work the durability out again.
        player.Activate();
        EXPECT_FLOAT_EQ(player.GetCostumeHpMax(), row.expected) << row.level;
    }
}

TEST_F(PlayerClass, theAlternateCostumeRuleAndTheCutInVoices) {
    struct Row {
        std::int32_t chara;
        std::int32_t gameMode;
        bool alt;
    };
    // Outside a bound mission only the listed characters take their second costume record.
    const Row rows[] = {{38, 1, true}, {41, 0, true}, {47, 0, true}, {0, 0, false}, {0, 1, false}, {37, 0, false}};
    for (const Row& row : rows) {
        // The rule depends on the shared game mode as well as the character, so both are set
        // before it is asked. Activate then carries the answer into the role as costume set 1, or
        // -1 when the rule does not apply.
        GetPlayWork().gameMode = row.gameMode;
        player.SetCharaId(row.chara);
        EXPECT_EQ(player.IsAltCostumeRule(), row.alt) << row.chara;
        player.Activate();
        EXPECT_EQ(player.GetRole().GetCostumeSet(), row.alt ? 1 : -1) << row.chara;
    }
    player.SetCharaId(11);
    EXPECT_EQ(player.GetCutinVoiceChara(), 11) << "without its alternate form";
    // The character id stays 11; the switch alone changes the voice to 46.
    player.SetAltFormVoice(true);
    EXPECT_EQ(player.GetCutinVoiceChara(), 46);
}

TEST_F(PlayerClass, aRideTakenAwayIsKeptForThirtyUnits) {
    CActCast ride;
    player.SetRide(nullptr);
    EXPECT_EQ(player.m_PrevRideHold, 0) << "no ride held: only the pointer changes";
    player.SetRide(&ride);
    EXPECT_EQ(player.m_pRide, &ride);
    player.SetRide(nullptr);
    EXPECT_EQ(player.m_pRide, nullptr);
    EXPECT_EQ(player.m_pPrevRide, &ride);
    EXPECT_EQ(player.m_PrevRideTime, kPrevRideKeepTime);
    // Thirty updates of 1.0 bring the time down to exactly 0, and the old ride is still held. The
    // hold ends at the next update, when the time would fall below 0, and the time is then left at
    // 0.
    for (int f = 0; f < 30; ++f) {
        player.Update(0, 1.0f, nullptr);
    }
    EXPECT_EQ(player.m_PrevRideHold, 1) << "at exactly 0 it still holds";
    player.Update(0, 1.0f, nullptr);
    EXPECT_EQ(player.m_PrevRideHold, 0);
    EXPECT_EQ(player.m_PrevRideTime, 0.0f);
}

// PlayerHeelLift works from its arguments alone, so no player is needed. Costume 69 still lifts at
// stage 2 while costume 77 no longer does at stage 3. Of the damage actions, 12 puts the body
// down, but 11, 56 and 60 keep the lift.
TEST(PlayerHeel, heelsLiftTheBodyOnlyForTheirCostumesAndWholeEnough) {
    struct Row {
        std::int32_t chara;
        std::int32_t costume;
        std::int32_t stage;
        std::int32_t kind;
        std::int32_t number;
        float lift;
    };
    const Row rows[] = {
        {0, 77, 0, kActStand, 0, 0.13f},   {0, 367, 0, kActStand, 0, 0.13f}, // 290 + 77
        {0, 69, 2, kActStand, 0, 0.11f},   {0, 83, 0, kActStand, 0, 0.037f},
        {0, 181, 0, kActStand, 0, 0.029f}, {0, 77, 3, kActStand, 0, 0.0f},
        {2, 77, 0, kActStand, 0, 0.0f},    {28, 77, 0, kActStand, 0, 0.0f},
        {34, 77, 0, kActStand, 0, 0.0f},   {0, 77, 0, kActDamage, 12, 0.0f},
        {0, 77, 0, kActDamage, 11, 0.13f}, {0, 77, 0, kActDamage, 56, 0.13f},
        {0, 77, 0, kActDamage, 60, 0.13f}, {0, 76, 0, kActStand, 0, 0.0f},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlayerHeelLift(row.chara, row.costume, row.stage, row.kind, row.number), row.lift)
            << row.chara << " " << row.costume << " " << row.stage << " (" << row.kind << ", " << row.number << ")";
    }
}

using PlayerFrame = PlayerFixture;

// With the same step of 1.0, time slow gives three speeds: the local player 1.5, an ordinary
// partner 1.0 and a partner marked as slowed 0.2.
TEST_F(PlayerFrame, underTimeSlowTheLocalPlayerRunsFastAndSlowedPartnersSlow) {
    TestPlayer partner;
    TestPlayer slowed;
    Bind(partner);
    Bind(slowed);
    slowed.SetSlowed();
    static TestPlayer* s_local = nullptr;
    // Has to be set before the first Update, since the player source is how the local player is
    // told apart from the partners.
    s_local = &player;
    SetPlayerSource([](std::int32_t i) -> CActPlayable* { return i == 0 ? s_local : nullptr; });
    GetPlayWork().timeSlow = 1;
    player.Update(0, 1.0f, nullptr);
    partner.Update(0, 1.0f, nullptr);
    slowed.Update(0, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(player.GetFrameStep(), 1.5f);
    EXPECT_FLOAT_EQ(partner.GetFrameStep(), 1.0f);
    EXPECT_FLOAT_EQ(slowed.GetFrameStep(), 0.2f);
    // The slowed mark is still set, yet the step returns to 1.0: the mark has an effect only while
    // time slow is on.
    GetPlayWork().timeSlow = 0;
    player.Update(0, 1.0f, nullptr);
    slowed.Update(0, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(player.GetFrameStep(), 1.0f);
    EXPECT_FLOAT_EQ(slowed.GetFrameStep(), 1.0f);
}

TEST_F(PlayerFrame, theTransformationCutInStartsWhenItsDelayRunsOutAndTheSyncResetsTheSpeed) {
    FakeCutinField field;
    // A speed other than 1.0 is set first, so that the reset in Sync can be seen and an early
    // reset in Update would be caught.
    Vyxlib::SetGameSpeed(0.25f);
    player.SetCutinDelayTime(60.0f);
    // After 59 updates one unit of the delay is left and nothing may start. The 60th brings it to
    // 0 and starts the cut-in at once, unlike the ride's hold, which outlasts its 0 by one update.
    for (int f = 0; f < 59; ++f) {
        player.Update(0, 1.0f, nullptr);
    }
    EXPECT_TRUE(player.cutins.empty());
    player.Update(0, 1.0f, nullptr);
    EXPECT_EQ(player.cutins, std::vector<std::int32_t>{7});
    EXPECT_EQ(field.reservationsCleared, 1);
    EXPECT_EQ(Vyxlib::GetGameTime().gameSpeed, 0.25f) << "the update job leaves the shared speed alone";
    player.Sync();
    EXPECT_EQ(Vyxlib::GetGameTime().gameSpeed, 1.0f);
    // A delay that has run out must not start the cut-in again in later updates.
    player.Update(0, 1.0f, nullptr);
    EXPECT_EQ(player.cutins.size(), 1u);
}

TEST_F(PlayerFrame, aSyncOfAnUpdateWithoutAFrameStepDoesNothing) {
    player.Update(0, 1.0f, nullptr);
    // The status lasts 30 units, far longer than the updates of this test, so it cannot run out
    // before the final sync reads it.
    player.SetStateBit(9, true, 30.0f);
    player.m_HisyoActive = 1;
    // The step of 0 makes the next Sync skip its work: the draw copies keep their old values and
    // the physics buffer index does not move. The changes above are not lost; they show after the
    // next update with a real step.
    player.Update(0, 0.0f, nullptr);
    const std::uint16_t buffer = player.GetPhysics()->GetBufferIndex();
    player.Sync();
    EXPECT_FALSE(player.IsHiddenDraw());
    EXPECT_FALSE(player.IsHisyoActiveDraw());
    EXPECT_EQ(player.GetPhysics()->GetBufferIndex(), buffer);
    player.Update(0, 1.0f, nullptr);
    player.Sync();
    EXPECT_TRUE(player.IsHiddenDraw()) << "the draw passes read status 9 as the sync walk saw it";
    EXPECT_TRUE(player.IsHisyoActiveDraw());
}

TEST_F(PlayerFrame, restoringAScaleNobodySavedKeepsTheScale) {
    player.SetScale({2.0f, 2.0f, 2.0f, 1.0f});
    // Without a saved scale a restore must leave the current one alone, or it would overwrite it
    // with a value that was never set.
    player.RestoreScale();
    Vector4 scale;
    player.GetScale(&scale);
    EXPECT_EQ(scale.x, 2.0f);
    // SaveScale does more than remember: it also sets the current scale to 1, and RestoreScale
    // brings the 2 back.
    player.SaveScale();
    player.GetScale(&scale);
    EXPECT_EQ(scale.x, 1.0f);
    player.RestoreScale();
    player.GetScale(&scale);
    EXPECT_EQ(scale.x, 2.0f);
}

TEST(PlayerPool, theCastManagerBuildsAndLendsPlayerCharacters) {
    // The order matters: memory tracking starts first, the size shift is set before the allocator
    // starts, and the player kind is registered before Create builds the pools. The end of the
    // test takes these down in reverse.
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::SetSizeShift(6);
    MemoryCtrl::Init();
    RegisterPlayablePoolKind();
    // Starts all pool counts at zero, so Create is asked for players and nothing else.
    std::int32_t counts[kCastPoolCount] = {};
    counts[kCastPoolPlayable] = 2;
    CActCastManager manager;
    manager.Init();
    ASSERT_TRUE(manager.Create(counts));
    CActPlayable* a = manager.LendPlayable(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ResetData(), 0);
    EXPECT_EQ(a->GetObjType(), OBJ_TYPE_PLAYER);
    EXPECT_EQ(std::string(a->GetClassName()), "CActPlayable");
    EXPECT_NE(manager.LendPlayable(1), nullptr);
    // The pool does not grow: once both players are lent, the next request returns null, so
    // callers have to check the result.
    EXPECT_EQ(manager.LendPlayable(1), nullptr) << "a pool of two";
    // The player is closed before the manager that owns its pool, and it is never deleted here
    // because it was only lent.
    a->Exit();
    manager.Exit();
    MemoryCtrl::Exit();
    // The size shift outlives MemoryCtrl::Exit, so it is put back to 0 for the tests that follow.
    MemoryCtrl::SetSizeShift(0);
    Vyxlib::ExitMemoryTrack();
}

} // namespace
