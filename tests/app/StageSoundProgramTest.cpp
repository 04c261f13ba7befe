// The stage's sound on the program with the sample data, through the real frame loop: scene 12's
// start picks character 0's stage music and sets up the environment sound from the stage's points, the
// battle-start talk ducks the music to 0.7 while its lines play and restores it after; cut-ins and the
// pause menu hold the ambience; an enemy speaks from its kind's bank. The music is heard in the kit's
// output, picked out by its own pitch under the voices.
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Sound/ActTalkManager.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Game/Scene/ActionHud.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/ComUi/VoiceCaption.h"
#include "Ui/Hud/BattleHud.h"
#include "app/AppMain.h"
#include "platform/audio/AudioOutput.h"
#include "platform/kit/Sound.h"
#include "platform/os/DebugLog.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/RoadPad.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/StagePadProgram.h"
#include "tools/sampledata/SampleEnemies.h"
#include "tools/sampledata/SampleSound.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kFrameCap = 3000;
constexpr double kStageMusicHz = 4000.0; // the sample's 0x5001A
constexpr std::int32_t kPullFrames = 800;

// The stereo capture's strength at one frequency (Goertzel over the left channel).
double ToneMagnitude(std::span<const float> samples, double hz) {
    const std::size_t frames = samples.size() / 2;
    if (frames == 0) {
        return 0.0;
    }
    const double w = 2.0 * 3.14159265358979323846 * hz / platform::audio::kSampleRate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double s0 = static_cast<double>(samples[i * 2]) + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(frames);
}

// Playing looping cues of cue sheet `sheet`.
int PlayingLoops(std::int32_t sheet) {
    int count = 0;
    for (SoundHandle handle = 0; handle < CriLib::CSound::kRecordCount; ++handle) {
        const CriLib::SoundPlaybackRecord record = CriLib::CSound::GetRecord(handle);
        if (CriLib::CSound::IsHandlePlaying(handle) && record.lengthMs < 0 &&
            static_cast<std::int32_t>(record.soundId >> 16) == sheet) {
            ++count;
        }
    }
    return count;
}

// Looping cues of cue sheet `sheet` that are started and paused.
int PausedLoops(std::int32_t sheet) {
    int count = 0;
    for (SoundHandle handle = 0; handle < CriLib::CSound::kRecordCount; ++handle) {
        const CriLib::SoundPlaybackRecord record = CriLib::CSound::GetRecord(handle);
        const bool paused = CriLib::CSound::IsHandleLive(handle) && record.status == 2 &&
                            !CriLib::CSound::IsHandlePlaying(handle);
        if (paused && record.lengthMs < 0 && static_cast<std::int32_t>(record.soundId >> 16) == sheet) {
            ++count;
        }
    }
    return count;
}

class StageSoundProgram : public SampleProgram {
protected:
    StageSoundProgram()
        : SampleProgram(
              []() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>; }) {
        const std::filesystem::path folder = m_home.Path() / "Valkor Quilax Vorne OvDarel";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "config.ini") << "[version_param]\nversion_number=100\n[screen_param]\n"
                                                "screen_type=0\nscreen_size=0\n";
    }

    bool Logged(const std::string& line) {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_log.find(line) != std::string::npos;
    }

    // One frame of the program, then a frame's worth of its sound.
    double Frame() {
        RunFrame(false);
        m_capture.Clear();
        m_capture.Pull(kPullFrames);
        return ToneMagnitude(m_capture.Samples(), kStageMusicHz);
    }

    platform::audio::ScopedCapture m_capture{kPullFrames};
    std::mutex m_lock;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_log.append(line);
    }};
};

TEST_F(StageSoundProgram, theStageMusicIsDuckedToSevenTenthsWhileTheTalkPlaysAndComesBack) {
    ASSERT_EQ(AppInit(), 0);
    int frame = 0;
    while (!Logged("CGameActionScene::StartSound music 0x5001a") && frame++ < kFrameCap) {
        Frame();
    }
    ASSERT_LT(frame, kFrameCap) << m_log;
    // The talk may start with play, before the music's stream is heard: the level the music comes
    // back to after the talk is the full one.
    while (!CActTalkManager::IsTalkActive() && frame++ < kFrameCap) {
        Frame();
    }
    ASSERT_LT(frame, kFrameCap) << m_log;
    // Ducked: the frames the music category holds its lowest level; then back to the full level.
    const float full = platform::kit::SoundCategoryGetVolume(0);
    std::vector<std::pair<float, double>> talk;
    float lowest = full;
    bool restored = false;
    while (frame++ < kFrameCap) {
        const double m = Frame();
        const float volume = platform::kit::SoundCategoryGetVolume(0);
        lowest = std::min(lowest, volume);
        talk.emplace_back(volume, m);
        if (lowest < full * 0.9f && volume > full - 1e-4f && !CActTalkManager::IsTalkActive()) {
            restored = true;
            break;
        }
    }
    // The music alone after the talk.
    std::vector<double> after;
    for (int n = 0; n < 30 && frame++ < kFrameCap; ++n) {
        if (const double m = Frame(); m > 0.0) {
            after.push_back(m);
        }
    }
    AppExit();
    // The stage's kind-16 points: a two-point chain and a plain point play beside the default
    // ambience; the area events' point of sound 0 has no cue in bank 2 and plays nothing.
    EXPECT_TRUE(Logged("CEnvSoundCtrl::Setup: 3 sounds from 4 points")) << m_log;
    ASSERT_GT(full, 0.0f);
    EXPECT_NEAR(lowest / full, 0.7f, 1e-3f) << "the music category is ducked to 0.7 of the option level";
    EXPECT_TRUE(restored) << m_log;
    std::vector<double> ducked;
    for (const auto& [volume, m] : talk) {
        // Frames before the stream is heard carry no tone.
        if (std::fabs(volume - lowest) < 1e-4f && m > 0.0) {
            ducked.push_back(m);
        }
    }
    ASSERT_GE(after.size(), 5u);
    ASSERT_GE(ducked.size(), 20u);
    // The median of each window, so a frame where a voice or a start crosses the tone does not count.
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double heard = median(after);
    EXPECT_GT(heard, 0.01) << "the stage music is heard";
    EXPECT_NEAR(median(ducked) / heard, 0.7, 0.07) << "the music is heard ducked";
}

// A cut-in that shows during the battle-start talk pauses it, and the music comes back to its full
// level meanwhile; once the cut-in has ended the talk goes on, ducked again.
TEST_F(StageSoundProgram, aCutinDuringTheTalkPausesItUntilItEnds) {
    ASSERT_EQ(AppInit(), 0);
    int frame = 0;
    while (!CActTalkManager::IsTalkActive() && frame++ < kFrameCap) {
        Frame();
    }
    ASSERT_LT(frame, kFrameCap) << m_log;
    Frame();
    const float ducked = platform::kit::SoundCategoryGetVolume(0);
    CutinField* cutins = CutinField::GetActive();
    CActPlayable* player = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_TRUE(cutins != nullptr && player != nullptr);
    // Between frames, while both workers wait.
    cutins->StartCutin(7, player, nullptr, 0, nullptr, false, false, false, 0);
    bool paused = false;
    bool resumed = false;
    float during = 0.0f;
    for (int n = 0; n < 300 && !resumed; ++n) {
        Frame();
        const bool showing = cutins->GetShowingId() >= 0;
        if (showing && !CActTalkManager::IsTalkActive()) {
            paused = true;
            during = std::max(during, platform::kit::SoundCategoryGetVolume(0));
        }
        resumed = paused && !showing && CActTalkManager::IsTalkActive();
    }
    // The duck fades in over a few frames.
    for (int n = 0; n < 10; ++n) {
        Frame();
    }
    const float after = platform::kit::SoundCategoryGetVolume(0);
    AppExit();
    EXPECT_TRUE(paused) << m_log;
    EXPECT_GT(during, ducked) << "the music is not ducked while the talk waits";
    EXPECT_TRUE(resumed) << m_log;
    EXPECT_LT(after, during) << "ducked again";
}

// The transformation's cut-in on the stage: its three cues (character 0's sound and voice, the loop
// 0x50040) start together once loaded and the loop is heard; the ambience loops pause from its start to
// its end and play on after, and the loop stops with the cut-in.
TEST_F(StageSoundProgram, theTransformationCutinPlaysItsCuesWhileTheAmbienceWaits) {
    constexpr double kTransformLoopHz = 1100.0;
    ASSERT_EQ(AppInit(), 0);
    int frame = 0;
    while (PlayingLoops(2) == 0 && frame++ < kFrameCap) {
        Frame();
    }
    ASSERT_LT(frame, kFrameCap) << "the stage's ambience plays " << m_log;
    CutinField* cutins = CutinField::GetActive();
    CActPlayable* player = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_TRUE(cutins != nullptr && player != nullptr);
    cutins->StartCutin(7, player, nullptr, 0, nullptr, false, false, false, 0);
    bool ambienceWaited = false;
    bool entriesWaited = false;
    bool ambienceLeft = false;
    bool started = false;
    SoundId cues[kCutinCueSlots] = {-1, -1, -1};
    SoundHandle loop = -1;
    std::vector<double> loopHeard;
    std::vector<std::string> captions;
    for (int n = 0; n < 600; ++n) {
        Frame();
        const bool showing = cutins->GetShowingId() == 7;
        if (showing) {
            ambienceWaited = ambienceWaited || (cutins->IsMusicPaused() && PlayingLoops(2) == 0);
            entriesWaited = entriesWaited || PausedLoops(2) > 0;
            ambienceLeft = ambienceLeft || PlayingLoops(2) > 0;
        }
        if (showing && cutins->AreSoundsStarted()) {
            if (!started) {
                for (std::int32_t slot = 0; slot < kCutinCueSlots; ++slot) {
                    cues[slot] = CriLib::CSound::GetHandleSoundId(cutins->GetCueHandle(slot));
                }
                loop = cutins->GetCueHandle(2);
            }
            started = true;
            loopHeard.push_back(ToneMagnitude(m_capture.Samples(), kTransformLoopHz));
            for (std::int32_t k = 0; k < 3; ++k) {
                const CVoiceCaption* caption = GetCommonUiCtrl().GetCaption(k);
                if (caption != nullptr && caption->HasText()) {
                    captions.emplace_back(caption->GetText());
                }
            }
        }
        if (started && !showing) {
            break;
        }
    }
    const bool loopLiveAfter = loop >= 0 && CriLib::CSound::IsHandleLive(loop);
    int ambienceAfter = 0;
    for (int n = 0; n < 10 && ambienceAfter == 0; ++n) {
        Frame();
        ambienceAfter = PlayingLoops(2);
    }
    AppExit();
    ASSERT_TRUE(started) << m_log;
    // Character 0's voice sheet (84) holds both after its system voices.
    EXPECT_EQ(cues[0] >> 16, 84) << "pl00_tensin_se";
    EXPECT_EQ(cues[1], cues[0] + 1) << "pl00_tensin_vo";
    EXPECT_EQ(cues[2], 0x50040);
    ASSERT_FALSE(loopHeard.empty());
    EXPECT_GT(*std::max_element(loopHeard.begin(), loopHeard.end()), 0.005) << "the loop is heard";
    EXPECT_TRUE(ambienceWaited);
    EXPECT_TRUE(entriesWaited) << "the scene's environment entries are paused while the cut-in shows";
    EXPECT_FALSE(ambienceLeft) << "no ambience loop plays during the cut-in";
    EXPECT_FALSE(loopLiveAfter) << "the loop ends with the cut-in";
    EXPECT_GT(ambienceAfter, 0) << "the ambience plays on";
    // The voice's subtitle from the sample's common texts, shown as the cues start.
    EXPECT_NE(std::find(captions.begin(), captions.end(), sampledata::kSampleTensinVoiceLine), captions.end())
        << "the transformation voice's caption; " << captions.size() << " captions seen";
}

// Whether a playback of `id` is live.
bool IsLive(SoundId id) {
    for (SoundHandle handle = 0; handle < CriLib::CSound::kRecordCount; ++handle) {
        if (CriLib::CSound::IsHandleLive(handle) && CriLib::CSound::GetHandleSoundId(handle) == id) {
            return true;
        }
    }
    return false;
}

// The standing enemy of character `chara` nearest the party's leader, or null.
CActCharacter* NearestToLeader(std::int32_t chara) {
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    if (leader == nullptr) {
        return nullptr;
    }
    Vector4 at;
    leader->GetPos(&at);
    return valkor::test::NearestEnemy(at, chara);
}

// The sample stage at the test's pad: an enemy of kind 83 speaks its action sounds from bank 60, which
// the stage loaded with the kind's character set; the pause menu holds the stage's ambience while it is
// open and the ambience plays on once it has closed.
class StageSoundPadProgram : public StagePadProgram {
protected:
    StageSoundPadProgram() : StagePadProgram(kFrameCap) {}
};

TEST_F(StageSoundPadProgram, anEnemySpeaksFromItsKindsBankAndThePauseMenuHoldsTheAmbience) {
    constexpr std::int32_t kKind83 = 83;
    constexpr std::int32_t kKind83Bank = 60;
    ASSERT_TRUE(StartToPlay(kFrameCap)) << Log();
    EXPECT_TRUE(CDefSound::IsBankRegistered(kKind83Bank));
    CActCharacter* enemy = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (enemy = NearestToLeader(kKind83)) != nullptr; })) << Log();
    // Between frames, while both workers wait: the voice the enemy's actions name by seNo.
    ASSERT_TRUE(enemy->PlayVoiceId(3));
    EXPECT_TRUE(IsLive((kKind83Bank << 16) | 3)) << "zk14_act_c_00003 of bank 60 plays";

    ASSERT_TRUE(RunUntil([] { return PlayingLoops(2) > 0; })) << Log();
    const int ambience = PlayingLoops(2);
    auto* hud = dynamic_cast<CBattleHud*>(&GetActionHud());
    ASSERT_NE(hud, nullptr);
    CPauseMenuUI& pause = hud->Ctrl().PauseMenu();
    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [&] { return pause.GetStep() != 0; })) << Log();
    EXPECT_TRUE(RunUntil([] { return PlayingLoops(2) == 0 && PausedLoops(2) > 0; }, 60))
        << "the ambience waits while the menu is open";
    ASSERT_TRUE(PressUntil(platform::input::kXInputB, [&] { return !hud->IsPauseMenuActive(); })) << Log();
    EXPECT_TRUE(RunUntil([&] { return PlayingLoops(2) == ambience; }, 60)) << "the ambience plays on";
}

// The boss's stage (boss 95 alone on stage 0's field) played with music number 39: the boss speaks from
// bank 83, which its set brought; play starts the boss loop at control 0.0; past the boss's first phase the control rises to 0.5 over the blend and holds
// there, past its second to 1.0.
class BossLoopProgram : public StagePadProgram {
protected:
    BossLoopProgram()
        : StagePadProgram(kFrameCap, []() -> Vyxlib::CTask* {
              return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 8, 1, sampledata::kBossStage,
                                                          kBossLoopMusic>;
          }) {}

    static constexpr std::int32_t kBossLoopMusic = 39;

    static constexpr std::int32_t kBossBank = 83;

    static SoundHandle LoopHandle() {
        for (SoundHandle handle = 0; handle < CriLib::CSound::kRecordCount; ++handle) {
            if (CriLib::CSound::IsHandleLive(handle) &&
                CriLib::CSound::GetHandleSoundId(handle) == CDefSound::kBossLoop) {
                return handle;
            }
        }
        return -1;
    }
    static float Control(SoundHandle handle) {
        return platform::kit::SoundPlaybackGetAisac(CriLib::CSound::GetKitPlayback(handle),
                                                    CriLib::CSound::kLoopAisacControl);
    }
    // Frames until the loop's control reaches `level`, each frame's value kept in `seen`; three times
    // the blend's five seconds of game time at 15 frames a second.
    bool BlendTo(SoundHandle loop, float level, std::vector<float>* seen) {
        return RunUntil(
            [&] {
                seen->push_back(Control(loop));
                return seen->back() >= level - 1e-4f;
            },
            225);
    }
};

TEST_F(BossLoopProgram, theBossLoopBlendsAsTheBossPassesItsPhases) {
    ASSERT_TRUE(StartToPlay(kFrameCap)) << Log();
    CActCharacter* boss = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        return (boss = NearestToLeader(sampledata::kSampleBoss)) != nullptr && GetStageBossPhase() == 0;
    })) << Log();
    // The boss's set asks for bank 83 itself and marks it asked for, so the sound layer takes it.
    EXPECT_TRUE(CDefSound::IsBankRegistered(kBossBank));
    EXPECT_TRUE(boss->PlayVoiceId(3) && IsLive((kBossBank << 16) | 3)) << "zk25_act_c_00003 of bank 83 plays";
    const SoundHandle loop = LoopHandle();
    ASSERT_GE(loop, 0) << "music 39 starts the boss loop";
    EXPECT_FLOAT_EQ(Control(loop), 0.0f);

    // Between frames, while both workers wait: a loss that takes the boss's life past its first phase's
    // 60 %. The blends run in game time, so from here the frames are paced.
    boss->AddVitality(-boss->GetMaxVitality() * 0.5f);
    PaceFrames();
    std::vector<float> first;
    ASSERT_TRUE(BlendTo(loop, 0.5f, &first)) << Control(loop) << " in phase " << GetStageBossPhase();
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_GT(first.size(), 3u) << "blended over frames";
    // Half a second of game time.
    for (int n = 0; n < 8; ++n) {
        Frame();
    }
    EXPECT_NEAR(Control(loop), 0.5f, 1e-4f) << "held";
    EXPECT_EQ(GetStageBossPhase(), 1);

    // Past its second phase's 90 points.
    boss->AddVitality(-(boss->GetVitality() - 80.0f));
    std::vector<float> second;
    ASSERT_TRUE(BlendTo(loop, 1.0f, &second)) << Control(loop) << " in phase " << GetStageBossPhase();
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
    EXPECT_GE(second.front(), 0.5f - 1e-4f);
    EXPECT_EQ(LoopHandle(), loop) << "one loop throughout";
}

} // namespace
