// The small HUD parts: the timer's clock and warning, the item queue, the level-up digits, the talk
// frames, the call-out by school and the player gauge's lengths and lock-on colours.
#include "Ui/Hud/ActionUiCtrl.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Ui/Hud/TutorialRequest.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Io/SystemText.h"
#include "tests/Ui/Hud/HudFixture.h"
#include "tools/datakit/GameTableWriter.h"

#include <cmath>
#include <tuple>

namespace {

TEST(HudClock, remainingTimeShowsAsMinutesAndSecondsAndWarnsUnderAMinute) {
    // HudClockOf takes its two times in frames, 60 to a second, hence the factor below. Part
    // seconds are dropped (59.9 shows 59) and a negative time shows 0:00. The minutes field wraps
    // at 100: 5999 s shows 99:59, while 6000 s shows 0:00. The warning must follow the real time
    // left and not the shown digits, so 6059 s reads 0:59 without a warning.
    const struct {
        float seconds;
        std::int32_t minutes, secs;
        bool warn;
    } rows[] = {
        {59.9f, 0, 59, true}, {60.0f, 1, 0, false},   {61.5f, 1, 1, false},    {0.0f, 0, 0, true},
        {-5.0f, 0, 0, true},  {6000.0f, 0, 0, false}, {6059.0f, 0, 59, false}, {5999.0f, 99, 59, false},
    };
    for (const auto& row : rows) {
        const HudClock clock = HudClockOf(row.seconds * 60.0f, 0.0f);
        EXPECT_EQ(clock.minutes, row.minutes) << row.seconds;
        EXPECT_EQ(clock.seconds, row.secs) << row.seconds;
        EXPECT_EQ(clock.warn, row.warn) << row.seconds << " s left";
    }
    // 3600 - 600 leaves 3000 frames, and 3000 / 60 is 50 s.
    EXPECT_EQ(HudClockOf(3600.0f, 600.0f).seconds, 50) << "elapsed time counts down";
}

TEST(HudTables, talkFramesCallOutsGaugeLengthsAndLockOnLevels) {
    // Speakers 4 and 5, 9 and 10, and 14 and 15 stand on both sides of a change of frame kind, so
    // a range moved by one fails here. Speakers 33 and 95 check that high numbers outside the
    // listed ones fall back to kind 0.
    for (const auto& [chara, kind] : {std::pair{5, 1},
                                      {9, 1},
                                      {10, 2},
                                      {14, 2},
                                      {21, 2},
                                      {47, 2},
                                      {48, 2},
                                      {33, 0},
                                      {4, 0},
                                      {15, 0},
                                      {95, 0}}) {
        EXPECT_EQ(CActionTalkWindowQVX::FrameKindOf(chara), kind) << "speaker " << chara;
    }
    // A character number outside the table, below or above, must give call-out 3 and not read past
    // an end.
    EXPECT_EQ(MissionCallForChara(-1), 3);
    EXPECT_EQ(MissionCallForChara(9999), 3);
    // The length is 0.426 per point of maximum vitality, with the maximum held between 500 and
    // 1500: 1000 gives 426, 100 is raised to 500 and gives 213, and 2000 is cut to 1500 and gives
    // 639.
    for (const auto& [max, length] : {std::pair{100.0f, 213.0f},
                                      {500.0f, 213.0f},
                                      {1000.0f, 426.0f},
                                      {1500.0f, 639.0f},
                                      {2000.0f, 639.0f}}) {
        EXPECT_NEAR(PlayerGaugeLength(max), length, 0.01f) << "maximum " << max;
    }
    // A ratio that sits exactly on a limit belongs to the healthier level: 0.5 is still level 1
    // and 0.3 still level 2. Level 0 needs the full 1.0, as 0.99 already drops to level 1.
    for (const auto& [ratio, level] :
         {std::pair{1.0f, 0}, {0.99f, 1}, {0.5f, 1}, {0.49f, 2}, {0.3f, 2}, {0.29f, 3}, {0.0f, 3}}) {
        EXPECT_EQ(LockOnLevelOf(ratio), level) << "ratio " << ratio;
    }
    // The icons are not one run: item 0 starts at 28 and item 4 starts again at 24, so 3 gives 31
    // and 7 gives 27. Item 8 shares icon 27 with item 7. Numbers on either side of 0 to 8 give -1,
    // the same items that PushItem refuses.
    for (const auto& [item, icon] :
         {std::pair{0, 28}, {3, 31}, {4, 24}, {7, 27}, {8, 27}, {9, -1}, {-1, -1}}) {
        EXPECT_EQ(CActionItemQVX::IconOf(item), icon) << "item " << item;
    }
}

class HudPartsTest : public HudFixture {
protected:
    // The base builds the sample files first, since the controller sets its layouts up from them.
    // The play and mission work are globals that outlive a test, so they are put back before the
    // controller can read them; a limit of -1 stands for no time limit.
    void SetUp() override {
        HudFixture::SetUp();
        GetPlayWork() = PlayWork{};
        sMsnWrk.timeLimit = -1.0f;
        sMsnWrk.elapsed = 0.0f;
        m_ctrl.Init();
        m_ctrl.SetUp();
        m_ctrl.ResetAllParts();
    }
    // The controller is released while the engine of the base fixture is still up. The limit is a
    // global, so it goes back to -1 for whichever test runs next.
    void TearDown() override {
        m_ctrl.Release(m_files);
        sMsnWrk.timeLimit = -1.0f;
        HudFixture::TearDown();
    }
    // One game frame: the update with a step of one frame, then the layout step. Parts such as the
    // lock-on marker and the life pad prompt settle their look in the second call, so a test that
    // ran Update alone would check stale values.
    void Frame() {
        m_ctrl.Update(1.0f);
        m_ctrl.UpdateLayout();
    }

    // A boss of character 12 at 70 % of 1000, and frames until its gauge waits.
    void ShowBoss(CActCast& boss) {
        boss.SetMaxVitality(1000.0f);
        boss.SetVitality(700.0f);
        m_ctrl.SetBossView({&boss, 12, 0, 0});
        // The cap of 30 frames makes a gauge that never reaches its wait state fail the caller's
        // checks instead of hanging the test.
        for (int k = 0; k < 30 && m_ctrl.BossGauge().GetState() != kUiWaiting; ++k) {
            Frame();
        }
    }

    CActionUiCtrl m_ctrl;
    ScriptedHudFiles m_files;
};

TEST_F(HudPartsTest, theTimerShowsOnlyWithATimeLimitAndWarnsInItsLastMinute) {
    EXPECT_FALSE(m_ctrl.Timer().IsShown());
    sMsnWrk.timeLimit = 61.0f * 60.0f;
    // No frame runs between this reset and the check below, so the new limit must already count
    // when the reset returns.
    m_ctrl.Timer().ResetAllAnim();
    ASSERT_TRUE(m_ctrl.Timer().IsShown());
    Frame();
    EXPECT_NE(m_ctrl.Timer().GetPartTrack(0), 2);
    // 61 s less 1.1 s leaves 59.9 s, which shows as 59 and is the first time under a minute in
    // this test.
    sMsnWrk.elapsed = 1.1f * 60.0f;
    Frame();
    EXPECT_EQ(m_ctrl.Timer().GetClock().seconds, 59);
    EXPECT_EQ(m_ctrl.Timer().GetPartTrack(0), 2) << "the last-minute warning loops";
    // This puts the clock back to 61 s, above the limit of the warning. The track must stay,
    // because the warning latches once started and does not follow the time back up.
    sMsnWrk.elapsed = 0.0f;
    Frame();
    EXPECT_EQ(m_ctrl.Timer().GetPartTrack(0), 2) << "until the layout is reset";
}

TEST_F(HudPartsTest, itemsPickedUpTogetherShowOneAfterAnotherForSixtyFramesEach) {
    EXPECT_FALSE(m_ctrl.PushItem(9));
    EXPECT_FALSE(m_ctrl.PushItem(-1));
    for (const std::int32_t item : {2, 5, 8}) {
        EXPECT_TRUE(m_ctrl.PushItem(item));
    }
    std::vector<std::int32_t> shown;
    std::vector<int> waited;
    std::int32_t previous = kUiHidden;
    // A picked up item may still be in the queue or already on show, so the loop runs until both
    // are empty. The 600 frames bound a queue that never drains.
    for (int frame = 0; frame < 600 && (m_ctrl.Item().GetQueueCount() > 0 || m_ctrl.Item().IsActive());
         ++frame) {
        Frame();
        const std::int32_t state = m_ctrl.Item().GetState();
        // An item is counted on the change into the opening state, so each one is listed once
        // however long it opens. The opening has to be seen before the wait, because waited.back()
        // needs the entry added here.
        if (state == kUiOpening && previous != kUiOpening) {
            shown.push_back(m_ctrl.Item().GetShownItem());
            waited.push_back(0);
        }
        if (state == kUiWaiting) {
            ++waited.back();
        }
        previous = state;
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{2, 5, 8}));
    EXPECT_EQ(waited, (std::vector<int>{60, 60, 60}));
    // No frame runs between these pushes, so nothing leaves the queue and push number kQueueSize +
    // 1 must be refused.
    for (std::int32_t k = 0; k < CActionItemQVX::kQueueSize; ++k) {
        EXPECT_TRUE(m_ctrl.PushItem(0));
    }
    EXPECT_FALSE(m_ctrl.PushItem(0)) << "a full queue refuses";
}

TEST_F(HudPartsTest, levelUpNineToTenHidesTheFirstTensDigit) {
    CActionLevelUpQVX& levelUp = m_ctrl.LevelUp();
    levelUp.SetNumbers(9, 10);
    // tex_num6..9: tens of 9, tens of 10, ones of 9, ones of 10.
    const std::int32_t expected[4] = {10, 11, 19, 10};
    // A digit's picture is 10 plus the digit. The tens of 9 and 10 are 0 and 1, giving 10 and 11;
    // their ones are 9 and 0, giving 19 and 10.
    EXPECT_TRUE(std::equal(expected, expected + 4, levelUp.GetDigitPictures()));
    const std::int32_t tens0 = levelUp.GetObjectIndex(1, "num_10_0");
    const std::int32_t tens1 = levelUp.GetObjectIndex(1, "num_10_1");
    ASSERT_GE(tens0, 0);
    ASSERT_GE(tens1, 0);
    // The tens digit of 9 still gets the picture of a zero, so the picture cannot blank it. Hiding
    // its mesh is what keeps the old level from reading 09.
    EXPECT_FALSE(levelUp.IsMeshVisible(1, tens0));
    EXPECT_TRUE(levelUp.IsMeshVisible(1, tens1));
    EXPECT_EQ(levelUp.GetState(), kUiOpening);
    for (int k = 0; k < 60 && levelUp.IsActive(); ++k) {
        Frame();
    }
    EXPECT_FALSE(levelUp.IsActive()) << "shown once";
}

TEST_F(HudPartsTest, thePlayerGaugeFollowsThePlayersVitality) {
    CActCast player;
    player.SetMaxVitality(1000.0f);
    player.SetVitality(200.0f);
    // The view holds a pointer to the player, and the gauge reads the vitality again on each
    // update. That is why the later SetVitality needs no second SetStageView.
    m_ctrl.SetStageView({&player, false, 0.0f});
    Frame();
    EXPECT_NEAR(m_ctrl.PlayerGauge().GetGaugeLength(), 426.0f, 0.01f);
    EXPECT_FALSE(m_ctrl.PlayerGauge().IsLow()) << "exactly 20 % is not low";
    player.SetVitality(199.0f);
    Frame();
    EXPECT_TRUE(m_ctrl.PlayerGauge().IsLow());
    EXPECT_EQ(m_ctrl.PlayerGauge().GetPartTrack(5), 2);
}

TEST_F(HudPartsTest, theSpecialStocksShowAsMarkersThatAppearThenLoopTogether) {
    CActCharacter player;
    player.SetMaxVitality(1000.0f);
    player.SetVitality(1000.0f);
    m_ctrl.SetStageView({&player, false, 0.0f});
    CPlayerHpLayoutQVX& gauge = m_ctrl.PlayerGauge();
    // Visibility counts parts from one, while tracks count layouts from zero: the track of part k
    // is at k - 1. Below, GetPartTrack(kFirstStockPart) is therefore the second marker and
    // kFirstStockPart - 1 the first.
    const auto shown = [&gauge] {
        std::int32_t count = 0;
        for (std::int32_t k = 0; k < CPlayerHpLayoutQVX::kStockMarkers; ++k) {
            count += gauge.IsPartVisible(CPlayerHpLayoutQVX::kFirstStockPart + k) ? 1 : 0;
        }
        return count;
    };
    Frame();
    EXPECT_EQ(shown(), 0);
    player.m_heatStock = 2;
    Frame();
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(gauge.GetPartTrack(CPlayerHpLayoutQVX::kFirstStockPart), kUiTrackOpen) << "the new one appears";
    // The loop stops on the first marker alone. Finding the second one in its wait loop on that
    // same frame shows that the two run in step.
    for (int k = 0; k < 30 && gauge.GetPartTrack(CPlayerHpLayoutQVX::kFirstStockPart - 1) != kUiTrackWait; ++k) {
        Frame();
    }
    EXPECT_EQ(gauge.GetPartTrack(CPlayerHpLayoutQVX::kFirstStockPart - 1), kUiTrackWait);
    EXPECT_EQ(gauge.GetPartTrack(CPlayerHpLayoutQVX::kFirstStockPart), kUiTrackWait) << "together";
    // The rows run in order on one gauge, so each starts from the markers of the row before.
    // Counts of 6 and -1 are outside the range and must leave the single marker of stock 1
    // standing, while 0 clears it.
    const struct {
        std::int32_t stock;
        std::int32_t markers;
    } rows[] = {{5, 5}, {1, 1}, {6, 1}, {-1, 1}, {0, 0}};
    for (const auto& row : rows) {
        player.m_heatStock = row.stock;
        Frame();
        EXPECT_EQ(shown(), row.markers) << row.stock << " stocks";
    }
}

TEST(BossSegments, sizesLayTheSegmentsFromTheTopAndBadRecordsStayOrdered) {
    // Word 0 of a record is the character, word 2 the number of segments and words 3 to 6 their
    // sizes in percent. Size i belongs to segment i, and the last segment is laid first, down from
    // 100. With sizes 40, 30, 30, segment 2 is 100 to 70, segment 1 is 70 to 40 and segment 0 is
    // 40 to 0. Counts of 0 and 5 give an unsegmented bar.
    const struct {
        std::uint32_t record[7];
        bool segmented;
        std::vector<std::pair<std::int32_t, std::int32_t>> bounds; // upper, lower of segment 0, 1, ...
    } rows[] = {
        {{12, 0, 3, 40, 30, 30, 0}, true, {{40, 0}, {70, 40}, {100, 70}}},
        {{12, 0, 2, 50, 50, 0, 0}, true, {{50, 0}, {100, 50}}},
        {{12, 0, 0, 50, 50, 0, 0}, false, {}},
        {{12, 0, 5, 20, 20, 20, 20}, false, {}},
        {{12, 0, 2, 0xFFFFFFF6u, 50, 0, 0}, true, {{50, 50}, {100, 50}}}, // -10 counts 0
        {{12, 0, 2, 90, 90, 0, 0}, true, {{10, 0}, {100, 10}}},           // past 100: the bounds stop at 0
    };
    for (const auto& row : rows) {
        const BossSegments segments = BossSegmentsOf(row.record);
        EXPECT_EQ(segments.segmented, row.segmented) << "count " << row.record[2];
        for (std::size_t i = 0; i < row.bounds.size(); ++i) {
            EXPECT_EQ(segments.upper[i], row.bounds[i].first) << "segment " << i;
            EXPECT_EQ(segments.lower[i], row.bounds[i].second) << "segment " << i;
            EXPECT_LE(segments.lower[i], segments.upper[i]);
            EXPECT_GE(segments.lower[i], 0);
        }
    }
    // The fill is the share of the segment that lies below the vitality, held to 0 to 1. For 70 %
    // in the segment from 50 to 100 it is (70 - 50) / 50 = 0.4; the segment below is full, and at
    // 30 % the upper one is empty.
    EXPECT_FLOAT_EQ(BossSegmentFill(0.7f, 100, 50), 0.4f);
    EXPECT_FLOAT_EQ(BossSegmentFill(0.7f, 50, 0), 1.0f);
    EXPECT_FLOAT_EQ(BossSegmentFill(0.3f, 100, 50), 0.0f);
}

TEST(BossEmblems, theSchoolGivesTheEmblemAndItsEffect) {
    // The shown emblems 39, 40 and 41 go with effects 32, 33 and 34. Characters 33, 34 and, in an
    // event, 21 get emblem numbers of their own (43, 42, 44) but share those effects, and they
    // come back with emblemShown false although both numbers are filled in.
    const struct {
        std::int32_t chara;
        bool event;
        std::int32_t emblem, effect;
        bool shown;
    } rows[] = {
        {35, false, 39, 32, true},  {0, false, 39, 32, true},   {5, false, 40, 33, true},
        {16, false, 40, 33, true},  {10, false, 41, 34, true},  {21, true, 44, 34, false},
        {33, false, 43, 32, false}, {34, false, 42, 32, false},
    };
    for (const auto& row : rows) {
        const BossEmblem emblem = BossEmblemOf(row.chara, row.event);
        EXPECT_EQ(emblem.emblem, row.emblem) << row.chara;
        EXPECT_EQ(emblem.effect, row.effect) << row.chara;
        EXPECT_EQ(emblem.emblemShown, row.shown) << row.chara;
    }
}

TEST_F(HudPartsTest, theBossGaugeOpensForABossAndClosesWhenItIsDown) {
    CActCast boss;
    ShowBoss(boss);
    ASSERT_EQ(m_ctrl.BossGauge().GetState(), kUiWaiting);
    EXPECT_FALSE(m_ctrl.BossGauge().GetSegments().segmented) << "no table record: one bar";
    // Without segments the whole ratio, 700 of 1000, goes into segment 0 and the others stay
    // empty.
    EXPECT_FLOAT_EQ(m_ctrl.BossGauge().GetSegmentValue(0), 0.7f);
    EXPECT_FLOAT_EQ(m_ctrl.BossGauge().GetSegmentValue(1), 0.0f);
    boss.SetVitality(0.0f);
    // One frame is enough to start the close, but the gauge stays active until the closing
    // animation has played, which the loop below waits for.
    Frame();
    EXPECT_EQ(m_ctrl.BossGauge().GetState(), kUiClosing);
    for (int k = 0; k < 30 && m_ctrl.BossGauge().IsActive(); ++k) {
        Frame();
    }
    EXPECT_FALSE(m_ctrl.BossGauge().IsActive());
}

TEST_F(HudPartsTest, aSegmentedBossLightsTheSegmentThatHoldsItsVitality) {
    std::vector<std::uint8_t> records;
    // Two records of seven words: character 12 with two segments of 50, and character 95 with four
    // of 25.
    for (const std::uint32_t word : {12u, 0u, 2u, 50u, 50u, 0u, 0u, 95u, 0u, 4u, 25u, 25u, 25u, 25u}) {
        for (int b = 0; b < 4; ++b) {
            // The words are stored low byte first, so 12 becomes 12, 0, 0, 0.
            records.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
        }
    }
    const std::vector<std::uint8_t> table = datakit::BuildSmallTable(2, records);
    // The table is bound before the boss is shown, so that the gauge finds the record for
    // character 12. The binding gets a bare pointer into a local vector, which has to stay alive
    // until the reset at the end of the test.
    CGameCom::BindStaticTable(14573, table.data(), table.size());
    CActCast boss;
    ShowBoss(boss);
    CBossHpLayoutQVX& gauge = m_ctrl.BossGauge();
    ASSERT_TRUE(gauge.GetSegments().segmented);
    Frame();
    EXPECT_FLOAT_EQ(gauge.GetSegmentValue(1), 0.4f);
    EXPECT_FLOAT_EQ(gauge.GetSegmentValue(0), 1.0f);
    EXPECT_EQ(gauge.GetPartTrack(1), CBossHpLayoutQVX::kTrackLit);
    // Segment 0 is full here and still plays the spent track. The lit track marks the segment the
    // vitality stands in, not the ones that have something left.
    EXPECT_EQ(gauge.GetPartTrack(0), CBossHpLayoutQVX::kTrackSpent);
    // 400 of 1000 is 40 %, below the border at 50, so the light moves from segment 1 to segment 0.
    boss.SetVitality(400.0f);
    Frame();
    EXPECT_EQ(gauge.GetPartTrack(1), CBossHpLayoutQVX::kTrackSpent);
    EXPECT_EQ(gauge.GetPartTrack(0), CBossHpLayoutQVX::kTrackLit);

    // The boss 95 lights its segments by phase.
    m_ctrl.SetBossView({&boss, 95, 0, 1});
    Frame();
    ASSERT_EQ(gauge.GetSegments().count, 4);
    // The vitality is still at 40 %, which lies in segment 1 (25 to 50) and would light that one
    // under the rule for other bosses. Phase 1 lights segments 2 and 3 instead.
    for (const auto& [segment, track] : {std::pair{0, CBossHpLayoutQVX::kTrackSpent},
                                         {1, CBossHpLayoutQVX::kTrackSpent},
                                         {2, CBossHpLayoutQVX::kTrackLit},
                                         {3, CBossHpLayoutQVX::kTrackLit}}) {
        EXPECT_EQ(gauge.GetPartTrack(segment), track) << "segment " << segment;
    }
    // Unbinds the table before the local vector goes, and leaves the next test with no records,
    // which the single bar test relies on.
    CGameCom::ResetStaticTables();
}

TEST_F(HudPartsTest, aBattleTutorialIsHeldOneAtATimeAndNeverDuringACallOut) {
    TutorialRequest request;
    EXPECT_FALSE(RequestBattleTutorial(request, 11, &m_ctrl));
    EXPECT_FALSE(RequestBattleTutorial(request, -1, &m_ctrl));
    EXPECT_EQ(request.kind, -1) << "a refused kind changes nothing";
    m_ctrl.ShowMissionCall3();
    EXPECT_FALSE(RequestBattleTutorial(request, 4, &m_ctrl)) << "not during a call-out";
    // Runs the call-out to its end, as a request is refused for as long as it is active.
    for (int k = 0; k < 120 && m_ctrl.IsMissionCallActive(); ++k) {
        Frame();
    }
    ASSERT_TRUE(RequestBattleTutorial(request, 4, &m_ctrl));
    EXPECT_EQ(request.pending, 1);
    EXPECT_FALSE(RequestBattleTutorial(request, 5, &m_ctrl)) << "one at a time";
    // The request holds kind 4, and a mark for a different number must leave the words untouched.
    MarkBattleTutorial(request, 3);
    EXPECT_EQ(request.words[0], 0) << "another step marks nothing";
    MarkBattleTutorial(request, 4);
    EXPECT_EQ(request.words[0], 1);
    EXPECT_EQ(request.words[1], 1);
    ShowBattleTutorialTalk(request, &m_ctrl, 7);
    EXPECT_EQ(m_ctrl.TalkWindow().GetFramePicture(), 21);
    EXPECT_TRUE(m_ctrl.TalkWindow().IsActive());
    // Ending a held request does three things: it frees the slot by setting the kind to -1, asks
    // for call-out 10 and starts closing the talk window.
    EndBattleTutorial(request, &m_ctrl);
    EXPECT_EQ(request.kind, -1);
    EXPECT_EQ(m_ctrl.MissionCall().GetRequested(), 10);
    EXPECT_EQ(m_ctrl.TalkWindow().GetState(), kUiClosing);

    TutorialRequest none;
    // An empty request has kind -1 as well, so comparing the kinds alone would accept this mark.
    // The missing request has to be checked separately.
    MarkBattleTutorial(none, -1);
    EXPECT_EQ(none.words[0], 0) << "no request, no mark";
    m_ctrl.TalkWindow().SetSpeaker(3, "still talking");
    EndBattleTutorial(none, &m_ctrl);
    EXPECT_EQ(m_ctrl.TalkWindow().GetState(), kUiOpening) << "ending nothing leaves the talk alone";
}

TEST(PlayerGaugeTables, statusIconsCloseUpAndComboDigitsLeaveLeadingBlanks) {
    // Only ice (status 3) and def (status 7).
    const StatusIcons icons = StatusIconsOf((1u << 3) | (1u << 7));
    // The mask is indexed by status and the icons by picture. Status 4 has no picture, so the
    // later ones move down by one and status 7 is icon 6.
    EXPECT_TRUE(icons.shown[3]);
    EXPECT_TRUE(icons.shown[6]);
    // Icons are 35 apart and close up to the left: the offset is 35 times the slot less the icon's
    // own place. Ice takes slot 0, so 35 * (0 - 3) = -105; def takes slot 1, so 35 * (1 - 6) =
    // -175.
    EXPECT_FLOAT_EQ(icons.offset[3], -105.0f);
    EXPECT_FLOAT_EQ(icons.offset[6], -175.0f);
    EXPECT_FALSE(icons.shown[0]);
    EXPECT_FALSE(icons.shown[4]) << "status 4 has no icon; faint is 5";
    // Digits are stored from the ones upward and -1 is a blank. Zeros inside a number stay (100
    // gives 0, 0, 1, blank), a plain 0 keeps one digit, and anything above 9999 shows as 9999.
    const struct {
        std::int32_t value;
        std::int32_t digits[4];
    } rows[] = {{2, {2, -1, -1, -1}},
                {100, {0, 0, 1, -1}},
                {1234, {4, 3, 2, 1}},
                {12345, {9, 9, 9, 9}},
                {0, {0, -1, -1, -1}}};
    for (const auto& row : rows) {
        std::int32_t digits[4];
        ComboDigits(row.value, digits);
        EXPECT_TRUE(std::equal(digits, digits + 4, row.digits)) << row.value;
    }
}

TEST_F(HudPartsTest, theComboPanelOpensAtTwoMarksHundredsAndClosesAtZero) {
    CActCast player;
    player.SetMaxVitality(1000.0f);
    m_ctrl.SetStageView({&player, false, 0.0f});
    CPlayerHpLayoutQVX& gauge = m_ctrl.PlayerGauge();
    constexpr std::int32_t kPanel = CPlayerHpLayoutQVX::kComboPart;
    // The count is handed in through SetPlayerState here; the combo timer test further down sets
    // it on the character instead.
    gauge.SetPlayerState(1, 0);
    Frame();
    EXPECT_FALSE(gauge.IsPartVisible(kPanel)) << "a combo of one shows nothing";
    gauge.SetPlayerState(2, 0);
    Frame();
    EXPECT_TRUE(gauge.IsPartVisible(kPanel));
    EXPECT_EQ(gauge.GetPartTrack(kPanel - 1), kUiTrackOpen);
    EXPECT_EQ(gauge.GetComboDigits()[0], 2);
    // Clearing just before the jump to 100 ties the voice checked below to the new hundred.
    m_sounds.Clear();
    gauge.SetPlayerState(100, 0);
    Frame();
    EXPECT_EQ(gauge.GetPartTrack(kPanel - 1), 3) << "a new hundred";
    EXPECT_TRUE(m_sounds.HasVoice(33));
    // 10000 no longer fits four digits and shows as 9999. The panel then plays its ordinary bump
    // and not the track for a new hundred.
    gauge.SetPlayerState(10000, 0);
    Frame();
    EXPECT_EQ(gauge.GetPartTrack(kPanel - 1), kUiTrackDecide) << "the bump";
    EXPECT_EQ(gauge.GetComboDigits()[3], 9);
    gauge.SetPlayerState(0, 0);
    Frame();
    EXPECT_EQ(gauge.GetPartTrack(kPanel - 1), kUiTrackClose);
    for (int k = 0; k < 60 && gauge.IsPartVisible(kPanel); ++k) {
        Frame();
    }
    EXPECT_FALSE(gauge.IsPartVisible(kPanel)) << "hidden once the close has played";
}

TEST_F(HudPartsTest, theLockOnMarkerTakesItsTargetsColourInTheLayoutStep) {
    CActCast player, target;
    player.SetMaxVitality(1000.0f);
    player.SetVitality(500.0f);
    target.SetMaxVitality(100.0f);
    target.SetVitality(50.0f);
    m_ctrl.SetStageView({&player, false, 0.0f});
    CPlayerHpLayoutQVX& gauge = m_ctrl.PlayerGauge();
    gauge.SetLockOn(&target, 12);
    // Cleared after SetLockOn and before the frame, so the sound counted below is the one the
    // frame plays.
    m_sounds.Clear();
    Frame();
    EXPECT_EQ(gauge.GetLockOnLevel(), 1) << "half vitality is green";
    EXPECT_TRUE(gauge.IsPartVisible(16));
    EXPECT_EQ(m_sounds.Count(0x174), 1);
    const std::int32_t colour = gauge.GetObjectIndex(16, "lockon_color");
    ASSERT_GE(colour, 0);
    // The colour is reached through a pointer, so this must stop the test before the lines below
    // read from it. The object is looked up by part 16, but its colour is stored under layout 15.
    ASSERT_NE(gauge.GetObjectColor(15, colour), nullptr);
    EXPECT_FLOAT_EQ(gauge.GetObjectColor(15, colour)->y, 1.0f);
    EXPECT_FLOAT_EQ(gauge.GetObjectColor(15, colour)->z, 0.2f);
    Frame();
    EXPECT_EQ(m_sounds.Count(0x174), 1) << "once per lock";
    // Suppressing hides the marker while the target stays set. The release sound is counted from
    // the Clear above, so the single 0x175 at the end also shows that suppressing did not play
    // one.
    gauge.SetLockOnSuppressed(true);
    Frame();
    EXPECT_FALSE(gauge.IsPartVisible(16));
    gauge.SetLockOnSuppressed(false);
    gauge.SetLockOn(nullptr, -1);
    Frame();
    EXPECT_EQ(gauge.GetLockOnLevel(), -1);
    EXPECT_EQ(m_sounds.Count(0x175), 1);
    EXPECT_FALSE(gauge.IsPartVisible(16));
}

TEST_F(HudPartsTest, theMissionTitleFadesItsTextsInAndStaysOpenUntilClosed) {
    CActionMittionTitleQVX& title = m_ctrl.MissionTitle();
    const std::string longer(100, 't');
    title.SetTitleText(0, longer.c_str());
    // A text of 100 characters is cut to 63 and not refused.
    EXPECT_EQ(std::string(title.GetTitleText(0)).size(), 63u);
    title.Open();
    Frame();
    EXPECT_LT(title.GetFade(), 1.0f) << "fading in with the open animation";
    for (int k = 0; k < 60; ++k) {
        Frame();
    }
    // After 60 frames the fade is complete, yet the state is still opening: this part does not
    // move on to the waiting state by itself, so code that waits for kUiWaiting would never see
    // it.
    EXPECT_EQ(title.GetState(), kUiOpening) << "it stays open";
    EXPECT_FLOAT_EQ(title.GetFade(), 1.0f);
    title.Close();
    // No frame has run since Close. Unlike the boss gauge, the title has no closing state to wait
    // for.
    EXPECT_FALSE(title.IsActive()) << "closed at once";
}

} // namespace

namespace {

TEST(PlayerGaugeTables, barLengthsComboTimerScaleAndCompassAngle) {
    // Vitality and trail are ratios held to 0 to 1 and scaled by the gauge length, so 0.75 of 426
    // is 319.5. The special value is an offset on a fixed 213, whatever the maximum: 213 * (0.5 -
    // 1) = -106.5, and a full one sits at 0.
    const struct {
        float max, vitality, trail, special;
        PlayerGaugeLengths lengths;
    } rows[] = {
        {100.0f, 1.0f, 1.0f, 1.0f, {213.0f, 213.0f, 213.0f, 0.0f}},
        {1000.0f, 0.5f, 0.75f, 0.0f, {426.0f, 213.0f, 319.5f, -213.0f}},
        {2000.0f, 1.5f, -0.5f, 0.5f, {639.0f, 639.0f, 0.0f, -106.5f}},
    };
    for (const auto& row : rows) {
        const PlayerGaugeLengths got = PlayerGaugeLengthsOf(row.max, row.vitality, row.trail, row.special);
        EXPECT_NEAR(got.gauge, row.lengths.gauge, 0.01f) << row.max;
        EXPECT_NEAR(got.vitality, row.lengths.vitality, 0.01f) << row.max;
        EXPECT_NEAR(got.trail, row.lengths.trail, 0.01f) << row.max;
        EXPECT_NEAR(got.special, row.lengths.special, 0.01f) << row.max;
    }
    // The scale is the time left over 120 times the factor: 60 / (120 * 2) = 0.25. A negative time
    // gives 0, and a factor of 0 must give 0 too instead of dividing by it.
    for (const auto& [remaining, factor, scale] : {std::tuple{120.0f, 1.0f, 1.0f},
                                                   {60.0f, 1.0f, 0.5f},
                                                   {60.0f, 2.0f, 0.25f},
                                                   {0.0f, 1.0f, 0.0f},
                                                   {-3.0f, 1.0f, 0.0f},
                                                   {30.0f, 0.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(ComboTimerScale(remaining, factor), scale) << remaining << " of 120 x " << factor;
    }
    constexpr float kPi = 3.14159265f;
    // The angle is pi plus the direction from the player to the target, atan2(x, z), less the yaw.
    // An offset of (10, 0) gives pi + pi / 2 = 1.5 pi, and a yaw of pi / 2 brings it back to pi.
    // Straight behind gives 2 pi and not 0, so the result is not wrapped.
    for (const auto& [x, z, yaw, angle] : {std::tuple{0.0f, 10.0f, 0.0f, kPi},
                                           {10.0f, 0.0f, 0.0f, 1.5f * kPi},
                                           {10.0f, 0.0f, 0.5f * kPi, kPi},
                                           {0.0f, -10.0f, 0.0f, 2.0f * kPi}}) {
        // The player stands at (1, 1) and the target 5 higher, so the function has to work from
        // the difference of the positions and ignore height.
        EXPECT_NEAR(CompassAngleOf(Vector4{1.0f, 0.0f, 1.0f, 1.0f}, Vector4{1.0f + x, 5.0f, 1.0f + z, 1.0f}, yaw),
                    angle, 1e-5f)
            << x << ", " << z << " at yaw " << yaw;
    }
}

// A player whose combo time runs at twice the length.
class SlowComboPlayer : public CActCharacter {
public:
    // Doubles the full length of the combo time from 120 to 240 frames, so the bar is full at 240
    // and not before.
    float GetComboTimeRate() const override { return 2.0f; }
};

TEST_F(HudPartsTest, theComboTimerBarShrinksWithTheTimeLeftOverTheCharactersFactor) {
    SlowComboPlayer player;
    player.SetMaxVitality(1000.0f);
    player.SetVitality(1000.0f);
    m_ctrl.SetStageView({&player, false, 0.0f});
    CPlayerHpLayoutQVX& gauge = m_ctrl.PlayerGauge();
    constexpr std::int32_t kPanel = CPlayerHpLayoutQVX::kComboPart;
    player.m_comboCount = 3;
    player.m_comboTime = 240.0f;
    Frame();
    ASSERT_TRUE(gauge.IsPartVisible(kPanel)) << "the character's own count opens the panel";
    EXPECT_EQ(gauge.GetComboDigits()[0], 3);
    EXPECT_FLOAT_EQ(gauge.GetComboTimerScale(), 1.0f);
    player.m_comboTime = 60.0f;
    Frame();
    EXPECT_FLOAT_EQ(gauge.GetComboTimerScale(), 0.25f) << "60 of 120 x 2";
    EXPECT_FLOAT_EQ(gauge.GetJointTransformScale(kPanel).x, 0.25f) << "on j_combo_gauge_move";
    EXPECT_EQ(gauge.GetJointTransformJoint(kPanel), gauge.GetJointIndexByName(kPanel, "j_combo_gauge_move"));
}

TEST_F(HudPartsTest, theVictoryGaugeSlidesFillsOnceAndShowsWhenFullAndInTheMode) {
    CActCharacter player;
    player.SetMaxVitality(1000.0f);
    player.SetVitality(1000.0f);
    m_ctrl.SetStageView({&player, false, 0.0f});
    CPlayerHpLayoutQVX& gauge = m_ctrl.PlayerGauge();
    constexpr std::int32_t kPanel = 6; // layout index
    const std::int32_t picture = gauge.GetObjectIndex(6, "kachidoki_gauge");
    ASSERT_GE(picture, 0);
    Frame();
    EXPECT_EQ(gauge.GetPartTrack(kPanel), kUiTrackWait);
    // Half the maximum must come out as 0.5, and the rise from 0 is what starts the fill
    // animation; a value that stays the same lets the panel return to its wait loop.
    player.m_heat = player.GetHeatMax() / 2;
    Frame();
    EXPECT_FLOAT_EQ(gauge.GetVictoryValue(), 0.5f);
    EXPECT_TRUE(gauge.HasObjectUVOffset(5, picture));
    EXPECT_EQ(gauge.GetPartTrack(kPanel), kUiTrackDecide) << "the fill plays as the value rises";
    for (int k = 0; k < 30 && gauge.GetPartTrack(kPanel) != kUiTrackWait; ++k) {
        Frame();
    }
    EXPECT_EQ(gauge.GetPartTrack(kPanel), kUiTrackWait) << "then the wait loop";
    EXPECT_FALSE(gauge.IsPartVisible(1));
    EXPECT_FALSE(gauge.IsPartVisible(8));
    player.m_heat = player.GetHeatMax();
    Frame();
    Frame();
    EXPECT_EQ(gauge.GetPartTrack(kPanel), 2) << "full";
    EXPECT_TRUE(gauge.IsPartVisible(1));
    EXPECT_TRUE(gauge.IsPartVisible(8));
    // The mode keeps the panel's track and part 1 on, while part 8 needs a full gauge and no mode
    // at the same time.
    player.m_bKachidoki = 1;
    Frame();
    EXPECT_EQ(gauge.GetPartTrack(kPanel), 2) << "in the mode";
    EXPECT_TRUE(gauge.IsPartVisible(1));
    EXPECT_FALSE(gauge.IsPartVisible(8)) << "full shows only outside the mode";
    player.m_bKachidoki = 0;
    player.m_heat = 0;
    Frame();
    Frame();
    EXPECT_EQ(gauge.GetPartTrack(kPanel), kUiTrackWait);
    EXPECT_FALSE(gauge.IsPartVisible(1));
    EXPECT_FALSE(gauge.IsPartVisible(8));
}

// SetPlayerSource is given a lambda without captures, so the test's local player has to reach it
// through a global.
CActPlayable* g_compassPlayer = nullptr;

TEST_F(HudPartsTest, theCompassTurnsTowardTheGuidesDestinationAndHidesWithoutOne) {
    CActionCompassQVX& compass = m_ctrl.Compass();
    Frame();
    EXPECT_FALSE(compass.IsActive()) << "no guide";
    CActCast destination;
    destination.SetPos(Vector4{10.0f, 0.0f, 0.0f, 1.0f});
    HudCompassGuide guide;
    m_ctrl.SetCompassTarget(&guide);
    Frame();
    EXPECT_FALSE(compass.IsActive()) << "a guide without a destination";
    guide.destination = &destination;
    Frame();
    EXPECT_FALSE(compass.IsActive()) << "no local player";
    CActPlayable player;
    g_compassPlayer = &player;
    // Answers for player 0 alone, the one the compass measures from.
    SetPlayerSource([](std::int32_t i) -> CActPlayable* { return i == 0 ? g_compassPlayer : nullptr; });
    Frame();
    Frame();
    ASSERT_TRUE(compass.IsActive());
    EXPECT_FLOAT_EQ(compass.GetTargetPos().x, 10.0f);
    // The destination lies 10 along x, which is the (10, 0) row of the angle table at yaw 0.
    EXPECT_NEAR(compass.GetAngle(), 1.5f * 3.14159265f, 1e-5f);
    const std::int32_t kunai = compass.GetJointIndexByName(1, "j_kunai");
    ASSERT_GE(kunai, 0);
    Matrix44 turned;
    compass.GetJointScaleMatrix(&turned, 1, kunai);
    EXPECT_NEAR(turned.m[0][0], std::cos(compass.GetAngle()), 1e-5f) << "turned about its y axis";
    EXPECT_NEAR(turned.m[1][1], 1.0f, 1e-5f);
    guide.destination = nullptr;
    Frame();
    EXPECT_FALSE(compass.IsActive());
    // The controller is a fixture member and outlives this body, while the player and the guide
    // are locals. Both links are cut here so that TearDown cannot reach them.
    SetPlayerSource(nullptr);
    m_ctrl.SetCompassTarget(nullptr);
}

TEST_F(HudPartsTest, theLifePadPromptNamesTheInputDeviceInTheLayoutStep) {
    CActionInochiPadQVX& pad = m_ctrl.LifePad();
    pad.StartLoop();
    for (const auto& [mode, prompt] : {std::pair{0, CActionInochiPadQVX::PromptOf(0)},
                                       {1, Vyxlib::GetSystemText(2, 3119)},
                                       {2, CActionInochiPadQVX::PromptOf(2)}}) {
        Vyxlib::SetInputDeviceMode(mode);
        // The layout step runs alone, without Update, which shows that the prompt is chosen there
        // and follows a change of device at once.
        m_ctrl.UpdateLayout();
        ASSERT_NE(pad.GetDrawPrompt(), nullptr) << "mode " << mode;
        EXPECT_STREQ(pad.GetDrawPrompt(), prompt) << "mode " << mode;
    }
    EXPECT_STRNE(CActionInochiPadQVX::PromptOf(0), CActionInochiPadQVX::PromptOf(2));
    // The device mode is shared by the whole process, so it goes back to 0 for the tests that
    // follow.
    Vyxlib::SetInputDeviceMode(0);
    pad.ResetAllAnim();
    m_ctrl.UpdateLayout();
    EXPECT_EQ(pad.GetDrawPrompt(), nullptr) << "only while waiting";
}

} // namespace
