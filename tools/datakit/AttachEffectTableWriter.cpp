/*
 * Builds a header of offset and count pairs, one per character, followed by all records in the
 * same order. The header size is known up front, so offsets are computed before any record is
 * written.
 */
#include "tools/datakit/AttachEffectTableWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

std::vector<std::uint8_t> BuildAttachEffectTable(const std::vector<std::vector<AttachEffectRecord>>& byChara) {
    ByteWriter out;
    // Offsets count from the start of the table. With two characters, the first empty and the
    // second with one record, the header reads -1, 0, 16, 1.
    std::uint64_t at = byChara.size() * 8;
    for (const std::vector<AttachEffectRecord>& records : byChara) {
        out.I32(records.empty() ? -1 : static_cast<std::int32_t>(at));
        out.I32(static_cast<std::int32_t>(records.size()));
        // This step must equal the bytes the second loop writes for each record, or later offsets
        // drift.
        at += records.size() * kAttachEffectRecordSize;
    }
    for (const std::vector<AttachEffectRecord>& records : byChara) {
        for (const AttachEffectRecord& r : records) {
            out.Bytes(r.name, sizeof(r.name));
            out.Bytes(r.joint, sizeof(r.joint));
            out.I32(r.trigger);
            for (const float v : r.offset) {
                out.F32(v);
            }
            for (const float v : r.rotation) {
                out.F32(v);
            }
            for (const float v : r.values) {
                out.F32(v);
            }
        }
    }
    return out.Take();
}

} // namespace datakit
