// Placement blocks bound in place: kind lists, done bookkeeping, the category walk, rebinding and damaged
// files. Fixtures are written with the data kit's placement writer.

#include "Game/Placement/PlacementData.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Placement/PlacementFile.h"
#include "Source_Dx11/System/HeapOrgAllocator.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Mutex.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tools/datakit/PlacementWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using datakit::Bytes;

// The log test searches for this number as text, so the two must change together.
constexpr FileId kPlacementFile = 13397;

// done is written as given, even for an excluded record, which lets a test build a file whose done
// byte contradicts its exclusion.
datakit::EnemyPlacement Enemy(std::uint32_t kind, std::uint32_t excluded = 0, std::uint8_t done = 0) {
    datakit::EnemyPlacement record;
    record.head.kind = kind;
    record.head.excluded = excluded;
    record.done = done;
    return record;
}

// The first value of each pair is the member's kind, with -1 for an unused slot. Slots not given
// keep the writer's defaults; the list must not be longer than the record's member array.
datakit::GroupPlacement Group(std::vector<std::pair<std::int8_t, std::uint8_t>> members) {
    datakit::GroupPlacement record;
    for (std::size_t i = 0; i < members.size(); ++i) {
        record.members[i] = members[i];
    }
    return record;
}

std::uint64_t GameCpuUse() {
    // The allocator is shared, so its size is read under the allocation lock. Tests compare two
    // readings and do not rely on an absolute value.
    Vyxlib::CMutexGuard guard(MemoryCtrl::GetAllocLock());
    return MemoryCtrl::GetAllocator(MemoryRegion::kGameCpu).GetUseSize();
}

// The memory regions take their blocks from the tracker.
struct MemoryTrackScope {
    MemoryTrackScope() { Vyxlib::InitMemoryTrack(); }
    ~MemoryTrackScope() { Vyxlib::ExitMemoryTrack(); }
};

// Member order matters here. The tracker comes up first and goes last, since the memory regions
// draw on it; m_data follows the blocks, so it is destroyed while their heap still exists. The log
// sink comes after m_log, because it writes into it until it is destroyed.
class Placement : public testing::Test {
protected:
    MemoryTrackScope m_track;
    // The engine heap (kind lists) and the resource layer, small.
    ResourceBlocks m_blocks{kPlacementFile};
    CPlacementData m_data;
    Bytes m_image;
    std::vector<std::string> m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_log.emplace_back(line); }};

    void Bind(const datakit::PlacementWriter& writer) {
        // The image is kept in the fixture because the blocks are bound in place: done bytes are
        // written into m_image, and a test can look at them there.
        m_image = writer.Build();
        m_data.Bind(kPlacementFile, m_image.data(), m_image.size());
    }
    void Bind(Bytes image) {
        m_image = std::move(image);
        m_data.Bind(kPlacementFile, m_image.data(), m_image.size());
    }
    // The category and block must be in range, since the cast is used without a null check. An
    // empty block has a null kind list, which the loop never touches because its count is 0.
    std::vector<std::int16_t> Kinds(std::int32_t category, std::int32_t block) const {
        const CDataCast* cast = m_data.GetCast(category, block);
        const std::uint16_t* kinds = cast->GetKinds();
        std::vector<std::int16_t> out;
        for (std::int32_t i = 0; i < cast->GetKindNum(); ++i) {
            out.push_back(static_cast<std::int16_t>(kinds[i]));
        }
        return out;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// The records give 80, then 72 and 75 from the group, then 72 and 80 again. Repeats and the -1
// slot add no kind, so four records yield three kinds.
TEST_F(Placement, listsGroupMembersAndEnemiesInFirstSeenOrder) {
    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 0, Enemy(80));
    writer.AddGroup(0, 0, Group({{72, 3}, {-1, 0}, {75, 2}}));
    writer.AddEnemy(0, 0, Enemy(72));
    writer.AddEnemy(0, 0, Enemy(80));
    Bind(writer);
    EXPECT_EQ(Kinds(0, 0), (std::vector<std::int16_t>{80, 72, 75}));
    EXPECT_EQ(m_data.GetRecordNum(0, 0), 4);
    EXPECT_EQ(m_data.GetKindNum(0, 0), 3);
    EXPECT_EQ(m_data.GetFileId(), kPlacementFile);
}

TEST_F(Placement, aBlockWithoutRecordsIsBoundEmptyAndAllDone) {
    datakit::PlacementWriter writer;
    writer.AddEmptyBlock(0, 0);
    Bind(writer);
    const CDataCast* cast = m_data.GetCast(0, 0);
    EXPECT_TRUE(cast->IsBound());
    EXPECT_EQ(cast->GetRecordNum(), 0);
    EXPECT_EQ(cast->GetKindNum(), 0);
    EXPECT_EQ(cast->GetKinds(), nullptr);
    // With no records there is none left undone, so the block counts as done.
    EXPECT_EQ(cast->IsAllDone(), 1);
    // An empty entry in the list is no block at all.
    EXPECT_EQ(m_data.IsBlockAllDone(0, 1), 0);
}

TEST_F(Placement, doneBookkeepingSkipsExcludedRecords) {
    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 2, Enemy(70));
    writer.AddEnemy(0, 2, Enemy(71, 1, 1)); // excluded, yet a done byte in the file
    Bind(writer);
    // The file's done byte is 1, but exclusion takes precedence when it is read.
    EXPECT_EQ(m_data.IsRecordDone(2, 1), 0);
    m_data.SetRecordDone(2, 1, 0);
    // A record is 128 bytes with its done byte at 80, and the image ends with the excluded record,
    // so this is that record's byte. It still holds the file's 1 after the attempt to clear it.
    EXPECT_EQ(m_image[m_image.size() - 128 + 80], 1) << "an excluded record is never written";
    EXPECT_EQ(m_data.IsBlockAllDone(0, 2), 0);
    m_data.SetRecordDone(2, 0, 1);
    EXPECT_EQ(m_data.IsRecordDone(2, 0), 1);
    // Record 0 is the one that counts; the excluded record does not hold the block back.
    EXPECT_EQ(m_data.IsBlockAllDone(0, 2), 1);
    m_data.SetRecordDone(2, 0, 0);
    EXPECT_EQ(m_data.IsBlockAllDone(0, 2), 0);
}

TEST_F(Placement, accessorsOutsideTheBlockDoNothing) {
    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 0, Enemy(70));
    writer.AddEnemy(0, 0, Enemy(71));
    Bind(writer);
    const CDataCast* cast = m_data.GetCast(0, 0);
    PlacementRecord record;
    // The pattern shows whether a refused GetData wrote anything; the first and last bytes of the
    // record are checked.
    std::memset(record.bytes, 0xAB, sizeof(record.bytes));
    EXPECT_FALSE(cast->GetData(&record, -1));
    EXPECT_FALSE(cast->GetData(&record, 2));
    EXPECT_EQ(record.bytes[0], 0xAB);
    EXPECT_EQ(record.bytes[127], 0xAB);
    ASSERT_TRUE(cast->GetData(&record, 1));
    EXPECT_EQ(record.enemy.head.kind, 71u);

    // Record 2 is one past the block's two records, and block 16 is one past the last block index.
    m_data.SetRecordDone(0, 2, 1);
    m_data.SetRecordDone(16, 0, 1);
    EXPECT_EQ(m_data.IsRecordDone(0, -1), 0);
    EXPECT_EQ(m_data.IsRecordDone(-1, 0), 0);
    EXPECT_EQ(m_data.GetRecordNum(0, 16), 0);
    EXPECT_EQ(m_data.GetRecordNum(5, 0), 0);
    EXPECT_EQ(m_data.IsBlockAllDone(0, 16), 0);
    // The single argument is a flat index over categories and blocks. Five categories of sixteen
    // blocks end at 79, so 80 is the first index outside.
    EXPECT_EQ(m_data.GetCast(80), nullptr);
    EXPECT_EQ(m_data.GetCast(-1), nullptr);
}

TEST_F(Placement, categoryKindsMergeOverBlocks) {
    std::int16_t list[32];
    // Nothing is bound yet, and the list still gets -1 in all 32 entries: callers can rely on the
    // terminator without clearing the list themselves.
    m_data.CollectKinds(list, 0);
    EXPECT_EQ(std::vector<std::int16_t>(list, list + 32), std::vector<std::int16_t>(32, -1));
    EXPECT_EQ(m_data.CountKinds(0), 0);

    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 0, Enemy(70));
    writer.AddEnemy(0, 0, Enemy(95));
    writer.AddEnemy(0, 3, Enemy(70));
    writer.AddGroup(0, 3, Group({{83, 4}}));
    writer.AddItem(2, 0, {});
    Bind(writer);
    m_data.CollectKinds(list, 0);
    EXPECT_EQ(list[0], 70);
    EXPECT_EQ(list[1], 95);
    EXPECT_EQ(list[2], 83);
    EXPECT_EQ(list[3], -1);
    EXPECT_EQ(m_data.CountKinds(0), 3);
    // Records are counted with their repeats: two in block 0 and two in block 3, though kind 70
    // occurs in both blocks.
    EXPECT_EQ(m_data.GetCategoryRecordNum(0), 4u);
    EXPECT_EQ(m_data.GetCategoryRecordNum(2), 1u);
    // The count runs to the highest block used, so the unused blocks 1 and 2 are included.
    EXPECT_EQ(m_data.GetBlockNum(0), 4);

    // A full list takes nothing.
    for (std::int16_t i = 0; i < 32; ++i) {
        list[i] = static_cast<std::int16_t>(i);
    }
    // This call adds to the list it is given and does not reset it. The values 0 to 31 leave no -1
    // entry, so kinds 70 and 95 find no room and the last entry stays.
    m_data.CollectBlockKinds(list, 0, 0);
    EXPECT_EQ(list[31], 31);
}

// The character sets' roster: the kinds of one enemy block (its enemies and its groups' members), as
// many as the caller has room for; nothing for a block outside 0..15 or without data.
TEST_F(Placement, aBlocksKindsAreTheRosterOfItsCharacterSets) {
    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 0, Enemy(70));
    writer.AddGroup(0, 0, Group({{83, 4}}));
    writer.AddEnemy(0, 0, Enemy(70));
    writer.AddEnemy(0, 3, Enemy(95));
    Bind(writer);
    std::int32_t ids[32] = {};
    ASSERT_EQ(CollectPlacementGroupIds(&m_data, 0, ids, 32), 2);
    EXPECT_EQ(ids[0], 70);
    EXPECT_EQ(ids[1], 83);
    // The block has two kinds, but the capacity of 1 limits both what is written and what is
    // returned.
    EXPECT_EQ(CollectPlacementGroupIds(&m_data, 0, ids, 1), 1);
    ASSERT_EQ(CollectPlacementGroupIds(&m_data, 3, ids, 32), 1);
    EXPECT_EQ(ids[0], 95);
    EXPECT_EQ(CollectPlacementGroupIds(&m_data, 1, ids, 32), 0);
    EXPECT_EQ(CollectPlacementGroupIds(&m_data, 16, ids, 32), 0);
    EXPECT_EQ(CollectPlacementGroupIds(&m_data, -1, ids, 32), 0);
    EXPECT_EQ(CollectPlacementGroupIds(nullptr, 0, ids, 32), 0);
}

TEST_F(Placement, seventeenBlocksBindSixteen) {
    datakit::PlacementWriter writer;
    for (std::int32_t b = 0; b < 17; ++b) {
        // Each block gets a kind of its own, 70 to 86, so the kind count below also shows how many
        // blocks were read.
        writer.AddEnemy(3, b, Enemy(static_cast<std::uint32_t>(70 + b)));
    }
    Bind(writer);
    // The block count is the file's own 17, while the records and kinds come from the 16 blocks
    // that were bound. Code that loops to this count must expect the last index to answer with
    // nothing.
    EXPECT_EQ(m_data.GetBlockNum(3), 17);
    EXPECT_EQ(m_data.GetRecordNum(3, 15), 1);
    EXPECT_EQ(m_data.GetCategoryRecordNum(3), 16u);
    EXPECT_EQ(m_data.CountKinds(3), 16);
}

TEST_F(Placement, sixtyFiveKindsListSixtyFour) {
    datakit::PlacementWriter writer;
    for (std::uint32_t k = 0; k < 65; ++k) {
        // The kinds run from 100 to 164; the list keeps the first 64 and so ends at 163.
        writer.AddObject(1, 0, {{{}, {}, {1, 1, 1}, 0, 100 + k}});
    }
    Bind(writer);
    const std::vector<std::int16_t> kinds = Kinds(1, 0);
    ASSERT_EQ(kinds.size(), 64u);
    EXPECT_EQ(kinds.front(), 100);
    EXPECT_EQ(kinds.back(), 163);
    // The merged list of a category has 32 entries, a smaller limit than the 64 of a single block.
    EXPECT_EQ(m_data.CountKinds(1), 32);
}

TEST_F(Placement, aNewFileLeavesNothingOfTheOld) {
    datakit::PlacementWriter first;
    first.AddEnemy(0, 0, Enemy(70));
    first.AddEnemy(4, 0, Enemy(71));
    Bind(first);
    const std::uint64_t boundUse = GameCpuUse();
    ASSERT_EQ(m_data.GetBlockNum(4), 1);

    datakit::PlacementWriter second;
    // An empty block allocates no kind list, so the heap use has to fall below the first file's
    // once its lists are freed.
    second.AddEmptyBlock(0, 0);
    Bytes secondImage = second.Build();
    m_data.Bind(kPlacementFile, secondImage.data(), secondImage.size());
    EXPECT_EQ(m_data.GetBlockNum(4), 0) << "a category the new file leaves out has no count";
    EXPECT_EQ(m_data.GetRecordNum(4, 0), 0);
    EXPECT_EQ(m_data.GetKindNum(0, 0), 0);
    EXPECT_EQ(m_data.GetCast(0, 0)->GetKinds(), nullptr);
    EXPECT_LT(GameCpuUse(), boundUse) << "the old kind lists went back to the heap";

    // Released here while secondImage still exists, since m_data reads that local buffer in place.
    m_data.Release();
    EXPECT_EQ(m_data.GetFileId(), -1);
    EXPECT_EQ(m_data.GetRecordNum(0, 0), 0);
}

TEST_F(Placement, rebindingABlockFreesItsOldList) {
    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 0, Enemy(70));
    writer.AddEmptyBlock(0, 1);
    m_image = writer.Build();
    CPlacementFile view;
    ASSERT_TRUE(view.Open(kPlacementFile, m_image.data(), m_image.size()));
    const PlacementBlockSpan full = view.GetBlock(0, 0);
    const PlacementBlockSpan empty = view.GetBlock(0, 1);
    // Measured after the view is open, so that later differences come from the cast's kind list
    // alone.
    const std::uint64_t before = GameCpuUse();
    CDataCast cast;
    ASSERT_TRUE(cast.SetData(full.data, full.size));
    const std::uint64_t once = GameCpuUse();
    EXPECT_GT(once, before);
    // A list that was not freed on each rebind would add up over these four rounds and show in the
    // heap use.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(cast.SetData(full.data, full.size));
    }
    EXPECT_EQ(GameCpuUse(), once);
    ASSERT_TRUE(cast.SetData(empty.data, empty.size));
    EXPECT_EQ(cast.GetRecordNum(), 0);
    EXPECT_EQ(cast.GetKinds(), nullptr);
    EXPECT_EQ(GameCpuUse(), before);
    EXPECT_FALSE(cast.SetData(nullptr, 0));
    EXPECT_TRUE(cast.IsBound()) << "a null block leaves the cast as it was";
}

// logPart is a piece of the expected log line; an empty one means the case expects no particular
// message and skips the log checks.
struct BadPlacementCase {
    const char* name;
    Bytes (*image)();
    std::int32_t boundBlocks; // of category 0, blocks 0 and 1
    const char* logPart;
};

// Block 0 holds one record whatever count is stated, so any other value makes the head disagree
// with the bytes that follow it. Block 1 stays well formed.
Bytes TwoBlocks(std::int32_t statedFirst) {
    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 0, Enemy(70));
    writer.AddEnemy(0, 1, Enemy(71));
    if (statedFirst != 1) {
        writer.SetStatedCount(0, 0, statedFirst);
    }
    return writer.Build();
}

// Stating 2 records where one is stored leaves block 0 out. 0x7FFFFFFF records of 128 bytes do not
// fit in 32 bits, so the size check must not wrap around. A negative count is taken as zero
// records, which still binds and gives two bound blocks.
const BadPlacementCase kBadPlacementCases[] = {
    {"countPastTheBlock", [] { return TwoBlocks(2); }, 1, "block 0 left out"},
    {"hugeCount", [] { return TwoBlocks(0x7FFFFFFF); }, 1, "block 0 left out"},
    {"negativeCountIsEmpty", [] { return TwoBlocks(-5); }, 2, ""},
    {"notASectionedBlock", [] { return Bytes(64, 0xFF); }, 0, "not a sectioned block"},
    {"cutShort",
     [] {
         // Half the image is gone, so the file is refused as a whole and block 1 is not bound
         // either.
         Bytes image = TwoBlocks(1);
         image.resize(image.size() / 2);
         return image;
     },
     0, "not a sectioned block"},
    {"shortBlock",
     [] {
         datakit::PlacementWriter writer;
         // Eight bytes are too few for a block's head, so the block is dropped before any count is
         // read from it.
         writer.SetBlockBytes(0, 0, Bytes(8, 0));
         writer.AddEnemy(0, 1, Enemy(71));
         return writer.Build();
     },
     1, "has no head"},
};

class BadPlacement : public Placement, public testing::WithParamInterface<BadPlacementCase> {};

TEST_P(BadPlacement, leavesTheBadPartOutAndBindsTheRest) {
    Bind(GetParam().image());
    // IsBound is added up as 0 or 1 for each of the two blocks.
    const std::int32_t bound =
        static_cast<std::int32_t>(m_data.GetCast(0, 0)->IsBound()) + m_data.GetCast(0, 1)->IsBound();
    EXPECT_EQ(bound, GetParam().boundBlocks);
    // Block 1 is the undamaged one in the cases that bind anything, so its single record must be
    // readable.
    if (bound > 0) {
        EXPECT_EQ(m_data.GetRecordNum(0, 1), 1);
    }
    if (GetParam().logPart[0] != '\0') {
        EXPECT_TRUE(Logged(GetParam().logPart));
        EXPECT_TRUE(Logged("13397")) << "the line names the file";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadPlacement, testing::ValuesIn(kBadPlacementCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Placement, loadsTheBuiltFileByItsId) {
    ASSERT_TRUE(m_blocks.Ready());
    // The file's id is known but its data is not there yet; the id stays -1, so a caller can tell
    // that nothing was loaded.
    m_data.Load(kPlacementFile);
    EXPECT_EQ(m_data.GetFileId(), -1) << "not built yet: nothing";
    m_data.Load(-1);
    EXPECT_EQ(m_data.GetFileId(), -1);

    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 0, Enemy(70));
    writer.AddGroup(0, 0, Group({{83, 2}}));
    m_blocks.BuildFile(writer.BuildFile());
    m_data.Load(kPlacementFile);
    EXPECT_EQ(m_data.GetFileId(), kPlacementFile);
    EXPECT_EQ(m_data.GetRecordNum(0, 0), 2);
    EXPECT_EQ(Kinds(0, 0), (std::vector<std::int16_t>{70, 83}));
    // Done bytes live in the loaded file itself.
    m_data.SetRecordDone(0, 0, 1);
    std::uint64_t size = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(CResManager::GetData(kPlacementFile, &size));
    PlacementRecord record;
    // GetData copies from the bound bytes, so the copy shows the done byte just written through
    // m_data.
    ASSERT_TRUE(m_data.GetCast(0, 0)->GetData(&record, 0));
    EXPECT_EQ(record.enemy.Done, 1);
    EXPECT_NE(bytes, nullptr);
    // Lets go of the file's bytes while the resource blocks that hold them are still up.
    m_data.Release();
}

} // namespace
