#include "tools/sampledata/SampleStage.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/CollisionBlockWriter.h"
#include "tools/datakit/TouchTableWriter.h"

#include <cstdio>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::CollisionMesh;
using datakit::CollisionObject;
using datakit::Polygon;

constexpr float kGridCell = 10.0f;

std::uint32_t Add(CollisionMesh& mesh, float x, float y, float z) {
    mesh.vertices.push_back({x, y, z});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

} // namespace

Bytes StageFloorBlock() {
    CollisionMesh mesh;
    mesh.materials = {{"g_stone", 1}, {"g_ramp", 2}};
    // Corner (ix, iz) of the 10 x 10 quads is vertex iz * 5 + ix.
    for (int iz = 0; iz < 5; ++iz) {
        for (int ix = 0; ix < 5; ++ix) {
            Add(mesh, -20.0f + 10.0f * static_cast<float>(ix), 0.0f, -20.0f + 10.0f * static_cast<float>(iz));
        }
    }
    auto corner = [](int ix, int iz) { return static_cast<std::uint32_t>(iz * 5 + ix); };
    CollisionObject halves[2];
    for (int iz = 0; iz < 4; ++iz) {
        for (int ix = 0; ix < 4; ++ix) {
            // Wound so the normal points up.
            datakit::CollisionPolygon quad =
                Polygon({corner(ix, iz), corner(ix, iz + 1), corner(ix + 1, iz + 1), corner(ix + 1, iz)});
            if (ix == 3 && iz == 3) {
                const std::uint32_t a = Add(mesh, 14.0f, 0.0f, 14.0f);
                const std::uint32_t b = Add(mesh, 14.0f, 0.0f, 16.0f);
                const std::uint32_t c = Add(mesh, 16.0f, 0.0f, 16.0f);
                const std::uint32_t d = Add(mesh, 16.0f, 0.0f, 14.0f);
                quad.loops.push_back({a, b, c, d});
            }
            halves[ix < 2 ? 0 : 1].polygons.push_back(std::move(quad));
        }
    }
    CollisionObject ramp;
    ramp.material = 1;
    const std::uint32_t r0 = Add(mesh, 10.0f, 0.0f, -5.0f);
    const std::uint32_t r1 = Add(mesh, 10.0f, 0.0f, 5.0f);
    const std::uint32_t r2 = Add(mesh, 20.0f, 2.0f, 5.0f);
    const std::uint32_t r3 = Add(mesh, 20.0f, 2.0f, -5.0f);
    ramp.polygons.push_back(Polygon({r0, r1, r2, r3}));
    mesh.parts = {{{halves[0]}}, {{halves[1], ramp}}};
    return datakit::CollisionBlock(mesh, {true, kGridCell});
}

Bytes StageWallBlock() {
    CollisionMesh mesh;
    mesh.materials = {{"w_stone", 1}};
    // Each wall from its two bottom corners, wound so the normal faces the middle.
    const float walls[4][4] = {
        {20, -20, 20, 20}, {-20, 20, -20, -20}, {20, 20, -20, 20}, {-20, -20, 20, -20}};
    datakit::CollisionPart part;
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

Bytes StageTouchFile() {
    return datakit::TouchTableFile({{"touch_yuka", StageFloorBlock()}, {"touch_kabe", StageWallBlock()}});
}

bool WriteSampleStage(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    const char* name = "stage/st000_touch.bin";
    names.Add(kStageTouchFile, {name, 0, 255, 0});
    if (!datakit::WriteFileBytes(gameData / name, StageTouchFile())) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", (gameData / name).c_str());
        return false;
    }
    return true;
}

} // namespace sampledata
