#pragma once
// Writes the collision block a stage's touch table carries: materials, a part index of objects, each
// object's polygons (outline, then holes) as vertex index words, the vertices and, when asked, a candidate
// grid made from the polygons' bounds. The layout tells tests where each part landed, to break it.

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

// Flag bits on top of a vertex word (32-bit form): a split outline's words.
constexpr std::uint32_t kCollisionFlag30 = 0x40000000u;
constexpr std::uint32_t kCollisionFlag31 = 0x80000000u;

struct CollisionPolygon {
    // Loop 0 is the outline, further loops holes; words are vertex numbers with flag bits 30 and 31.
    std::vector<std::vector<std::uint32_t>> loops;
};

struct CollisionObject {
    std::uint32_t material = 0; // index into the material table
    std::vector<CollisionPolygon> polygons;
};

struct CollisionPart {
    std::vector<CollisionObject> objects;
};

struct CollisionMaterial {
    std::string name; // stored as its StrCrc
    std::uint32_t id = 0;
};

struct CollisionMesh {
    std::vector<CollisionMaterial> materials;
    std::vector<CollisionPart> parts;
    std::vector<std::array<float, 3>> vertices;
};

struct CollisionBlockOptions {
    bool wideWords = true;         // 32-bit index words; false: 16-bit
    std::optional<float> gridCell; // a candidate grid of this cell size over the vertices' x and z
};

// Byte offsets of the block's parts.
struct CollisionBlockLayout {
    std::size_t partIndex = 0;
    std::size_t objectTable = 0;
    std::size_t polygonData = 0;
    std::vector<std::size_t> objectData; // each object's polygon index
    std::size_t vertices = 0;
    std::size_t grid = 0; // the grid header; 0 without one
    std::size_t gridPairs = 0;
};

Bytes CollisionBlock(const CollisionMesh& mesh, const CollisionBlockOptions& options = {},
                     CollisionBlockLayout* layout = nullptr);

// A polygon of one loop.
CollisionPolygon Polygon(std::vector<std::uint32_t> outline);

} // namespace datakit
