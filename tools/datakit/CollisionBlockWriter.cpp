/*
 * Flattens a mesh into one byte block in a single forward pass, going back only to fill in the
 * object table. The word width is settled first and governs both the part index and the polygon
 * indexes. Objects are gathered from the parts in order, and their place in that list numbers them
 * in the object table, the polygon data and the grid pairs alike, so these must keep the same
 * order.
 */
#include "tools/datakit/CollisionBlockWriter.h"

#include "Source_Dx11/System/StrCrc.h"
#include "tools/datakit/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace datakit {
namespace {

// One hierarchical index: the level counts as running totals, then the leaves.
void Word(ByteWriter& out, bool wide, std::uint32_t value) {
    // Counts and running totals come through here as well as vertex words, so in the 16-bit form
    // each must stay below 0x4000 to survive the mask. Vertex 5 with bit 31 set, 0x80000005,
    // becomes 0x8005.
    if (wide) {
        out.U32(value);
    } else {
        // The 16-bit form keeps the vertex in 14 bits and the flags in bits 14 and 15.
        out.U16(static_cast<std::uint16_t>((value & 0x3FFFu) | (value >> 16 & 0xC000u)));
    }
}

// Each total is the end of its item and the start of the next, so a reader can jump straight to a
// polygon or loop. A polygon with a 4-word outline and a 3-word hole, followed by one with a
// 3-word outline, gives 2, then 2 3, then 4 7 10, then the ten vertex words.
void ObjectIndex(ByteWriter& out, bool wide, const CollisionObject& object) {
    Word(out, wide, static_cast<std::uint32_t>(object.polygons.size()));
    std::uint32_t loops = 0;
    for (const CollisionPolygon& polygon : object.polygons) {
        loops += static_cast<std::uint32_t>(polygon.loops.size());
        Word(out, wide, loops);
    }
    std::uint32_t leaves = 0;
    for (const CollisionPolygon& polygon : object.polygons) {
        for (const auto& loop : polygon.loops) {
            leaves += static_cast<std::uint32_t>(loop.size());
            Word(out, wide, leaves);
        }
    }
    for (const CollisionPolygon& polygon : object.polygons) {
        for (const auto& loop : polygon.loops) {
            for (const std::uint32_t word : loop) {
                Word(out, wide, word);
            }
        }
    }
}

} // namespace

CollisionPolygon Polygon(std::vector<std::uint32_t> outline) {
    return {{std::move(outline)}};
}

Bytes CollisionBlock(const CollisionMesh& mesh, const CollisionBlockOptions& options,
                     CollisionBlockLayout* layout) {
    CollisionBlockLayout where;
    const bool wide = options.wideWords;
    ByteWriter out;
    // Bit 0 marks 16-bit words and bit 1 a grid, so a narrow block with a grid starts with 3.
    out.U8(static_cast<std::uint8_t>((wide ? 0u : 1u) | (options.gridCell.has_value() ? 2u : 0u)));
    out.Zeros(3);
    out.U32(static_cast<std::uint32_t>(mesh.materials.size()));
    out.I32(static_cast<std::int32_t>(mesh.vertices.size()));
    for (const CollisionMaterial& material : mesh.materials) {
        out.U32(CalcStrCrc(material.name.c_str()));
        out.U32(material.id);
    }
    // Part index: the part count, the running object totals, and nothing after them.
    where.partIndex = out.Size();
    Word(out, wide, static_cast<std::uint32_t>(mesh.parts.size()));
    std::uint32_t objects = 0;
    std::vector<const CollisionObject*> all;
    for (const CollisionPart& part : mesh.parts) {
        objects += static_cast<std::uint32_t>(part.objects.size());
        Word(out, wide, objects);
        for (const CollisionObject& object : part.objects) {
            all.push_back(&object);
        }
    }
    out.AlignTo(4);
    where.objectTable = out.Size();
    // Eight bytes per object, patched in the loop below because an object's end is known only once
    // its polygons are written.
    out.Zeros(8 * all.size());
    where.polygonData = out.Size();
    for (std::size_t k = 0; k < all.size(); ++k) {
        where.objectData.push_back(out.Size());
        ObjectIndex(out, wide, *all[k]);
        out.PatchU32(where.objectTable + 8 * k, all[k]->material);
        // The end is counted from the start of the polygon data, so an object begins where the
        // previous entry ends and the first begins at 0. This holds because no padding goes
        // between objects.
        out.PatchU32(where.objectTable + 8 * k + 4,
                     static_cast<std::uint32_t>(out.Size() - where.polygonData));
    }
    out.AlignTo(4);
    where.vertices = out.Size();
    for (const auto& vertex : mesh.vertices) {
        out.F32(vertex[0]);
        out.F32(vertex[1]);
        out.F32(vertex[2]);
    }
    if (options.gridCell.has_value()) {
        const float cell = *options.gridCell;
        float minX = std::numeric_limits<float>::infinity(), minZ = minX;
        float maxX = -minX, maxZ = -minX;
        for (const auto& vertex : mesh.vertices) {
            minX = std::min(minX, vertex[0]);
            maxX = std::max(maxX, vertex[0]);
            minZ = std::min(minZ, vertex[2]);
            maxZ = std::max(maxZ, vertex[2]);
        }
        // Without vertices the bounds are still infinite and cannot be turned into a cell count;
        // zeros give a grid of one cell.
        if (mesh.vertices.empty()) {
            minX = maxX = minZ = maxZ = 0.0f;
        }
        // The cell size is a divisor and must be above zero. The added one gives the highest
        // coordinate a cell when the span is an exact multiple: a span of 8 with cells of 4 makes
        // 3 columns, and maxX falls in column 2.
        const auto columns = static_cast<std::uint32_t>(std::floor((maxX - minX) / cell)) + 1;
        const auto rows = static_cast<std::uint32_t>(std::floor((maxZ - minZ) / cell)) + 1;
        std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> cells(std::size_t{columns} * rows);
        auto cellOf = [&](float value, float low, std::uint32_t count) {
            // Kept signed so that a result below zero is clamped to cell 0 instead of wrapping to
            // a huge number.
            const auto c = static_cast<std::int64_t>(std::floor((value - low) / cell));
            return static_cast<std::uint32_t>(std::clamp<std::int64_t>(c, 0, count - 1));
        };
        for (std::size_t k = 0; k < all.size(); ++k) {
            for (std::size_t q = 0; q < all[k]->polygons.size(); ++q) {
                // Holes are left out of the bounds. at() throws for a polygon without loops, as it
                // does below for a vertex number past the table; both checks run only when a grid
                // is asked for.
                const auto& outline = all[k]->polygons[q].loops.at(0);
                float lo[2] = {std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::infinity()};
                float hi[2] = {-lo[0], -lo[1]};
                for (const std::uint32_t word : outline) {
                    const auto& v = mesh.vertices.at(word & 0x3FFFFFFFu);
                    lo[0] = std::min(lo[0], v[0]);
                    hi[0] = std::max(hi[0], v[0]);
                    lo[1] = std::min(lo[1], v[2]);
                    hi[1] = std::max(hi[1], v[2]);
                }
                // A polygon is listed in each cell its bounding rectangle touches, even where its
                // edges miss the cell.
                for (std::uint32_t r = cellOf(lo[1], minZ, rows); r <= cellOf(hi[1], minZ, rows); ++r) {
                    for (std::uint32_t c = cellOf(lo[0], minX, columns); c <= cellOf(hi[0], minX, columns);
                         ++c) {
                        cells[std::size_t{r} * columns + c].emplace_back(static_cast<std::uint32_t>(k),
                                                                         static_cast<std::uint32_t>(q));
                    }
                }
            }
        }
        where.grid = out.Size();
        // The minimum is stored negated, so adding it to a coordinate gives the distance from the
        // grid's low edge.
        out.F32(-minX);
        out.F32(-minZ);
        out.F32(cell);
        out.U32(columns);
        out.U32(rows);
        out.U32(static_cast<std::uint32_t>(cells.size()));
        // Cells holding 2, 0 and 3 pairs give the totals 2, 2 and 5; a repeated total means an
        // empty cell.
        std::uint32_t total = 0;
        for (const auto& pairs : cells) {
            total += static_cast<std::uint32_t>(pairs.size());
            out.U32(total);
        }
        where.gridPairs = out.Size();
        for (const auto& pairs : cells) {
            for (const auto& [object, number] : pairs) {
                out.U32(object);
                out.U32(number);
            }
        }
    }
    if (layout != nullptr) {
        *layout = where;
    }
    return out.Take();
}

} // namespace datakit
