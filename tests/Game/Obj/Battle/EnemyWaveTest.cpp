// The wave controller's states driven one by one without an enemy controller, and the wave table
// reader on tables built with the data kit.
#include "Game/Obj/Battle/EnemyWaveCtrl.h"

#include "Game/Obj/Battle/BattleObserver.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/WaveTableWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps the wave controller through its states by calling them as plain methods and reading back
// which state it chose next. The usual path is ChooseNext, NextWave, StartWave and Spawn, with
// LoadBatch in between when a checkpoint is reached and Finish after the last wave. The controller
// is never handed the observer, yet it reads the battle mode and end flag from it and ends the
// battle through it. The fixture therefore sets mode 5 before any Setup. Table tests feed the
// reader whole and cut-off byte buffers.
class Waves : public testing::Test {
protected:
    Waves() {
        m_observer.Reset();
        m_observer.SetMode(5);
    }
    CBattleObserver m_observer;
    EnemyWaveCtrl m_waves;
};

TEST_F(Waves, aRetryStartsALittleBack) {
    struct Case {
        std::int32_t wave;
        bool finished;
        std::int32_t restart;
    };
    // A retry goes back one wave, but never below 0 or above 39: 12 gives 11, while 45 and 50 both
    // give 39. A finished run starts again from 0.
    const Case cases[] = {{45, false, 39}, {40, false, 39}, {12, false, 11}, {0, false, 0},
                          {50, true, 0},   {50, false, 39}, {1, false, 0}};
    for (const Case& c : cases) {
        // One controller serves all the cases, so both wave and finished flag are set afresh
        // before each Setup.
        m_waves.SetWave(c.wave);
        m_waves.SetFinished(c.finished);
        m_waves.Setup(3, nullptr);
        EXPECT_TRUE(m_waves.IsActive());
        EXPECT_EQ(m_waves.GetWave(), c.restart) << c.wave;
        EXPECT_EQ(m_waves.GetCheckpoint(), c.restart);
    }
}

TEST_F(Waves, onlyTheWaveModeActivatesTheController) {
    m_observer.SetMode(4);
    m_waves.SetWave(12);
    m_waves.Setup(0, nullptr);
    EXPECT_FALSE(m_waves.IsActive());
    // Outside mode 5 Setup leaves the wave alone; a retry would have moved it to 11.
    EXPECT_EQ(m_waves.GetWave(), 12);
}

TEST_F(Waves, aClearedWaveWithContinueSetPlaysTheClearSoundAndWaits) {
    m_waves.Setup(0, nullptr);
    m_waves.SetAutoContinue(true);
    m_waves.ChooseNext();
    EXPECT_EQ(m_waves.GetLastSound(), EnemyWaveCtrl::kClearedSound);
    EXPECT_EQ(m_waves.GetState(), &EnemyWaveCtrl::Wait);
    m_waves.Update();
    EXPECT_EQ(m_waves.GetState(), &EnemyWaveCtrl::Wait);
}

TEST_F(Waves, withContinueClearTheControllerWaitsInNextWaveUntilItIsSet) {
    m_waves.SetWave(2);
    m_waves.Setup(0, nullptr); // wave 1, checkpoint 1
    m_waves.NextWave();
    ASSERT_EQ(m_waves.GetState(), &EnemyWaveCtrl::LoadBatch) << "a checkpoint reached loads the batch";
    // The batch loads over several calls. Once it is done the checkpoint has moved from 1 to 5 and
    // no state is set, so the test calls ChooseNext itself.
    for (int frame = 0; frame < 8; ++frame) {
        m_waves.LoadBatch();
    }
    EXPECT_EQ(m_waves.GetCheckpoint(), 5);
    EXPECT_EQ(m_waves.GetState(), nullptr);
    m_waves.ChooseNext();
    ASSERT_EQ(m_waves.GetState(), &EnemyWaveCtrl::NextWave);
    // Wave 1 is now short of checkpoint 5, so nothing needs loading and only the continue flag
    // holds the controller here.
    m_waves.NextWave();
    m_waves.NextWave();
    EXPECT_EQ(m_waves.GetState(), &EnemyWaveCtrl::NextWave);
    m_waves.SetAutoContinue(true);
    m_waves.NextWave();
    EXPECT_EQ(m_waves.GetState(), &EnemyWaveCtrl::StartWave);
    EXPECT_TRUE(m_waves.IsStarted());
}

TEST_F(Waves, waveFiftyFinishesTheRunAndEndsTheBattle) {
    m_waves.Setup(0, nullptr);
    // Set after Setup, which would have taken an unfinished 50 back to 39.
    m_waves.SetWave(50);
    m_waves.NextWave();
    EXPECT_TRUE(m_waves.IsFinished());
    ASSERT_EQ(m_waves.GetState(), &EnemyWaveCtrl::Finish);
    m_waves.Finish();
    EXPECT_TRUE(m_observer.IsEnded());
    EXPECT_FALSE(m_waves.IsActive());
}

TEST_F(Waves, anEndedBattleDeactivatesTheController) {
    m_waves.Setup(0, nullptr);
    m_observer.SetEnded(true);
    m_waves.NextWave();
    EXPECT_FALSE(m_waves.IsActive());
}

TEST_F(Waves, aWaveSpawnsOneEnemyAnUpdateAndPassesOverEntriesThatCannotAppear) {
    const std::vector<std::uint8_t> bytes = datakit::WaveTableBytes({{
        {0, 2},  // two of kind 70
        {30, 1}, // no such common enemy
        {13, -1},
        {13, 1},
    }});
    EnemyWaveList list;
    ASSERT_TRUE(ReadWaveTable(bytes.data(), bytes.size(), &list));
    m_waves.Setup(0, nullptr);
    m_waves.SetWaveList(&list);
    m_waves.StartWave();
    EXPECT_EQ(m_waves.GetLastSound(), EnemyWaveCtrl::kWaveSound);
    // The sum includes the entry that cannot appear, while the -1 adds nothing: 2 + 1 + 0 + 1 = 4.
    EXPECT_EQ(m_waves.GetEnemiesInWave(), 2 + 1 + 1) << "the count sums every entry's count";
    for (int i = 0; i < 3; ++i) {
        m_waves.Spawn();
        ASSERT_EQ(m_waves.GetState(), &EnemyWaveCtrl::Spawn) << i;
    }
    // The fourth call completes the wave: the state is cleared, the wave goes from 0 to 1 and the
    // started flag drops.
    m_waves.Spawn();
    EXPECT_EQ(m_waves.GetState(), nullptr);
    EXPECT_EQ(m_waves.GetWave(), 1);
    EXPECT_FALSE(m_waves.IsStarted());
}

TEST(WaveTable, readsWavesAndRefusesCountsPastTheFile) {
    std::vector<std::string> lines;
    // Declared after the lines it fills, so the sink is removed before they are destroyed.
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    // Two waves more than the list holds; index 49 is the last one read.
    std::vector<datakit::WaveSpec> waves(52, datakit::WaveSpec{{3, 4, 7, 6, 1}});
    std::vector<std::uint8_t> bytes = datakit::WaveTableBytes(waves);
    EnemyWaveList list;
    ASSERT_TRUE(ReadWaveTable(bytes.data(), bytes.size(), &list));
    EXPECT_EQ(list.waves[49].count, 1u);
    EXPECT_EQ(list.waves[49].entries->levelPlusOne, 6);
    EXPECT_TRUE(lines.empty()) << "waves past 50 are passed over quietly";

    // An empty wave and an absent one both read successfully. Only the absent ones are logged, and
    // counting from 0 the first of them is 2.
    bytes = datakit::WaveTableBytes({{{0, 1}}, {}});
    ASSERT_TRUE(ReadWaveTable(bytes.data(), bytes.size(), &list));
    EXPECT_EQ(list.waves[1].count, 0u);
    EXPECT_EQ(list.waves[2].entries, nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Field 2 is not found in the wave_table.cat\n");

    bytes = datakit::WaveTableBytes({{{0, 1}, {1, 1}}});
    // One missing byte puts the last entry past the end. The list still held a wave from the
    // previous read, so the zero count shows that a refusal clears it.
    bytes.pop_back();
    EXPECT_FALSE(ReadWaveTable(bytes.data(), bytes.size(), &list));
    EXPECT_EQ(list.waves[0].count, 0u) << "a refused file leaves no waves";
    bytes.resize(6);
    EXPECT_FALSE(ReadWaveTable(bytes.data(), bytes.size(), &list));
    EXPECT_FALSE(ReadWaveTable(nullptr, 0, &list));
}

} // namespace
