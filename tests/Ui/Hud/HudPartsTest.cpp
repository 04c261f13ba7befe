// The small HUD parts: the timer's clock and warning, the item queue, the level-up digits, the talk
// frames, the call-out by school and the player gauge's lengths and lock-on colours.
#include "Ui/Hud/ActionUiCtrl.h"

#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "tests/Ui/Hud/HudFixture.h"

namespace {

TEST(HudClock, remainingTimeShowsAsMinutesAndSecondsAndWarnsUnderAMinute) {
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
    EXPECT_EQ(HudClockOf(3600.0f, 600.0f).seconds, 50) << "elapsed time counts down";
}

TEST(HudTables, talkFramesCallOutsGaugeLengthsAndLockOnLevels) {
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
    EXPECT_EQ(MissionCallForChara(-1), 3);
    EXPECT_EQ(MissionCallForChara(9999), 3);
    for (const auto& [max, length] : {std::pair{100.0f, 213.0f},
                                      {500.0f, 213.0f},
                                      {1000.0f, 426.0f},
                                      {1500.0f, 639.0f},
                                      {2000.0f, 639.0f}}) {
        EXPECT_NEAR(PlayerGaugeLength(max), length, 0.01f) << "maximum " << max;
    }
    for (const auto& [ratio, level] :
         {std::pair{1.0f, 0}, {0.99f, 1}, {0.5f, 1}, {0.49f, 2}, {0.3f, 2}, {0.29f, 3}, {0.0f, 3}}) {
        EXPECT_EQ(LockOnLevelOf(ratio), level) << "ratio " << ratio;
    }
    for (const auto& [item, icon] :
         {std::pair{0, 28}, {3, 31}, {4, 24}, {7, 27}, {8, 27}, {9, -1}, {-1, -1}}) {
        EXPECT_EQ(CActionItemQVX::IconOf(item), icon) << "item " << item;
    }
}

class HudPartsTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        GetPlayWork() = PlayWork{};
        sMsnWrk.timeLimit = -1.0f;
        sMsnWrk.elapsed = 0.0f;
        m_ctrl.Init();
        m_ctrl.SetUp();
        m_ctrl.ResetAllParts();
    }
    void TearDown() override {
        m_ctrl.Release(m_files);
        sMsnWrk.timeLimit = -1.0f;
        HudFixture::TearDown();
    }
    void Frame() {
        m_ctrl.Update(1.0f);
        m_ctrl.UpdateLayout();
    }

    CActionUiCtrl m_ctrl;
    ScriptedHudFiles m_files;
};

TEST_F(HudPartsTest, theTimerShowsOnlyWithATimeLimitAndWarnsInItsLastMinute) {
    EXPECT_FALSE(m_ctrl.Timer().IsShown());
    sMsnWrk.timeLimit = 61.0f * 60.0f;
    m_ctrl.Timer().ResetAllAnim();
    ASSERT_TRUE(m_ctrl.Timer().IsShown());
    Frame();
    EXPECT_NE(m_ctrl.Timer().GetPartTrack(0), 2);
    sMsnWrk.elapsed = 1.1f * 60.0f;
    Frame();
    EXPECT_EQ(m_ctrl.Timer().GetClock().seconds, 59);
    EXPECT_EQ(m_ctrl.Timer().GetPartTrack(0), 2) << "the last-minute warning loops";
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
    for (int frame = 0; frame < 600 && (m_ctrl.Item().GetQueueCount() > 0 || m_ctrl.Item().IsActive());
         ++frame) {
        Frame();
        const std::int32_t state = m_ctrl.Item().GetState();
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
    EXPECT_TRUE(std::equal(expected, expected + 4, levelUp.GetDigitPictures()));
    const std::int32_t tens0 = levelUp.GetObjectIndex(1, "num_10_0");
    const std::int32_t tens1 = levelUp.GetObjectIndex(1, "num_10_1");
    ASSERT_GE(tens0, 0);
    ASSERT_GE(tens1, 0);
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
    m_ctrl.SetStageView({&player, false, 0.0f});
    Frame();
    EXPECT_NEAR(m_ctrl.PlayerGauge().GetGaugeLength(), 426.0f, 0.01f);
    EXPECT_FALSE(m_ctrl.PlayerGauge().IsLow()) << "exactly 20 % is not low";
    player.SetVitality(199.0f);
    Frame();
    EXPECT_TRUE(m_ctrl.PlayerGauge().IsLow());
    EXPECT_EQ(m_ctrl.PlayerGauge().GetPartTrack(5), 2);
}

} // namespace
