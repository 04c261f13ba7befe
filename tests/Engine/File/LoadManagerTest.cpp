/*
 * Drives CLoadManager from request to built resource. RequestLoad queues a file, the loader binds
 * it, reads it into the cache and unbinds it, and a deploy step then builds it in CResManager.
 * Switching deployment off separates the last step, so tests can look at files that are read but
 * not built. The script of the DataFolder slows or breaks chosen files, and the active bind count
 * shows whether binder slots came back. Later tests use a 1 MiB cache to force waiting, eviction
 * and competition between threads.
 */
#include "Engine/File/LoadManager.h"

#include "Engine/File/FileSystem.h"
#include "Engine/File/ResManager.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/support/LogText.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace restest {
namespace {

using valkor::test::LogText;
using valkor::test::PrintTo;

// The file type for data without a block header: GetData gives back the bytes of the file
// unchanged.
constexpr std::uint8_t kPlain = 3;

class LoadManagerTest : public testing::Test {
protected:
    // The cache size is fixed when the environment is constructed, before SetUp runs, so a derived
    // fixture has to pass it here.
    explicit LoadManagerTest(std::uint64_t cacheSize = 64ull << 20) : m_environment(cacheSize) {}
    void SetUp() override {
        ASSERT_TRUE(m_environment.Ready());
        // Type 1 is the one the tests give to TypedBlock; without a builder for it those blocks
        // could not become objects.
        RegisterTestBuilder(1);
    }
    // The switch is static and several tests turn it off, so it is turned on again for the next
    // one.
    void TearDown() override { CLoadManager::SetDeployEnable(1); }

    DataFolder m_folder;
    ResourceEnvironment m_environment;
};

TEST_F(LoadManagerTest, batchIsReadAndBuiltWithTheRightCountsAndNames) {
    const Bytes plain = Pattern(5000, 1);
    const Bytes models =
        datakit::TypedBlock(1, {"body", "face", "hair"}, {Pattern(40, 2), Pattern(24, 3), Pattern(8, 4)});
    const Bytes raw = datakit::RawBlock(Pattern(700, 5));
    // A container with one block of named objects and one raw block. The names are reached through
    // the container's own id. GetData gives the inner raw block with its header, while for file
    // 102, a raw block by itself, it gives the 700 bytes of content alone.
    const Bytes container = datakit::ContainerBlock(
        {datakit::TypedBlock(1, {"m0", "m1"}, {Pattern(16, 6), Pattern(16, 7)}), raw});
    m_folder.AddFile(100, "data/plain.bin", plain, kPlain);
    m_folder.AddFile(101, "chara/models.bin", models);
    m_folder.AddFile(102, "data/raw.bin", raw);
    m_folder.AddFile(103, "stage/pack.bin", container);
    ASSERT_TRUE(m_folder.InstallTable());

    CLoadManager::RequestLoad(100, -1);
    CLoadManager::RequestLoad(101, 7);
    CLoadManager::RequestLoad(102, 7);
    CLoadManager::RequestLoad(103, 6);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_FALSE(CLoadManager::IsBusy());

    for (FileId id : {100, 101, 102, 103}) {
        EXPECT_TRUE(CResManager::IsBuilt(id)) << id;
    }
    std::uint64_t size = 0;
    const auto* data = static_cast<const std::uint8_t*>(CResManager::GetData(100, &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, data + size), plain);
    EXPECT_EQ(CResManager::GetGex2Num(101), 3);
    EXPECT_EQ(CResManager::GetGex2Index(101, "hair"), 2);
    data = static_cast<const std::uint8_t*>(CResManager::GetData(102, &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, data + size), Pattern(700, 5));
    EXPECT_EQ(CResManager::GetGex2Num(103), 2);
    EXPECT_EQ(CResManager::GetGex2Index(103, "m1"), 1);
    data = static_cast<const std::uint8_t*>(CResManager::GetData(103, &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, data + size), raw);
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
}

// The file system's slots live in the manager's work block: a restart (the regions given back and
// taken again in between, as a second top controller in one process does) must not find old slots.
TEST_F(LoadManagerTest, exitEndsTheFileSystemSoThatARestartReadsAgain) {
    // The fixture has already started the manager, so it is ended first and Init then builds the
    // file system anew.
    CLoadManager::Exit();
    EXPECT_FALSE(CriLib::CFileSystem::IsInitialized());
    ASSERT_TRUE(CLoadManager::Init());
    m_folder.AddFile(100, "data/plain.bin", Pattern(300, 9), kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::RequestLoad(100, -1);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_TRUE(CResManager::IsBuilt(100));
}

TEST_F(LoadManagerTest, loadEndIsFalseBeforeAnyFileIsQueued) {
    EXPECT_FALSE(CLoadManager::IsLoadEnd());
}

// A stage's load steps wait on it in tests that never start the loader: a request then is dropped, so
// nothing is pending (it answered "not yet" for ever).
TEST_F(LoadManagerTest, withoutTheLoaderStartedNothingIsPending) {
    CLoadManager::Exit();
    CLoadManager::RequestLoad(100, -1);
    EXPECT_TRUE(CLoadManager::IsLoadEnd());
    // Started again so that the fixture takes down the same state that it set up.
    ASSERT_TRUE(CLoadManager::Init());
}

TEST_F(LoadManagerTest, requestOfABuiltFileEndsAtOnceWithoutReadingIt) {
    m_folder.AddFile(110, "a.bin", Pattern(64, 1), kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::RequestLoad(110, -1);
    ASSERT_TRUE(WaitLoadEnd());
    // A second request is satisfied even with its cache block evicted and the file gone from the folder.
    CResManager::FreeCache(CResManager::GetCacheSize());
    ASSERT_EQ(CResManager::GetRecord(110)->m_cacheData, nullptr);
    std::filesystem::remove(m_folder.Root() / "GameData/a.bin");
    CLoadManager::RequestLoad(110, -1);
    EXPECT_FALSE(CLoadManager::IsBusy());
    EXPECT_TRUE(CLoadManager::IsLoadEnd());
    EXPECT_TRUE(CResManager::IsBuilt(110));
}

TEST_F(LoadManagerTest, builtFileRequestedFirstEverStillEndsTheBatch) {
    m_folder.AddFile(111, "a.bin", Pattern(64, 1), kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    // Built without the loader, so the manager has not queued anything yet when the request comes.
    // The batch must still count as ended, although IsLoadEnd is false before a first request.
    void* block = CResManager::AllocWorkBuffer(111, 64, -1, kPlain, 0);
    ASSERT_NE(block, nullptr);
    CResManager::LoadEnd(111);
    CResManager::RegisterData(111);
    CLoadManager::RequestLoad(111, -1);
    EXPECT_TRUE(WaitLoadEnd(5));
}

TEST_F(LoadManagerTest, oneFileRequestedTwiceInABatchIsBuiltOnce) {
    m_folder.AddFile(112, "twice.bin", datakit::TypedBlock(1, {"a"}, {Pattern(16, 1)}));
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::RequestLoad(112, 7);
    CLoadManager::RequestLoad(112, 7);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_TRUE(CResManager::IsBuilt(112));
    EXPECT_EQ(CResManager::GetGex2Num(112), 1);
    // Cleared after the build, so the count covers FreeData alone. The block has one object; a
    // second one from a double build would make it 2.
    g_destroyedObjects = 0;
    CResManager::FreeData(112);
    EXPECT_EQ(g_destroyedObjects.load(), 1);
}

TEST_F(LoadManagerTest, missingFileLogsNotOpenAndStaysUnread) {
    LogText log;
    m_folder.AddMissing(120, "gone.bin", kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::RequestLoad(120, -1);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_TRUE(log.Has("GameData/gone.bin is Not Open\n"));
    // The batch ends although the file failed, and neither flag is set, so the file can be
    // requested again.
    EXPECT_EQ(CResManager::GetFlags(120) & (kResRead | kResBuilt), 0u);
}

// A screen may ask for a missing file every frame: each file's line is written once, and an id the
// table does not name (whose path is the folder alone) is named by its number.
TEST_F(LoadManagerTest, aMissingFilesLineIsWrittenOnceAndNamesAnUnnamedFileByItsId) {
    LogText log;
    m_folder.AddMissing(120, "gone.bin", kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    for (int frame = 0; frame < 3; ++frame) {
        CLoadManager::RequestLoad(120, -1);
        CLoadManager::RequestLoad(125, -1);
        ASSERT_TRUE(WaitLoadEnd());
    }
    // Six failing requests leave two lines, one for each file. The last count would also find a
    // line with other wording around the same message.
    EXPECT_EQ(log.Count("GameData/gone.bin is Not Open\n"), 1);
    EXPECT_EQ(log.Count("GameData/ is Not Open: file 125 has no name in the file-name table\n"), 1);
    EXPECT_EQ(log.Count("is Not Open"), 2);
}

TEST_F(LoadManagerTest, loadedFilesAreListedWithTheirRelativePaths) {
    m_folder.AddFile(130, "list/a.bin", Pattern(32, 1), kPlain);
    // In the table but not requested, so the listing must leave it out.
    m_folder.AddFile(131, "list/b.bin", Pattern(32, 2), kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::RequestLoad(130, 7);
    ASSERT_TRUE(WaitLoadEnd());
    // Created after the load, so it catches the listing and not the messages of the load itself.
    LogText log;
    CFileNameInfo::PrintLoadedFiles();
    EXPECT_TRUE(log.Has("[  130 ][  7 ]Regist[ 3 ]---/list/a.bin - 0x"));
    EXPECT_FALSE(log.Has("/list/b.bin"));
}

TEST_F(LoadManagerTest, kitErrorsReachTheDebugLog) {
    LogText log;
    platform::kit::FsSetErrorCallback(CriLib::ErrorCallback);
    m_folder.AddMissing(132, "absent.bin", kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::RequestLoad(132, -1);
    ASSERT_TRUE(WaitLoadEnd());
    // Taken out again before the test ends, because the callback is global to the kit.
    platform::kit::FsSetErrorCallback(nullptr);
    EXPECT_TRUE(log.Has("CriFS error file not found\n"));
}

TEST_F(LoadManagerTest, idsOutsideTheTableAreIgnored) {
    // The two ids just outside the table, one at either end. Neither may leave anything queued.
    CLoadManager::RequestLoad(-1, -1);
    CLoadManager::RequestLoad(CResManager::kRecordCount, -1);
    EXPECT_FALSE(CLoadManager::IsBusy());
}

// Failed binds, failed reads and short reads must each give their binder slot back: with eight slots,
// a slot kept by each failure would fail every later file.
struct FailureCase {
    const char* name;
    // The fields are, in order: busy polls of the bind, bind failure, busy polls of the read, read
    // failure, and the number of bytes the read falls short.
    platform::kit::FsFault fault;
    const char* log;
};

class LoadFailureTest : public LoadManagerTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, tenFailingFilesLeaveTheNextFileLoadable) {
    LogText log;
    // Ten failures are more than the eight slots. File 210 is requested last, so it loads only if
    // the failures before it gave their slots back.
    for (FileId id = 200; id < 210; ++id) {
        const std::string name = "bad/" + std::to_string(id) + ".bin";
        m_folder.AddFile(id, name, Pattern(128, 1), kPlain);
        m_folder.Script().SetFault(m_folder.PathOf(name), GetParam().fault);
    }
    m_folder.AddFile(210, "good.bin", Pattern(128, 2), kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    for (FileId id = 200; id <= 210; ++id) {
        CLoadManager::RequestLoad(id, -1);
    }
    ASSERT_TRUE(WaitLoadEnd());
    for (FileId id = 200; id < 210; ++id) {
        EXPECT_FALSE(CResManager::IsBuilt(id)) << id;
    }
    EXPECT_TRUE(CResManager::IsBuilt(210));
    EXPECT_TRUE(log.Has(GetParam().log));
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, LoadFailureTest,
                         testing::Values(FailureCase{"bindError", {0, true, 0, false, 0}, "is Not Open"},
                                         FailureCase{"readError", {0, false, 0, true, 0}, "is ReadError"},
                                         FailureCase{"shortRead", {0, false, 0, false, 16}, "is ReadError"}),
                         [](const testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

TEST_F(LoadManagerTest, bindsAndReadsThatStayBusyForManyPollsStillComplete) {
    m_folder.AddFile(220, "slow.bin", Pattern(4096, 3), kPlain);
    // Both the bind and the read answer "in progress" for 12 polls before they succeed.
    m_folder.Script().SetFault(m_folder.PathOf("slow.bin"), {12, false, 12, false, 0});
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::RequestLoad(220, -1);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_TRUE(CResManager::IsBuilt(220));
}

TEST_F(LoadManagerTest, disabledDeployLeavesFilesReadButNotBuiltAndTheThreadsAlive) {
    m_folder.AddFile(230, "a.bin", datakit::TypedBlock(1, {"a"}, {Pattern(16, 1)}));
    m_folder.AddFile(231, "b.bin", Pattern(64, 2), kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    // Reading goes on with deployment off; finished files then wait in the build queue, which is
    // why the batch can end while the manager stays busy.
    CLoadManager::SetDeployEnable(0);
    CLoadManager::RequestLoad(230, 7);
    CLoadManager::RequestLoad(231, 7);
    ASSERT_TRUE(WaitLoadEnd());
    for (FileId id : {230, 231}) {
        EXPECT_NE(CResManager::GetFlags(id) & kResRead, 0u);
        EXPECT_FALSE(CResManager::IsBuilt(id));
    }
    EXPECT_TRUE(CLoadManager::IsBusy()); // two builds are still queued
    // The owner builds its files itself.
    CResManager::RegisterData(230);
    EXPECT_EQ(CResManager::GetGex2Num(230), 1);
    // The queue still holds both entries. File 231 is built now, while the entry of 230, already
    // built by hand, just has to leave the queue.
    CLoadManager::SetDeployEnable(1);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_TRUE(CResManager::IsBuilt(231));
    EXPECT_FALSE(CLoadManager::IsBusy());
}

// The idle wait stands in for the frames a caller would poll through: it returns once every read and
// build that needs no caller is done, with deploying on or off, and says so when its time ran out.
TEST_F(LoadManagerTest, theIdleWaitReturnsOnceTheThreadsHaveNothingLeftOfTheirOwn) {
    m_folder.AddFile(240, "slow/a.bin", datakit::TypedBlock(1, {"a"}, {Pattern(16, 1)}));
    m_folder.AddFile(241, "slow/b.bin", Pattern(4096, 2), kPlain);
    m_folder.AddFile(242, "slow/c.bin", Pattern(64, 3), kPlain);
    // File 240 is slow in both steps but must be finished within the first long wait. File 242
    // stays in its read for 400 polls, long enough for the wait with limit 1 to run out.
    m_folder.Script().SetFault(m_folder.PathOf("slow/a.bin"), {12, false, 12, false, 0});
    m_folder.Script().SetFault(m_folder.PathOf("slow/c.bin"), {0, false, 400, false, 0});
    ASSERT_TRUE(m_folder.InstallTable());
    EXPECT_TRUE(CLoadManager::WaitIdle(0)) << "nothing requested";

    CLoadManager::RequestLoad(240, 7);
    CLoadManager::RequestLoad(241, 7);
    ASSERT_TRUE(CLoadManager::WaitIdle(30000));
    EXPECT_TRUE(CResManager::IsBuilt(240));
    EXPECT_TRUE(CResManager::IsBuilt(241));
    EXPECT_FALSE(CLoadManager::IsBusy());

    CLoadManager::SetDeployEnable(0);
    CLoadManager::RequestLoad(242, 7);
    EXPECT_FALSE(CLoadManager::WaitIdle(1)) << "the held read is still running";
    // With deployment off the wait covers reading alone, so it succeeds while a build is still
    // queued and IsBusy stays true.
    ASSERT_TRUE(CLoadManager::WaitIdle(30000));
    EXPECT_NE(CResManager::GetFlags(242) & kResRead, 0u);
    EXPECT_FALSE(CResManager::IsBuilt(242)) << "building is the owner's now";
    EXPECT_TRUE(CLoadManager::IsBusy());
    CLoadManager::SetDeployEnable(1);
    ASSERT_TRUE(CLoadManager::WaitIdle(30000));
    EXPECT_TRUE(CResManager::IsBuilt(242));
    // The idle wait does not replace the batch check; the batch is closed through the usual poll
    // as well.
    ASSERT_TRUE(WaitLoadEnd());
}

TEST_F(LoadManagerTest, fullLoadQueueDropsTheRequestWithALogLine) {
    LogText log;
    // 257 files, ids 1000 to 1256, against room for 256. File 1255 is the last that fits and 1256
    // the one that is dropped.
    for (FileId id = 1000; id < 1257; ++id) {
        m_folder.AddFile(id, "many/" + std::to_string(id) + ".bin", Pattern(16, 1), kPlain);
    }
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::SetDeployEnable(0);
    // Hold the first read so that all 257 requests meet a full queue.
    m_folder.Script().SetFault(m_folder.PathOf("many/1000.bin"), {0, false, 400, false, 0});
    for (FileId id = 1000; id < 1257; ++id) {
        CLoadManager::RequestLoad(id, -1);
    }
    EXPECT_TRUE(log.Has("load queue full, file 1256 is not read"));
    // The dropped request must not count as pending, or the batch would not end.
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_NE(CResManager::GetFlags(1255) & kResRead, 0u);
    EXPECT_EQ(CResManager::GetFlags(1256) & kResRead, 0u);
    // Deployment is off, so the files that were read still wait to be built. With no read running,
    // one call clears them and answers true.
    ASSERT_TRUE(CLoadManager::CancelRequest());
}

TEST_F(LoadManagerTest, cancelDuringAReadWaitsForItThenBuildsNothingAndLeaksNothing) {
    for (FileId id = 300; id < 306; ++id) {
        m_folder.AddFile(id, "c/" + std::to_string(id) + ".bin", Pattern(1024, 1), kPlain);
    }
    m_folder.Script().SetFault(m_folder.PathOf("c/300.bin"), {0, false, 60, false, 0});
    ASSERT_TRUE(m_folder.InstallTable());
    // Keeps files that finish reading from being built before the cancel arrives.
    CLoadManager::SetDeployEnable(0);
    for (FileId id = 300; id < 306; ++id) {
        CLoadManager::RequestLoad(id, 7);
    }
    // Wait (by polling the kit, as a frame loop would) until the slow read has started.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform::kit::FsActiveBindCount() == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    // Exactly one bind: the loader works on a single file at a time, here the slow 300, and the
    // other five are still queued.
    ASSERT_EQ(platform::kit::FsActiveBindCount(), 1);
    bool cancelled = CLoadManager::CancelRequest();
    EXPECT_FALSE(cancelled); // the slow read is still running
    // CancelRequest answers false while a read is running and has to be called again until it
    // answers true.
    for (int poll = 0; poll < 1000 && !cancelled; ++poll) {
        cancelled = CLoadManager::CancelRequest();
    }
    ASSERT_TRUE(cancelled);
    // Turned on before the checks, so a build that had survived the cancel would now be carried
    // out and show up.
    CLoadManager::SetDeployEnable(1);
    EXPECT_FALSE(CLoadManager::IsBusy());
    for (FileId id = 300; id < 306; ++id) {
        EXPECT_FALSE(CResManager::IsBuilt(id)) << id;
    }
    // The read that was under way is completed, not broken off. Its data stays in the cache with
    // both flags set, which marks it as read but not to be built.
    EXPECT_EQ(CResManager::GetFlags(300) & (kResRead | kResCancelled), kResRead | kResCancelled);
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
    // The cancelled read is reclaimable, and a new batch reads and builds normally.
    CResManager::FreeCache(64ull << 20);
    EXPECT_EQ(CResManager::GetRecord(300)->m_cacheData, nullptr);
    for (FileId id = 300; id < 306; ++id) {
        CLoadManager::RequestLoad(id, 7);
    }
    ASSERT_TRUE(WaitLoadEnd());
    for (FileId id = 300; id < 306; ++id) {
        EXPECT_TRUE(CResManager::IsBuilt(id)) << id;
    }
}

class SmallCacheLoadTest : public LoadManagerTest {
protected:
    // 1 MiB, small enough for two or three test files to fill it.
    SmallCacheLoadTest() : LoadManagerTest(1u << 20) {}

    // Two files that do not fit the cache together, requested with deploying off: the second waits
    // for room while the first waits to be built.
    void FillTheCache(FileId first, FileId second) {
        // 600 << 10 is 614400 bytes. Two such files need 1228800, more than the 1048576 of the
        // cache, while one alone fits.
        m_folder.AddFile(first, "big/a.bin", Pattern(600 << 10, 1), kPlain);
        m_folder.AddFile(second, "big/b.bin", Pattern(600 << 10, 2), kPlain);
        ASSERT_TRUE(m_folder.InstallTable());
        CLoadManager::SetDeployEnable(0);
        CLoadManager::RequestLoad(first, -1);
        CLoadManager::RequestLoad(second, -1);
        // Polls like a frame loop until the second file has met the full cache. Callers wrap this
        // helper in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT here returns from the helper
        // alone.
        for (int frame = 0; frame < 1000 && !CResManager::IsCacheFull(); ++frame) {
            CLoadManager::IsLoadEnd();
        }
        ASSERT_TRUE(CResManager::IsCacheFull());
        // The second file must not have been read yet; otherwise the tests that use this helper
        // would have nothing waiting.
        EXPECT_EQ(CResManager::GetFlags(second) & kResRead, 0u);
    }
};

TEST_F(SmallCacheLoadTest, fileLargerThanTheWholeCacheFailsInsteadOfStallingTheBatch) {
    LogText log;
    // 2 MiB against a cache of 1 MiB: no eviction can make room, so waiting would hold up file 421
    // for ever.
    m_folder.AddFile(420, "huge.bin", Pattern(2u << 20, 1), kPlain);
    m_folder.AddFile(421, "small.bin", Pattern(64, 2), kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::RequestLoad(420, -1);
    CLoadManager::RequestLoad(421, -1);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_TRUE(log.Has("GameData/huge.bin is larger than the file cache"));
    EXPECT_FALSE(CResManager::IsBuilt(420));
    EXPECT_TRUE(CResManager::IsBuilt(421));
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
}

TEST_F(SmallCacheLoadTest, fullCachePausesLoadingUntilABuildFreesRoom) {
    ASSERT_NO_FATAL_FAILURE(FillTheCache(400, 401));
    // Started after the cache has filled, so it shows what the retry logs and not the first
    // attempt.
    LogText log;
    CResManager::RegisterData(400); // the owner builds; the cache-full flag clears
    ASSERT_TRUE(WaitLoadEnd());
    // Read but not built, since deployment is still off. File 400 could be evicted because it had
    // been built; until then its block was needed.
    EXPECT_NE(CResManager::GetFlags(401) & kResRead, 0u);
    EXPECT_FALSE(log.Has("LoadBuffer is Alloc Failure"));         // the retry found room
    EXPECT_EQ(CResManager::GetRecord(400)->m_cacheData, nullptr); // evicted to make room
    EXPECT_TRUE(CResManager::IsBuilt(400));
}

// A read that waits for cache room waits for its owner: the idle wait returns without it, and after
// the owner's build again once the read is done.
TEST_F(SmallCacheLoadTest, theIdleWaitLeavesAReadWaitingForRoomToItsOwner) {
    m_folder.AddFile(440, "big/a.bin", Pattern(600 << 10, 1), kPlain);
    m_folder.AddFile(441, "big/b.bin", Pattern(600 << 10, 2), kPlain);
    ASSERT_TRUE(m_folder.InstallTable());
    CLoadManager::SetDeployEnable(0);
    CLoadManager::RequestLoad(440, -1);
    CLoadManager::RequestLoad(441, -1);
    // The wait succeeds with 441 still unread: the loader cannot go on until the owner builds 440,
    // so for the threads there is nothing left to do.
    ASSERT_TRUE(CLoadManager::WaitIdle(30000));
    EXPECT_TRUE(CResManager::IsCacheFull());
    EXPECT_NE(CResManager::GetFlags(440) & kResRead, 0u);
    EXPECT_EQ(CResManager::GetFlags(441) & kResRead, 0u);
    CResManager::RegisterData(440);
    ASSERT_TRUE(CLoadManager::WaitIdle(30000));
    EXPECT_NE(CResManager::GetFlags(441) & kResRead, 0u);
}

TEST_F(SmallCacheLoadTest, aRetryThatFindsNoRoomEitherIsLoggedOnceForTheFile) {
    ASSERT_NO_FATAL_FAILURE(FillTheCache(430, 431));
    LogText log;
    // The loader retries; the first file still holds the cache.
    for (int round = 0; round < 3; ++round) {
        // Clearing the flag lets the loader try again. File 430 is not built and cannot be
        // evicted, so the flag coming back proves that a retry ran and failed.
        CResManager::ClearCacheFull();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!CResManager::IsCacheFull() && std::chrono::steady_clock::now() < until) {
            CLoadManager::IsLoadEnd();
        }
        ASSERT_TRUE(CResManager::IsCacheFull()) << round;
    }
    EXPECT_EQ(log.Count("LoadBuffer is Alloc Failure"), 1);
    CResManager::RegisterData(430);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_NE(CResManager::GetFlags(431) & kResRead, 0u);
    // The count is still 1 after the successful read, so the three failed retries and the last one
    // share a single line.
    EXPECT_EQ(log.Count("LoadBuffer is Alloc Failure"), 1);
}

TEST_F(SmallCacheLoadTest, cancelWhileWaitingForCacheRoomGivesTheBinderSlotBack) {
    ASSERT_NO_FATAL_FAILURE(FillTheCache(410, 411));
    bool cancelled = false;
    for (int poll = 0; poll < 1000 && !cancelled; ++poll) {
        cancelled = CLoadManager::CancelRequest();
    }
    ASSERT_TRUE(cancelled);
    // The cancel leaves the cache-full flag to its caller. It is cleared here so that the later
    // batch is not held back by it.
    CResManager::ClearCacheFull();
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
    CLoadManager::SetDeployEnable(1);
    // Both files load in a later batch: the cancelled read is evicted to make room.
    CLoadManager::RequestLoad(411, -1);
    ASSERT_TRUE(WaitLoadEnd());
    EXPECT_TRUE(CResManager::IsBuilt(411));
}

// Several threads request, poll and release their own files at once through a cache small enough to
// need eviction; every round must end with all of a thread's files built.
TEST_F(SmallCacheLoadTest, threadsRequestingPollingAndFreeingAtOnceEachGetTheirFilesBuilt) {
    // For each thread, files 0, 3, 6 and 9 are small typed blocks and the other eight are plain
    // files of 48 KiB. That is 8 * 48 = 384 KiB a thread and 1536 KiB for four, against a cache of
    // 1024 KiB.
    constexpr int kThreads = 4;
    constexpr int kFilesPerThread = 12;
    constexpr int kRounds = 3;
    for (int t = 0; t < kThreads; ++t) {
        for (int f = 0; f < kFilesPerThread; ++f) {
            // Steps of 100 keep the ids of the threads apart (2000 to 2011, 2100 to 2111 and so
            // on), so a thread frees no file that another one waits for.
            const FileId id = 2000 + t * 100 + f;
            const Bytes bytes = f % 3 == 0
                                    ? datakit::TypedBlock(1, {"x", "y"}, {Pattern(64, 1), Pattern(32, 2)})
                                    : Pattern(48 << 10, static_cast<std::uint8_t>(id));
            m_folder.AddFile(id, "stress/" + std::to_string(id) + ".bin", bytes, f % 3 == 0 ? 0 : kPlain);
        }
    }
    ASSERT_TRUE(m_folder.InstallTable());
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < kRounds; ++round) {
                for (int f = 0; f < kFilesPerThread; ++f) {
                    CLoadManager::RequestLoad(2000 + t * 100 + f, f % 2 == 0 ? -1 : 7);
                }
                if (!WaitLoadEnd(4000)) {
                    // A timeout adds 1000 and a bad file 1. At most 4 * 3 * 12 = 144 files can be
                    // bad, so the total tells the two apart.
                    failures.fetch_add(1000);
                    return;
                }
                for (int f = 0; f < kFilesPerThread; ++f) {
                    const FileId id = 2000 + t * 100 + f;
                    // Each typed block holds the two names "x" and "y"; another count would mean
                    // that a build was incomplete or mixed up.
                    if (!CResManager::IsBuilt(id) || (f % 3 == 0 && CResManager::GetGex2Num(id) != 2)) {
                        failures.fetch_add(1);
                    }
                    // Released so that the next round has to load the file again instead of
                    // finding it built.
                    CResManager::FreeData(id);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(CLoadManager::IsBusy());
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
}

// Cancels from one thread while others request, poll and release: nothing breaks, nothing is left
// bound, and a later batch builds every file.
TEST_F(SmallCacheLoadTest, cancellingWhileOtherThreadsLoadLeavesTheLayerUsable) {
    // Thirty files of 40 KiB make 1200 KiB, again more than the cache, so a cancel can also meet a
    // read that waits for room.
    constexpr int kThreads = 3;
    constexpr int kFiles = 10;
    for (int t = 0; t < kThreads; ++t) {
        for (int f = 0; f < kFiles; ++f) {
            const FileId id = 3000 + t * 100 + f;
            m_folder.AddFile(id, "cancel/" + std::to_string(id) + ".bin", Pattern(40 << 10, 1), kPlain);
        }
    }
    ASSERT_TRUE(m_folder.InstallTable());
    std::atomic<bool> loading{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int round = 0; round < 4; ++round) {
                for (int f = 0; f < kFiles; ++f) {
                    CLoadManager::RequestLoad(3000 + t * 100 + f, f % 2 == 0 ? 7 : -1);
                }
                // The result is ignored on purpose: a cancel may have taken the files of this
                // round, so being built is not required here.
                WaitLoadEnd(500);
                for (int f = 0; f < kFiles; ++f) {
                    CResManager::FreeData(3000 + t * 100 + f);
                }
            }
        });
    }
    std::thread canceller([&loading] {
        // Ends after 400 turns or when the loading threads are done. It clears the cache-full flag
        // too, since a cancel does not remove the pause by itself.
        for (int i = 0; i < 400 && loading.load(); ++i) {
            CLoadManager::CancelRequest();
            CResManager::ClearCacheFull();
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Set after the loading threads have been joined, so cancels can arrive through all their
    // rounds.
    loading = false;
    canceller.join();
    // The last cancel may still meet a running read. Repeating it until it answers true makes sure
    // that no read is left before the bind count is checked.
    while (!CLoadManager::CancelRequest()) {
    }
    CResManager::ClearCacheFull();
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);

    // The ten files of the first thread, 3000 to 3009, are 400 KiB and fit the cache together, so
    // this batch needs no help to finish.
    for (FileId id = 3000; id < 3000 + kFiles; ++id) {
        CLoadManager::RequestLoad(id, 7);
    }
    ASSERT_TRUE(WaitLoadEnd());
    for (FileId id = 3000; id < 3000 + kFiles; ++id) {
        EXPECT_TRUE(CResManager::IsBuilt(id)) << id;
    }
}

} // namespace
} // namespace restest
