/*
 * Builds stage 0's binary files in memory and writes them below the data folder. The four
 * collision blocks each fill a mesh of their own and go, under fixed names, into one touch table;
 * the stage, placement, route and obstacle builders each collect records in a local writer and
 * serialize it last, so everything must be added before BuildFile(). WriteSampleStage calls the
 * builders, then names and writes the results one after another, while the gimmick parameters are
 * only returned to the caller. The geometry repeats the numbers of the stage model, so floor, pit,
 * ramp and walls must be changed in both.
 */
#include "tools/sampledata/SampleStage.h"
#include "tools/sampledata/SampleStageModel.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/CollisionBlockWriter.h"
#include "tools/datakit/GimmickParamWriter.h"
#include "tools/datakit/ObstacleFileWriter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/sampledata/SampleObjects.h"
#include "tools/datakit/StageFileWriter.h"
#include "tools/datakit/TouchTableWriter.h"
#include "tools/sampledata/SampleAI.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleSound.h"

#include <cstdio>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::CollisionMesh;
using datakit::CollisionObject;
using datakit::Polygon;

// Grid cell size passed for each of the four collision blocks. It equals the side of a floor quad,
// but the floor's corners use literals of their own, so changing this moves no vertex.
constexpr float kGridCell = 10.0f;

// Appends without looking for an equal vertex, so shared corners appear more than once. The
// returned index is the size after the push less one, and is meaningful only for the mesh it came
// from.
std::uint32_t Add(CollisionMesh& mesh, float x, float y, float z) {
    mesh.vertices.push_back({x, y, z});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

} // namespace

// Lays a 5 x 5 grid of corners, joins them into 16 quads split at x 0 into two parts, cuts the pit
// out of the last quad and lays the ramp over the second part.
Bytes StageFloorBlock() {
    CollisionMesh mesh;
    mesh.materials = {{"g_stone", 1}, {"g_ramp", 2}};
    // Corner (ix, iz) of the 10 x 10 quads is vertex iz * 5 + ix.
    for (int iz = 0; iz < 5; ++iz) {
        for (int ix = 0; ix < 5; ++ix) {
            // These 25 must be the mesh's first vertices, because corner() computes their indices
            // instead of storing them; the pit's and the ramp's follow from 25 on.
            Add(mesh, -20.0f + 10.0f * static_cast<float>(ix), 0.0f, -20.0f + 10.0f * static_cast<float>(iz));
        }
    }
    // For example corner(3, 3) is 3 * 5 + 3 = 18, the vertex at (10, 0, 10).
    auto corner = [](int ix, int iz) { return static_cast<std::uint32_t>(iz * 5 + ix); };
    CollisionObject halves[2];
    for (int iz = 0; iz < 4; ++iz) {
        for (int ix = 0; ix < 4; ++ix) {
            // Wound so the normal points up.
            datakit::CollisionPolygon quad =
                Polygon({corner(ix, iz), corner(ix, iz + 1), corner(ix + 1, iz + 1), corner(ix + 1, iz)});
            // This quad spans 10 to 20 on both axes, so the pit from 14 to 16 lies wholly inside
            // it. The hole is a further loop of the same polygon, listed in the same turning
            // direction as the outer one.
            if (ix == 3 && iz == 3) {
                const std::uint32_t a = Add(mesh, 14.0f, 0.0f, 14.0f);
                const std::uint32_t b = Add(mesh, 14.0f, 0.0f, 16.0f);
                const std::uint32_t c = Add(mesh, 16.0f, 0.0f, 16.0f);
                const std::uint32_t d = Add(mesh, 16.0f, 0.0f, 14.0f);
                quad.loops.push_back({a, b, c, d});
            }
            // Columns 0 and 1 (x -20 to 0) go to the first half and columns 2 and 3 to the second,
            // eight quads each.
            halves[ix < 2 ? 0 : 1].polygons.push_back(std::move(quad));
        }
    }
    CollisionObject ramp;
    ramp.material = 1;
    // Rises 2 over a run of 10, with the same vertex order as the floor so its normal points up
    // too. The flat quads beneath it stay in place.
    const std::uint32_t r0 = Add(mesh, 10.0f, 0.0f, -5.0f);
    const std::uint32_t r1 = Add(mesh, 10.0f, 0.0f, 5.0f);
    const std::uint32_t r2 = Add(mesh, 20.0f, 2.0f, 5.0f);
    const std::uint32_t r3 = Add(mesh, 20.0f, 2.0f, -5.0f);
    ramp.polygons.push_back(Polygon({r0, r1, r2, r3}));
    mesh.parts = {{{halves[0]}}, {{halves[1], ramp}}};
    return datakit::CollisionBlock(mesh, {true, kGridCell});
}

// Gives every wall its own four vertices and its own object, all in a single part.
Bytes StageWallBlock() {
    CollisionMesh mesh;
    mesh.materials = {{"w_stone", 1}};
    // Each wall from its two bottom corners, wound so the normal faces the middle.
    const float walls[4][4] = {
        {20, -20, 20, 20}, {-20, 20, -20, -20}, {20, 20, -20, 20}, {-20, -20, 20, -20}};
    datakit::CollisionPart part;
    // A row is x, z of the first bottom corner, then of the second. The first wall runs from (20,
    // -20) to (20, 20) and then up, which turns its normal to -x; swapping a row's two ends would
    // face that wall outward.
    for (const auto& wall : walls) {
        const std::uint32_t a = Add(mesh, wall[0], 0.0f, wall[1]);
        const std::uint32_t b = Add(mesh, wall[2], 0.0f, wall[3]);
        const std::uint32_t c = Add(mesh, wall[2], 3.0f, wall[3]);
        const std::uint32_t d = Add(mesh, wall[0], 3.0f, wall[1]);
        CollisionObject object;
        object.polygons.push_back(Polygon({a, b, c, d}));
        part.objects.push_back(std::move(object));
    }
    mesh.parts = {part};
    return datakit::CollisionBlock(mesh, {true, kGridCell});
}

Bytes StageSwitchBlock() {
    CollisionMesh mesh;
    mesh.materials = {{"gate", 1}};
    // Node 0: a gate 3 high across x = 0 from z -5 to 5, facing -x.
    const std::uint32_t a = Add(mesh, 0.0f, 0.0f, -5.0f);
    const std::uint32_t b = Add(mesh, 0.0f, 0.0f, 5.0f);
    const std::uint32_t c = Add(mesh, 0.0f, 3.0f, 5.0f);
    const std::uint32_t d = Add(mesh, 0.0f, 3.0f, -5.0f);
    CollisionObject gate;
    gate.polygons.push_back(Polygon({a, b, c, d}));
    mesh.parts = {{{gate}}};
    return datakit::CollisionBlock(mesh, {true, kGridCell});
}

// Covers the same x and z range as the model's water strip, which is drawn at y 0.05 while this
// surface lies at -0.5.
Bytes StageWaterBlock() {
    CollisionMesh mesh;
    mesh.materials = {{"w_water", 1}};
    // A strip at y -0.5 over x -20..-10, z -20..20, facing up.
    const std::uint32_t a = Add(mesh, -20.0f, -0.5f, -20.0f);
    const std::uint32_t b = Add(mesh, -20.0f, -0.5f, 20.0f);
    const std::uint32_t c = Add(mesh, -10.0f, -0.5f, 20.0f);
    const std::uint32_t d = Add(mesh, -10.0f, -0.5f, -20.0f);
    CollisionObject strip;
    strip.polygons.push_back(Polygon({a, b, c, d}));
    mesh.parts = {{{strip}}};
    return datakit::CollisionBlock(mesh, {true, kGridCell});
}

Bytes StageTouchFile() {
    return datakit::TouchTableFile({{"touch_yuka", StageFloorBlock()},
                                    {"touch_kabe", StageWallBlock()},
                                    {"touch_switch", StageSwitchBlock()},
                                    {"touch_water", StageWaterBlock()}});
}

// Mixes records made here with those the sample's area, sound and object helpers add to the same
// writer.
Bytes StageFile() {
    datakit::StageFileWriter writer;
    datakit::EventPlacement area;
    area.eventType = 20;
    area.width = 10.0f;
    area.depth = 10.0f;
    writer.AddEvent(area);
    AddSampleStageAreas(writer);
    AddSampleSoundPoints(writer);
    AddSampleStageTableObjects(writer);
    // A fire burning by the far wall: the stage's background effects.
    datakit::EffectPlacement fire;
    fire.effectKind = 0;
    fire.head.pos = {6.0f, 0.0f, 12.0f};
    writer.AddEffect(fire);
    // A waterfall pouring into the water strip on the left.
    datakit::EffectPlacement waterfall;
    waterfall.effectKind = 1;
    // x -15 is the middle of the water strip, which runs from -20 to -10; moving the strip means
    // moving this as well.
    waterfall.head.pos = {-15.0f, 0.0f, 10.0f};
    writer.AddEffect(waterfall);
    auto point = [](float x, float z) {
        datakit::PathPointDesc p;
        p.pos = {x, 0.0f, z};
        return p;
    };
    // The first path has three points and ends at (15, 15), the middle of the pit's opening; the
    // second runs from (-15, 15) to (-15, -15), where the first one starts.
    writer.SetPaths({{point(-15, -15), point(15, -15), point(15, 15)}, {point(-15, 15), point(-15, -15)}});
    return writer.BuildFile();
}

Bytes StagePlacementFile() {
    datakit::PlacementWriter writer;
    datakit::EnemyPlacement soldier;
    soldier.head.kind = 70;
    soldier.head.pos = {5.0f, 0.0f, 5.0f};
    writer.AddEnemy(0, 0, soldier);
    // Starts as a copy of the soldier, so a field set on the soldier above this line carries over
    // to the brute; only kind and position differ.
    datakit::EnemyPlacement brute = soldier;
    brute.head.kind = 83;
    brute.head.pos = {-5.0f, 0.0f, 5.0f};
    writer.AddEnemy(0, 0, brute);
    datakit::GroupPlacement group;
    group.head.pos = {0.0f, 0.0f, -10.0f};
    group.areaSize = {4, 0};
    group.members[0] = {70, 3};
    writer.AddGroup(0, 0, group);
    datakit::ObjectPlacement crate;
    crate.object = 0;
    crate.head.kind = 0;
    crate.head.pos = {8.0f, 0.0f, -8.0f};
    writer.AddObject(1, 0, crate);
    AddSampleObjectPlacements(writer);
    datakit::EventPlacement goal;
    goal.eventType = 20;
    goal.width = 6.0f;
    goal.depth = 6.0f;
    writer.AddEvent(3, 0, goal);
    AddSampleAreaRecords(writer);
    return writer.BuildFile();
}

// This and the next two builders use a fresh writer, so none of stage 0's own enemies, crate or
// goal ends up in these placements.
Bytes BossPlacementFile() {
    datakit::PlacementWriter writer;
    AddBossArenaRecords(writer);
    return writer.BuildFile();
}

Bytes EventPlacementFile() {
    datakit::PlacementWriter writer;
    AddEventStageRecords(writer);
    return writer.BuildFile();
}

Bytes YardPlacementFile() {
    datakit::PlacementWriter writer;
    AddYardMissionRecords(writer);
    return writer.BuildFile();
}

Bytes ObstacleFile() {
    // The datakit qualifier is needed: the bare name would find this function itself, which takes
    // no arguments.
    return datakit::RawBlock(
        datakit::ObstacleFile({{{6.0f, 0.0f, 0.0f}, {}, 2.0f, 2.0f, 2.0f},
                               {{-6.0f, 0.0f, 6.0f}, {0.0f, 0.785f, 0.0f}, 3.0f, 1.0f, 3.0f}}));
}

Bytes GimmickParamFile() {
    datakit::GimmickRecordDesc crate;
    crate.kind = 0;
    crate.vitality = 10.0f;
    crate.breakEffect = 1;
    crate.breakSound = 8;
    crate.hitSound = 1;
    // Keeps the crate's vitality 10, break effect 1 and hit sound 1; changes to the crate made
    // above this line reach this record as well.
    datakit::GimmickRecordDesc delayed = crate;
    delayed.kind = 2;
    delayed.breakSound = 14;
    datakit::GimmickRecordDesc drum;
    drum.kind = 4;
    drum.vitality = 1.0f;
    drum.blastRadius = 4.0f;
    drum.attackDamage = 30.0f;
    drum.breakEffect = 2;
    drum.breakSound = 20;
    // The order matters: the id list 0, 1, 2 below gives the positions of crate, delayed and drum
    // here, not their kinds 0, 2 and 4.
    std::vector<datakit::GimmickRecordDesc> records{crate, delayed, drum};
    std::vector<std::int16_t> common{0};
    // Takes both lists by name and must run before the file is built from them.
    AddSampleObjectRecords(records, common);
    return datakit::GimmickParamFile(
        {std::vector<datakit::GimmickIdList>{{-1, common, {}}, {0, {0, 1, 2}, {}}}, records, std::nullopt});
}

Bytes StageRouteFile() {
    datakit::BinListWriter list;
    // Nests from the inside out: the route block is the list's first entry, the list is the
    // section's content, and the section sits in a data block.
    list.Add(SampleStageRouteBlock());
    datakit::BinBlockWriter data;
    data.AddSection(kRouteGraphSection, list.Build());
    // The resource layer keeps a data file whole as its raw block's data.
    return datakit::RawBlock(data.Build());
}

// Stops at the first file that cannot be written. Files before it stay on disk, and `names`
// already holds the failed one's entry, so after false both are incomplete.
bool WriteSampleStage(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    struct File {
        std::int32_t id;
        const char* name;
        Bytes bytes;
    };
    // All contents are built here before the first write. Placement paths carry the stage number
    // that is added to the id: stage 5 gives 13397 + 5 = 13402 and placement005.bin.
    const File files[] = {
        {kStageModelFile, "stage/st000_model.bin", StageModelFile()},
        {kStageTouchFile, "stage/st000_touch.bin", StageTouchFile()},
        {kStageFile, "stage/st000_stage.bin", StageFile()},
        {kStagePlacementFile, "stage/placement000.bin", StagePlacementFile()},
        {kBossPlacementFile, "stage/placement005.bin", BossPlacementFile()},
        {kEventPlacementFile, "stage/placement006.bin", EventPlacementFile()},
        {kYardPlacementFile, "stage/placement007.bin", YardPlacementFile()},
        {kObstacleFile, "stage/obstacle616.bin", ObstacleFile()},
        {kStageRouteFile, "stage/st000_route.bin", StageRouteFile()},
    };
    for (const File& file : files) {
        // The same relative path goes into the name table and below `gameData`, which keeps the
        // entry and the file on disk in step.
        names.Add(file.id, {file.name, 0, 255, 0});
        if (!datakit::WriteFileBytes(gameData / file.name, file.bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", (gameData / file.name).c_str());
            return false;
        }
    }
    return true;
}

} // namespace sampledata
