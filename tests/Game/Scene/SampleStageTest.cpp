// Stage 0 of the sample data as the stage's loaders read it: the touch table's four parts with the gate
// and the water, the stage file's paths, the placement's enemies and group, the boss stage's placement,
// the room's obstacles.

#include "tools/sampledata/SampleObjects.h"
#include "tools/sampledata/SampleStage.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Placement/Path.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Placement/PlacementFileId.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the sample files in memory, hands them to the game's own loaders and compares what those
// read back with values known from the data. The fixture keeps memory tracking up around the
// resource blocks, and every test first checks that the blocks are ready. Files are built under an
// id before a loader is given that id. Placements and fields are let go inside the tests, before
// the fixture's destructor frees file data.
struct MemoryTrackScope {
    MemoryTrackScope() { Vyxlib::InitMemoryTrack(); }
    ~MemoryTrackScope() { Vyxlib::ExitMemoryTrack(); }
};

class SampleStage : public testing::Test {
protected:
    // Declared before m_blocks, so tracking starts before the blocks are built and ends after they
    // are destroyed. The destructor body runs ahead of both, so its FreeData calls still find the
    // tracker up.
    MemoryTrackScope m_track;
    ResourceBlocks m_blocks{sampledata::kStageTouchFile};

    ~SampleStage() override {
        for (const FileId id :
             {sampledata::kStageFile, sampledata::kStagePlacementFile, sampledata::kObstacleFile}) {
            CResManager::FreeData(id);
        }
    }
};

TEST_F(SampleStage, theFieldHasItsGateAndWater) {
    ASSERT_TRUE(m_blocks.Ready());
    m_blocks.BuildFile(sampledata::StageTouchFile());
    CFieldCtrl field;
    field.Init();
    field.SetStage(0, 0);
    ASSERT_TRUE(field.AfterLoad());
    std::vector<std::uint8_t> buffer(field.GetLoadSize() + 16);
    ASSERT_TRUE(field.Load(buffer.data(), buffer.size()));
    TouchHit hit;
    ASSERT_TRUE(field.CheckLineHit({-12, 5, -12, 0}, {-12, -5, -12, 0}, &hit, CFieldCtrl::kAllKinds, false));
    EXPECT_EQ(hit.groundKind, 3) << "\"g_stone\"";
    EXPECT_FALSE(field.CheckLineHit({-3, 1, 0, 0}, {3, 1, 0, 0}, &hit, CFieldCtrl::kAllKinds, true))
        << "the gate starts open";
    // Only the switch changes between this query and the one above, which crossed x 0 at the same
    // height and met nothing. A hit at x 0 now can therefore only be the gate.
    field.SetSwitch(0, true);
    ASSERT_TRUE(field.CheckLineHit({-3, 1, 0, 0}, {3, 1, 0, 0}, &hit, CFieldCtrl::kAllKinds, true));
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
    EXPECT_TRUE(field.HitWaterLine({-15, 2, 0, 0}, {-15, -2, 0, 0}, &hit));
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-4f);
    field.Exit();
}

TEST_F(SampleStage, placementAndPathsBind) {
    ASSERT_TRUE(m_blocks.Ready());
    ResourceBlocks::BuildFile(sampledata::kStageFile, sampledata::StageFile());
    ResourceBlocks::BuildFile(sampledata::kStagePlacementFile, sampledata::StagePlacementFile());
    CPath path;
    ASSERT_TRUE(path.SetStageFile(sampledata::kStageFile));
    EXPECT_EQ(path.GetPathNum(), 2);
    EXPECT_EQ(path.GetPointCount(0), 3);
    CPlacementData placement;
    placement.Load(sampledata::kStagePlacementFile);
    std::int16_t kinds[32];
    // Fills the list in a fixed order and ends it with -1: nine kinds in slots 0 to 8, the end
    // mark in slot 9. Reordering the sample's enemies breaks these checks even when the set of
    // kinds stays the same.
    placement.CollectKinds(kinds, 0);
    EXPECT_EQ(kinds[0], 70);
    EXPECT_EQ(kinds[1], 83);
    EXPECT_EQ(kinds[2], 72) << "area 0's fight adds its scout";
    EXPECT_EQ(kinds[3], 95) << "and the boss of its lair";
    // The yard's ring, dancers, carrier, tentacle and rides.
    const std::int16_t yard[5] = {82, 85, 78, 94, 89};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(kinds[4 + k], yard[k]) << k;
    }
    EXPECT_EQ(kinds[9], -1);
    // The first argument picks the sort of record: 0 enemies, 1 objects, 2 items, 3 events. The
    // sum is kept in parts, here 23 enemies.
    EXPECT_EQ(placement.GetRecordNum(0, 0), 7 + 2 + 13 + 1)
        << "with the fight's second wave and last brute, and the zone's boss soldier";
    EXPECT_EQ(placement.GetRecordNum(1, 0), 1 + sampledata::kSampleObjectPlacements);
    EXPECT_EQ(placement.GetRecordNum(2, 0), sampledata::kSampleItemPlacements);
    EXPECT_EQ(placement.GetRecordNum(3, 0), 11 + 2 + 1 + 1 + 1 + 1)
        << "the waves' two events, the yard's group event, the cut-in set's event, the exit and the zone's "
           "boss group";
    placement.Release();
}

TEST_F(SampleStage, theBossStagesPlacementHoldsTheBossAloneAndItsGroupEvent) {
    ASSERT_TRUE(m_blocks.Ready());
    ResourceBlocks::BuildFile(sampledata::kBossPlacementFile, sampledata::BossPlacementFile());
    CPlacementData placement;
    // The id comes from the stage number here, while the file was built under kBossPlacementFile,
    // so the load also checks that the two agree.
    placement.Load(PlacementFileId(sampledata::kBossStage));
    std::int16_t kinds[32];
    placement.CollectKinds(kinds, 0);
    EXPECT_EQ(kinds[0], 95);
    EXPECT_EQ(kinds[1], -1);
    EXPECT_EQ(placement.GetRecordNum(0, 0), 1);
    EXPECT_EQ(placement.GetRecordNum(3, 0), 1) << "the group event that brings it in";
    placement.Release();
}

TEST_F(SampleStage, theRoomOf616StandsItsTwoBoxes) {
    ASSERT_TRUE(m_blocks.Ready());
    ResourceBlocks::BuildFile(sampledata::kObstacleFile, sampledata::ObstacleFile());
    CFieldCtrl field;
    field.Init();
    field.SetStage(616, 0);
    // Counted in 32-bit words, hence the division here and the * 4 when the size goes to Load in
    // bytes.
    std::vector<std::uint32_t> buffer(field.GetLoadSize() / 4);
    ASSERT_TRUE(field.Load(buffer.data(), buffer.size() * 4));
    EXPECT_EQ(field.GetVirtualCollision()->GetCount(), 2);
    field.Exit();
}

} // namespace
