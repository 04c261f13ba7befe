/*
 * Writes the header and then the records field by field, in the order the file stores them.
 */
#include "tools/datakit/HitPartFileWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

std::vector<std::uint8_t> BuildHitPartFile(std::int32_t mainIndex, const std::vector<HitPartRecord>& records,
                                           std::int32_t count) {
    ByteWriter out;
    out.Zeros(8);
    // An explicit count, zero included, is written as given, while all the records still follow
    // it.
    out.I32(count >= 0 ? count : static_cast<std::int32_t>(records.size()));
    out.I32(mainIndex);
    for (const HitPartRecord& r : records) {
        out.I32(r.part);
        out.Bytes(r.jointA, sizeof(r.jointA));
        out.Bytes(r.jointB, sizeof(r.jointB));
        out.I32(r.radius);
        out.Bytes(r.jointC, sizeof(r.jointC));
        out.I32(r.valueC);
    }
    return out.Take();
}

} // namespace datakit
