/*
 * Checks how costumes and dresses are resolved to physics categories, parameter records and file
 * ids, using a small data folder written by the tests, some of it short or damaged.
 * CStaticPhysicsData keeps its state in statics, so Load follows a fixed order: install the files,
 * clear, request the lists, wait for them, then request the category data. TearDown calls Exit so
 * that the next test starts empty.
 */
#include "Game/Physics/StaticPhysicsData.h"

#include "Game/Global/GameWork.h"
#include "Game/Physics/ParticlePhysics.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "Engine/File/LoadManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Physics/PhysicsRecords.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Physics/StrandData.h"
#include "tests/support/LogText.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/PhysicsDataWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

using valkor::test::LogText;

// Record k (over all three tables) carries k in its first float.
std::vector<datakit::CostumeParamRecord> NumberedRecords(int count) {
    std::vector<datakit::CostumeParamRecord> records(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        records[static_cast<std::size_t>(k)].fill(0.0f);
        records[static_cast<std::size_t>(k)][0] = static_cast<float>(k);
    }
    return records;
}

std::vector<datakit::PhysCategorySpec> ThreeCategories() {
    // Members are pairs of kind and index. Kind 0 index 5 is costume 5; kind 1 counts on from
    // costume 40, so {1, 0} is 40 and {1, 199} is 239. Costumes 7 and 45 are in no category and
    // get the default.
    return {{10, {{0, 1}, {0, 5}}}, {11, {{1, 0}}}, {12, {{1, 199}, {1, 200}}}};
}

class StaticPhysicsDataTest : public testing::Test {
protected:
    // GoogleTest calls this once per suite, and DamagedListTest inherits it, so it runs for that
    // suite as well.
    static void SetUpTestSuite() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
    }
    void SetUp() override { ASSERT_TRUE(m_environment.Ready()); }
    // This also runs after the test that has already called Exit, so a second call must be
    // accepted.
    void TearDown() override { CStaticPhysicsData::Exit(); }

    // Returns void because the ASSERT_ macros return from the function they stand in.
    void Load(const restest::Bytes& list, const restest::Bytes& param) {
        m_folder.AddFile(CStaticPhysicsData::kListFile, "phys/list.bin", datakit::RawBlock(list));
        m_folder.AddFile(CStaticPhysicsData::kParamFile, "phys/param.bin", datakit::RawBlock(param));
        for (int c = 0; c < 3; ++c) {
            m_folder.AddFile(CStaticPhysicsData::kShakeFileBase + c, "phys/shk" + std::to_string(c),
                             datakit::RawBlock(datakit::WriteShakeData({})));
            m_folder.AddFile(CStaticPhysicsData::kCollFileBase + c, "phys/col" + std::to_string(c),
                             datakit::RawBlock(datakit::WritePhysicsCollision({})));
        }
        ASSERT_TRUE(m_folder.InstallTable());
        CStaticPhysicsData::Clear();
        CStaticPhysicsData::RequestList();
        // The bound turns a load that never finishes into a failure instead of a hang.
        int frames = 0;
        while (!CStaticPhysicsData::WaitListLoad()) {
            ASSERT_LT(++frames, 3000);
        }
        CStaticPhysicsData::RequestData();
        ASSERT_TRUE(restest::WaitLoadEnd());
        ASSERT_TRUE(CStaticPhysicsData::IsDataLoaded());
    }
    void LoadGood() {
        // Default category 1 and default record 3. Of the 290 records 40 go to table A and 200 to
        // B, which leaves 50 for C.
        Load(datakit::WritePhysicsCategoryList(1, ThreeCategories()),
             datakit::WriteCostumeParamFile(3, 40, 200, NumberedRecords(290)));
    }
    static float RecordOf(std::int32_t costume) {
        float record[30] = {};
        CStaticPhysicsData::GetCostumeParam(costume, record);
        return record[0];
    }

    // Members are destroyed in reverse order: the folder goes first, then the environment, both
    // after TearDown has released the statics.
    restest::ResourceEnvironment m_environment;
    restest::DataFolder m_folder;
};

TEST_F(StaticPhysicsDataTest, costumesReduceModulo290ToTheirCategoryAndRecord) {
    LoadGood();
    EXPECT_EQ(CStaticPhysicsData::GetCategoryNum(), 3);
    // 295 and 585 are 5 plus one and two times 290.
    for (const std::int32_t id : {5, 295, 585}) {
        EXPECT_EQ(CStaticPhysicsData::GetCategory(id), 0) << id;
        EXPECT_EQ(RecordOf(id), 5.0f) << id;
    }
    EXPECT_EQ(CStaticPhysicsData::GetCategory(40), 1);
    EXPECT_EQ(CStaticPhysicsData::GetCategory(239), 2);
    EXPECT_EQ(RecordOf(239), 239.0f);                 // table B record 199
    EXPECT_EQ(RecordOf(240), 240.0f);                 // table C record 0
    EXPECT_EQ(CStaticPhysicsData::GetCategory(7), 1); // listed nowhere: the default
    EXPECT_EQ(CStaticPhysicsData::GetCostumeIndex(295), 5);
    // The costume index is more than the remainder: 45 is below 290 and still gives 40.
    EXPECT_EQ(CStaticPhysicsData::GetCostumeIndex(45), 40);
    float record[30] = {};
    CStaticPhysicsData::GetDefaultCostumeParam(record);
    EXPECT_EQ(record[0], 3.0f);
}

TEST_F(StaticPhysicsDataTest, aShortParameterFileGivesTheDefaultRecordPastItsEnd) {
    Load(datakit::WritePhysicsCategoryList(0, ThreeCategories()),
         datakit::WriteCostumeParamFile(2, 40, 200, NumberedRecords(100)));
    // The 100 records fill table A and the first 60 places of B, so 99 is the last one present.
    // 150 would be in B and 250 in C, both past the end, and they read default record 2, as a
    // negative id does.
    EXPECT_EQ(RecordOf(39), 39.0f);
    EXPECT_EQ(RecordOf(99), 99.0f);
    EXPECT_EQ(RecordOf(150), 2.0f);
    EXPECT_EQ(RecordOf(250), 2.0f);
    EXPECT_EQ(RecordOf(-3), 2.0f);
}

// Each row overwrites one 32-bit field of a good list. Offset 0 holds the default category and 4
// the category count; 12 and 16 belong to the first category, its member count and the offset to
// the next.
struct ListDamage {
    const char* name;
    std::size_t offset;
    std::int32_t value;
    std::int32_t categories;   // built
    std::int32_t categoryOf45; // costume 45 is kind 1 index 5: listed by no category
    std::int32_t categoryOf5;
};
class DamagedListTest : public StaticPhysicsDataTest, public testing::WithParamInterface<ListDamage> {};
TEST_P(DamagedListTest, isReadUpToTheDamageAndLogged) {
    restest::Bytes list = datakit::WritePhysicsCategoryList(1, ThreeCategories());
    std::memcpy(list.data() + GetParam().offset, &GetParam().value, 4);
    // The capture must exist before Load, since the damage is logged while the list is read.
    LogText capture;
    Load(list, datakit::WriteCostumeParamFile(0, 40, 200, NumberedRecords(290)));
    EXPECT_EQ(CStaticPhysicsData::GetCategoryNum(), GetParam().categories);
    // The reach of the damage depends on the field. A bad count builds no category, so both
    // costumes get the default 1. A bad member count costs category 0 its members, and costume 5
    // falls to 1 while three categories remain. A default of 7 lies outside the three and becomes
    // 0.
    EXPECT_EQ(CStaticPhysicsData::GetCategory(45), GetParam().categoryOf45);
    EXPECT_EQ(CStaticPhysicsData::GetCategory(5), GetParam().categoryOf5);
    EXPECT_NE(capture.Text().find("file 10886"), std::string::npos) << capture.Text();
}
INSTANTIATE_TEST_SUITE_P(Rows, DamagedListTest,
                         testing::Values(ListDamage{"countPassesTheFile", 4, 1000, 0, 1, 1},
                                         ListDamage{"negativeCount", 4, -1, 0, 1, 1},
                                         ListDamage{"memberCountPassesTheFile", 12, 1 << 20, 3, 1, 1},
                                         ListDamage{"nextOffsetGoesBack", 16, -8, 3, 1, 0},
                                         ListDamage{"defaultOutsideTheList", 0, 7, 3, 0, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(StaticPhysicsDataTest, eachChainSlotTakesItsFilesFromTheDress) {
    LoadGood();
    struct Row {
        const char* name;
        std::int32_t slot;
        std::int32_t costume0, costume1, hair, item;
        std::int32_t shake, collision; // -1: no chain
    };
    // A costume chain uses the base id plus the category: costume 40 is in category 1, hence 10889
    // + 1 and 12134 + 1. Costume 295 reduces to 5 and shares its files. Hair 150 and item 4500
    // have no chain and give -1, just as no hair and no item do.
    const Row rows[] = {
        {"costume5", 0, 5, 0, -1, -1, 10889, 12134},
        {"costume295", 0, 295, 0, -1, -1, 10889, 12134},
        {"costume40Form1", 1, 0, 40, -1, -1, 10890, 12135},
        {"bust5", 5, 5, 0, -1, -1, 11049, 12294},
        {"bust45Form1", 6, 0, 45, -1, -1, 11089, 12345},
        {"hair3", 2, 0, 0, 3, -1, 10897, 12142},
        {"noHair", 2, 0, 0, -1, -1, -1, -1},
        {"hair150", 2, 0, 0, 150, -1, -1, -1},
        {"item1234", 7, 0, 0, -1, 1234, 11768, 13024},
        {"item4005", 7, 0, 0, -1, 4005, 16320, 16220},
        {"item4500", 7, 0, 0, -1, 4500, -1, -1},
        {"noItem", 7, 0, 0, -1, -1, -1, -1},
    };
    for (const Row& row : rows) {
        CharaDressData dress{};
        dress.costume[0] = row.costume0;
        dress.costume[1] = row.costume1;
        dress.hairstyle[0] = row.hair;
        dress.hairstyle[1] = dress.hairstyle[2] = -1;
        // All slots get the same item, so the result does not depend on which of them the lookup
        // reads.
        for (AccessorySlot& slot : dress.slot) {
            slot.item = row.item;
        }
        const PhysChainSource source = GetChainSource(row.slot, dress);
        EXPECT_EQ(source.m_iShkFileID, row.shake) << row.name;
        // Without a chain there is no collision id to compare.
        if (row.shake >= 0) {
            EXPECT_EQ(source.m_iCollFileID, row.collision) << row.name;
        }
    }
}

TEST_F(StaticPhysicsDataTest, theLendBufferIsMadeOnceAndReturnsNeverGoBelowZero) {
    LoadGood();
    CStaticPhysicsData::SetBuffer();
    ASSERT_TRUE(CStaticPhysicsData::IsBufferSet());
    CStaticPhysicsData::SetBuffer();
    // Nothing has been lent, so the count stays at 0 and does not drop to -1. SetBuffer and
    // DeleteBuffer are each called twice because a repeated call must be accepted.
    EXPECT_EQ(CStaticPhysicsData::Return(), 0);
    CStaticPhysicsData::DeleteBuffer();
    EXPECT_FALSE(CStaticPhysicsData::IsBufferSet());
    CStaticPhysicsData::DeleteBuffer();
}

TEST_F(StaticPhysicsDataTest, exitReleasesTheListsAndEveryCategoryFile) {
    LoadGood();
    CStaticPhysicsData::Exit();
    // Besides the two list files, the ids are the shake and collision files of the first and third
    // categories, so a release that stopped after the first would show.
    for (const std::int32_t id : {10886, 10888, 10889, 10891, 12134, 12136}) {
        EXPECT_EQ(CResManager::GetFlags(id) & kResBuilt, 0u) << id;
    }
    EXPECT_EQ(CStaticPhysicsData::GetCategoryNum(), 0);
}

} // namespace
