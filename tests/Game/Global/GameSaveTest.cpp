// Save files and the save control: exact sizes, headers from an injected clock, round trips, refused
// files, failed writes that keep the old save, and a writer killed at random.
#include "Game/Global/GameSave.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/IniFile.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "platform/os/DurableFile.h"
#include "tests/Game/Global/GameFixture.h"
#include "tests/support/NamedRows.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace valkor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using valkor::test::PrintTo;

// A file that cannot be opened gives an empty vector, so a size check also catches a missing file.
Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads a bit from whichever work it is given, such as one copied out of a file, where
// CGameCom::IsUnlock reads the live one. Bit 13709 is word 428, bit 13.
bool Bit(const GameWork& work, int bit) {
    return ((work.unlock[bit >> 5] >> (bit & 31)) & 1u) != 0;
}

// All six values differ, so two swapped header fields cannot pass unnoticed.
platform::os::LocalDateTime FixedTime() {
    platform::os::LocalDateTime t;
    t.year = 2031;
    t.month = 3;
    t.day = 7;
    t.hour = 21;
    t.minute = 45;
    t.second = 9;
    return t;
}

// Answers as a player would: the save screen closes with or without a cancel.
class FakeSlotWidget : public ISaveSlotWidget {
public:
    void Open(bool load, bool) override {
        opened = true;
        loadMode = load;
    }
    // Counts down once per poll: with 2 it answers true twice, then false. Open does not refill
    // the count, so a used widget has to be replaced before it can run again.
    bool IsRunning() override { return framesLeft-- > 0; }
    bool IsCancelled() override { return cancel; }
    bool opened = false;
    bool loadMode = false;
    bool cancel = false;
    int framesLeft = 2;
};

class GameSave : public GameWorkFixture {
protected:
    // The order matters: the save folder is settled before MakeData, and the data home and clock
    // members are already in place because members are constructed before SetUp runs.
    void SetUp() override {
        GameWorkFixture::SetUp();
        IniFile::SetupPath();
        NewGameFromTitle();
        CGameSaveCtrl::MakeData();
        CGameSaveCtrl::Clear();
        CGameSaveCtrl::SetSelectedSlot(0);
    }
    void TearDown() override {
        // A widget is a local of the test body and is already destroyed at this point, so its
        // pointer is dropped before the save control shuts down.
        CGameSaveCtrl::SetSlotWidget(nullptr);
        CGameSaveCtrl::Exit();
        GameWorkFixture::TearDown();
    }

    static std::filesystem::path Folder() { return IniFile::GetFolderPath(); }
    // Slots count from 0 but file names from 1: slot 6 is savedata007.dat.
    static std::filesystem::path GameFile(int slot) {
        char name[32];
        std::snprintf(name, sizeof(name), "savedata%03d.dat", slot + 1);
        return Folder() / name;
    }
    static std::filesystem::path SystemFile() { return Folder() / "sysdata000.dat"; }

    // Steps the request until it ends; the results seen, in order, without the running zeros. Bounded
    // by time, not by a count of polls: on a loaded machine a job's disk work outlasts any count.
    static std::vector<std::int32_t> Run() {
        std::vector<std::int32_t> results;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::int32_t r = CGameSaveCtrl::UpdateRequest();
            if (r != 0) {
                results.push_back(r);
            }
            // Only 1 and -1 end a request. A 2 reports a failure while the request goes on, so a
            // failed one usually reads {2, 1}. If the deadline passes first, the list has no
            // closing 1.
            if (r == 1 || r == -1) {
                break;
            }
            // Waits on the running job instead of spinning; the next pass then collects its
            // result.
            if (CGameSaveCtrl::IsJobRunning()) {
                CGameSaveCtrl::WaitJobEnd(1000);
            }
        }
        return results;
    }
    // Gives the first result, not the last: for {2, 1} that is 2, the failure, while the closing 1
    // would look like success. 0 means that the deadline passed without any result.
    static std::int32_t Final(const std::vector<std::int32_t>& results) {
        return results.empty() ? 0 : results.front();
    }

    // Saves without the slot widget and leaves the slot selected for whatever request follows. A
    // failed ASSERT returns from this helper only; the test body carries on.
    static void SaveSlot(int slot) {
        CGameSaveCtrl::SetSelectedSlot(slot);
        CGameSaveCtrl::RequestAutoSave();
        ASSERT_EQ(Run(), (std::vector<std::int32_t>{1}));
    }
    static void SaveSystem() {
        CGameSaveCtrl::RequestSystemSave();
        ASSERT_EQ(Run(), (std::vector<std::int32_t>{1}));
    }

    // As members, the temporary data home and the fixed clock outlive TearDown, so the save
    // control closes while its folder still exists.
    ScopedDataHome m_home;
    platform::os::ScopedClock m_clock{{}, FixedTime};
};

TEST_F(GameSave, aSlotSaveHasItsExactSizeHeaderAndRelocatedBits) {
    CGameCom::SetMoney(4321);
    GetGameWork().player = 5;
    GetGameWork().charaFlags[5] = 3;
    // That is 12317.5 seconds; the summary splits it into 3 hours, 25 minutes and 17 seconds and
    // drops the half.
    GetGameWork().playSeconds = 3 * 3600 + 25 * 60 + 17.5f;
    CGameCom::SetUnlock(13709, true);
    ASSERT_TRUE(Bit(GetGameWork(), 13709));
    SaveSlot(3);

    const Bytes file = ReadBytes(GameFile(3));
    // A header block of 32768 bytes plus a body of 1048576.
    ASSERT_EQ(file.size(), 1081344u);
    SaveInfo info;
    std::memcpy(&info, file.data() + 9216, sizeof(info));
    EXPECT_EQ(info.bodySize, 1048576u);
    EXPECT_EQ(info.used, 1);
    EXPECT_EQ(info.callerByte, 1);
    EXPECT_EQ(info.callerWord, 5u);
    EXPECT_EQ(
        (std::vector<std::uint32_t>{info.year, info.month, info.day, info.hour, info.minute, info.second}),
        (std::vector<std::uint32_t>{2031, 3, 7, 21, 45, 9}));
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "Mar 7 2031");
    std::uint16_t hours = 0, minutes = 0;
    std::uint32_t seconds = 0, money = 0;
    // The summary for the slot list starts at byte 1024: hours and minutes in two bytes each, then
    // seconds and money in four each.
    std::memcpy(&hours, file.data() + 1024, 2);
    std::memcpy(&minutes, file.data() + 1026, 2);
    std::memcpy(&seconds, file.data() + 1028, 4);
    std::memcpy(&money, file.data() + 1032, 4);
    EXPECT_EQ((std::vector<std::uint32_t>{hours, minutes, seconds, money}),
              (std::vector<std::uint32_t>{3, 25, 17, 4321}));
    // The last byte of the 512 that begin at 1024 tells whether a summary is present; the system
    // save leaves it 0.
    EXPECT_EQ(file[1535], 1);

    auto body = std::make_unique<GameWork>();
    std::memcpy(body.get(), file.data() + 32768, sizeof(GameWork));
    EXPECT_EQ(body->version, kProgramVersion);
    // Saving moves bit 13709 to 15319 in the written copy only. The load has to move it back,
    // which the round trip in aSavedGameLoadsBackAndAppliesIt checks.
    EXPECT_TRUE(Bit(*body, 15319));
    EXPECT_FALSE(Bit(*body, 13709));
    EXPECT_TRUE(CGameCom::IsUnlock(13709)) << "the live work keeps its bits";
}

TEST_F(GameSave, theSystemSaveIsExactlyItsSize) {
    SaveSystem();
    const Bytes file = ReadBytes(SystemFile());
    // The same 32768-byte header block as a game save, with a body of only 4096 bytes.
    ASSERT_EQ(file.size(), 36864u);
    SaveInfo info;
    std::memcpy(&info, file.data() + 9216, sizeof(info));
    EXPECT_EQ(info.bodySize, 4096u);
    EXPECT_EQ(info.callerWord, 0xFFFFFFFFu);
    EXPECT_EQ(file[1535], 0) << "no summary in the system save";
}

TEST_F(GameSave, aSavedGameLoadsBackAndAppliesIt) {
    CGameCom::SetMoney(777);
    CGameCom::SetExperience(2, 5000);
    CGameCom::SetUnlock(13709, true);
    CGameCom::SetUnlock(20000, true);
    SaveSystem();
    SaveSlot(1);
    // The live values are overwritten after the save, so the checks below can pass only if the
    // load really applied the file.
    CGameCom::SetMoney(1);
    CGameCom::SetExperience(2, 0);
    CGameCom::SetUnlock(13709, false);
    CGameCom::SetUnlock(20000, false);

    CGameSaveCtrl::SetSelectedSlot(1);
    CGameSaveCtrl::RequestGameLoad();
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(CGameCom::GetMoney(), 777u);
    EXPECT_EQ(CGameCom::GetExperience(2), 5000u);
    EXPECT_TRUE(CGameCom::IsUnlock(13709));
    EXPECT_TRUE(CGameCom::IsUnlock(20000));
}

struct BadFileRow {
    const char* name;
    std::size_t size; // 0: no file
    std::int32_t chosenSlotResult;
};

class GameSaveBadFiles : public GameSave, public testing::WithParamInterface<BadFileRow> {};

// A file of any other size than a game save is refused: the work stays as it was. A chosen slot
// fails; the boot's load goes on (done) so that it never rewrites the system save.
TEST_P(GameSaveBadFiles, changeNothing) {
    const BadFileRow& row = GetParam();
    // A good system save must exist, or the system load further down would report 2 first, and
    // that failure would have nothing to do with the bad slot file.
    SaveSystem();
    if (row.size > 0) {
        WriteBytes(GameFile(0), Bytes(row.size, 0xAB));
    }
    CGameCom::SetMoney(55);
    std::vector<std::string> log;
    // The sink writes into log by reference; being declared after it, the sink is removed first.
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log.emplace_back(line); });

    CGameSaveCtrl::RequestGameLoad();
    EXPECT_EQ(Final(Run()), row.chosenSlotResult);
    EXPECT_EQ(CGameCom::GetMoney(), 55u);

    CGameSaveCtrl::RequestSystemLoad();
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(CGameCom::GetMoney(), 55u);
    // A missing file has no size to complain about, so the message is expected only where a file
    // was written.
    if (row.size > 0) {
        bool logged = false;
        for (const std::string& line : log) {
            logged = logged || line.find("bytes, a save of this kind holds 1081344") != std::string::npos;
        }
        EXPECT_TRUE(logged);
    }
}

// The size must match exactly, so the rows sit on both sides of 1081344: a header without a body,
// a full system save's size, one byte too many and double the length.
INSTANTIATE_TEST_SUITE_P(Sizes, GameSaveBadFiles,
                         testing::Values(BadFileRow{"missing", 0, 2}, BadFileRow{"short10000", 10000, 2},
                                         BadFileRow{"headerOnly", 32768, 2},
                                         BadFileRow{"systemSized", 36864, 2},
                                         BadFileRow{"oneByteLong", 1081345, 2},
                                         BadFileRow{"long", 1081344 * 2, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GameSave, aMissingSystemSaveFailsTheBootLoad) {
    CGameSaveCtrl::RequestSystemLoad();
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{2, 1}));
    // One byte under 36864, so only an exact comparison refuses it.
    WriteBytes(SystemFile(), Bytes(36864 - 1, 0));
    CGameSaveCtrl::RequestSystemLoad();
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{2, 1})) << "a short system save is refused";
}

TEST_F(GameSave, cancellingTheWidgetFailsOnceThenEnds) {
    FakeSlotWidget widget;
    widget.cancel = true;
    CGameSaveCtrl::SetSlotWidget(&widget);
    CGameSaveCtrl::RequestGameSave(true);
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(widget.opened);
    EXPECT_FALSE(widget.loadMode);
    EXPECT_FALSE(std::filesystem::exists(GameFile(0)));

    // Assigning in place keeps the registered address valid while the cancel flag and the frame
    // count start afresh.
    widget = FakeSlotWidget{};
    CGameSaveCtrl::SetSelectedSlot(4);
    CGameSaveCtrl::RequestGameSave(false);
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(std::filesystem::exists(GameFile(4)));
}

TEST_F(GameSave, theSearchFindsAnyGameSave) {
    CGameSaveCtrl::RequestFindGameData();
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{2, 1}));
    // Sixteen zero bytes are no loadable save, yet they count as found: the search does not judge
    // size or content. The name is slot 6's, so slots other than the selected one are covered.
    WriteBytes(Folder() / "savedata007.dat", Bytes(16, 0));
    CGameSaveCtrl::RequestFindGameData();
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{1}));
}

// Each row makes one step of replacing a file fail: the write, the sync to disk or the rename.
struct WriteFaultRow {
    const char* name;
    platform::os::ReplaceFault fault;
};

class GameSaveWriteFaults : public GameSave, public testing::WithParamInterface<WriteFaultRow> {};

TEST_P(GameSaveWriteFaults, failAndKeepTheOldSave) {
    CGameCom::SetMoney(100);
    SaveSlot(2);
    const Bytes old = ReadBytes(GameFile(2));
    CGameCom::SetMoney(200);
    {
        // The fault lasts for this block only and covers both kinds of save. Slot 2 already has a
        // file that must survive byte for byte, while the system save has none, so a failed first
        // write must not leave a partial file under its name.
        platform::os::ScopedReplaceFault fault(GetParam().fault);
        CGameSaveCtrl::SetSelectedSlot(2);
        CGameSaveCtrl::RequestAutoSave();
        EXPECT_EQ(Run(), (std::vector<std::int32_t>{2, 1}));
        CGameSaveCtrl::RequestSystemSave();
        EXPECT_EQ(Run(), (std::vector<std::int32_t>{2, 1}));
    }
    EXPECT_TRUE(ReadBytes(GameFile(2)) == old);
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));
}

INSTANTIATE_TEST_SUITE_P(Steps, GameSaveWriteFaults,
                         testing::Values(WriteFaultRow{"shortWrite", platform::os::ReplaceFault::kShortWrite},
                                         WriteFaultRow{"fsync", platform::os::ReplaceFault::kSync},
                                         WriteFaultRow{"rename", platform::os::ReplaceFault::kRename}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GameSave, withoutAFolderNothingIsSavedOrLoaded) {
    const std::filesystem::path working = std::filesystem::current_path();
    // Without a folder, a bare file name would land in the working directory. Moving that into the
    // temporary home puts such a stray file where the last checks look for it.
    std::filesystem::current_path(m_home.Path());
    {
        ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
        ScopedEnv noHome("HOME", nullptr);
        // Path and save data are set up again while both variables are unset; the requests below
        // use that result even though the variables are back by then.
        IniFile::SetupPath();
        CGameSaveCtrl::MakeData();
    }
    CGameSaveCtrl::RequestAutoSave();
    EXPECT_EQ(Final(Run()), 2);
    CGameSaveCtrl::RequestSystemCreate();
    EXPECT_EQ(Final(Run()), 2);
    CGameSaveCtrl::RequestSystemLoad();
    EXPECT_EQ(Final(Run()), 2);
    CGameSaveCtrl::RequestFindGameData();
    EXPECT_EQ(Final(Run()), 2);
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() / "savedata001.dat"));
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() / "sysdata000.dat"));
    // The working directory belongs to the whole process, and the temporary home does not outlast
    // this test.
    std::filesystem::current_path(working);
}

TEST_F(GameSave, theSlotListShowsOnlyWholeSaves) {
    CGameCom::SetMoney(900);
    SaveSlot(0);
    SaveSlot(5);
    Bytes damaged = ReadBytes(GameFile(5));
    // The low byte of 1048576 is 0, so this turns the stored size into 1048583 while the file
    // keeps its correct length. Only a check of the header can refuse it.
    damaged[9216] = 7; // body size
    WriteBytes(GameFile(5), damaged);
    WriteBytes(GameFile(6), Bytes(1081344, 0)); // the right size, no header
    SaveSlotSummary list[kGameSaveSlots];
    ASSERT_TRUE(CGameSaveCtrl::LoadSaveList(list));
    EXPECT_TRUE(list[0].valid);
    EXPECT_EQ(list[0].money, 900u);
    EXPECT_EQ(list[0].date[0], 2031u);
    for (int slot = 1; slot < kGameSaveSlots; ++slot) {
        EXPECT_FALSE(list[slot].valid) << "slot " << slot;
    }
}

// Listed and loads are separate because the list reads no body: damage there leaves a slot visible
// that still fails to load.
struct DamageRow {
    const char* name;
    std::size_t offset; // into the file
    std::uint8_t flip;  // the bits of that byte flipped
    bool listed;        // the slot list shows it (it reads headers only)
    bool loads;
};

class GameSaveDamage : public GameSave, public testing::WithParamInterface<DamageRow> {};

// The slot list and the load judge a header alike: one the list refuses does not load either. A body
// whose check fails is refused with the work unchanged.
TEST_P(GameSaveDamage, isJudgedAlikeByTheSlotListAndTheLoad) {
    const DamageRow& row = GetParam();
    SaveSystem();
    CGameCom::SetMoney(900);
    SaveSlot(0);
    Bytes file = ReadBytes(GameFile(0));
    ASSERT_EQ(file.size(), kGameSaveFileSize);
    // Flipping bits with a nonzero mask changes the byte whatever it held, where writing a fixed
    // value might match it by chance.
    file[row.offset] ^= row.flip;
    WriteBytes(GameFile(0), file);
    // The file holds 900 and the live work 55, so the final amount tells whether the load touched
    // the work.
    CGameCom::SetMoney(55);

    SaveSlotSummary list[kGameSaveSlots];
    ASSERT_TRUE(CGameSaveCtrl::LoadSaveList(list));
    CGameSaveCtrl::SetSelectedSlot(0);
    CGameSaveCtrl::RequestGameLoad();
    const std::int32_t loaded = Final(Run());
    EXPECT_EQ(list[0].valid, row.listed);
    EXPECT_EQ(loaded == 1, row.loads);
    EXPECT_EQ(CGameCom::GetMoney(), row.loads ? 900u : 55u);
}

// Where the body's check lies in the file, used by the damage row and by the save without a check.
constexpr std::size_t kBodyCrc = kSaveInfoOffset + offsetof(SaveInfo, bodyCrc);

// Byte 2 of the body size goes from 0x10 to 0x11, making 1114112, which list and load both refuse.
// The first and last kinds of body damage and a wrong check pass the list but fail the load. The
// summary lies outside the checked body, so a changed byte there stops neither.
INSTANTIATE_TEST_SUITE_P(
    Bytes, GameSaveDamage,
    testing::Values(DamageRow{"bodySizeByte", kSaveInfoOffset + 2, 0x01, false, false},
                    DamageRow{"moneyByte", kSaveHeaderBlock + offsetof(GameWork, money), 0x42, true, false},
                    DamageRow{"lastBodyByte", kGameSaveFileSize - 1, 0x5A, true, false},
                    DamageRow{"checkByte", kBodyCrc, 0xFF, true, false},
                    DamageRow{"summaryByte", kSaveSummaryOffset + 3, 0x33, true, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Written before the body's check was kept: the check is 0 and the save loads.
TEST_F(GameSave, aSaveWithoutItsBodyCheckStillLoads) {
    SaveSystem();
    CGameCom::SetMoney(900);
    SaveSlot(0);
    Bytes file = ReadBytes(GameFile(0));
    // A check of 0 means none was stored, so the comparison is skipped; the checkByte row above
    // shows that one which is merely wrong is refused.
    std::memset(file.data() + kBodyCrc, 0, sizeof(std::uint32_t));
    WriteBytes(GameFile(0), file);
    CGameCom::SetMoney(55);
    CGameSaveCtrl::SetSelectedSlot(0);
    CGameSaveCtrl::RequestGameLoad();
    EXPECT_EQ(Run(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(CGameCom::GetMoney(), 900u);
}

// The last request was slot 0's save; deleting slot 5 takes slot 5's file and leaves slot 0's.
TEST_F(GameSave, aDeleteTakesTheSlotItNamesNotTheLastRequestsSlot) {
    SaveSlot(5);
    SaveSlot(0);
    EXPECT_EQ(CGameSaveCtrl::DeleteGameData(5), 0);
    EXPECT_FALSE(std::filesystem::exists(GameFile(5)));
    EXPECT_TRUE(std::filesystem::exists(GameFile(0)));
    // Valid slots run from 0 to 9, so 10 and -1 are the nearest numbers outside and must be
    // refused without deleting anything.
    EXPECT_EQ(CGameSaveCtrl::DeleteGameData(10), -1);
    EXPECT_EQ(CGameSaveCtrl::DeleteGameData(-1), -1);
}

struct NameRow {
    const char* name;
    const char* base;
    std::int32_t number;
    const char* folder;
    const char* expected; // null: refused
};

class SaveFileNames : public testing::TestWithParam<NameRow> {};

TEST_P(SaveFileNames, joinFolderStemNumberAndExtension) {
    const NameRow& row = GetParam();
    // Left uninitialised on purpose of the check below: a refused name must still leave an empty,
    // terminated string in the buffer.
    char out[256];
    EXPECT_EQ(CGameSaveCtrl::MakeFileName(out, row.base, row.number, row.folder), row.expected != nullptr);
    EXPECT_STREQ(out, row.expected != nullptr ? row.expected : "");
}

// 250 characters plus a slash and the 15 of savedata001.dat make 266, more than the 256-byte
// buffer holds. It sits at file scope because the row keeps only the c_str pointer, which must
// stay valid until the test runs.
const std::string kLongFolder(250, 'f');

// The number always takes three digits, so 4 becomes 004 and 1000 is refused. A slash is added
// only if the folder lacks one, and without a folder the bare name remains.
INSTANTIATE_TEST_SUITE_P(Names, SaveFileNames,
                         testing::Values(NameRow{"game", "savedata.dat", 4, "/d", "/d/savedata004.dat"},
                                         NameRow{"folderWithSlash", "sysdata.dat", 0, "/d/",
                                                 "/d/sysdata000.dat"},
                                         NameRow{"noExtension", "save", 12, "/d", "/d/save012"},
                                         NameRow{"noFolder", "savedata.dat", 10, nullptr, "savedata010.dat"},
                                         NameRow{"tooLong", "savedata.dat", 1, kLongFolder.c_str(), nullptr},
                                         NameRow{"numberOutOfRange", "savedata.dat", 1000, "/d", nullptr}),
                         [](const auto& row) { return std::string(row.param.name); });

// A child saves the same slot over and over with bodies of one byte value each; it is killed at
// random moments. Whatever moment it died, the slot holds one whole save, old or new.
TEST_F(GameSave, aKilledWriterLeavesAWholeSave) {
    SaveRequest first;
    const std::string path = GameFile(0).string();
    Bytes body(kGameSaveBody, 0);
    first.path = path.c_str();
    first.body = body.data();
    first.bodySize = static_cast<std::int32_t>(body.size());
    // One complete save exists before any child starts, so even a child killed before finishing
    // its first write leaves something to load.
    ASSERT_EQ(CPcSaveSystem::Save(first), 0);
    // The fixed seed repeats the same delays on each run, though where the kill lands in the write
    // still depends on scheduling.
    std::mt19937 random(1234);
    for (int round = 0; round < 50; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Never ends by itself: the value wraps from 255 to 0 and only the kill stops the
            // child. After fork it fills its own copy of the body, so the parent's memory is
            // untouched.
            for (std::uint8_t value = 1;; ++value) {
                std::memset(body.data(), value, body.size());
                SaveRequest request = first;
                CPcSaveSystem::Save(request);
            }
        }
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 30000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child and makes sure it is gone before the slot is read, so no write is still
        // under way.
        waitpid(child, &status, 0);

        // Filled with a marker byte so that a load which fills only part of the buffer leaves
        // bytes that upset the count below.
        Bytes loaded(kGameSaveBody, 0xEE);
        SaveReadRequest read;
        read.path = path.c_str();
        read.body = loaded.data();
        read.bodySize = static_cast<std::int32_t>(loaded.size());
        ASSERT_EQ(CPcSaveSystem::Load(read), 0) << "round " << round;
        // Which save survived does not matter; every byte must equal the first, since a mix of two
        // saves would hold two values.
        const std::uint8_t value = loaded[0];
        ASSERT_EQ(std::count(loaded.begin(), loaded.end(), value), static_cast<std::ptrdiff_t>(loaded.size()))
            << "round " << round;
    }
    // Temporary files of killed writers may stay beside the slot; the slot itself is always whole.
}

} // namespace
} // namespace valkor::test
