/*
 * Tests CDefSound, which chooses banks, voices and room music from game state and plays them
 * through CSound. The SoundUnit fixture builds a data folder with the config, the voice and room
 * tables and a few banks, and loads everything but the banks. A bank then moves from requested, to
 * loaded as a resource, to registered as a sheet with the same number, so a sound id shifted right
 * by 16 gives its bank. The suites for damaged tables use OneResidentFile instead and expect a log
 * line and no cue.
 */
#include "Game/Sound/DefSound.h"

#include "Engine/File/LoadManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Sound/SoundGameWork.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/audio/AudioOutput.h"
#include "platform/kit/Sound.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"
#include "tools/datakit/ByteWriter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace soundtest {
namespace {

using CriLib::CSound;

// Bank files are numbered in a row, so a bank's file is this base plus the bank number. The room
// table occupies the file of bank 122, and a later test uses that to request a bank that is no
// sheet.
constexpr FileId kBankFile = CDefSound::kBankFileBase;

// The room music table as the game work's writer lays it out: records per scene at byte 4, 48-byte
// records from byte 8 with the cue name at byte 32.
datakit::Bytes RoomTable(std::int32_t perScene, const std::vector<std::string>& names) {
    datakit::ByteWriter out;
    out.U32(0);
    out.I32(perScene);
    for (const std::string& name : names) {
        // Each record is 32 zero bytes plus a 16-byte name field. For "b4_00" the field is 5
        // characters, the terminator and 16 - 5 - 1 = 10 zeros.
        out.Zeros(32);
        out.CString(name.substr(0, 15));
        // The length is capped at 15 here as in the substr above, so the padding reaches 0 for
        // long names and the unsigned subtraction cannot wrap.
        out.Zeros(16 - std::min<std::size_t>(name.size(), 15) - 1);
    }
    return out.Take();
}

std::vector<std::string> VoiceNames(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(prefix + "_" + std::to_string(i));
    }
    return names;
}

// A voice bank whose cues are the given names, each looping.
datakit::Bytes VoiceBank(const std::vector<std::string>& names) {
    std::vector<datakit::CueSpec> cues;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The cue id is the position in the list, so the order of the names fixes the lower half
        // of every sound id. Looping keeps a voice playing until something stops it, which the
        // interrupt test relies on.
        cues.push_back({names[i], static_cast<std::uint32_t>(i), -1, 0, 5, false, 0});
    }
    return datakit::RawBlock(datakit::CueSheetBytes(
        cues, {datakit::Pcm16Wave(datakit::SineSamples(500.0f, 0.2f, 480), 1, 48000)}));
}

// The hook lambdas in SetUp capture nothing and read these two variables. SetUp resets them so
// that a value set by one test does not reach the next.
bool g_alternate = false;
std::int32_t g_cleared = 0;

class SoundUnit : public testing::Test {
protected:
    // GoogleTest runs this once for each suite, and the parameterized classes derived from
    // SoundUnit are suites of their own. Both calls are therefore repeated within one process.
    static void SetUpTestSuite() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
    }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown.
        ASSERT_TRUE(m_environment.Ready());
        g_alternate = false;
        g_cleared = 0;
        SoundGameWorkHooks hooks;
        hooks.alternateForm = [](bool) { return g_alternate; };
        hooks.missionClearNum = [](std::int32_t) { return g_cleared; };
        SetSoundGameWorkHooks(hooks);
        m_folder.AddFile(CDefSound::kConfigFile, "sound/config.bin",
                         datakit::RawBlock(datakit::SoundConfigBytes(datakit::GameSoundConfig())));
        // Voice tables: character 33 and 11 and 40 say voice 0; character 2's voice 3 has three variations.
        std::vector<datakit::VoiceTableSpec> tables(71);
        // The outer index is the character number, and characters not listed here keep an empty
        // table. Voice 0 of each is named after the character, for example v33_hello.
        for (const int chara : {2, 11, 33, 40}) {
            tables[static_cast<std::size_t>(chara)].resize(10);
            tables[static_cast<std::size_t>(chara)][0] = {"v" + std::to_string(chara) + "_hello"};
        }
        tables[2][3] = VoiceNames("v2_three", 3);
        tables[2][4] = {"v2_other"};
        // Growing the table keeps voices 3 and 4 and makes index 97 valid. That voice holds the
        // cue the idle voice test expects.
        tables[2].resize(98);
        tables[2][97] = {"v2_idle"};
        m_folder.AddFile(CDefSound::kVoiceTableFile, "sound/voice.bin",
                         datakit::RawBlock(datakit::VoiceTableBlock(tables)));
        // The cue names repeat those in the voice table because a voice is found by name. The bank
        // numbers are the ones the layer picks for each character: 33 uses 113, 11 uses 115, 40
        // uses 84 and 2 uses 86.
        m_folder.AddFile(kBankFile + 113, "sound/b113.bin", VoiceBank({"v33_hello"}));
        m_folder.AddFile(kBankFile + 115, "sound/b115.bin", VoiceBank({"v11_hello"}));
        m_folder.AddFile(kBankFile + 84, "sound/b84.bin", VoiceBank({"v40_hello"}));
        m_folder.AddFile(
            kBankFile + 86, "sound/b86.bin",
            VoiceBank({"v2_hello", "v2_three_0", "v2_three_1", "v2_three_2", "v2_other", "v2_idle"}));
        // Each of these banks has six looping cues, numbered from _00 to _05. The room table below
        // refers to the first five of banks 4 and 1.
        for (const int bank : {1, 4, 118}) {
            m_folder.AddFile(
                kBankFile + bank, "sound/b" + std::to_string(bank) + ".bin",
                datakit::RawBlock(ToneSheet("b" + std::to_string(bank) + "_", 6, -1, bank == 4 ? 0 : 1)));
        }
        // With five records per scene, scene 0 owns the b4 names and scene 1 the b1 names, so
        // scene 1 starts at record 5.
        m_folder.AddFile(CDefSound::kRoomTableFile, "sound/room.bin",
                         datakit::RawBlock(RoomTable(5, {"b4_00", "b4_01", "b4_02", "b4_03", "b4_04", "b1_00",
                                                         "b1_01", "b1_02", "b1_03", "b1_04"})));
        ASSERT_TRUE(m_folder.InstallTable());
        CDefSound::Init();
        CDefSound::RequestLoadAcf();
        CLoadManager::RequestLoad(CDefSound::kVoiceTableFile, 0);
        CLoadManager::RequestLoad(CDefSound::kRoomTableFile, 0);
        // The requests only queue the files. LoadAcfSt and SetupVoiceTable read resident data, so
        // both have to come after this wait.
        ASSERT_TRUE(restest::WaitLoadEnd());
        ASSERT_TRUE(CDefSound::LoadAcfSt());
        CDefSound::SetupVoiceTable();
    }

    void TearDown() override {
        // Exit runs while the fixture's members still exist, because GoogleTest destroys the
        // fixture only after TearDown. Clearing the hooks detaches the game work from this test's
        // lambdas.
        CDefSound::Exit();
        SetSoundGameWorkHooks({});
    }

    // Requests all banks, waits once, then registers whatever has arrived. A failed assertion here
    // returns from this helper only, so the calling test goes on and fails at its own checks.
    void LoadBanks(std::initializer_list<std::int32_t> banks) {
        for (const std::int32_t bank : banks) {
            CDefSound::RequestBank(bank, false);
        }
        ASSERT_TRUE(restest::WaitLoadEnd());
        CDefSound::RegisterBank();
    }

    SoundId VoiceId() { return CSound::GetHandleSoundId(CDefSound::GetCurrentVoiceHandle()); }

    // The clock reads this member through the fixture pointer, so it is declared before m_clock.
    // No test here changes it, so time stands still for code that asks the clock.
    std::uint64_t m_now = 1'000'000'000;
    platform::os::ScopedClock m_clock{[this] { return m_now; }};
    platform::audio::ScopedCapture m_capture{4800};
    restest::DataFolder m_folder;
    restest::ResourceEnvironment m_environment;
};

struct VoiceBankCase {
    const char* name;
    std::int32_t chara;
    bool alternate;
    std::int32_t bank;
};
// Rows print by name.
void PrintTo(const VoiceBankCase& row, std::ostream* out) {
    *out << row.name;
}
// The alternate column feeds both the hook and the argument of PlayVoice, so the two sources of
// that state agree in every row.
const VoiceBankCase kVoiceBanks[] = {
    {"character33FromBank113", 33, false, 113},
    {"character11InTheAlternateFormFromBank115", 11, true, 115},
    {"character40FromBank84", 40, false, 84},
};

class VoiceOfCharacter : public SoundUnit, public testing::WithParamInterface<VoiceBankCase> {};

TEST_P(VoiceOfCharacter, loadsAndPlaysTheCharactersBank) {
    g_alternate = GetParam().alternate;
    // No bank has been requested before this call. PlayVoice has to load the bank, register it and
    // start the cue before it returns, since the checks follow directly.
    CDefSound::PlayVoice(GetParam().chara, 0, true, 0, 0, GetParam().alternate, false);
    EXPECT_EQ(CDefSound::GetCurrentVoiceBank(), GetParam().bank);
    EXPECT_TRUE(CDefSound::IsBankRegistered(GetParam().bank));
    EXPECT_EQ(VoiceId() >> 16, GetParam().bank);
    EXPECT_TRUE(CDefSound::IsPlayVoice());
}

INSTANTIATE_TEST_SUITE_P(Rows, VoiceOfCharacter, testing::ValuesIn(kVoiceBanks),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SoundUnit, aVariationPastTheCountFallsBackToTheFirst) {
    // Voice 3 has variations 0 to 2, so 5 is out of range and gives v2_three_0, while 2 is the
    // last valid one. Interrupt is on in both calls because the first voice loops and would
    // otherwise block the second.
    CDefSound::PlayVoice(2, 3, true, 0, 5, false, false);
    EXPECT_EQ(VoiceId(), CSound::GetSoundId("v2_three_0"));
    CDefSound::PlayVoice(2, 3, true, 0, 2, false, false);
    EXPECT_EQ(VoiceId(), CSound::GetSoundId("v2_three_2"));
}

TEST_F(SoundUnit, aVoiceWithoutInterruptIsDroppedWhileOnePlaysAndWithInterruptReplacesIt) {
    CDefSound::PlayVoice(2, 0, false, 0, 0, false, false);
    const SoundHandle first = CDefSound::GetCurrentVoiceHandle();
    CDefSound::PlayVoice(2, 4, false, 0, 0, false, false);
    // The dropped request leaves the handle and its sound id as they were. Both are compared,
    // because a replacement could reuse the same record.
    EXPECT_EQ(CDefSound::GetCurrentVoiceHandle(), first);
    EXPECT_EQ(VoiceId(), CSound::GetSoundId("v2_hello"));
    CDefSound::PlayVoice(2, 4, true, 0, 0, false, false);
    EXPECT_EQ(VoiceId(), CSound::GetSoundId("v2_other"));
    // The replaced voice is really stopped and does not go on playing underneath the new one.
    EXPECT_FALSE(CSound::IsPlay(CSound::GetSoundId("v2_hello")));
    CDefSound::StopVoice();
    EXPECT_FALSE(CDefSound::IsPlayVoice());
}

TEST_F(SoundUnit, theIdleVoiceOfTheSystemVoiceCharacterPlaysOnceItsIntervalHasRun) {
    CGameCom::SetSysVoiceChara(2);
    // One below the interval nothing plays and the timer only counts up. At 10800 the voice starts
    // and the timer falls back to near zero, so the next one has to wait the whole interval again.
    float timer = 10799.0f;
    EXPECT_EQ(CDefSound::PlayIdleVoice(&timer, CDefSound::GetIdleVoiceInterval()), 0);
    EXPECT_GT(timer, 10799.0f);
    EXPECT_FALSE(CDefSound::IsPlayVoice());
    timer = 10800.0f;
    EXPECT_EQ(CDefSound::PlayIdleVoice(&timer, CDefSound::GetIdleVoiceInterval()), 1);
    EXPECT_EQ(VoiceId(), CSound::GetSoundId("v2_idle"));
    EXPECT_LT(timer, 10.0f);
    // The system voice character is global state that TearDown does not reset, so the test puts it
    // back itself.
    CGameCom::SetSysVoiceChara(0);
}

TEST_F(SoundUnit, switchingTheVoiceCharacterReleasesTheOldBankAndRequestsTheNew) {
    CDefSound::PlayVoice(2, 0, true, 0, 0, false, false);
    ASSERT_TRUE(CDefSound::IsBankRegistered(86));
    // The old bank is released at once, but the new one is only requested. Bank 113 already counts
    // as current while its file is still loading.
    CDefSound::SetVoiceChara(33, false, false);
    EXPECT_FALSE(CDefSound::IsBankRegistered(86));
    EXPECT_TRUE(CDefSound::IsBankRequested(113));
    EXPECT_EQ(CDefSound::GetCurrentVoiceBank(), 113);
    CDefSound::SetVoiceChara(40, false, false); // past 34: ignored
    EXPECT_EQ(CDefSound::GetCurrentVoiceBank(), 113);
}

TEST_F(SoundUnit, pausingTheLoopsSparesTheMusicBanksAndOneShots) {
    LoadBanks({1, 4});
    // Both cues loop, so the bank alone decides the outcome: bank 4 plays on and bank 1 is paused.
    const SoundHandle music = CSound::PlayDefault(0x40000, 1.0f, 2);
    const SoundHandle loop = CSound::PlayDefault(0x10000, 1.0f, 0);
    CDefSound::PauseLoopAll();
    EXPECT_TRUE(CSound::IsHandlePlaying(music));
    EXPECT_FALSE(CSound::IsHandlePlaying(loop));
    CDefSound::ResumeAllSound();
    EXPECT_TRUE(CSound::IsHandlePlaying(loop));
}

TEST_F(SoundUnit, aRegisteredBankIsNotRequestedAgainUntilReleased) {
    LoadBanks({4});
    ASSERT_TRUE(CDefSound::IsBankRegistered(4));
    EXPECT_FALSE(CResManager::IsBuilt(kBankFile + 4)); // the wrapper keeps its own copy
    CDefSound::RequestBank(4, false);
    // The wait ends with no file of this bank built, which shows that the repeated request was
    // dropped.
    ASSERT_TRUE(restest::WaitLoadEnd());
    EXPECT_FALSE(CResManager::IsBuilt(kBankFile + 4));
    CDefSound::ReleaseBank(4);
    EXPECT_FALSE(CDefSound::IsBankRegistered(4));
    CDefSound::RequestBank(4, false);
    ASSERT_TRUE(restest::WaitLoadEnd());
    // After a release the request does load the file. The resource stays built until RegisterBank
    // takes the sheet over.
    EXPECT_TRUE(CResManager::IsBuilt(kBankFile + 4));
    CDefSound::RegisterBank();
    EXPECT_TRUE(CDefSound::IsBankRegistered(4));
}

// The boss sets ask for bank 83's file themselves and mark it in the sound layer.
TEST_F(SoundUnit, aBankFileAnotherLoaderAskedForIsTakenOnceMarked) {
    EXPECT_FALSE(CDefSound::IsBankHeld(4));
    // This goes straight to the load manager, so the file becomes resident while the sound layer
    // has no mark for the bank.
    CLoadManager::RequestLoad(kBankFile + 4, 7);
    ASSERT_TRUE(restest::WaitLoadEnd());
    CDefSound::RegisterBank();
    EXPECT_FALSE(CDefSound::IsBankRegistered(4)) << "unmarked, the sound layer does not take it";
    // A mark set after the load has finished is enough, since the next RegisterBank picks the file
    // up. The bank counts as held from the mark on, before it is registered.
    CDefSound::MarkBankRequested(4);
    EXPECT_TRUE(CDefSound::IsBankHeld(4));
    CDefSound::RegisterBank();
    EXPECT_TRUE(CDefSound::IsBankRegistered(4));
    CDefSound::ReleaseBank(4);
    EXPECT_FALSE(CDefSound::IsBankHeld(4));
    // Valid bank numbers run from 0 to kBankCount - 1. The values just outside are ignored when
    // marking and read as not held.
    CDefSound::MarkBankRequested(-1);
    CDefSound::MarkBankRequested(CDefSound::kBankCount);
    EXPECT_FALSE(CDefSound::IsBankHeld(-1));
    EXPECT_FALSE(CDefSound::IsBankHeld(CDefSound::kBankCount));
}

TEST_F(SoundUnit, aBankFileThatIsNotASheetIsRefusedAndMayBeAskedForAgain) {
    std::string log;
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    LoadBanks({122}); // file 10548, the room table
    EXPECT_FALSE(CDefSound::IsBankRegistered(122));
    // The refusal clears the request mark as well. If the mark stayed, the bank would look as if
    // it were still on its way.
    EXPECT_FALSE(CDefSound::IsBankRequested(122));
    EXPECT_NE(log.find("sheet 122"), std::string::npos) << log;
}

TEST_F(SoundUnit, stopSoundExceptSparesTheNamedBankAndTheSheetsPast117) {
    LoadBanks({1, 4, 118});
    const SoundHandle kept = CSound::PlayDefault(0x40000, 1.0f, 2);
    const SoundHandle stopped = CSound::PlayDefault(0x10000, 1.0f, 0);
    // 0x76 is 118, the first sheet past 117. It is spared without being named in the list.
    const SoundHandle late = CSound::PlayDefault(0x760000, 1.0f, 0);
    CDefSound::StopSoundExcept({4});
    EXPECT_TRUE(CSound::IsHandlePlaying(kept));
    EXPECT_FALSE(CSound::IsHandleLive(stopped));
    EXPECT_TRUE(CSound::IsHandlePlaying(late));
}

TEST_F(SoundUnit, busPresetsSetTheSendOfTheirBusAndLeaveOtherStagesAlone) {
    CDefSound::SetBusPreset(2);
    // Preset 2 drives control 4 and bus 3, for categories 1 and 5 alike. Category 0 is not part of
    // it and stays at -1.
    for (const std::int32_t category : {1, 5}) {
        EXPECT_FLOAT_EQ(platform::kit::SoundCategoryGetAisacControl(category, 4), 1.0f) << category;
        EXPECT_FLOAT_EQ(platform::kit::SoundCategoryGetBusSend(category, 3), 1.0f) << category;
    }
    EXPECT_FLOAT_EQ(platform::kit::SoundCategoryGetAisacControl(0, 4), -1.0f);
    // Preset 50 is no preset, so the values set by preset 2 must remain.
    CDefSound::SetBusPreset(50);
    EXPECT_FLOAT_EQ(platform::kit::SoundCategoryGetAisacControl(1, 4), 1.0f);
    // Changing to another preset takes the previous one's control back to -1, so two presets do
    // not add up.
    CDefSound::SetBusPreset(3);
    EXPECT_FLOAT_EQ(platform::kit::SoundCategoryGetAisacControl(1, 4), -1.0f);
    EXPECT_EQ(platform::kit::SoundCategoryGetAttachedAisac(1, 0), 0); // the loudness control again
}

TEST_F(SoundUnit, theOptionLayerScalesTheCategoryPairsThroughTheBoundHooks) {
    for (std::int32_t k = 0; k < 3; ++k) {
        // Scales of 1.0 make the expected result the plain volume, 0.5 x 1.0 = 0.5.
        CGameCom::SetVolumeScale(k, 1.0f);
    }
    CDefSound::SetupCategoryVolumes();
    CGameCom::SetSoundVolume(0, 0.5f);
    EXPECT_FLOAT_EQ(CSound::GetCategoryVolume(0), 0.5f);
    // Volume kind 0 covers the pair of categories 0 and 68. Category 1 belongs to another kind and
    // keeps 1.0.
    EXPECT_FLOAT_EQ(CSound::GetCategoryVolume(68), 0.5f);
    EXPECT_FLOAT_EQ(CSound::GetCategoryVolume(1), 1.0f);
}

struct RoomCase {
    const char* name;
    std::int32_t cleared;
    const char* cue;
};
// Rows print by name.
void PrintTo(const RoomCase& row, std::ostream* out) {
    *out << row.name;
}
// Scene 0 has records 0 to 4. Nothing cleared gives the first record, and both 5 and 9 cleared end
// on record 4, so the count can grow past the table without leaving the scene.
const RoomCase kRooms[] = {
    {"noMissionClearedPlaysRecord0", 0, "b4_00"},
    {"fiveClearedPlayRecord4", 5, "b4_04"},
    {"moreClearedThanRecordsStayOnTheLast", 9, "b4_04"},
};

class RoomMusic : public SoundUnit, public testing::WithParamInterface<RoomCase> {};

TEST_P(RoomMusic, playsTheSceneRecordOfTheClearedCount) {
    LoadBanks({1, 4});
    // The count has to be set before RequestBGM, which reads it through the hook when it picks the
    // record.
    g_cleared = GetParam().cleared;
    CDefSound::RequestBGM(0);
    EXPECT_EQ(CDefSound::GetRoomBgmID(0), CSound::GetSoundId(GetParam().cue));
    EXPECT_EQ(CSound::GetHandleSoundId(CDefSound::GetRoomBgmHandle()), CSound::GetSoundId(GetParam().cue));
}

INSTANTIATE_TEST_SUITE_P(Rows, RoomMusic, testing::ValuesIn(kRooms),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SoundUnit, roomMusicRequestedTwiceDoesNotRestartAndStopsOnRequest) {
    LoadBanks({1, 4});
    CDefSound::RequestBGM(1);
    const SoundHandle handle = CDefSound::GetRoomBgmHandle();
    // A restart could land in the same record and return the same handle. The kit's playback id
    // would differ, so that is what gets compared.
    const std::uint32_t playback = CSound::GetKitPlayback(handle);
    CDefSound::RequestBGM(1);
    EXPECT_EQ(CSound::GetKitPlayback(handle), playback);
    // Exactly one playback stops, so the second request did not start another beside the first.
    // This stop goes through CSound directly, without telling the room music.
    EXPECT_EQ(CSound::StopById(CSound::GetSoundId("b1_00")), 1);
    CDefSound::RequestBGM(1);
    CDefSound::StopRoomBGM();
    EXPECT_EQ(CDefSound::GetRoomBgmHandle(), -1);
    EXPECT_FALSE(CSound::IsPlay(CSound::GetSoundId("b1_00")));
}

TEST_F(SoundUnit, characterMusicNamesAndTheirAlternatives) {
    char name[16] = "x";
    CDefSound::GetBgmName(3, name, false);
    EXPECT_STREQ(name, "bgm122");
    CDefSound::GetBgmName(3, name, true);
    EXPECT_STREQ(name, "bgm017");
    CDefSound::GetBgmName(22, name, true);
    EXPECT_STREQ(name, "bgm141");
    CDefSound::GetBgmName(50, name, false);
    // The buffer held bgm141 before this call, so a character without music gets an empty string
    // written and does not keep the old name.
    EXPECT_STREQ(name, "");
    CDefSound::GetBgmName(99, name, false);
    EXPECT_STREQ(name, "bgm119");
}

// A file the reader must refuse, by row.
struct BadFileRow {
    const char* name;
    // A plain function pointer, so the rows use lambdas without captures, and the bytes are built
    // only when a row's test runs.
    datakit::Bytes (*bytes)();
};
// Rows print by name.
void PrintTo(const BadFileRow& row, std::ostream* out) {
    *out << row.name;
}

// One file of a fresh data folder, loaded and resident, for the refusal tests.
class OneResidentFile {
public:
    OneResidentFile(FileId id, const datakit::Bytes& block) {
        m_folder.AddFile(id, "file.bin", block);
        // GoogleTest's fatal assertions cannot be used in a constructor, so the steps are gathered
        // in m_ready and each test asserts Ready(). If the table was not installed, the wait is
        // skipped.
        m_ready = m_folder.InstallTable();
        CLoadManager::RequestLoad(id, 0);
        m_ready = m_ready && restest::WaitLoadEnd();
    }
    bool Ready() const { return m_ready; }

private:
    // Members are constructed in the order they are declared. As the first one, this starts the
    // memory system before the environment and the folder are built; these suites have no
    // SetUpTestSuite to do it.
    struct MemoryStart {
        MemoryStart() {
            Vyxlib::InitMemoryTrack();
            MemoryCtrl::Init();
        }
    } m_memory;
    restest::ResourceEnvironment m_environment;
    restest::DataFolder m_folder;
    bool m_ready = false;
};

// Voice tables the reader must refuse, character by character.
const BadFileRow kBadTables[] = {
    {"tooShortForItsCounts", [] { return datakit::Bytes(100, 0); }},
    {"aNegativeCount",
     [] {
         datakit::Bytes t = datakit::VoiceTableBytes({{"a"}});
         // Both bytes of the first count become 0xFF, which reads as -1 in a signed 16-bit field.
         t[0] = 0xFF, t[1] = 0xFF;
         return t;
     }},
    {"countsPastItsRecords",
     [] {
         datakit::Bytes t = datakit::VoiceTableBytes({{"a"}});
         // The count now claims nine where the table carries a single record, so following it
         // would read past the data.
         t[0] = 9;
         return t;
     }},
    {"aNameWithoutEnd",
     [] {
         datakit::Bytes t = datakit::VoiceTableBytes({{"a"}});
         // Filling up to the last byte leaves no terminator, so a search for the end of the name
         // has to stop at the table's end.
         std::fill(t.begin() + 364, t.end(), 'x');
         return t;
     }},
};

class BadVoiceTable : public testing::TestWithParam<BadFileRow> {};

TEST_P(BadVoiceTable, isLeftOutWithALogLine) {
    datakit::BinListWriter list;
    // The damaged table is the first entry of the list and so belongs to character 0, the number
    // expected in the log.
    list.Add(GetParam().bytes());
    datakit::BinBlockWriter block;
    block.AddSection(5, list.Build());
    const OneResidentFile file(CDefSound::kVoiceTableFile, datakit::RawBlock(block.Build()));
    ASSERT_TRUE(file.Ready());
    std::string log;
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    CDefSound::SetupVoiceTable();
    EXPECT_NE(log.find("character 0"), std::string::npos) << log;
    EXPECT_EQ(CDefSound::GetVoiceCueName(0, 0, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, BadVoiceTable, testing::ValuesIn(kBadTables),
                         [](const auto& row) { return std::string(row.param.name); });

// Room tables the reader must refuse: no cue, a log line, nothing played.
const BadFileRow kBadRooms[] = {
    {"noHeader", [] { return datakit::Bytes(6, 0); }},
    {"noRecordsPerScene", [] { return RoomTable(0, {"b4_00"}); }},
    {"sceneRecordsPastTheEnd",
     [] {
         // Scene 1 would start at record 5, but the table holds only two records.
         return RoomTable(5, {"b4_00", "b4_01"});
     }},
    {"aNameWithoutEnd",
     [] {
         datakit::Bytes t = RoomTable(1, {"b4_00"});
         std::fill(t.begin() + 8 + 32, t.end(), 'x');
         return t;
     }},
};

class BadRoomTable : public testing::TestWithParam<BadFileRow> {};

TEST_P(BadRoomTable, givesNoCueWithALogLine) {
    const OneResidentFile file(CDefSound::kRoomTableFile, datakit::RawBlock(GetParam().bytes()));
    ASSERT_TRUE(file.Ready());
    std::string log;
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    EXPECT_EQ(CDefSound::GetRoomBgmID(1), -1);
    EXPECT_NE(log.find("RequestBGM: "), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Rows, BadRoomTable, testing::ValuesIn(kBadRooms),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace soundtest
