// The stage field through its control: the touch table's parts matched by name, ground kinds from
// material names, the nearer of floor and wall, switch walls, routing of stage ids, the scale animation
// and the virtual room with its obstacle file. Files are written with the data kit and built in place.

#include "Game/Scene/FieldCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/CollisionBlockWriter.h"
#include "tools/datakit/ObstacleFileWriter.h"
#include "tools/datakit/TouchTableWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datakit::Bytes;
using datakit::CollisionMesh;

constexpr std::int32_t kStageNumber = 0;
constexpr FileId kTouchFile = 14015;
constexpr FileId kObstacleFile = 10549;
// The four ids differ, so the material of a hit tells which part was struck.
constexpr std::uint32_t kFloorId = 11;
constexpr std::uint32_t kWallId = 22;
constexpr std::uint32_t kSwitchId = 33;
constexpr std::uint32_t kWaterId = 44;

// An up-facing quad at height y over x0..x1, z -5..5, with the mesh's material `material`.
datakit::CollisionObject Quad(CollisionMesh& mesh, std::uint32_t material, float x0, float x1, float y) {
    // Indices count from the vertices already in the mesh, so quads can share one mesh: the first
    // quad uses 0 to 3, the second has base 4 and uses 4 to 7.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // The corner order sets the facing: the edges run along +z and then +x, whose cross product
    // points to +y. Reversing the order would turn the quad face down.
    mesh.vertices.push_back({x0, y, -5});
    mesh.vertices.push_back({x0, y, 5});
    mesh.vertices.push_back({x1, y, 5});
    mesh.vertices.push_back({x1, y, -5});
    // `material` is an index into the mesh's material list, not one of the ids above.
    return {material, {datakit::Polygon({base, base + 1, base + 2, base + 3})}};
}

Bytes Block(CollisionMesh mesh) {
    return datakit::CollisionBlock(mesh, {true, 10.0f});
}

// Floor: sand at x 0..10 and a wall-named material at x 20..30, y 0. Wall: y `wallY` over x 0..10 (a
// roof the line meets first when above the floor), sand-named. Switch: two gates at y 3 over x 0..10 and
// x 40..50. Water: y -1 over x 60..70.
Bytes TouchTable(float wallY, std::vector<std::string> names = {"touch_yuka", "touch_kabe", "touch_switch",
                                                                "touch_water"}) {
    CollisionMesh floor;
    // Both materials carry the same id, so on the floor only the ground kind can tell the two
    // quads apart.
    floor.materials = {{"g_sand", kFloorId}, {"w_sand", kFloorId}};
    floor.parts = {{{Quad(floor, 0, 0, 10, 0), Quad(floor, 1, 20, 30, 0)}}};
    CollisionMesh wall;
    wall.materials = {{"w_sand", kWallId}};
    wall.parts = {{{Quad(wall, 0, 0, 10, wallY)}}};
    CollisionMesh gates;
    gates.materials = {{"gate", kSwitchId}};
    // Each gate is a part of its own, which gives it its own switch node: SetSwitch(0) moves the
    // one at x 0..10 and SetSwitch(1) the one at x 40..50.
    gates.parts = {{{Quad(gates, 0, 0, 10, 3)}}, {{Quad(gates, 0, 40, 50, 3)}}};
    CollisionMesh water;
    water.materials = {{"w_water", kWaterId}};
    water.parts = {{{Quad(water, 0, 60, 70, -1)}}};
    const Bytes blocks[] = {Block(floor), Block(wall), Block(gates), Block(water)};
    std::vector<datakit::TouchTableEntry> entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Names pair with blocks by position, so the default names must stay in the order floor,
        // wall, switch, water. A fifth name would take the floor block again.
        entries.push_back({names[i], blocks[i % 4]});
    }
    return datakit::TouchTableFile(entries);
}

Vector4 P(float x, float y, float z) {
    return {x, y, z, 0.0f};
}

struct MemoryTrackScope {
    MemoryTrackScope() { Vyxlib::InitMemoryTrack(); }
    ~MemoryTrackScope() { Vyxlib::ExitMemoryTrack(); }
};

// Holds one field control and the memory it needs. Tests of an ordinary stage call LoadStage
// first; the virtual room test runs its own load steps.
class StageField : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so tracking starts before the
    // blocks and the field exist and ends after both are gone.
    MemoryTrackScope m_track;
    ResourceBlocks m_blocks{kTouchFile};
    CFieldCtrl m_field;

    // The body runs before any member is destroyed, so the field exits while its file blocks still
    // stand. The obstacle file is freed after every test, whether or not it was built.
    ~StageField() override {
        m_field.Exit();
        CResManager::FreeData(kObstacleFile);
    }

    // Returns void because the ASSERT macros leave a function with a plain return.
    void LoadStage(float wallY) {
        ASSERT_TRUE(m_blocks.Ready());
        // The table has to be in place before the stage is set and AfterLoad runs, and the load
        // size is asked for only after AfterLoad has succeeded.
        m_blocks.BuildFile(TouchTable(wallY));
        m_field.Init();
        m_field.SetStage(0, kStageNumber);
        ASSERT_TRUE(m_field.AfterLoad());
        std::vector<std::uint8_t> buffer(m_field.GetLoadSize() + 16);
        ASSERT_TRUE(m_field.Load(buffer.data(), buffer.size()));
    }
};

TEST_F(StageField, bindsEachTouchTablePartByItsName) {
    LoadStage(2.0f);
    EXPECT_FALSE(m_field.IsVirtual());
    EXPECT_EQ(CFieldCtrl::GetActive(), &m_field);
    ASSERT_NE(m_field.GetCollision0(), nullptr);
    ASSERT_NE(m_field.GetCollision1(), nullptr);
    ASSERT_NE(m_field.GetCollision2(), nullptr);
    EXPECT_EQ(m_field.GetVirtualCollision(), nullptr);
    TouchHit hit;
    // At x 65 only the water quad, x 60..70, lies under the line.
    ASSERT_TRUE(m_field.HitWaterLine(P(65, 5, 0), P(65, -5, 0), &hit));
    EXPECT_EQ(hit.material, kWaterId);
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-5f);
    std::uint64_t size = 0;
    EXPECT_NE(CFieldCtrl::LoadFieldTouchTable(kStageNumber, 3, &size), nullptr);
    EXPECT_GT(size, 0u);
    EXPECT_EQ(CFieldCtrl::LoadFieldTouchTable(kStageNumber, 4, &size), nullptr);
    EXPECT_EQ(CFieldCtrl::LoadFieldTouchTable(1, 1, &size), nullptr) << "stage 1's is not built";
}

struct TouchNameCase {
    const char* name;
    std::int32_t kind;
};
// A name matches anywhere in the string, and the order of the kinds decides, not the position in
// the name: the row with both words gives 0 although touch_yuka comes first in it. -1 means no
// match.
const TouchNameCase kTouchNames[] = {
    {"touch_yuka", 1},  {"st00_touch_kabe_01", 0},    {"touch_switch", 2},
    {"touch_water", 3}, {"touch_yuka_touch_kabe", 0}, {"touch", -1},
    {"", -1},
};

TEST(TouchNames, theFirstNameInOrderWins) {
    for (const TouchNameCase& row : kTouchNames) {
        EXPECT_EQ(CField::ClassifyTouchName(row.name), row.kind) << row.name;
    }
    EXPECT_EQ(CField::ClassifyTouchName(nullptr), -1);
    EXPECT_EQ(CField::ClassifyTransparency("rock_o"), 1);
    EXPECT_EQ(CField::ClassifyTransparency("leaf_a"), 2);
    EXPECT_EQ(CField::ClassifyTransparency("ground"), 0);
    EXPECT_EQ(CField::FixedPartSlot("sky_s"), 0);
    // The longer names contain "sky_s" too, so a lookup that stopped at the short one would put
    // all three in slot 0.
    EXPECT_EQ(CField::FixedPartSlot("sky_s_o"), 1);
    EXPECT_EQ(CField::FixedPartSlot("sky_s_a"), 2);
    EXPECT_EQ(CField::FixedPartSlot("sky"), -1);
}

TEST_F(StageField, groundKindsComeFromThePartsPrefixedMaterialNames) {
    LoadStage(-3.0f);
    TouchHit hit;
    // The line ends at y -0.5, short of the wall at -3, so only the floor can answer.
    ASSERT_TRUE(m_field.CheckLineHit(P(5, 5, 0), P(5, -0.5f, 0), &hit, CFieldCtrl::kAllKinds, false));
    EXPECT_EQ(hit.groundKind, 2) << "\"g_\" + \"sand\" on the floor";
    ASSERT_TRUE(m_field.CheckLineHit(P(25, 5, 0), P(25, -5, 0), &hit, CFieldCtrl::kAllKinds, false));
    EXPECT_EQ(hit.groundKind, 0) << "the wall prefix on a floor names nothing";
    // Starting at y -2, already below the floor, leaves only the wall at -3 to hit.
    ASSERT_TRUE(m_field.CheckLineHit(P(5, -2, 0), P(5, -5, 0), &hit, CFieldCtrl::kAllKinds, false));
    EXPECT_EQ(hit.material, kWallId);
    EXPECT_EQ(hit.groundKind, 2) << "\"w_\" + \"sand\" on the wall";
    // The mask has one bit per ground kind. Clearing bit 2 drops the sand quad, while the quad at
    // x 25 has kind 0 and still answers below.
    EXPECT_FALSE(m_field.CheckLineHit(P(5, 5, 0), P(5, -0.5f, 0), &hit, ~(1u << 2), false))
        << "the filter leaves sand out";
    EXPECT_TRUE(m_field.CheckLineHit(P(25, 5, 0), P(25, -5, 0), &hit, ~(1u << 2), false));
}

struct NearerCase {
    const char* name;
    float wallY;
    std::uint32_t material;
};
// The line starts at y 5 and the floor is 5 away. A wall at y 2 is 3 away and wins, at y 0 it ties
// and still wins, at y -1 it is 6 away and the floor wins.
const NearerCase kNearerCases[] = {
    {"wallAtThreeBeforeFloorAtFive", 2.0f, kWallId},
    {"equalDistancesTakeTheWall", 0.0f, kWallId},
    {"floorBeforeWall", -1.0f, kFloorId},
};

// Uses WithParamInterface because StageField already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class NearerHit : public StageField, public testing::WithParamInterface<NearerCase> {};

TEST_P(NearerHit, writesTheHitNearerToTheStart) {
    LoadStage(GetParam().wallY);
    TouchHit hit;
    ASSERT_TRUE(m_field.CheckLineHit(P(5, 5, 0), P(5, -5, 0), &hit, CFieldCtrl::kAllKinds, false));
    EXPECT_EQ(hit.material, GetParam().material);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, NearerHit, testing::ValuesIn(kNearerCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(StageField, switchWallsStandOnlyWhenOnAndAskedFor) {
    LoadStage(-3.0f);
    TouchHit hit;
    ASSERT_TRUE(m_field.CheckLineHit(P(5, 5, 0), P(5, -0.5f, 0), &hit, CFieldCtrl::kAllKinds, true));
    EXPECT_EQ(hit.material, kFloorId) << "switch walls start off";
    m_field.SetSwitch(0, true);
    // Gate 0 at y 3 is now 2 from the start and beats the floor, which is 5 away.
    ASSERT_TRUE(m_field.CheckLineHit(P(5, 5, 0), P(5, -0.5f, 0), &hit, CFieldCtrl::kAllKinds, true));
    EXPECT_EQ(hit.material, kSwitchId);
    ASSERT_TRUE(m_field.CheckLineHit(P(5, 5, 0), P(5, -0.5f, 0), &hit, CFieldCtrl::kAllKinds, false));
    EXPECT_EQ(hit.material, kFloorId) << "without the switch part";
    // The wall at y -3 is out of this line's reach, so the hit must come from gate 0. HitWallLine
    // takes no flag and counts the gates that are on.
    EXPECT_TRUE(m_field.HitWallLine(P(5, 5, 0), P(5, -0.5f, 0), &hit));
    EXPECT_FALSE(m_field.HitWallLine(P(45, 5, 0), P(45, -0.5f, 0), &hit)) << "node 1 is still off";

    const std::int32_t nodes = m_field.GetCollision2()->GetObjectCount();
    // With two gates the valid nodes are 0 and 1. Both 2 and -1 must be ignored, which the line
    // through gate 1 then shows.
    m_field.SetSwitch(nodes, true); // the count itself is past the last node
    m_field.SetSwitch(-1, true);
    EXPECT_FALSE(m_field.HitWallLine(P(45, 5, 0), P(45, -0.5f, 0), &hit));
    m_field.SetSwitch(1, true);
    EXPECT_TRUE(m_field.HitWallLine(P(45, 5, 0), P(45, -0.5f, 0), &hit));
    m_field.SetSwitch(0, false);
    // Ending at y 2.5, the line can cross nothing but the gate at y 3.
    EXPECT_FALSE(m_field.HitWallLine(P(5, 5, 0), P(5, 2.5f, 0), &hit));
}

TEST_F(StageField, aThirtyFrameScaleLandsExactlyAndStops) {
    LoadStage(-3.0f);
    m_field.StartScale({2.0f, 3.0f, 4.0f, 1.0f}, 30.0f);
    EXPECT_TRUE(m_field.IsScaling());
    Vector4 scale;
    // Half of the 30 frames gives half of the way from scale 1: x is 1 + (2 - 1) / 2 = 1.5 and z
    // is 1 + (4 - 1) / 2 = 2.5.
    m_field.Update(15.0f);
    m_field.GetCurrent()->GetScale(&scale);
    EXPECT_FLOAT_EQ(scale.x, 1.5f);
    EXPECT_FLOAT_EQ(scale.z, 2.5f);
    m_field.Update(15.0f);
    m_field.GetCurrent()->GetScale(&scale);
    // Compared exactly on purpose: the last step has to store the target itself, not a sum with
    // rounding left in it.
    EXPECT_EQ(scale.x, 2.0f);
    EXPECT_EQ(scale.y, 3.0f);
    EXPECT_EQ(scale.z, 4.0f);
    EXPECT_FALSE(m_field.IsScaling());
    // The reset is animated as well and goes back to 1 over the 10 frames given.
    m_field.ResetScale(10.0f);
    m_field.Update(10.0f);
    m_field.GetCurrent()->GetScale(&scale);
    EXPECT_EQ(scale.x, 1.0f);
}

// The colour goes from the field's own to the target over the fade's time; the drawn field takes it only
// in the sync walk. A fade without time lands in the next update.
TEST_F(StageField, aColorFadeReachesTheFieldInTheSyncWalkAndLandsExactly) {
    LoadStage(-3.0f);
    CField& shown = *m_field.GetCurrent();
    // Reads the drawn field anew on each call, so it shows what Sync has written and not the
    // control's own fade value.
    const auto color = [&] {
        Vector4 c;
        shown.GetColor(&c);
        return c;
    };
    shown.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_field.StartColorFade({0.6f, 0.6f, 0.6f, 1.0f}, 30.0f);
    EXPECT_TRUE(m_field.IsColorFading());
    m_field.Update(15.0f);
    EXPECT_EQ(color().x, 1.0f) << "not before the sync walk";
    m_field.Sync();
    // Halfway from 1.0 to 0.6 is 0.8.
    EXPECT_FLOAT_EQ(color().x, 0.8f);
    EXPECT_FLOAT_EQ(color().w, 1.0f);
    // 15 + 20 frames run past the 30 of the fade. The colour must stop at 0.6; without a limit it
    // would go on to about 0.53.
    m_field.Update(20.0f);
    m_field.Sync();
    EXPECT_EQ(color().x, 0.6f);
    EXPECT_FALSE(m_field.IsColorFading());
    m_field.StartColorFade({1.0f, 1.0f, 1.0f, 1.0f}, 0.0f);
    m_field.Update(1.0f);
    m_field.Sync();
    EXPECT_EQ(color().x, 1.0f);
    EXPECT_FALSE(m_field.IsColorFading());
}

// `modelFile` is compared for ordinary stages only, with -1 for no file. `hasRow` is separate from
// `isVirtual`, since stage 540 is virtual but has no row.
struct RouteCase {
    const char* name;
    std::int32_t stageId;
    bool isVirtual;
    FileId modelFile;
    bool hasRow;
};
// Rows exist at both ends of 608..629, and the ids 605 and 630 on either side belong to no range
// at all.
const RouteCase kRoutes[] = {
    {"stage0", 0, false, 9177, false},
    {"virtualRange", 540, true, -1, false},
    {"virtualRow", 616, true, -1, true},
    {"ordinaryHighRange", 600, false, 9177 + 7, false},
    {"outsideEveryRange", 700, false, -1, false},
    {"beforeTheRows", 605, false, -1, false},
    {"firstRow", 608, true, -1, true},
    {"lastRow", 629, true, -1, true},
    {"pastTheRows", 630, false, -1, false},
};

class StageRoute : public testing::TestWithParam<RouteCase> {};

TEST_P(StageRoute, picksTheFieldAndItsFiles) {
    const RouteCase& row = GetParam();
    CFieldCtrl field;
    field.Init();
    // The second argument is 7 for stage 600 and 0 for the others; it is added to the model file
    // id, hence 9177 + 7 in the table.
    field.SetStage(row.stageId, 7 * (row.stageId == 600));
    EXPECT_EQ(field.IsVirtual(), row.isVirtual);
    EXPECT_EQ(CVirtualField::GetRow(row.stageId) != nullptr, row.hasRow);
    if (!row.isVirtual) {
        EXPECT_EQ(field.GetCurrent()->GetModelFileId(), row.modelFile);
    }
    TouchHit hit;
    // SetStage alone loads nothing, so the query has to report no hit even with the switch part
    // asked for.
    EXPECT_FALSE(field.CheckLineHit(P(0, 5, 0), P(0, -5, 0), &hit, CFieldCtrl::kAllKinds, true))
        << "nothing is loaded";
    field.Exit();
}

INSTANTIATE_TEST_SUITE_P(Rows, StageRoute, testing::ValuesIn(kRoutes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(VirtualRoom, theCheckerFloorHasEveryOtherCell) {
    CVirtualField room;
    room.ResetData();
    const auto& floor = room.GetFloorVertices();
    // The floor is 21 by 21 cells of side 3, from -31 to 32. Every other one of the 441 is drawn,
    // which makes 221 cells of 6 vertices, 1326 in all.
    ASSERT_EQ(floor.size(), 1326u);
    EXPECT_EQ(floor[0].pos[0], -31.0f);
    EXPECT_EQ(floor[0].pos[2], -31.0f);
    EXPECT_EQ(floor[6].pos[0], -25.0f) << "the next cell but one";
    float maxX = -100.0f;
    for (const auto& v : floor) {
        EXPECT_EQ(v.pos[1], 0.0f);
        EXPECT_EQ(v.colour[0], 0.5f);
        maxX = std::max(maxX, v.pos[0]);
    }
    EXPECT_EQ(maxX, 32.0f);
}

TEST(ObstacleTable, readsWidthBeforeHeightAndRefusesACountPastTheFile) {
    MemoryTrackScope track;
    // Width, height and depth all differ, so reading them in the wrong order would show.
    const Bytes file = datakit::ObstacleFile({{{1, 0, 2}, {0, 0.5f, 0}, 4.0f, 2.0f, 6.0f}, {}});
    const std::uint64_t size = ObstacleTable::GetSize(file.data(), file.size());
    // The size is rounded up to a multiple of 16, so the division by 4 below loses nothing.
    EXPECT_EQ(size, (2 * sizeof(VirtualObstacle) + 15) & ~15ull);
    std::vector<std::uint32_t> buffer(size / 4);
    ASSERT_TRUE(ObstacleTable::Build(file.data(), file.size(), buffer.data(), size));
    ASSERT_EQ(ObstacleTable::GetCount(), 2);
    const VirtualObstacle* first = ObstacleTable::Get(0);
    EXPECT_EQ(first->width, 4.0f);
    EXPECT_EQ(first->height, 2.0f);
    EXPECT_EQ(first->depth, 6.0f);
    EXPECT_EQ(first->rotation[1], 0.5f);
    EXPECT_EQ(first->solid, 1);
    EXPECT_EQ(ObstacleTable::Get(2), nullptr);
    EXPECT_FALSE(ObstacleTable::Build(file.data(), file.size(), buffer.data(), size - 16));

    Bytes cut = file;
    // The count still says two, but one byte of the second entry is gone, so the whole file is
    // refused with size 0.
    cut.resize(file.size() - 1);
    EXPECT_EQ(ObstacleTable::GetSize(cut.data(), cut.size()), 0u);
    EXPECT_FALSE(ObstacleTable::Build(cut.data(), cut.size(), buffer.data(), size));
    // The table is reached through static functions and outlives this test unless reset. A count
    // of -1 means no table, as opposed to an empty one.
    ObstacleTable::Reset();
    EXPECT_EQ(ObstacleTable::GetCount(), -1);
}

TEST_F(StageField, theRoomOfStage616TakesItsBoxesFromTheFile) {
    ASSERT_TRUE(m_blocks.Ready());
    // The obstacle file must exist before the stage is set and loaded, as the room takes its boxes
    // from it.
    ResourceBlocks::BuildFile(kObstacleFile,
                              datakit::RawBlock(datakit::ObstacleFile(
                                  {{{5, 0, 0}, {}, 2.0f, 2.0f, 2.0f}, {{-5, 0, 0}, {}, 2.0f, 2.0f, 2.0f}})));
    m_field.Init();
    m_field.SetStage(616, 0);
    ASSERT_TRUE(m_field.IsVirtual());
    EXPECT_TRUE(m_field.AfterLoad());
    std::vector<std::uint32_t> buffer(m_field.GetLoadSize() / 4);
    ASSERT_GT(buffer.size(), 0u);
    ASSERT_TRUE(m_field.Load(buffer.data(), buffer.size() * 4));
    CVirtualFieldTouch* work = m_field.GetVirtualCollision();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->GetCount(), 2);
    // In the virtual room the field parts are absent; callers get null and must use the virtual
    // collision instead.
    EXPECT_EQ(m_field.GetCollision0(), nullptr);
    EXPECT_EQ(m_field.GetTouch(), nullptr);
    TouchHit hit;
    EXPECT_TRUE(work->CheckVector(&hit, P(0, 1, 0), P(10, 1, 0)));
    // The box is centred at x 5 and 2 wide, so its near face is at 5 - 1 = 4.
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-4f);

    // A cast given the room moves against its floor and boxes instead of any field part.
    CActCast cast;
    cast.SetTouchDataAlt(work);
    cast.SetTouchDataCommon(work);
    std::int32_t kind = -1;
    EXPECT_TRUE(
        cast.GetTouchChk()->CheckLine(P(0, 1, 0), P(10, 1, 0), &hit, kTouchDefaultMask, false, &kind));
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-4f);
    // At x 0 the line falls between the boxes, which cover x 4..6 and -6..-4, so the hit is the
    // room's floor.
    EXPECT_TRUE(
        cast.GetTouchChk()->CheckLine(P(0, 1, 0), P(0, -1, 0), &hit, kTouchDefaultMask, false, &kind));
    // With the alternative data cleared the same line meets nothing, although the common data
    // still points to the room.
    cast.SetTouchDataAlt(nullptr);
    EXPECT_FALSE(
        cast.GetTouchChk()->CheckLine(P(0, 1, 0), P(0, -1, 0), &hit, kTouchDefaultMask, false, &kind));

    // Removing through the control changes the same room object, so `work` stays valid and sees
    // the new count.
    m_field.RemoveObstacle(0);
    EXPECT_EQ(work->GetCount(), 1);
    // The cast still holds a pointer to the room, so it exits before the fixture takes the field
    // down.
    cast.Exit();
}

} // namespace
