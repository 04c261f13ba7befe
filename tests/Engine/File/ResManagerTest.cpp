/*
 * Takes CResManager from raw file bytes to built objects and back, with the test standing in for
 * the load thread. Bytes go into a cache block, RegisterData turns them into a data copy or named
 * objects, and FreeData releases the result. Further tests fill the two limited areas: the 1 MiB
 * file cache, which evicts and compacts, and the category windows, where an overflow leaves a file
 * built but without data. The manager's state is static, so the fixture creates and drops it
 * around each test. The last tests compare the category windows with a table and with the size of
 * their blocks.
 */
#include "Engine/File/ResManager.h"

#include "Engine/File/CsvManager.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tools/datakit/BinBlockWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace restest {
namespace {

constexpr std::uint8_t kPlain = 3;

// Reads bytes into a record's cache block as the load thread does; false when the cache refused.
bool Read(FileId id, const Bytes& bytes, std::int32_t category, std::uint8_t type = 0) {
    // The block is reserved at the full file size before any byte is copied. After LoadEnd the
    // file counts as read but still waits for RegisterData, and in that state it can be neither
    // released nor evicted.
    void* block =
        CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(bytes.size()), category, type, 0);
    if (block == nullptr) {
        return false;
    }
    std::memcpy(block, bytes.data(), bytes.size());
    CResManager::LoadEnd(id);
    return true;
}

bool ReadAndBuild(FileId id, const Bytes& bytes, std::int32_t category, std::uint8_t type = 0) {
    if (!Read(id, bytes, category, type)) {
        return false;
    }
    CResManager::RegisterData(id);
    // Built does not mean usable: a refused block, or a file that found no room in its window, is
    // also built. Tests therefore check the data or the object count as well.
    return CResManager::IsBuilt(id);
}

Bytes DataOf(FileId id) {
    std::uint64_t size = 0;
    const auto* data = static_cast<const std::uint8_t*>(CResManager::GetData(id, &size));
    return data == nullptr ? Bytes() : Bytes(data, data + size);
}

class ResManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CResManager::MakeBuffer(1u << 20));
        RegisterTestBuilder(1);
        // The counter is a global that keeps the destructions of earlier tests, so it restarts
        // here.
        g_destroyedObjects = 0;
    }
    void TearDown() override {
        // Exit runs while kind 1 still has its builder. The registration is static and would
        // otherwise outlast this fixture.
        CResManager::Exit();
        CResManager::UnregisterBuilder(1);
    }
};

TEST_F(ResManagerTest, plainFileIsCopiedWholeIntoItsDataCopy) {
    const Bytes bytes = Pattern(1000, 3);
    // Category -1 has no window, as the table further down shows, yet the file still gets its data
    // copy.
    ASSERT_TRUE(ReadAndBuild(5, bytes, -1, kPlain));
    EXPECT_EQ(DataOf(5), bytes);
    EXPECT_NE(CResManager::GetFlags(5) & kResRead, 0u);
    EXPECT_EQ(CResManager::GetFlags(5) & kResDeployPending, 0u);
}

TEST_F(ResManagerTest, typedBlockBuildsNamedObjectsThroughTheRegisteredBuilder) {
    const Bytes block =
        datakit::TypedBlock(1, {"body", "face", "hair"}, {Pattern(40, 1), Pattern(24, 2), Pattern(8, 3)});
    // The second 7 is the category and has nothing to do with the file id.
    ASSERT_TRUE(ReadAndBuild(7, block, 7));
    ASSERT_EQ(CResManager::GetGex2Num(7), 3);
    EXPECT_EQ(CResManager::GetGex2Index(7, "face"), 1);
    EXPECT_EQ(CResManager::GetGex2Index(7, "tail"), -1);
    char name[8];
    ASSERT_TRUE(CResManager::GetGex2Name(name, sizeof(name), 7, 2));
    EXPECT_STREQ(name, "hair");
    const auto* face = reinterpret_cast<const TestObject*>(CResManager::GetGex2(7, 1));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->m_magic, kTestObjectMagic);
    EXPECT_EQ(Bytes(face->m_cpu, face->m_cpu + face->m_size), Pattern(24, 2));
    EXPECT_NE(face->m_gpu, nullptr);
    EXPECT_EQ(face->m_file, 7); // builders name the file in their log lines
    // The building file is set only while a builder runs; -1 means that none is running.
    EXPECT_EQ(CResManager::GetBuildingFile(), -1);
    EXPECT_FALSE(CResManager::IsRefused(7));
    // Valid indices here are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(CResManager::GetGex2(7, 3), nullptr);
    EXPECT_EQ(CResManager::GetGex2(7, -1), nullptr);
}

TEST_F(ResManagerTest, listOfNamesOnlyBuildsATableAndNoObjects) {
    ASSERT_TRUE(ReadAndBuild(8, datakit::TypedBlock(1, {"a"}, {}), -1));
    // Names and objects are counted apart: "a" is found at index 0 although there is no object 0.
    // A found name is no proof that an object exists.
    EXPECT_EQ(CResManager::GetGex2Num(8), 0);
    EXPECT_EQ(CResManager::GetGex2Index(8, "a"), 0);
}

TEST_F(ResManagerTest, containerFillsEveryKindAndCopiesItsFirstRawSubBlockWhole) {
    const Bytes models = datakit::TypedBlock(1, {"m0", "m1"}, {Pattern(32, 4), Pattern(32, 5)});
    const Bytes raw = datakit::RawBlock(Pattern(100, 6));
    const Bytes container = datakit::ContainerBlock({models, raw, datakit::RawBlock(Pattern(50, 7))});
    ASSERT_TRUE(ReadAndBuild(9, container, 6));
    EXPECT_EQ(CResManager::GetGex2Num(9), 2);
    // The copy is the complete sub-block as RawBlock made it, not just its 100 pattern bytes, and
    // the second raw sub-block is ignored. A raw block that is the whole file gives only its
    // entry's bytes instead.
    EXPECT_EQ(DataOf(9), raw);
}

TEST_F(ResManagerTest, containerWithTwoBlocksOfOneKindBuildsTheFirstOnly) {
    const Bytes namesOnly = datakit::TypedBlock(1, {"only"}, {});
    const Bytes models = datakit::TypedBlock(1, {"m0"}, {Pattern(32, 4)});
    // The first block of a kind wins even when it holds names and no objects, so "m0" from the
    // second block never gets into the table.
    ASSERT_TRUE(ReadAndBuild(18, datakit::ContainerBlock({namesOnly, models}), 7));
    EXPECT_EQ(CResManager::GetGex2Num(18), 0);
    EXPECT_EQ(CResManager::GetGex2Index(18, "only"), 0);
    EXPECT_EQ(CResManager::GetGex2Index(18, "m0"), -1);
    CResManager::FreeData(18); // every name table is released (LeakSanitizer checks)
}

TEST_F(ResManagerTest, rawBlockKeepsTheDataOfItsFirstEntry) {
    ASSERT_TRUE(ReadAndBuild(10, datakit::RawBlock(Pattern(300, 8)), 7));
    EXPECT_EQ(DataOf(10), Pattern(300, 8));
}

TEST_F(ResManagerTest, kindWithoutABuilderOrAboveEightIsBuiltEmpty) {
    // The fixture registers a builder for kind 1 only; this makes sure that kind 3 has none,
    // whatever ran before.
    CResManager::UnregisterBuilder(3);
    ASSERT_TRUE(ReadAndBuild(11, datakit::TypedBlock(3, {"run"}, {Pattern(16, 1)}), 7));
    EXPECT_EQ(CResManager::GetRuvNum(11), 0);
    ASSERT_TRUE(ReadAndBuild(12, datakit::TypedBlock(9, {"x"}, {Pattern(16, 1)}), 7));
    EXPECT_EQ(CResManager::GetData(12, nullptr), nullptr);
}

TEST_F(ResManagerTest, blockWhoseSectionPassesTheFileIsRefusedWithALogLine) {
    Bytes block = datakit::TypedBlock(1, {"a", "b"}, {Pattern(64, 1)});
    // Cutting the last 8 bytes leaves the header promising more data than the file holds.
    block.resize(block.size() - 8);
    std::string log;
    // The sink writes into log by reference, so log is declared first and is destroyed last.
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    ASSERT_TRUE(ReadAndBuild(13, block, -1));
    EXPECT_EQ(CResManager::GetGex2Num(13), 0);
    EXPECT_NE(log.find("file 13 is not a valid block"), std::string::npos) << log;
    // A refused file still counts as built, just with no objects. The refused mark lasts until the
    // file is released.
    EXPECT_TRUE(CResManager::IsRefused(13));
    CResManager::FreeData(13);
    EXPECT_FALSE(CResManager::IsRefused(13));
}

TEST_F(ResManagerTest, releaseDestroysObjectsAndOnlyTheFirstReleaseDoesAnything) {
    ASSERT_TRUE(ReadAndBuild(14, datakit::TypedBlock(1, {"a", "b"}, {Pattern(8, 1), Pattern(8, 2)}), 7));
    CResManager::FreeData(14);
    EXPECT_EQ(g_destroyedObjects.load(), 2);
    EXPECT_EQ(CResManager::GetFlags(14), kResFree);
    EXPECT_EQ(CResManager::GetRecord(14)->m_id, 0);
    // The record is already free, so the count stays at 2 instead of reaching 4.
    CResManager::FreeData(14);
    EXPECT_EQ(g_destroyedObjects.load(), 2);
}

TEST_F(ResManagerTest, releaseOfAReadButUnbuiltFileDoesNothing) {
    ASSERT_TRUE(Read(15, Pattern(64, 1), -1, kPlain));
    // The release is ignored rather than remembered, so the RegisterData that follows still finds
    // the bytes and builds the file.
    CResManager::FreeData(15);
    CResManager::RegisterData(15);
    EXPECT_TRUE(CResManager::IsBuilt(15));
}

TEST_F(ResManagerTest, cacheRequestLargerThanTheWholeCacheFailsAndSetsCacheFull) {
    // The request is 16 bytes larger than the 1 MiB cache, so no eviction could make room for it.
    EXPECT_EQ(CResManager::AllocWorkBuffer(16, (1u << 20) + 16, -1, kPlain, 0), nullptr);
    EXPECT_TRUE(CResManager::IsCacheFull());
    ASSERT_TRUE(ReadAndBuild(17, Pattern(16, 1), -1, kPlain));
    // The full flag is not permanent: the next request that fits clears it.
    EXPECT_FALSE(CResManager::IsCacheFull());
}

TEST_F(ResManagerTest, evictionTakesOldestBuiltMembersAndCompactionSlidesBuiltOnesDown) {
    ASSERT_TRUE(ReadAndBuild(20, Pattern(256 << 10, 1), -1, kPlain));
    ASSERT_TRUE(ReadAndBuild(21, Pattern(256 << 10, 2), -1, kPlain));
    ASSERT_TRUE(ReadAndBuild(22, Pattern(256 << 10, 3), -1, kPlain));
    const std::uint8_t* base = CResManager::GetRecord(20)->m_cacheData;

    // Three files of 256 KiB leave 256 KiB free, too little for 384. Evicting file 20 frees 512
    // KiB in two pieces, so files 21 and 22 slide down to offsets 0 and 256 KiB, and the new block
    // starts at 512 KiB.
    ASSERT_NE(CResManager::AllocWorkBuffer(23, 384 << 10, -1, kPlain, 0), nullptr);
    EXPECT_EQ(CResManager::GetRecord(20)->m_cacheData, nullptr);
    // Eviction takes only the cached file bytes. The read flag goes with them, while the built
    // data lives elsewhere and stays.
    EXPECT_EQ(CResManager::GetFlags(20) & kResRead, 0u);
    EXPECT_TRUE(CResManager::IsBuilt(20)); // keeps its objects and data
    EXPECT_EQ(DataOf(20), Pattern(256 << 10, 1));
    const sResWrk* moved = CResManager::GetRecord(21);
    ASSERT_EQ(moved->m_cacheData, base);
    EXPECT_EQ(Bytes(moved->m_cacheData, moved->m_cacheData + moved->m_fileSize), Pattern(256 << 10, 2));
    EXPECT_EQ(CResManager::GetRecord(23)->m_cacheData, base + (512 << 10));
}

TEST_F(ResManagerTest, membersWaitingToBeBuiltAreNeverEvictedNorMoved) {
    ASSERT_TRUE(ReadAndBuild(30, Pattern(256 << 10, 1), -1, kPlain));
    ASSERT_TRUE(Read(31, Pattern(256 << 10, 2), -1, kPlain));
    ASSERT_TRUE(ReadAndBuild(32, Pattern(256 << 10, 3), -1, kPlain));
    const std::uint8_t* pending = CResManager::GetRecord(31)->m_cacheData;

    // Evicting file 30 alone is not enough: file 31 waits between two free pieces of 256 KiB and
    // must not move. File 32 has to go too, which opens 512 KiB in one piece above file 31.
    ASSERT_NE(CResManager::AllocWorkBuffer(33, 384 << 10, -1, kPlain, 0), nullptr);
    EXPECT_EQ(CResManager::GetRecord(30)->m_cacheData, nullptr);
    EXPECT_EQ(CResManager::GetRecord(32)->m_cacheData, nullptr);
    EXPECT_EQ(CResManager::GetRecord(31)->m_cacheData, pending);
    EXPECT_EQ(Bytes(pending, pending + (256 << 10)), Pattern(256 << 10, 2));
    // Everything left is waiting: nothing more can be had.
    EXPECT_EQ(CResManager::AllocWorkBuffer(34, 512 << 10, -1, kPlain, 0), nullptr);
    EXPECT_TRUE(CResManager::IsCacheFull());
}

TEST_F(ResManagerTest, categoryWindowThatOverflowsFailsCleanlyAndLinksNothing) {
    // Category 5 has a CPU window of 256 KiB and no GPU window.
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    // 300 KiB exceeds the 256 KiB window, so the file is built with no data and the overflow is
    // logged.
    ASSERT_TRUE(ReadAndBuild(40, Pattern(300 << 10, 1), 5, kPlain));
    EXPECT_EQ(CResManager::GetData(40, nullptr), nullptr);
    EXPECT_NE(log.find("window of category 5"), std::string::npos);

    ASSERT_TRUE(ReadAndBuild(41, Pattern(100 << 10, 2), 5, kPlain));
    ASSERT_TRUE(ReadAndBuild(42, Pattern(100 << 10, 3), 5, kPlain));
    EXPECT_EQ(DataOf(41), Pattern(100 << 10, 2));
    EXPECT_EQ(DataOf(42), Pattern(100 << 10, 3));
    const auto* first = static_cast<std::uint8_t*>(CResManager::GetData(41, nullptr));
    // The second copy starts exactly 100 KiB after the first, so the two lie back to back in the
    // window.
    EXPECT_EQ(static_cast<std::uint8_t*>(CResManager::GetData(42, nullptr)), first + (100 << 10));
    // The one that does not fit leaves the earlier members untouched.
    ASSERT_TRUE(ReadAndBuild(43, Pattern(100 << 10, 4), 5, kPlain));
    EXPECT_EQ(CResManager::GetData(43, nullptr), nullptr);
    EXPECT_EQ(DataOf(41), Pattern(100 << 10, 2));
    EXPECT_EQ(DataOf(42), Pattern(100 << 10, 3));
}

TEST_F(ResManagerTest, blockWithoutRoomForItsBlocksIsBuiltWithoutObjects) {
    // Category 4 has no GPU window, and the test objects need GPU space.
    ASSERT_TRUE(ReadAndBuild(44, datakit::TypedBlock(1, {"a"}, {Pattern(16, 1)}), 4));
    EXPECT_EQ(CResManager::GetGex2Num(44), 0);
    EXPECT_EQ(CResManager::GetGex2(44, 0), nullptr);
}

TEST_F(ResManagerTest, compactingACategoryMovesLaterMembersDownAndRebuildsThem) {
    ASSERT_TRUE(ReadAndBuild(50, datakit::TypedBlock(1, {"a"}, {Pattern(64, 1)}), 6));
    ASSERT_TRUE(ReadAndBuild(51, datakit::TypedBlock(1, {"b"}, {Pattern(64, 2)}), 6));
    ASSERT_TRUE(ReadAndBuild(52, datakit::TypedBlock(1, {"c"}, {Pattern(64, 3)}), 6));
    // Both addresses are read before the release, because they mark the gap that file 52 should
    // move into.
    const std::uint8_t* secondBlock = CResManager::GetRecord(51)->m_cpuBlock;
    const std::uint8_t* secondGpu = CResManager::GetRecord(51)->m_gpuBlock;
    CResManager::FreeData(51);
    // Releasing file 51 destroyed an object as well. Without this reset the count below would be 2
    // instead of 1.
    g_destroyedObjects = 0;

    CResManager::CompactCategory(6);
    const sResWrk* third = CResManager::GetRecord(52);
    EXPECT_EQ(third->m_cpuBlock, secondBlock);
    EXPECT_EQ(third->m_gpuBlock, secondGpu);
    // Only the object of file 52 is destroyed and built again at its new place. File 50 lies below
    // the gap and is left alone.
    EXPECT_EQ(g_destroyedObjects.load(), 1);
    EXPECT_TRUE(CResManager::IsBuilt(52));
    EXPECT_EQ(third->m_flags.load() & kResRebuild, 0u);
    // The object is fetched after the compaction, since a pointer taken earlier would refer to the
    // old place.
    const auto* object = reinterpret_cast<const TestObject*>(CResManager::GetGex2(52, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Bytes(object->m_cpu, object->m_cpu + object->m_size), Pattern(64, 3));
    EXPECT_EQ(CResManager::GetGex2Index(52, "c"), 0);
}

TEST_F(ResManagerTest, compactionKeepsMembersWhoseCacheBlockWasEvicted) {
    ASSERT_TRUE(ReadAndBuild(60, Pattern(64, 1), 6, kPlain));
    ASSERT_TRUE(ReadAndBuild(61, Pattern(64, 2), 6, kPlain));
    ASSERT_TRUE(ReadAndBuild(62, Pattern(64, 3), 6, kPlain));
    const void* place = CResManager::GetData(62, nullptr);
    CResManager::FreeData(61);
    CResManager::FreeCache(1u << 20); // drops every evictable cached file
    CResManager::CompactCategory(6);
    // File 62 no longer has its bytes in the cache, so unlike the moved file in the test above it
    // keeps its address, and the gap left by file 61 stays.
    EXPECT_EQ(CResManager::GetData(62, nullptr), place);
    EXPECT_EQ(DataOf(62), Pattern(64, 3));
}

struct WindowRow {
    std::int32_t category;
    ResCategoryWindow window;
};
// GoogleTest finds this overload through the type's namespace and uses it in failure messages;
// without it a row would be printed as raw bytes.
void PrintTo(const WindowRow& row, std::ostream* out) {
    *out << "category " << row.category;
}

class CategoryWindowTest : public testing::TestWithParam<WindowRow> {};

TEST_P(CategoryWindowTest, matchesTheWindowTable) {
    const ResCategoryWindow window = CResManager::GetCategoryWindow(GetParam().category);
    // The fields are compared one by one, so a failure shows which of the four differs.
    EXPECT_EQ(window.m_cpuOffset, GetParam().window.m_cpuOffset);
    EXPECT_EQ(window.m_cpuSize, GetParam().window.m_cpuSize);
    EXPECT_EQ(window.m_gpuOffset, GetParam().window.m_gpuOffset);
    EXPECT_EQ(window.m_gpuSize, GetParam().window.m_gpuSize);
}

// From category 9 on, the rows are written as 9 + 21 * group + slot, with 0x22C000 CPU bytes and
// 0x3290000 GPU bytes from one group to the next. Category 55 is group 2, slot 4, since 9 + 42 + 4
// = 55. Category 113 is slot 20 of group 4, and its CPU window ends exactly one group step after
// that group began: 0x1AC000 + 0x80000 = 0x22C000. Categories 123 and -1 give four zeros.
INSTANTIATE_TEST_SUITE_P(
    Rows, CategoryWindowTest,
    testing::ValuesIn(std::vector<WindowRow>{
        {0, {0x0, 0x8C0000, 0x0, 0x2000000}},
        {5, {0x3370000, 0x40000, 0, 0}},
        {7, {0x7BB0000, 0x42800000, 0x1D000000, 0x14000000}},
        {9, {0x169B0000, 0x20000, 0x21000000, 0x800000}},
        {9 + 21 * 2 + 4,
         {0x169B0000 + 0x22C000 * 2 + 0x8C000, 0x24000, 0x21000000 + 0x3290000 * 2 + 0x1900000, 0xD00000}},
        {9 + 21 * 4 + 13,
         {0x169B0000 + 0x22C000 * 4 + 0xD0000 + 0x14000 * 4, 0x14000,
          0x21000000 + 0x3290000 * 4 + 0x2B00000 + 0x78000 * 4, 0x78000}},
        {9 + 21 * 1 + 19,
         {0x169B0000 + 0x22C000 + 0x198000, 0x14000, 0x21000000 + 0x3290000 + 0x2FB0000, 0x2E0000}},
        {113,
         {0x169B0000 + 0x22C000 * 4 + 0x1AC000, 0x80000, 0x21000000 + 0x3290000 * 4 + 0x3290000, 0x80000}},
        {114, {0x169B0000, 0x200000, 0x30600000, 0x400000}},
        {122, {0x16BB0000, 0x100000, 0x22000000, 0x800000}},
        {123, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},
    }),
    [](const testing::TestParamInfo<WindowRow>& row) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so the minus
        // sign of -1 has to be replaced.
        return "category" +
               (row.param.category < 0 ? std::string("None") : std::to_string(row.param.category));
    });

TEST(CategoryWindows, everyWindowLiesInsideItsBlock) {
    for (std::int32_t category = 0; category < CResManager::kCategoryCount; ++category) {
        const ResCategoryWindow window = CResManager::GetCategoryWindow(category);
        // An end equal to the block size is allowed, and an empty window passes. Overlap is not
        // checked because windows do share memory: categories 9 and 114 both start at CPU offset
        // 0x169B0000.
        EXPECT_LE(window.m_cpuOffset + window.m_cpuSize, CResManager::kCpuBlockSize) << category;
        EXPECT_LE(window.m_gpuOffset + window.m_gpuSize, CResManager::kGpuBlockSize) << category;
    }
}

} // namespace
} // namespace restest
