/*
 * Turns a sparse map of rows into a dense table indexed by character id.
 */
#include "tools/datakit/HeadActTableWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

std::vector<std::uint8_t> BuildHeadActTable(const std::map<std::int32_t, HeadActRow>& rows) {
    // The map is sorted, so its last key is the highest id: keys 2 and 5 give six rows, of which
    // 0, 1, 3 and 4 are defaults.
    const std::int32_t count = rows.empty() ? 0 : rows.rbegin()->first + 1;
    ByteWriter out;
    out.U32(0);
    out.I32(count);
    for (std::int32_t id = 0; id < count; ++id) {
        const auto found = rows.find(id);
        const HeadActRow row = found != rows.end() ? found->second : HeadActRow{};
        for (const std::int32_t v : {row.minX, row.maxX, row.maxY, row.minY, row.conePositive, row.coneNegative,
                                     row.followFrames, row.range}) {
            out.I32(v);
        }
    }
    return out.Take();
}

} // namespace datakit
