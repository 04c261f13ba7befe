/*
 * Checks which music a stage picks and how the boss loop follows the boss's phase. The first half
 * feeds rows of music number, character, stage and work-struct state to GetStageBgmId and compares
 * both the id and the found flag. The second half loads a cue sheet, supplies the phase through a
 * stage hook and steps frames, reading the blend back from the playback. Both halves change
 * process-wide state, the work structs or the stage hooks, and reset it in TearDown.
 */
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Sound/DefSound.h"
#include "platform/kit/Sound.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace soundtest {
namespace {

using CriLib::CSound;

constexpr std::uint32_t kControlTypeBits = 7u << 10;

// The set number goes into bits 10 to 12 and the other option flags are kept: set 5 gives 0x1400.
// It is not masked, so a value above 7 would reach past those bits.
void SetMusicSet(std::uint32_t set) {
    GameWork& game = GetGameWork();
    game.optionFlags = (game.optionFlags & ~kControlTypeBits) | (set << 10);
}

struct StageBgmCase {
    const char* name;
    std::int32_t musicNo, chara, stage;
    bool transformed, preferTheme;
    std::uint32_t set;
    std::int32_t phase;
    SoundId expected;
    bool found;
};
void PrintTo(const StageBgmCase& row, std::ostream* out) {
    *out << row.name;
}
// Neighbouring rows often change one input to show which rule decides. Music 80 gives 0x50007 at
// phase 2, phase 3 alone turns that into 0x5001A, and preferring the theme then gives 0x5002C.
// Theme and stage music come with found set to false, so a false flag does not mean that the id is
// -1.
const StageBgmCase kStageBgm[] = {
    {"music6Set0", 6, 0, 0, false, true, 0, 0, 0x50031, true},
    {"music6Set1", 6, 0, 0, false, true, 1, 0, 0x70004, true},
    {"music6Set2", 6, 0, 0, false, true, 2, 0, 0x60051, true},
    {"aSetPastTheTableReadsSet0", 6, 0, 0, false, true, 5, 0, 0x50031, true},
    {"music80AtPhase2", 80, 0, 57, false, false, 0, 2, 0x50007, true},
    {"music80AtPhase3FallsToTheCharacter", 80, 0, 57, false, false, 0, 3, 0x5001A, true},
    {"music80AtPhase3ThemeWhenPreferred", 80, 0, 57, false, true, 0, 3, 0x5002C, false},
    {"theThemeOnlyUntransformed", 0, 0, 0, true, true, 1, 0, 0x70000, false},
    {"character38HasNoThemeSoTheStagePlays", 0, 38, 0, false, true, 0, 0, 0x6003D, false},
    {"character38Untheme", 0, 38, 0, false, false, 0, 0, 0x5003A, true},
    {"stage0", 0, 60, 0, false, true, 0, 0, 0x6003D, false},
    {"stage57To68", 0, 60, 63, false, true, 0, 0, 0x50007, false},
    {"stage70", 0, 60, 70, false, true, 0, 0, 0x60049, false},
    {"nothingMatches", 0, 60, 30, false, true, 0, 0, -1, false},
    {"music130OnlyAtPhase0", 130, 60, 30, false, true, 2, 1, -1, false},
};

class StageBgm : public testing::TestWithParam<StageBgmCase> {
protected:
    void TearDown() override {
        SetMusicSet(0);
        sMsnWrk = MissionWork{};
        GetPlayWork().gameMode = 0;
    }
};

TEST_P(StageBgm, isChosenByMusicNumberCharacterAndStage) {
    const StageBgmCase& row = GetParam();
    SetMusicSet(row.set);
    sMsnWrk.currentInfo = row.phase;
    // Starts as the opposite of the expected flag, so a call that never writes it fails the row.
    bool found = !row.found;
    EXPECT_EQ(
        CDefSound::GetStageBgmId(row.musicNo, row.chara, row.stage, row.transformed, row.preferTheme, &found),
        row.expected);
    EXPECT_EQ(found, row.found);
}

INSTANTIATE_TEST_SUITE_P(Rows, StageBgm, testing::ValuesIn(kStageBgm),
                         [](const auto& row) { return std::string(row.param.name); });

// Under TEST_F the fixture has no row, so GetParam must not be called here. The override stays set
// to the end: music 6 still beats it, and game mode 1 then beats both, also for the character and
// stage that match nothing in the table.
TEST_F(StageBgm, theMissionsOverrideComesAfterTheMusicNumberAndTheSpecialModeOverAll) {
    sMsnWrk.musicOverride = 1;
    sMsnWrk.musicOverrideId = 0x60044;
    bool found = false;
    EXPECT_EQ(CDefSound::GetStageBgmId(0, 0, 0, false, true, &found), 0x60044);
    EXPECT_TRUE(found);
    EXPECT_EQ(CDefSound::GetStageBgmId(6, 0, 0, false, true, &found), 0x50031);
    GetPlayWork().gameMode = 1;
    EXPECT_EQ(CDefSound::GetStageBgmId(6, 0, 0, false, true, &found), CDefSound::kSpecialModeBgm);
    EXPECT_EQ(CDefSound::GetStageBgmId(0, 60, 30, false, true, nullptr), CDefSound::kSpecialModeBgm);
}

// The hook installed by SetUp returns this, so a test changes the boss's phase by assigning it; -1
// stands for no live boss.
std::int32_t g_bossPhase = -1;

class BossLoop : public SoundWrapperFixture {
protected:
    void SetUp() override {
        SoundWrapperFixture::SetUp();
        std::vector<datakit::CueSpec> cues;
        for (std::uint32_t id = 0; id < 0x40; ++id) {
            char name[16];
            std::snprintf(name, sizeof(name), "bgm%02x", id);
            cues.push_back({name, id, -1, 0, 0, false, 0});
        }
        ASSERT_GE(
            Load(5, datakit::CueSheetBytes(
                        cues, {datakit::Pcm16Wave(datakit::SineSamples(300.0f, 0.2f, 4800), 1, 48000)})),
            0);
        g_bossPhase = 0;
        SetStageSoundHooks({[] { return g_bossPhase; }});
    }
    void TearDown() override {
        SetStageSoundHooks({});
        SoundWrapperFixture::TearDown();
    }

    float Control(SoundHandle handle) {
        return platform::kit::SoundPlaybackGetAisac(CSound::GetKitPlayback(handle),
                                                    CSound::kLoopAisacControl);
    }

    // n frames of the stage: the kit's tick, then the loop's update.
    SoundHandle Run(SoundHandle handle, int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            handle = CDefSound::UpdateAisacLoop(handle, 1.0f);
        }
        return handle;
    }
};

TEST_F(BossLoop, thePhasesBlendTheLoopPlayTheFinalLayerAndRestartIt) {
    SoundHandle handle = CDefSound::PlayAisacLoop();
    ASSERT_GE(handle, 0);
    // A second start is refused while the loop already plays.
    EXPECT_EQ(CDefSound::PlayAisacLoop(), -1);
    handle = Run(handle, 1);
    EXPECT_FLOAT_EQ(Control(handle), 0.0f);

    g_bossPhase = 1;
    // The frame that first sees a new phase adds nothing, so 151 frames make 150 steps of 0.5 /
    // 300, which is 0.25. Another 150 reach 0.5, and the value then holds there until the phase
    // changes.
    handle = Run(handle, 151);
    EXPECT_NEAR(Control(handle), 0.25f, 1e-4f);
    handle = Run(handle, 150);
    EXPECT_NEAR(Control(handle), 0.5f, 1e-4f);
    handle = Run(handle, 60);
    EXPECT_NEAR(Control(handle), 0.5f, 1e-4f);

    g_bossPhase = 2;
    handle = Run(handle, 1);
    EXPECT_NEAR(Control(handle), 0.5f, 1e-4f);
    handle = Run(handle, 300);
    EXPECT_NEAR(Control(handle), 1.0f, 1e-4f);

    g_bossPhase = 3;
    const SoundHandle kept = Run(handle, 2);
    EXPECT_EQ(kept, handle);
    EXPECT_TRUE(CSound::IsPlay(CDefSound::kBossFinal));
    EXPECT_TRUE(CSound::IsPlay(CDefSound::kBossLoop));

    // Back to phase 0: both layers stop and the loop starts again at 0.0 in the same frame.
    g_bossPhase = 0;
    Frame();
    handle = CDefSound::UpdateAisacLoop(handle, 1.0f);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(CSound::GetHandleSoundId(handle), CDefSound::kBossLoop);
    EXPECT_FLOAT_EQ(Control(handle), 0.0f);
    Frame();
    EXPECT_FALSE(CSound::IsPlay(CDefSound::kBossFinal));
    EXPECT_TRUE(CSound::IsHandlePlaying(handle));
}

TEST_F(BossLoop, withoutALiveBossNothingChanges) {
    SoundHandle handle = CDefSound::PlayAisacLoopHalf();
    ASSERT_GE(handle, 0);
    EXPECT_FLOAT_EQ(Control(handle), 0.5f);
    g_bossPhase = -1;
    handle = Run(handle, 30);
    EXPECT_FLOAT_EQ(Control(handle), 0.5f);
    EXPECT_FALSE(CSound::IsPlay(CDefSound::kBossFinal));
    // A handle that does not play is handed back untouched.
    EXPECT_EQ(CDefSound::UpdateAisacLoop(-1, 1.0f), -1);
}

} // namespace
} // namespace soundtest
