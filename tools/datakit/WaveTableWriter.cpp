/*
 * Serialises waves front to back, each count written before the items it covers.
 */
#include "tools/datakit/WaveTableWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

std::vector<std::uint8_t> WaveTableBytes(const std::vector<WaveSpec>& waves) {
    ByteWriter w;
    w.U32(static_cast<std::uint32_t>(waves.size()));
    for (const WaveSpec& wave : waves) {
        w.U32(static_cast<std::uint32_t>(wave.size()));
        for (const WaveEntrySpec& e : wave) {
            // The literal 0 fills the unused third byte and keeps dropItem at offset 3.
            const std::int8_t bytes[6] = {e.kind, e.count, 0, e.dropItem, e.levelPlusOne, e.subKind};
            w.Bytes(bytes, sizeof(bytes));
        }
    }
    return w.Take();
}

} // namespace datakit
