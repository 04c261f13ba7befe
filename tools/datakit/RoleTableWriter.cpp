/*
 * Fills three parallel arrays with defaults, then overwrites the entries of the listed slots.
 */
#include "tools/datakit/RoleTableWriter.h"

#include <cstring>

namespace datakit {

Bytes BuildRoleTable(const std::vector<RoleWeaponSlot>& slots) {
    constexpr std::size_t kRecords = 70 * 8;
    constexpr std::size_t kShowAt = kRecords * 16;
    constexpr std::size_t kMeshAt = kShowAt + kRecords * 4;
    Bytes bytes(kMeshAt + kRecords * 16, 0);
    for (std::size_t r = 0; r < kRecords; ++r) {
        const std::int32_t show = 1;
        std::memcpy(bytes.data() + kShowAt + r * 4, &show, 4);
        // All bits set makes each of the eight 16-bit indices -1.
        std::memset(bytes.data() + kMeshAt + r * 16, 0xFF, 16);
    }
    for (const RoleWeaponSlot& s : slots) {
        // One index serves all three arrays: character 2, slot 7 gives 23, so its joint is at byte
        // 368 and its show flag at 8960 + 92 = 9052.
        const std::size_t r = static_cast<std::size_t>(s.chara * 8 + s.slot);
        std::memcpy(bytes.data() + r * 16, s.joint.data(), s.joint.size() < 16 ? s.joint.size() : 16);
        std::memcpy(bytes.data() + kShowAt + r * 4, &s.show, 4);
        std::memcpy(bytes.data() + kMeshAt + r * 16, s.hiddenMeshes.data(), 16);
    }
    return bytes;
}

} // namespace datakit
