// The mission rules on small blocks built with the data kit and a scripted stage.
#include "Game/Global/MissionCtrl.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/Progress.h"
#include "tests/Game/Global/GameFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace valkor::test {
namespace {

using valkor::test::PrintTo;

// A stage whose answers the test sets.
class ScriptedStage : public IMissionStage {
public:
    std::vector<std::vector<std::uint8_t>> groups; // entry kinds
    // Shared by all entries, since GetEntryChara ignores the group and entry it is asked about.
    // The target test relies on slots 0 and 1 counting as characters and on the slots holding 80
    // adding nothing.
    std::uint8_t charas[8] = {0, 1, 80, 80, 80, 80, 80, 80};
    bool goal = false;
    std::int32_t alive = 1;
    bool player = true;
    float vitality = 100.0f;

    std::int32_t GetGroupCount() const override { return static_cast<std::int32_t>(groups.size()); }
    // The index goes straight into the vector, so g has to lie between 0 and GetGroupCount() - 1.
    std::int32_t GetEntryCount(std::int32_t g) const override {
        return static_cast<std::int32_t>(groups[static_cast<std::size_t>(g)].size());
    }
    std::uint8_t GetEntryKind(std::int32_t g, std::int32_t e) const override {
        return groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(e)];
    }
    std::uint8_t GetEntryChara(std::int32_t, std::int32_t, std::int32_t slot) const override {
        return charas[slot];
    }
    // Answers with no member behind them are constant, so a test steers the mission only through
    // the members above.
    bool IsRecordDone(std::int32_t, std::int32_t) const override { return false; }
    void DisarmTransientEntries() override {}
    bool IsGoalReached() const override { return goal; }
    std::int32_t GetAliveEnemyNum() const override { return alive; }
    bool HasEventGroup(std::int32_t) const override { return false; }
    std::int32_t GetControllerCount() const override { return 0; }
    std::int32_t GetDefeatCount(std::int32_t) const override { return 0; }
    bool HasActiveObjectOfKind(std::int32_t) const override { return true; }
    float GetFrameStep() const override { return 1.0f; }
    bool IsTargetFlagSet() const override { return false; }
    bool HasPlayer() const override { return player; }
    float GetPlayerVitality() const override { return vitality; }
    bool CanContinue() const override { return true; }
    bool CanTakeOver() const override { return true; }
};

// The limit is given in seconds, and 0 means that the record sets none. Fields not named here keep
// the values of a blank record, so a test changes only what it is about.
MissionInfo Info(std::uint16_t clearKind, std::int16_t failKind = 3, float seconds = 0.0f) {
    MissionInfo info = datakit::BlankMissionInfo();
    info.clearKind = clearKind;
    info.failKind = failKind;
    info.timeLimit = seconds;
    return info;
}

class Missions : public GameWorkFixture {
protected:
    void SetUp() override {
        GameWorkFixture::SetUp();
        NewGameFromTitle();
        // In mode 0 a player without vitality ends the mission; in mode 1 the same state lets it
        // run on.
        GetPlayWork().gameMode = 0;
        CMissionCtrl::Init();
    }
    void TearDown() override {
        // Exit comes before the base TearDown, the reverse of SetUp, so the mission control is
        // closed while the fixture's work is still there.
        CMissionCtrl::Exit();
        GameWorkFixture::TearDown();
    }
    void Bind(std::vector<datakit::MissionData> missions) {
        // The block is a member and not a local, so the bytes handed to BindBlock stay valid after
        // this call. A failing ASSERT_TRUE leaves only this helper; the calling test goes on.
        m_block = datakit::MissionBlock(missions);
        ASSERT_TRUE(CMissionCtrl::BindBlock(0, m_block.data(), m_block.size()));
    }
    // Binds one mission without flow or story records, selects it and then binds the stage. The
    // targets have been gathered from the stage when this returns, so a test that needs groups
    // fills m_stage beforehand.
    void Start(std::vector<MissionInfo> info) {
        Bind({{std::move(info), {}, {}}});
        CMissionCtrl::SetMission(0);
        CMissionCtrl::BindStage(&m_stage);
    }
    std::vector<std::int32_t> Listed() {
        std::vector<std::int32_t> bits;
        for (std::int32_t n = 0; n < CMissionCtrl::GetNewUnlockCount(); ++n) {
            bits.push_back(CMissionCtrl::GetNewUnlock(n));
        }
        return bits;
    }

    std::vector<std::uint8_t> m_block;
    ScriptedStage m_stage;
};

// 180 seconds at 60 frames each make 10800. Both borders are exclusive: the warning waits until
// the count passes 9000, which leaves 1800 frames or 30 seconds, and the failure until it passes
// 10800.
TEST_F(Missions, aThreeMinuteLimitWarnsOnceAt9001FramesAndFailsAt10801) {
    Start({Info(1, 0, 180.0f)});
    EXPECT_EQ(CMissionCtrl::GetTimeLimit(), 10800.0f);
    for (int frame = 1; frame <= 9000; ++frame) {
        ASSERT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionRunning) << frame;
    }
    EXPECT_EQ(sMsnWrk.warningGiven, 0);
    EXPECT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionRunning);
    EXPECT_EQ(sMsnWrk.warningGiven, 1);
    for (int frame = 9002; frame <= 10800; ++frame) {
        ASSERT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionRunning) << frame;
    }
    EXPECT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionFailed);
    EXPECT_EQ(sMsnWrk.result, kMissionFailed);
}

TEST_F(Missions, aClearHeldFor59FramesThenBrokenIsPendingThenRunningNeverCleared) {
    Start({Info(0)});
    m_stage.goal = true;
    for (int frame = 1; frame <= 59; ++frame) {
        ASSERT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionClearPending) << frame;
    }
    // One frame without the goal drops the 59 frames already held. If they were kept, the next
    // hold would clear on its first frame; instead it needs a full 60 again, the last of which
    // answers cleared.
    m_stage.goal = false;
    EXPECT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionRunning);
    m_stage.goal = true;
    for (int frame = 1; frame < 60; ++frame) {
        ASSERT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionClearPending) << frame;
    }
    EXPECT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionCleared);
}

TEST_F(Missions, thePlayerDownEndsTheMissionWithATakeOver) {
    Start({Info(1)});
    m_stage.vitality = 0.0f;
    EXPECT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionPlayerDown);
    // The vitality is still 0 here, so the mode alone accounts for the different answer.
    GetPlayWork().gameMode = 1;
    EXPECT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionRunning);
}

struct GradeRow {
    const char* name;
    std::int32_t grade;
    std::vector<std::int16_t> kinds; // reward kinds given (reward id 1000 + kind: bit 3830 + kind)
};

class MissionRewardGrades : public Missions, public testing::WithParamInterface<GradeRow> {};

TEST_P(MissionRewardGrades, giveTheRewardsWhoseConditionTheGradeMeets) {
    std::vector<MissionInfo> info;
    // Builds one record for each kind from -1 to 6, so a single call shows which kinds a grade
    // pays. The bits are cleared first because a reward already owned is not listed. The records
    // run in ascending kind, and the expected list has to follow that order.
    for (std::int16_t kind = -1; kind <= 6; ++kind) {
        MissionInfo record = Info(1);
        record.rewardKind = kind;
        record.rewardId = static_cast<std::int16_t>(1000 + kind);
        CGameCom::SetUnlock(3830 + kind, false);
        info.push_back(record);
    }
    Start(info);
    CMissionCtrl::GiveRewards(GetParam().grade);
    std::vector<std::int32_t> expected;
    for (const std::int16_t kind : GetParam().kinds) {
        expected.push_back(3830 + kind);
    }
    EXPECT_EQ(Listed(), expected);
}

// Read by kind: -1 and 6 are given at all four grades, 0 only at 3, 5 only at 4, 3 at all but 4,
// and 4 at all but 5.
INSTANTIATE_TEST_SUITE_P(Grades, MissionRewardGrades,
                         testing::Values(GradeRow{"special4", 4, {-1, 4, 5, 6}},
                                         GradeRow{"top3", 3, {-1, 0, 1, 2, 3, 4, 6}},
                                         GradeRow{"low1", 1, {-1, 2, 3, 4, 6}},
                                         GradeRow{"five", 5, {-1, 1, 2, 3, 6}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Missions, aRewardWhoseBitIsAlreadySetIsNotListed) {
    MissionInfo first = Info(1);
    // Kind 3 is given at grade 3, so both records meet their condition and only the state of the
    // bit decides whether a reward is listed.
    first.rewardKind = 3;
    first.rewardId = 75; // 70..139 -> 70 + 5
    MissionInfo second = first;
    second.rewardId = 5301; // 5301..5500 -> 14041
    Start({first, second});
    CGameCom::SetUnlock(75, true);
    CGameCom::SetUnlock(14041, false);
    CMissionCtrl::GiveRewards(3);
    EXPECT_EQ(Listed(), std::vector<std::int32_t>{14041});
}

struct RewardMapRow {
    const char* name;
    std::int32_t id;
    std::int32_t bit;
};

class MissionRewardMap : public testing::TestWithParam<RewardMapRow> {};

// The bit is the base of the range plus the distance from its first id: 429 lies 289 past 140 and
// gives 720 + 289 = 1009. An id outside all ranges gives -1, so callers have to check the result
// before using it as a bit.
TEST_P(MissionRewardMap, mapsIdsByTheFirstRangeHoldingThem) {
    EXPECT_EQ(CMissionCtrl::RewardBit(GetParam().id), GetParam().bit);
}

INSTANTIATE_TEST_SUITE_P(Ranges, MissionRewardMap,
                         testing::Values(RewardMapRow{"first", 0, 0},
                                         RewardMapRow{"rangeEnd", 429, 720 + 289},
                                         RewardMapRow{"outOfOrderRange", 5259, 13623},
                                         RewardMapRow{"lastListed", 5258, 10456 + 38},
                                         RewardMapRow{"pastAll", 5501, -1}, RewardMapRow{"negative", -1, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Missions, clearing40AloneOpensNothingAnd81AfterwardsLists70Bits) {
    Start({Info(1)});
    // Clear bits may be set for missions 40 and 81 although the bound block holds a single
    // mission. The unlock needs both of them, and the differing third arguments do not matter to
    // it.
    CGameCom::SetMissionClearBit(0, 40, 1);
    CMissionCtrl::GiveRewards(3);
    EXPECT_TRUE(Listed().empty());
    CGameCom::SetMissionClearBit(0, 81, 0);
    CMissionCtrl::GiveRewards(3);
    const std::vector<std::int32_t> bits = Listed();
    ASSERT_EQ(bits.size(), 70u);
    EXPECT_EQ(bits.front(), 7103);
    EXPECT_EQ(bits[7], 7121);
    EXPECT_EQ(bits.back(), 9494);
    EXPECT_TRUE(CGameCom::IsUnlock(7183));
    // The 70 bits are set by now, so the same condition yields no new entry; the list holds what
    // the last call added, not a running total.
    CMissionCtrl::GiveRewards(3);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(Missions, openBitsFollowEveryOpenCondition) {
    MissionInfo afterZero = Info(1);
    afterZero.openKind = 0;
    afterZero.openValue = 0;
    MissionInfo byBit = Info(1);
    byBit.openKind = 1;
    byBit.openValue = 2;
    // Mission m opens through bit 10612 + m. Mission 0 has no condition, mission 1 waits for
    // mission 0 to be cleared, and mission 2 has two records with one condition each, both of
    // which must hold.
    Bind({{{Info(1)}, {}, {}}, {{afterZero}, {}, {}}, {{afterZero, byBit}, {}, {}}});
    // A new game may have opened some of these bits already, so they are cleared to let
    // UpdateOpenBits account for the ones found set.
    for (std::int32_t bit = 10612; bit < 10615; ++bit) {
        CGameCom::SetUnlock(bit, false);
    }
    CMissionCtrl::UpdateOpenBits();
    EXPECT_TRUE(CGameCom::IsUnlock(10612));
    EXPECT_FALSE(CGameCom::IsUnlock(10613));
    CGameCom::SetMissionClearBit(0, 0, 2);
    CMissionCtrl::UpdateOpenBits();
    EXPECT_TRUE(CGameCom::IsUnlock(10613));
    // Mission 0 is cleared, which meets the first record of mission 2, but the second still waits
    // for bit 13260, named by its open value of 2.
    EXPECT_FALSE(CGameCom::IsUnlock(10614));
    CGameCom::SetUnlock(13260, true);
    CMissionCtrl::UpdateOpenBits();
    EXPECT_TRUE(CGameCom::IsUnlock(10614));
}

TEST_F(Missions, targetsPast16AreRefusedAndCharacterGroupsCountPerCharacter) {
    // The entry of kind 255 takes two places, one for each character in charas, the entry of kind
    // 90 takes none and that of kind 95 takes one. The second group then starts at target 3, so
    // target 15 is its entry 12 and the other seven entries find no place.
    m_stage.groups = {{255, 90, 95}, std::vector<std::uint8_t>(20, 3)};
    Start({Info(3)});
    EXPECT_EQ(sMsnWrk.target[0].entry, 0);
    EXPECT_EQ(sMsnWrk.target[1].entry, 0);
    EXPECT_EQ(sMsnWrk.target[2].entry, 2);
    EXPECT_EQ(sMsnWrk.target[3].group, 1);
    EXPECT_EQ(sMsnWrk.target[15].entry, 12);
    EXPECT_TRUE(CMissionCtrl::HasSpecialTarget());
}

TEST_F(Missions, startingReadsTheFirstLimitTheLastCountsAndTheStory) {
    MissionInfo a = Info(1);
    a.count56 = 4;
    a.stage = 7;
    MissionInfo b = Info(1);
    b.timeLimit = 30.0f;
    b.count56 = 9;
    b.count60 = 2;
    MissionInfo c = Info(1);
    c.timeLimit = 60.0f;
    // The first record without a limit is passed over, so 30 seconds from the second count, as
    // 1800 frames, and the 60 of the third do not. For the counts the second record replaces the 4
    // of the first with 9, and the blank third leaves that standing.
    Bind({{{a, b, c}, {{1, 4}}, {{7, 0, 33, 0}, {6, 1, 2, 0}, {5, 2, 3, 0}}}});
    CMissionCtrl::SetMission(0);
    EXPECT_EQ(CMissionCtrl::GetTimeLimit(), 1800.0f);
    EXPECT_EQ(sMsnWrk.keptCount[0], 9u);
    EXPECT_EQ(sMsnWrk.keptCount[1], 2u);
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(0), 7);
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(3), -1);
    EXPECT_EQ(CMissionCtrl::GetStoryEventParam(0), 33);
    EXPECT_EQ(CMissionCtrl::GetStoryEventParam(9), -1);
    // The list begins with a record of kind 7, which the reset passes over, so the current record
    // is the one of kind 6.
    CMissionCtrl::ResetStory();
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryKind(), 6);
    EXPECT_EQ(CMissionCtrl::GetNextStoryKind(), 5);
    EXPECT_FALSE(CMissionCtrl::HasFlow(4));
    // The flow record {1, 4} belongs to info record 1, so value 4 is found only once that record
    // is the current one.
    sMsnWrk.currentInfo = 1;
    EXPECT_TRUE(CMissionCtrl::HasFlow(4));
}

struct BadBlockRow {
    const char* name;
    std::size_t at; // byte patched (as i32, or i16 at 0)
    std::int32_t value;
};

class MissionBadBlocks : public Missions, public testing::WithParamInterface<BadBlockRow> {};

TEST_P(MissionBadBlocks, areRefusedWhole) {
    // The block is valid before the patch, with one record of each sort, so a refusal can come
    // only from the patched field. The bytes are copied with memcpy because the vector holds raw
    // bytes and not typed fields.
    std::vector<std::uint8_t> block = datakit::MissionBlock({{{Info(1)}, {{0, 0}}, {{5, 0, 0, 0}}}});
    if (GetParam().at == 0) {
        const auto count = static_cast<std::int16_t>(GetParam().value);
        std::memcpy(block.data(), &count, 2);
    } else {
        std::memcpy(block.data() + GetParam().at, &GetParam().value, 4);
    }
    EXPECT_FALSE(CMissionCtrl::BindBlock(0, block.data(), block.size()));
    EXPECT_EQ(CMissionCtrl::GetMissionCount(0), 0);
    // After a refusal the category holds no missions. Selecting one must still be harmless, and
    // the queries give their fallbacks: -1 for the stage and 5 for the story kind.
    CMissionCtrl::SetMission(0);
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(0), -1);
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryKind(), 5);
}

// Counts and offsets are tried both negative and past the end. The huge story count matters
// because multiplying it by the record size exceeds 32 bits, so a check done in that width could
// wrap and let it pass.
INSTANTIATE_TEST_SUITE_P(
    Fields, MissionBadBlocks,
    testing::Values(BadBlockRow{"countPastSize", 0, 2}, BadBlockRow{"negativeCount", 0, -1},
                    BadBlockRow{"infoOffsetPastSize", 4, 4000}, BadBlockRow{"negativeOffset", 8, -4},
                    BadBlockRow{"infoCountPastSize", 16, 2}, BadBlockRow{"hugeStoryCount", 24, 0x7FFFFFFF},
                    BadBlockRow{"negativeFlowCount", 20, -1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Missions, theRecordsCharactersBecomeThePartyUntilTheMissionIsCleared) {
    MissionInfo info = Info(1);
    info.chara[0] = 11;
    info.chara[1] = 4;
    // This value does not become a partner: the second partner slot reads -1 after the set-up.
    info.chara[2] = 75;
    Start({info});
    GameWork& game = GetGameWork();
    game.player = 2;
    game.charaFlags[11] = 1;
    // The result tells whether the player changed: 2 becomes 11 on the first call, and the second
    // call finds 11 in place. Taking the character also clears its flag, set to 1 above.
    EXPECT_TRUE(CMissionCtrl::SetMissionChara());
    EXPECT_EQ(game.player, 11u);
    EXPECT_EQ(game.charaFlags[11], 0);
    EXPECT_EQ(game.partner[0], 4);
    EXPECT_EQ(game.partner[1], -1);
    EXPECT_FALSE(CMissionCtrl::SetMissionChara());

    // Once the mission is cleared the player's own choice stands. Here that choice is the record's
    // partner, so 11 moves into the partner slot and 4 does not appear twice.
    CGameCom::SetMissionClearBit(0, 0, 0);
    game.player = 4; // the player chose the partner: the record's player takes its place
    EXPECT_FALSE(CMissionCtrl::SetMissionChara());
    EXPECT_EQ(game.player, 4u);
    EXPECT_EQ(game.partner[0], 11);
    EXPECT_EQ(game.partner[1], -1);
}

TEST_F(Missions, aRecordWithoutAPlayerLeavesThePlayer) {
    // The blank record names no character, so there is nothing to put in place of player 3.
    Start({Info(1)});
    GetGameWork().player = 3;
    CMissionCtrl::SetMissionChara();
    EXPECT_EQ(GetGameWork().player, 3u);
}

TEST_F(Missions, theMessageRecordMarksShownOnceAnIdIsSet) {
    MissionMessage message;
    // The address of a local is registered, so it has to be unregistered before the test returns.
    // A new record has no id, and GetId answers false until one is set.
    RegisterMissionMessage(&message);
    std::int32_t id = 0;
    EXPECT_FALSE(GetMissionMessage()->GetId(&id));
    // An id with done at 0 means that a message is still up. This holds back the clear: the goal
    // is reached, yet the mission answers running and not pending.
    message.id = 3;
    message.done = 0;
    Start({Info(0)});
    m_stage.goal = true;
    EXPECT_EQ(CMissionCtrl::UpdateMission(1.0f), kMissionRunning); // no clear while a message is up
    message.MarkShown();
    EXPECT_EQ(message.shown, 1);
    EXPECT_EQ(message.done, 1);
    UnregisterMissionMessage();
    EXPECT_EQ(GetMissionMessage(), nullptr);
    EXPECT_EQ(message.id, -1);
}

// A story of play, movie and scene records, the mission standing at record `at`.
MissionStoryRecord Story(std::int16_t kind, std::int16_t chapter = 0, std::uint16_t extra = 0) {
    // The second field is ten times the kind, so a value read back tells which record it came
    // from: kind 7 gives 70.
    return {kind, static_cast<std::int16_t>(10 * kind), chapter, extra};
}

// The step is a plain function pointer, so its lambdas capture nothing and act on the position
// that CMissionCtrl holds.
struct StoryStepRow {
    const char* name;
    std::int32_t from;
    std::int32_t (*step)(); // answers 1 when it moved
    std::int32_t to;
};

// Kinds: 0 scene, 5 play, 7 movie, 6 play, 3 scene, 7 movie.
const StoryStepRow kStorySteps[] = {
    {"nextMovie", 0, [] { return CMissionCtrl::AdvanceStoryTo(7) ? 1 : 0; }, 2},
    {"nextKind6", 0, [] { return CMissionCtrl::AdvanceStoryToKind6() ? 1 : 0; }, 3},
    {"nextPlayStep", 1, [] { return CMissionCtrl::AdvanceStoryToPlay() ? 1 : 0; }, 3},
    {"noFurtherPlayStepStays", 3, [] { return CMissionCtrl::AdvanceStoryToPlay() ? 1 : 0; }, 3},
    // From where it stands: a scene before play moves on, a play record stays.
    {"sceneMovesToItsPlay", 0, [] {
         // Movement is judged by comparing the index before and after, and the call's own result
         // is left aside.
         const std::int32_t at = CMissionCtrl::GetCurrentStoryIndex();
         (void)CMissionCtrl::MoveStoryToPlay();
         return CMissionCtrl::GetCurrentStoryIndex() != at ? 1 : 0;
     }, 1},
    {"playStaysWhereItStands", 1, [] {
         const std::int32_t at = CMissionCtrl::GetCurrentStoryIndex();
         (void)CMissionCtrl::MoveStoryToPlay();
         return CMissionCtrl::GetCurrentStoryIndex() != at ? 1 : 0;
     }, 1},
    {"toTheLast", 0,
     [] {
         // The answer is fixed at 1, which is right only for a row that starts before the last
         // record.
         CMissionCtrl::AdvanceStoryToLast();
         return 1;
     },
     5},
};

class MissionStorySteps : public Missions, public testing::WithParamInterface<StoryStepRow> {};

TEST_P(MissionStorySteps, moveToTheRecordAsked) {
    const StoryStepRow& row = GetParam();
    Bind({{{Info(1)}, {}, {Story(0), Story(5), Story(7, 3), Story(6), Story(3), Story(7, 4)}}});
    CMissionCtrl::SetMission(0);
    CMissionCtrl::SetCurrentStoryIndex(row.from);
    const bool moved = row.step() != 0;
    // A step has to answer true exactly when the position changed. Searches begin after the
    // current record, so from the play record at 1 the next one is 3, and from 3 there is none and
    // the position stays.
    EXPECT_EQ(moved, row.from != row.to);
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), row.to);
}

INSTANTIATE_TEST_SUITE_P(Rows, MissionStorySteps, testing::ValuesIn(kStorySteps),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Missions, theStoryPositionAnswersKindsValuesAndTheLastStep) {
    // Mission 42 lies in group 1, whose base is 41.
    std::vector<datakit::MissionData> missions(43, {{Info(1)}, {}, {}});
    missions[42].story = {Story(5, 40), Story(7, 45, 9), Story(6, 50)};
    Bind(missions);
    CMissionCtrl::SetMission(42);
    CMissionCtrl::ResetStory();
    EXPECT_EQ(CMissionCtrl::GetStoryCount(), 3);
    EXPECT_EQ(CMissionCtrl::GetPrevStoryKind(), 5) << "before the list reads as kind 5";
    EXPECT_EQ(CMissionCtrl::GetNextStoryKind(), 7);
    // Starts at 1 so that the 0 expected below shows that the call wrote to it.
    std::uint16_t extra = 1;
    EXPECT_EQ(CMissionCtrl::GetRelativeStoryValue(&extra), 0) << "40 - 41 is held at 0";
    EXPECT_EQ(extra, 0);
    CMissionCtrl::SetCurrentStoryIndex(1);
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryRecordValue(), 70);
    EXPECT_EQ(CMissionCtrl::GetRelativeStoryValue(&extra), 4);
    EXPECT_EQ(extra, 9);
    // The event parameter is the raw 45, whereas the relative value of the same record has the
    // group's base taken off: 45 - 41 = 4.
    EXPECT_EQ(CMissionCtrl::GetStoryEventParam(1), 45);
    EXPECT_FALSE(CMissionCtrl::IsLastStoryStep());
    CMissionCtrl::SetCurrentStoryIndex(2);
    EXPECT_TRUE(CMissionCtrl::IsLastStoryStep());
}

TEST_F(Missions, chapterQueriesCountOpenMissionsAndTheCountedBits) {
    std::vector<datakit::MissionData> missions(4, {{Info(1)}, {}, {}});
    const std::int16_t chapters[] = {1, 2, 2, 4};
    for (std::size_t m = 0; m < missions.size(); ++m) {
        missions[m].info[0].chapter = chapters[m];
    }
    Bind(missions);
    EXPECT_EQ(CMissionCtrl::FindChapterFirstMission(2), 1);
    // No mission has chapter 3, so the search goes on to the next higher chapter and finds mission
    // 3 of chapter 4. Past the highest chapter it gives -1.
    EXPECT_EQ(CMissionCtrl::FindChapterFirstMission(3), 3);
    EXPECT_EQ(CMissionCtrl::FindChapterFirstMission(5), -1);
    EXPECT_EQ(CMissionCtrl::CountOpenMissionsOfChapter(2), 1) << "mission 1 is open from the start";
    CGameCom::SetUnlock(10612 + 2, true);
    EXPECT_EQ(CMissionCtrl::CountOpenMissionsOfChapter(2), 2);
    EXPECT_EQ(CMissionCtrl::CountOpenMissionsOfChapter(4), 0);
    EXPECT_EQ(CMissionCtrl::CountChapterBits(), 1) << "13247 is set at new game";
    CGameCom::SetUnlock(13257, true);
    // The two neighbouring bits together raise the count by one only, so the counted bits end
    // between them.
    CGameCom::SetUnlock(13258, true);
    EXPECT_EQ(CMissionCtrl::CountChapterBits(), 2);
}

TEST_F(Missions, ruleTestsOfAGivenMissionFollowItsFirstRecord) {
    MissionInfo special = Info(1);
    // Rule 2 marks the mission as special, and a blank record counts as normal. The special flag
    // set at the end overrides the rule: mission 1 is then no longer answered as special.
    special.rule = 2;
    Bind({{{Info(1)}, {}, {}}, {{special}, {}, {}}});
    CMissionCtrl::SetMission(0);
    EXPECT_TRUE(CMissionCtrl::IsNormalRuleMissionOf(0, 0));
    EXPECT_FALSE(CMissionCtrl::IsSpecialRuleMissionOf(0, 0));
    EXPECT_TRUE(CMissionCtrl::IsSpecialRuleMissionOf(0, 1));
    EXPECT_FALSE(CMissionCtrl::IsNormalRuleMissionOf(1, 0)) << "only the story category has rules";
    sMsnWrk.specialFlag = 1;
    EXPECT_FALSE(CMissionCtrl::IsSpecialRuleMissionOf(0, 1));
}

TEST_F(Missions, statisticsCountOutsideNormalRuleStoryMissionsOrWithTheSpecialFlag) {
    MissionInfo special = Info(1);
    special.rule = 2;
    Bind({{{Info(1)}, {}, {}}, {{special}, {}, {}}});
    CMissionCtrl::SetMission(0);
    CGameCom::AddTotalExp(5);
    // Mission 0 follows the normal rule, so the first 5 are dropped. The flag admits the second 5,
    // and the special rule of mission 1 admits the third after the flag is cleared, which makes
    // 10.
    EXPECT_EQ(CGameCom::GetTotalExp(), 0u);
    sMsnWrk.specialFlag = 1;
    CGameCom::AddTotalExp(5);
    EXPECT_EQ(CGameCom::GetTotalExp(), 5u);
    CMissionCtrl::SetMission(1);
    sMsnWrk.specialFlag = 0;
    CGameCom::AddTotalExp(5);
    EXPECT_EQ(CGameCom::GetTotalExp(), 10u);
}

TEST_F(Missions, aClearListsTheRunsCollectionRewardsAndRunContent) {
    Start({Info(1)});
    // Collection reward r sits at bit 14041 + r for r up to 199, so 200 stands for no reward.
    // Reward 7 is owned and therefore not listed, 199 is, and the run flag at 3 adds bit 9692 + 3
    // after it.
    CGameCom::SetUnlock(14041 + 7, true);
    GetPlayWork().runReward[0] = 7;   // already had
    GetPlayWork().runReward[1] = 199; // new
    GetPlayWork().runReward[2] = 200; // none
    GetProfileWork().runFlag[3] = 1;
    CMissionCtrl::GiveRewards(3);
    EXPECT_EQ(Listed(), (std::vector<std::int32_t>{14041 + 199, 9692 + 3}));
    EXPECT_TRUE(CGameCom::IsUnlock(9692 + 3));
}

TEST_F(Missions, aFreeMissionTakesItsStageFromTheFreeSetUp) {
    MissionInfo info = Info(1);
    info.stage = 12;
    Start({info});
    std::uint32_t setup[10] = {};
    // The stored set-up keeps 45, while the stage query reads it as 5. The later write to
    // freeMission[5] changes the answer at once, so the stage is looked up on each call and not
    // kept when the free mode is switched on.
    setup[5] = 45;
    CGameCom::SetFreeMissionSetup(setup);
    EXPECT_EQ(CGameCom::GetFreeMissionSetup()[5], 45u);
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(0), 12);
    CMissionCtrl::SetFreeMission(true);
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(0), 5);
    GetPlayWork().freeMission[5] = 7;
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(0), 7);
    CMissionCtrl::SetMission(0);
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(0), 12) << "a mission start ends the free mode";
}

TEST_F(Missions, theDifficultyFixedSwitchReadsDifficultyZero) {
    // Different values at 0 and 2 show which difficulty was read.
    MissionInfo info = Info(1);
    info.byDifficulty[0] = 10;
    info.byDifficulty[2] = 30;
    Start({info});
    GetGameWork().difficulty = 2;
    EXPECT_EQ(CMissionCtrl::GetInfoValueByDifficulty(), 30);
    GetPlayWork().difficultyFixed = 1;
    EXPECT_EQ(CMissionCtrl::GetInfoValueByDifficulty(), 10);
}

struct CostumeRow {
    const char* name;
    std::int16_t kind;
    std::int32_t chara;
    bool cleared;
    bool ownCostume;
    bool met;
};

// Kind 2 admits 11 and 23 but not 1, whatever the dress. Kind 5 depends on the dress once the
// mission is cleared: the same character 9 passes in the default and fails with a changed one.
const CostumeRow kCostumeRows[] = {
    {"noConditionAnyone", -1, 4, false, false, true},
    {"kindTwoNamesEleven", 2, 11, false, false, true},
    {"kindTwoNamesTwentyThree", 2, 23, false, false, true},
    {"kindTwoRefusesOthers", 2, 1, false, false, false},
    {"kindFourNamesSixteen", 4, 16, false, false, true},
    {"clearedNeedsTheDefaultDress", 5, 9, true, false, false},
    {"clearedInTheDefaultCostume", 5, 9, true, true, true},
};

class MissionCostumeRows : public Missions, public testing::WithParamInterface<CostumeRow> {};

TEST_P(MissionCostumeRows, decideWhetherTheCharacterMayPlay) {
    const CostumeRow& row = GetParam();
    MissionInfo info = Info(1);
    info.costumeKind82 = row.kind;
    Start({info});
    if (row.cleared) {
        CGameCom::SetMissionClearBit(0, 0, 1);
    }
    CharaDressData dress;
    // The default dress is fetched for all rows, but it has to exist only where the mission is
    // cleared, since the dress decides the outcome there.
    ASSERT_TRUE(CGameCom::GetDefaultDress(&dress, row.chara) || !row.cleared);
    if (!row.ownCostume) {
        // Both the costume and an item slot are changed, so the dress no longer matches the
        // default.
        dress.costume[0] += 1;
        dress.slot[0].item = 4321;
    }
    EXPECT_EQ(CMissionCtrl::IsCostumeConditionMet(0, row.chara, dress), row.met);
}

INSTANTIATE_TEST_SUITE_P(Rows, MissionCostumeRows, testing::ValuesIn(kCostumeRows),
                         [](const auto& row) { return std::string(row.param.name); });

class ScriptedHud : public IMissionHud {
public:
    bool idle = true;
    std::int32_t started = -1;
    int stops = 0;
    // One switch drives both answers, so the HUD is either idle or has a popup active, never both.
    bool IsMessageIdle() const override { return idle; }
    void StartMessage(std::int32_t id) override { started = id; }
    void StopMessage() override { ++stops; }
    bool IsPopupActive() const override { return !idle; }
};

TEST_F(Missions, theHudStartsAMessageOnlyWhileTheRecordIsFreeAndItIsIdle) {
    MissionMessage message;
    RegisterMissionMessage(&message);
    ScriptedHud hud;
    EXPECT_FALSE(StartMissionMessage(2)) << "no HUD bound";
    SetMissionHud(&hud);
    // The HUD is idle and the record free, so it is the id 11 itself that is refused.
    EXPECT_FALSE(StartMissionMessage(11));
    EXPECT_TRUE(StartMissionMessage(2));
    EXPECT_EQ(hud.started, 2);
    EXPECT_EQ(message.done, 0);
    EXPECT_FALSE(StartMissionMessage(3)) << "the record is taken";
    // Stopping resets the id to -1 and so frees the record. The refusal of message 3 further down
    // therefore comes from the busy HUD and not from a record still taken.
    StopMissionMessage();
    EXPECT_EQ(hud.stops, 1);
    EXPECT_EQ(message.id, -1);
    hud.idle = false;
    EXPECT_TRUE(IsMissionPopupActive());
    EXPECT_FALSE(StartMissionMessage(3));
    // The HUD and the message are locals bound by address, so both are released before they go out
    // of scope.
    SetMissionHud(nullptr);
    UnregisterMissionMessage();
}

TEST_F(Missions, unlocksPastTheListsCapacityAreGivenButNotListed) {
    std::vector<MissionInfo> info(300, Info(1));
    for (std::size_t i = 0; i < info.size(); ++i) {
        info[i].rewardKind = -1;
        // Ids 2961 to 3260 map to bits 1900 to 2199, one for each of the 300 records. The list
        // stops at its capacity of 256, with bit 2155 last, but the rewards beyond it are still
        // unlocked, up to 2199.
        info[i].rewardId = static_cast<std::int16_t>(2961 + i); // accessories 1900..2199
    }
    Start(info);
    CMissionCtrl::GiveRewards(3);
    EXPECT_EQ(CMissionCtrl::GetNewUnlockCount(), kNewUnlockCapacity);
    EXPECT_EQ(CMissionCtrl::GetNewUnlock(255), 1900 + 255);
    EXPECT_EQ(CMissionCtrl::GetNewUnlock(256), -1);
    EXPECT_TRUE(CGameCom::IsUnlock(1900 + 299));
}

TEST_F(Missions, anOldImageRecountsEachMissionsRewardsFromTheBoundMissions) {
    MissionInfo info = Info(1);
    info.collection[0] = 120;
    info.collection[1] = 121;
    info.collection3 = 300; // none
    // The missions are bound before the image is loaded because the recount looks up their
    // rewards.
    Bind({{{Info(1)}, {}, {}}, {{info}, {}, {}}});
    // The save image is copied, so the edits below do not reach the object that MakeSaveImage
    // returned.
    auto image = std::make_unique<GameWork>(*CGameCom::MakeSaveImage());
    image->version = 0x10000;
    image->rewardCount[1] = 3;
    image->rewardCount[0] = 2;
    // Sets bit 14162, which is bit 18 of word 442. It makes 121 the one owned reward of mission 1,
    // so the stale count of 3 becomes 1; mission 0 has no collection rewards and goes from 2 to 0.
    image->unlock[(14041 + 121) / 32] |= 1u << ((14041 + 121) % 32);
    CGameCom::AfterLoadGameData(image.get());
    EXPECT_EQ(GetGameWork().rewardCount[1], 1);
    EXPECT_EQ(GetGameWork().rewardCount[0], 0);
}

} // namespace
} // namespace valkor::test
