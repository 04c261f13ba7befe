/*
 * Writes a boss file front to back with no patching, so field order and padding alone fix where
 * everything lands. Bytes before the phase table are zero.
 */
#include "tools/datakit/BossDataWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

std::vector<std::uint8_t> BuildBossData(const std::vector<BossPhaseRecord>& phases,
                                        const std::vector<SerpentRow>& rows, std::int32_t rowCount) {
    ByteWriter out;
    out.Zeros(kBossDataHeaderSize + kBossPhaseTableOffset);
    // The phase count is fixed: missing phases are filled from a default record and surplus ones
    // are ignored, so the rows after them keep their position.
    for (std::int32_t i = 0; i < kBossPhaseCount; ++i) {
        const BossPhaseRecord r = static_cast<std::size_t>(i) < phases.size() ? phases[static_cast<std::size_t>(i)]
                                                                              : BossPhaseRecord{};
        out.I32(r.endKind);
        out.I32(r.endValue);
        for (const std::int32_t part : r.hitParts) {
            out.I32(part);
        }
        out.U8(r.opening);
        // Pads the single byte to a four-byte slot.
        out.Zeros(3);
        out.I32(r.blastsPerStagger);
        out.U8(r.cameraSetup);
        out.Zeros(3);
        for (const float v : r.cameraPoint) {
            out.F32(v);
        }
        out.I32(r.cameraTime);
        out.U8(r.placePlayer);
        out.Zeros(3);
        for (const float v : r.playerPos) {
            out.F32(v);
        }
        out.F32(r.playerYaw);
    }
    // A negative count means the full number of rows, while 0 writes none. The count decides the
    // length, not the size of `rows`.
    const std::int32_t count = rowCount < 0 ? kSerpentRowCount : rowCount;
    for (std::int32_t i = 0; i < count; ++i) {
        const SerpentRow row =
            static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : SerpentRow{{-1}};
        for (const std::int32_t w : row.word) {
            out.I32(w);
        }
    }
    return out.Take();
}

} // namespace datakit
