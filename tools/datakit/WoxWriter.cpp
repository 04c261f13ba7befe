/*
 * Serialises each table to bytes, then pairs those bytes with the table's names as one entry of a
 * packed block.
 */
#include "tools/datakit/WoxWriter.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"

namespace datakit {

Bytes WoxTableBytes(const WoxTableDesc& table) {
    ByteWriter out;
    out.I32(static_cast<std::int32_t>(table.ids.size()));
    for (std::uint32_t id : table.ids) {
        out.U32(id);
    }
    out.I32(static_cast<std::int32_t>(table.slots.size()));
    // Patterns and values go out as two runs, not as pairs: two slots give 2 pattern bytes, then 8
    // value bytes.
    for (const WoxSlotDesc& slot : table.slots) {
        out.U8(slot.pattern);
    }
    for (const WoxSlotDesc& slot : table.slots) {
        out.U32(slot.value);
    }
    return out.Take();
}

Bytes WoxBlock(const std::vector<WoxTableDesc>& tables) {
    std::vector<PackEntry> entries;
    for (const WoxTableDesc& table : tables) {
        entries.push_back({table.names, WoxTableBytes(table)});
    }
    return PackBlock(8, entries);
}

} // namespace datakit
