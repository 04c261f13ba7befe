/*
 * Writes the whole character-by-piece grid in a fixed order, so a record's place alone identifies
 * it. Each cell searches the caller's list; unlisted cells get flag 0 and eight -1 indices.
 */
#include "tools/datakit/AccessoryMeshWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

namespace {

constexpr std::int32_t kCharas = 70;
constexpr std::int32_t kPieces = 8;

} // namespace

Bytes BuildAccessoryMeshTable(const std::vector<AccessoryMeshPiece>& pieces) {
    ByteWriter out;
    for (std::int32_t c = 0; c < kCharas; ++c) {
        for (std::int32_t k = 0; k < kPieces; ++k) {
            const AccessoryMeshPiece* listed = nullptr;
            // The scan doesn't stop at a match, so the last duplicate wins.
            for (const AccessoryMeshPiece& p : pieces) {
                if (p.chara == c && p.piece == k) {
                    listed = &p;
                }
            }
            out.U32(listed != nullptr ? 1u : 0u);
            for (std::int32_t m = 0; m < 8; ++m) {
                out.I16(listed != nullptr ? listed->meshes[static_cast<std::size_t>(m)] : std::int16_t{-1});
            }
        }
    }
    return out.Take();
}

} // namespace datakit
