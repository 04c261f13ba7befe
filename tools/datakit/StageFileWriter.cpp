/*
 * Writes a path block in two passes over the same list: the head and one entry per path first,
 * then the points. Each entry needs its points' offset before they exist, so the first pass
 * predicts it from the point counts, and the second must write paths in the same order at exactly
 * 32 bytes a point.
 */
#include "tools/datakit/StageFileWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <cmath>

namespace datakit {

Bytes PathBlock(const std::vector<std::vector<PathPointDesc>>& paths) {
    ByteWriter out;
    out.Zeros(12);
    out.I32(static_cast<std::int32_t>(paths.size()));
    // Two paths put the first points at 16 + 16 * 2 = 48; if the first path has 3 points, the
    // second starts at 48 + 96 = 144.
    std::uint32_t offset = 16 + 16 * static_cast<std::uint32_t>(paths.size());
    for (const auto& path : paths) {
        out.I32(static_cast<std::int32_t>(path.size()));
        out.U32(offset);
        out.Zeros(8);
        offset += 32 * static_cast<std::uint32_t>(path.size());
    }
    for (const auto& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const PathPointDesc& point = path[i];
            float length = 0.0f;
            if (point.length.has_value()) {
                length = *point.length;
            } else if (i + 1 < path.size()) {
                const PathPointDesc& next = path[i + 1];
                const float dx = next.pos[0] - point.pos[0];
                const float dy = next.pos[1] - point.pos[1];
                const float dz = next.pos[2] - point.pos[2];
                length = std::sqrt(dx * dx + dy * dy + dz * dz);
            }
            for (float v : point.pos) {
                out.F32(v);
            }
            // 12 bytes of position, 4 of length, 8 zero, 4 of attribute and 4 zero make up the 32.
            out.F32(length);
            out.Zeros(8);
            out.I32(point.attribute);
            out.Zeros(4);
        }
    }
    return out.Take();
}

} // namespace datakit
