/*
 * Writes a counted list of obstacles in the order given; each record is 24 bytes of position and
 * rotation, 12 of size and 12 of zeros.
 */
#include "tools/datakit/ObstacleFileWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

Bytes ObstacleFile(const std::vector<ObstacleDesc>& obstacles) {
    ByteWriter out;
    out.I32(static_cast<std::int32_t>(obstacles.size()));
    for (const ObstacleDesc& o : obstacles) {
        for (float v : o.position) {
            out.F32(v);
        }
        for (float v : o.rotation) {
            out.F32(v);
        }
        out.F32(o.width);
        out.F32(o.height);
        out.F32(o.depth);
        out.Zeros(12);
    }
    return out.Take();
}

} // namespace datakit
