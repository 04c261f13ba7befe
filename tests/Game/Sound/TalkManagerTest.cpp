/*
 * Runs CActTalkManager through whole talks, frame by frame, against a recording HUD, talk files
 * built in memory and cue banks made for the purpose. The fixture loads the files and banks,
 * publishes the HUD and hooks the category volumes. A test then picks a set with one of the Init
 * calls, starts a talk with Activate and steps the sound kit and the manager together. What
 * happened is read back from the HUD's lists, the recorded volumes and the kit's play state. A
 * second, parameterized fixture swaps in damaged files and looks for the matching log text.
 */
#include "Engine/File/LoadManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Sound/ActTalkManager.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/kit/Sound.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"
#include "tools/datakit/TalkFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace soundtest {
namespace {

using CriLib::CSound;
using datakit::TalkLineSpec;
using datakit::TalkSetSpec;

// The HUD's talk window as the talk manager sees it: open from a speaker's line until closed.
struct TalkHud : IActionHud {
    void SetTalkSpeaker(std::int32_t chara, const char* text) override {
        speakers.push_back(chara);
        texts.push_back(text);
        open = true;
    }
    void SetTalkText(const char* text) override { texts.push_back(text); }
    void CloseTalkWindow() override {
        open = false;
        ++closes;
    }
    bool IsTalkWindowActive() override { return open; }
    bool IsPauseMenuOpen() const override { return menu; }
    bool IsTalkAllowed() const override { return allowed; }

    // Filled by SetTalkSpeaker alone, so a line shown in several pieces adds one speaker but
    // several texts.
    std::vector<std::int32_t> speakers;
    // Both text calls append here, which keeps the pieces of a split line in the order they were
    // shown.
    std::vector<std::string> texts;
    bool open = false;
    bool menu = false;
    bool allowed = true;
    int closes = 0;
};

// Last volume sent to categories 0 and 1, and the run of levels sent to category 0. They are
// globals because the hooks that write them capture nothing.
float g_volume[2] = {1.0f, 1.0f};
std::vector<float> g_musicSteps;

// A line name holds a group after "tk" and an eight-digit record number after the underscore:
// tk00_00000099 is looked up as record 99 of group 0.
constexpr const char* kLineA = "tk00_00000001";
constexpr const char* kLineB = "tk00_00000002";
constexpr const char* kLineQuiet = "tk00_00000003";
constexpr const char* kLineLoop = "tk00_00000004";

// Each entry is a line name, its text and the name of its voice cue in TalkBank(). An empty cue
// name makes a voiceless line, and the newlines in kLineB mark where its text is split.
datakit::Bytes Subtitles(const std::vector<datakit::TalkSubtitleSpec>& extra = {}) {
    std::vector<datakit::TalkSubtitleSpec> lines = {
        {kLineA, "Hello there", "talk_a"},
        {kLineB, "One\nTwo\nThree", "talk_b"},
        {kLineQuiet, "No voice", ""},
        {kLineLoop, "Round and round", "talk_loop"},
    };
    lines.insert(lines.end(), extra.begin(), extra.end());
    return datakit::TalkSubtitleTableBytes(lines);
}

// The first index is the talk level and the second the type passed to Activate; each entry pairs a
// line name with its speaker. Activate(0) at level 0 therefore plays kLineA by speaker 0, then
// kLineQuiet by speaker 5. Several tests rely on these exact speakers and counts.
TalkSetSpec CharaSet() {
    TalkSetSpec set;
    set[0][0] = {{kLineA, 0}, {kLineQuiet, 5}};
    set[0][1] = {{kLineB, 0}};
    set[0][2] = {{kLineLoop, 5}, {kLineA, 40}};
    set[1][0] = {{kLineQuiet, 3}};
    return set;
}

// Sub-sections 0 to 5 are left absent and 6, 7 and 8 carry the same table, so a lookup in any of
// those three finds the same lines.
datakit::Bytes SubtitleFile(const datakit::Bytes& table) {
    std::vector<std::optional<datakit::Bytes>> subs(9);
    subs[6] = table;
    subs[7] = table;
    subs[8] = table;
    return datakit::RawBlock(datakit::TalkFileBytes(subs));
}

// Fixture with the talk files loaded and the HUD published, but no Init done: each test chooses
// its own kind of talk. The two virtual byte builders let a derived fixture replace the files
// without repeating the setup.
class TalkManager : public SoundWrapperFixture {
protected:
    static void SetUpTestSuite() {
        // Runs once before the suite's first fixture is constructed, so memory is up by the time
        // the members are built. The tracker starts before the memory control.
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
    }

    void SetUp() override {
        SoundWrapperFixture::SetUp();
        ASSERT_TRUE(m_environment.Ready());
        GameSoundHooks hooks;
        hooks.getCategoryVolume = [](std::int32_t) { return 1.0f; };
        hooks.setCategoryVolume = [](std::int32_t category, float volume) {
            if (category == 0) {
                g_volume[0] = volume;
                g_musicSteps.push_back(volume);
            } else if (category == 1) {
                g_volume[1] = volume;
            }
        };
        CGameCom::SetSoundHooks(hooks);
        CGameCom::SetupSoundDefaults();
        CGameCom::SetVolumeScale(0, 1.0f);
        CGameCom::SetVolumeScale(1, 1.0f);
        // Cleared after the scales are set, so levels written during setup do not count as ducking
        // steps.
        g_musicSteps.clear();
        m_cutins.Init();
        m_caster.CreateCast(CastCreate{}, nullptr, 0);
        // The published pointer refers to a fixture member, so TearDown must withdraw it before
        // the fixture is destroyed.
        PublishActionHud(&m_hud);
        // Mission 10 maps to bank 117, which is why the sound ids in most tests are built from
        // 117.
        sMsnWrk.missionId[0] = 10;
        // The same cue sheet goes into all three banks, so a cue number means the same voice
        // whichever bank the mission selects.
        for (const int bank : {117, 81, 82}) {
            ASSERT_GE(Load(bank, TalkBank()), 0);
        }
        // The builders are virtual and called from SetUp, not from a constructor, so a derived
        // fixture's overrides take effect here.
        m_folder.AddFile(CActTalkManager::kSubtitleFile, "talk/sub.bin", SubtitleFileBytes());
        m_folder.AddFile(CActTalkManager::kTalkSetFile, "talk/set.bin", SetFileBytes());
        // The mode file keeps its talk set in sub-section 2 and has no key list.
        m_folder.AddFile(CActTalkManager::kModeTalkFile1, "talk/mode1.bin",
                         datakit::RawBlock(datakit::TalkFileBytes(
                             {std::nullopt, std::nullopt, datakit::TalkSetBytes(CharaSet())})));
        ASSERT_TRUE(m_folder.InstallTable());
        for (const FileId id : {CActTalkManager::kSubtitleFile, CActTalkManager::kTalkSetFile,
                                CActTalkManager::kModeTalkFile1}) {
            CLoadManager::RequestLoad(id, 0);
        }
        // Waits for the three requests to finish, so a test's Init finds the files already loaded.
        ASSERT_TRUE(restest::WaitLoadEnd());
    }

    void TearDown() override {
        // Exit goes first, while the HUD, the cut-in field and the volume hooks it may still use
        // are in place.
        m_talk.Exit();
        PublishActionHud(nullptr);
        m_cutins.Exit();
        CGameCom::SetSoundHooks({});
        // The mission work is global; without the reset a mission number set by one test would
        // reach later ones.
        sMsnWrk = MissionWork{};
        SoundWrapperFixture::TearDown();
    }

    virtual datakit::Bytes SubtitleFileBytes() const { return SubtitleFile(Subtitles()); }
    // Keys: character 4 in sub-section 3 (an empty set), character 0 in 4.
    virtual datakit::Bytes SetFileBytes() const {
        // A key's position selects the set: character 0 is at position 1, so its set is
        // sub-section 3 + 1 = 4. Character 4 at position 0 gets sub-section 3.
        return datakit::RawBlock(
            datakit::TalkFileBytes({std::nullopt, std::nullopt, datakit::TalkKeyBytes({4, 0}),
                                    datakit::TalkSetBytes({}), datakit::TalkSetBytes(CharaSet())}));
    }

    static datakit::Bytes TalkBank() {
        // The second field is the cue number used in sound ids and the third the length in
        // milliseconds, with -1 for a voice that loops. The break times of a split subtitle are
        // computed from the 1200 of talk_b.
        const std::vector<datakit::CueSpec> cues = {
            {"talk_a", 0, 300, 0, 5, false, 0},
            {"talk_b", 1, 1200, 0, 5, false, 0},
            {"talk_loop", 2, -1, 0, 5, false, 0},
        };
        return datakit::CueSheetBytes(
            cues, {datakit::Pcm16Wave(datakit::SineSamples(400.0f, 0.2f, 4800), 1, 48000)});
    }

    // A frame of play: the kit's tick, then the talk's step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            m_talk.Update(1.0f);
        }
    }
    // Frames until the talk ends, at most `limit`; the count.
    int RunToEnd(int limit = 2000) {
        // A result equal to the limit means the talk never ended, so callers check for less than
        // 2000. A talk that is not running gives 0.
        int n = 0;
        while (m_talk.IsTalking() && n < limit) {
            Step();
            ++n;
        }
        return n;
    }

    restest::DataFolder m_folder;
    restest::ResourceEnvironment m_environment;
    TalkHud m_hud;
    CActTalkManager m_talk;
    CutinField m_cutins;
    CActCast m_caster;

    // A cut-in of `id` shows on the stage's field (only that one).
    void ShowCutin(std::int32_t id) {
        m_cutins.Init();
        m_cutins.StartCutin(id, &m_caster, nullptr, 0, nullptr, false, false, false, 0);
    }
};

TEST(TalkBank, followsTheMissionNumber) {
    // The rows sit on both sides of the changes: 110 gives 117 but 111 gives 81, and 120 gives 81
    // but 121 gives 82.
    const std::pair<std::int32_t, std::int32_t> rows[] = {{115, 81}, {111, 81}, {120, 81}, {121, 82},
                                                          {130, 82}, {10, 117}, {110, 117}};
    for (const auto& [mission, bank] : rows) {
        EXPECT_EQ(CActTalkManager::TalkBankOf(mission), bank) << mission;
    }
}

TEST(TalkSubtitle, splitsAtNewlinesIntoThreePiecesCutOnACharacterBoundary) {
    // The extra byte in each piece is for the terminator.
    char pieces[3][CActTalkManager::kPieceBytes + 1];
    std::int32_t breaks[2] = {};
    std::int32_t count = 0;
    EXPECT_EQ(CActTalkManager::SplitSubtitle("One\nTwo\nThree", pieces, breaks, &count), 3);
    EXPECT_STREQ(pieces[0], "One");
    EXPECT_STREQ(pieces[1], "Two");
    EXPECT_STREQ(pieces[2], "Three");
    // The return value counts pieces while count holds the breaks between them. Breaks are byte
    // offsets of the newlines in the whole text: 3 after "One", and 3 + 1 + 3 = 7 after "Two".
    EXPECT_EQ(count, 2);
    EXPECT_EQ(breaks[0], 3);
    EXPECT_EQ(breaks[1], 7);
    // Only the first two newlines split; a third stays inside the last piece.
    EXPECT_EQ(CActTalkManager::SplitSubtitle("a\nb\nc\nd", pieces, breaks, &count), 3);
    EXPECT_STREQ(pieces[2], "c\nd");
    EXPECT_EQ(CActTalkManager::SplitSubtitle("plain", pieces, breaks, &count), 1);
    EXPECT_EQ(count, 0);
    // 254 ASCII bytes then a two-byte character: the cut falls before it.
    const std::string longText = std::string(254, 'x') + "\xC3\xA9" + "tail";
    CActTalkManager::SplitSubtitle(longText.c_str(), pieces, breaks, &count);
    EXPECT_EQ(std::string(pieces[0]), std::string(254, 'x'));
}

TEST_F(TalkManager, aTalkDucksTheMusicInNineStepsPlaysItsLinesAndRestores) {
    m_talk.Init(0, true, nullptr);
    EXPECT_EQ(m_talk.GetBank(), 117);
    EXPECT_FALSE(m_talk.IsTalking());
    ASSERT_TRUE(m_talk.Activate(0));
    EXPECT_TRUE(CActTalkManager::IsTalkActive());
    // A second talk is refused while one is running, and the first goes on undisturbed.
    EXPECT_FALSE(m_talk.Activate(1));
    Step(10);
    ASSERT_GE(g_musicSteps.size(), 9u);
    // The music drops by 1/30 a frame, so the ninth step reaches 1 - 9/30 = 0.7. The ten frames
    // stepped above leave one to spare.
    EXPECT_NEAR(g_musicSteps[0], 1.0f - 1.0f / 30.0f, 1e-5f);
    EXPECT_FLOAT_EQ(g_musicSteps[8], 0.7f);
    EXPECT_FLOAT_EQ(g_volume[1], 0.7f);
    const int frames = RunToEnd();
    EXPECT_LT(frames, 2000);
    EXPECT_EQ(m_hud.speakers, (std::vector<std::int32_t>{0, 5}));
    ASSERT_EQ(m_hud.texts.size(), 2u);
    EXPECT_EQ(m_hud.texts[0], "Hello there");
    EXPECT_EQ(m_hud.texts[1], "No voice");
    EXPECT_FLOAT_EQ(g_volume[0], 1.0f);
    EXPECT_FLOAT_EQ(g_volume[1], 1.0f);
    EXPECT_FALSE(CActTalkManager::IsTalkActive());
    EXPECT_FALSE(m_hud.open);
}

TEST_F(TalkManager, aLevelBelowTheDuckIsKeptAndRestored) {
    CGameCom::SetVolumeScale(0, 0.5f);
    m_talk.Init(0, true, nullptr);
    ASSERT_TRUE(m_talk.Activate(0));
    // Twelve frames go past the nine that ducking takes, so both categories have settled.
    Step(12);
    EXPECT_FLOAT_EQ(m_talk.GetVolume(0), 0.5f);
    EXPECT_FLOAT_EQ(m_talk.GetVolume(1), 0.7f);
    RunToEnd();
    EXPECT_FLOAT_EQ(m_talk.GetVolume(0), 0.5f);
    // Ducking must not raise a level that is already under 0.7, so no value sent for the music may
    // differ from 0.5, during the talk or after it.
    for (const float v : g_musicSteps) {
        EXPECT_FLOAT_EQ(v, 0.5f);
    }
}

TEST_F(TalkManager, aSubtitleWithTwoNewlinesShowsItsPiecesAtTheVoicesShares) {
    m_talk.Init(0, true, nullptr);
    ASSERT_TRUE(m_talk.Activate(1));
    // Waits for the first text. Testing IsTalking as well ends the loop if the talk stops without
    // showing one, and the assertion after it then fails instead of the test hanging.
    while (m_hud.texts.empty() && m_talk.IsTalking()) {
        Step();
    }
    ASSERT_EQ(m_hud.texts.size(), 1u);
    EXPECT_EQ(m_hud.texts[0], "One");
    // A piece starts at the voice's length times its newline offset over the text's 13 bytes: 1200
    // * 3 / 13 is about 276.9 ms and 1200 * 7 / 13 about 646.2 ms.
    EXPECT_NEAR(m_talk.GetBreakTime(0), 1200.0f * 3.0f / 13.0f, 0.01f);
    EXPECT_NEAR(m_talk.GetBreakTime(1), 1200.0f * 7.0f / 13.0f, 0.01f);
    // Reads the voice's own clock through the kit, so the piece change is measured against the
    // sound and not against counted frames.
    const auto playbackMs = [this] {
        return platform::kit::SoundPlaybackGetTimeMs(CSound::GetKitPlayback(m_talk.GetLineHandle()));
    };
    while (m_hud.texts.size() < 2 && m_talk.IsTalking()) {
        Step();
    }
    ASSERT_EQ(m_hud.texts.size(), 2u);
    EXPECT_EQ(m_hud.texts[1], "Two");
    EXPECT_GE(playbackMs(), 276);
    // The piece changes on a frame boundary, so it may come a little after 276.9 ms; the 40 ms
    // allow for that.
    EXPECT_LT(playbackMs(), 276 + 40);
    while (m_hud.texts.size() < 3 && m_talk.IsTalking()) {
        Step();
    }
    ASSERT_EQ(m_hud.texts.size(), 3u);
    EXPECT_EQ(m_hud.texts[2], "Three");
}

TEST_F(TalkManager, aVoicelessLineShowsItsTextForThirtyFrameUnits) {
    m_talk.Init(0, true, nullptr);
    // The call with true starts at level 0; the one with false moves on to level 1.
    m_talk.Init(0, false, nullptr); // level 1: one quiet line
    EXPECT_EQ(m_talk.GetLevel(), 1);
    ASSERT_TRUE(m_talk.Activate(0));
    while (!m_hud.open && m_talk.IsTalking()) {
        Step();
    }
    // Counts frames from the window's opening to its closing. Step passes 1.0 to Update, so 30
    // units are 30 frames; the cap of 100 ends the loop if the window stays open.
    int shown = 0;
    while (m_hud.open && shown < 100) {
        Step();
        ++shown;
    }
    EXPECT_EQ(shown, 30);
}

TEST_F(TalkManager, aLoopingVoiceIsStoppedAfterThirtyFrameUnitsAPiece) {
    m_talk.Init(0, true, nullptr);
    ASSERT_TRUE(m_talk.Activate(2));
    while (m_hud.texts.empty() && m_talk.IsTalking()) {
        Step();
    }
    // A sound id has the bank in its upper 16 bits and the cue number in the lower: (117 << 16) |
    // 2 is talk_loop.
    const SoundId loop = (117 << 16) | 2;
    // A looping voice has no end to wait for, so its time comes from the piece count: one piece
    // gives 30 units. It must still sound after 29 frames and be silent after 31.
    Step(29);
    EXPECT_TRUE(CSound::IsPlay(loop));
    Step(2);
    EXPECT_FALSE(CSound::IsPlay(loop));
    EXPECT_LT(RunToEnd(), 2000);
}

TEST_F(TalkManager, speakersOutsideTheFilesAreNotRequested) {
    m_talk.Init(0, true, nullptr);
    m_talk.RequestResource();
    // Level 0 names speakers 0, 5, 0, 5 and 40. Repeats are merged and 40 is left out, which
    // leaves two; speaker 3 of level 1 is not counted either.
    ASSERT_EQ(m_talk.GetSpeakerCount(), 2);
    EXPECT_EQ(m_talk.GetSpeaker(0), 0);
    EXPECT_EQ(m_talk.GetSpeaker(1), 5);
    m_talk.ReleaseResource();
}

TEST_F(TalkManager, aModeTalkStartsOnceAndOnlyForTypesZeroAndOne) {
    m_talk.InitMode(1, 0, nullptr);
    // The refused type does not use up the single start, so the next Activate still succeeds.
    EXPECT_FALSE(m_talk.Activate(2));
    ASSERT_TRUE(m_talk.Activate(1));
    m_talk.Stop(false);
    // Type 0 is valid, so this refusal comes from the talk having been started already, even
    // though it was stopped.
    EXPECT_FALSE(m_talk.Activate(0));
}

TEST_F(TalkManager, aCutinPausesTheVoiceRestoresTheVolumesAndResumesAtItsClosingStates) {
    m_talk.Init(0, true, nullptr);
    ASSERT_TRUE(m_talk.Activate(1));
    while (m_hud.texts.empty() && m_talk.IsTalking()) {
        Step();
    }
    Step(3);
    // The same handle is checked before, during and after the pause, which shows that the voice is
    // resumed and not started afresh.
    const SoundHandle line = m_talk.GetLineHandle();
    ASSERT_TRUE(CSound::IsHandlePlaying(line));
    ShowCutin(2);
    Step();
    EXPECT_TRUE(m_talk.IsPaused());
    // A paused talk does not count as active, and the volumes return to full while it waits.
    EXPECT_FALSE(CActTalkManager::IsTalkActive());
    EXPECT_FLOAT_EQ(g_volume[0], 1.0f);
    EXPECT_FALSE(CSound::IsHandlePlaying(line));
    Step(20);
    EXPECT_TRUE(m_talk.IsPaused());
    // Replaces the cut-in with one that lets the talk go on.
    ShowCutin(9);
    Step();
    EXPECT_FALSE(m_talk.IsPaused());
    EXPECT_TRUE(CActTalkManager::IsTalkActive());
    // Resuming goes straight back to 0.7 in one frame, without the nine steps of the first duck.
    EXPECT_FLOAT_EQ(g_volume[0], 0.7f);
    Step();
    EXPECT_TRUE(CSound::IsHandlePlaying(line));
}

TEST_F(TalkManager, thePauseMenuPausesAndItsCloseResumesDucked) {
    m_talk.Init(0, true, nullptr);
    ASSERT_TRUE(m_talk.Activate(1));
    // Lets the ducking finish first, so the 0.7 checked after the menu closes is a restored level
    // and not a step on the way.
    Step(12);
    m_hud.menu = true;
    Step();
    EXPECT_TRUE(m_talk.IsPaused());
    m_hud.menu = false;
    Step();
    EXPECT_FALSE(m_talk.IsPaused());
    EXPECT_FLOAT_EQ(g_volume[0], 0.7f);
}

TEST_F(TalkManager, stoppingAMissionTalkFromBank81SilencesIt) {
    sMsnWrk.missionId[0] = 115;
    m_talk.Init(0, true, nullptr);
    EXPECT_EQ(m_talk.GetBank(), 81);
    ASSERT_TRUE(m_talk.Activate(2));
    while (m_hud.texts.empty() && m_talk.IsTalking()) {
        Step();
    }
    Step();
    ASSERT_TRUE(CSound::IsPlay((81 << 16) | 2));
    m_talk.Stop(false);
    // Frame ticks the kit without updating the talk, so the silence must come from Stop itself and
    // not from a later Update.
    Frame();
    EXPECT_FALSE(CSound::IsPlay((81 << 16) | 2));
    EXPECT_FALSE(m_talk.IsTalking());
    EXPECT_FALSE(CActTalkManager::IsTalkActive());
    EXPECT_FALSE(m_hud.open);
}

TEST_F(TalkManager, afterExitNothingPlaysAndTheTalkIsNotActive) {
    m_talk.Init(0, true, nullptr);
    ASSERT_TRUE(m_talk.Activate(2));
    while (m_hud.texts.empty() && m_talk.IsTalking()) {
        Step();
    }
    ShowCutin(1);
    Step();
    ASSERT_TRUE(m_talk.IsPaused());
    // Exit is called on a paused talk: its held voice must not come back, and the volume must be
    // full. TearDown calls Exit again, so a second call has to be harmless.
    m_talk.Exit();
    Frame();
    Frame();
    EXPECT_FALSE(CSound::IsPlay((117 << 16) | 2));
    EXPECT_FALSE(CActTalkManager::IsTalkActive());
    EXPECT_FALSE(m_talk.IsTalking());
    EXPECT_FLOAT_EQ(g_volume[0], 1.0f);
    EXPECT_FALSE(m_talk.Activate(0));
}

TEST_F(TalkManager, aMissionTalkTakesItsKindsSet) {
    m_talk.InitMission(2, 0, nullptr); // sub-section 4: the character set
    EXPECT_TRUE(m_talk.HasTalk());
    m_talk.InitMission(1, 0, nullptr); // sub-section 3: empty
    EXPECT_FALSE(m_talk.HasTalk());
    // An empty set may either refuse to start or start with no lines; the check fails only if a
    // talk with lines begins.
    EXPECT_FALSE(m_talk.Activate(0) && m_talk.GetLineCount() > 0);
}

// Bad talk files: each case replaces one file; the talk still runs, bad lines hold 30 frame units.
struct BadTalkCase {
    const char* name;
    datakit::Bytes subtitles;
    datakit::Bytes sets;
    // What Activate(0) must return with these files.
    bool activates;
    // A part of the message that must appear in the captured log.
    const char* log;
};
// GoogleTest finds this by argument lookup and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const BadTalkCase& row, std::ostream* out) {
    *out << row.name;
}

// The key list holds character 0 alone, so its set is sub-section 3, the number seen in the
// expected log text.
datakit::Bytes SetsWith(const TalkSetSpec& set) {
    return datakit::RawBlock(datakit::TalkFileBytes(
        {std::nullopt, std::nullopt, datakit::TalkKeyBytes({0}), datakit::TalkSetBytes(set)}));
}

// Works on its own copy, so one table can serve several rows. There is no bounds check: at + 4
// must not pass the end of the data.
datakit::Bytes Patched(datakit::Bytes bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

std::vector<BadTalkCase> BadTalks() {
    // In this table byte 4 is the group count and byte 8 the first group's record count. The first
    // record starts at 8 + 8 = 16, with its text offset 12 bytes in and its cue name 32 bytes in.
    const datakit::Bytes table = Subtitles();
    TalkSetSpec shortNames;
    // One name too short, one without digits for the group and one with a letter inside its
    // number.
    shortNames[0][0] = {{"tk00_0001", 0}, {"tkxx_00000001", 0}, {"tk00_000x0001", 0}};
    TalkSetSpec unknown;
    // Well-formed names that lead nowhere: a group the table lacks, then a record missing from
    // group 0.
    unknown[0][0] = {{"tk09_00000001", 0}, {"tk00_00000099", 0}};
    datakit::Bytes badSet = datakit::TalkSetBytes(CharaSet());
    datakit::Bytes cueNoEnd = table;
    // The first record's cue name (bytes 32..47) filled to its end.
    std::memset(cueNoEnd.data() + 8 + 8 + 32, 'z', 16);
    // Damaged subtitles, line names or line lists still let the talk start. A set that is too
    // short, a key list that is not whole 4-byte words or a file that is not a block leaves
    // nothing to start.
    return {
        {"noSubtitleSubSection", datakit::RawBlock(datakit::TalkFileBytes({std::nullopt})),
         SetsWith(CharaSet()), true, "file 14061 has no sub-section 6"},
        {"groupCountPastTheIndex", SubtitleFile(Patched(table, 4, 1000000)), SetsWith(CharaSet()), true,
         "names 1000000 groups"},
        {"groupRecordsPastTheTable", SubtitleFile(Patched(table, 8, 100000)), SetsWith(CharaSet()), true,
         "group 0: 100000 records"},
        {"textOffsetPastTheTable", SubtitleFile(Patched(table, 16 + 12, 0xFFFFFF)), SetsWith(CharaSet()),
         true, "record 1: its text passes"},
        {"cueNameWithoutEnd", SubtitleFile(cueNoEnd), SetsWith(CharaSet()), true, "its cue name has no end"},
        {"shortOrDigitlessLineNames", SubtitleFile(table), SetsWith(shortNames), true,
         "\"tk00_0001\" of file 14084 sub-section 3 names no group"},
        {"unknownGroupAndRecord", SubtitleFile(table), SetsWith(unknown), true, "has no record 99"},
        {"lineListPastTheSet", SubtitleFile(table),
         datakit::RawBlock(datakit::TalkFileBytes(
             {std::nullopt, std::nullopt, datakit::TalkKeyBytes({0}), Patched(badSet, 4, 5000)})),
         true, "5000 lines at 240 pass the set"},
        {"shortTalkSet", SubtitleFile(table),
         datakit::RawBlock(datakit::TalkFileBytes(
             {std::nullopt, std::nullopt, datakit::TalkKeyBytes({0}), datakit::Bytes(100, 0)})),
         false, "a talk set of 100 bytes"},
        {"keyListNotWords", SubtitleFile(table),
         datakit::RawBlock(
             datakit::TalkFileBytes({std::nullopt, std::nullopt, datakit::Bytes{0, 0, 0, 0, 0, 0},
                                     datakit::TalkSetBytes(CharaSet())})),
         false, "a key list of 6 bytes"},
        {"notABlock", datakit::RawBlock(datakit::Bytes(12, 0xFF)), datakit::RawBlock(datakit::Bytes(3, 1)),
         false, "file 14084 is not a sectioned block"},
    };
}

class BadTalkFile : public TalkManager, public testing::WithParamInterface<BadTalkCase> {
protected:
    datakit::Bytes SubtitleFileBytes() const override { return GetParam().subtitles; }
    datakit::Bytes SetFileBytes() const override { return GetParam().sets; }
};

TEST_P(BadTalkFile, isLoggedAndSkippedAndTheTalkEnds) {
    // Declared before the sink that captures it by reference, so it is destroyed after the sink.
    std::string log;
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    m_talk.Init(0, true, nullptr);
    m_talk.RequestResource();
    const bool started = m_talk.Activate(0);
    EXPECT_EQ(started, GetParam().activates);
    // Rows that did not start return 0 here at once; the others must work through their bad lines
    // and finish.
    EXPECT_LT(RunToEnd(), 2000);
    EXPECT_FALSE(CActTalkManager::IsTalkActive());
    EXPECT_FLOAT_EQ(g_volume[0], 1.0f);
    EXPECT_NE(log.find(GetParam().log), std::string::npos) << log;
}

// Row names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, BadTalkFile, testing::ValuesIn(BadTalks()),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace soundtest
