#pragma once
// The resident weapon table of the playable roles (file 10547): for 70 characters x 8 weapon slots a
// 16-byte joint name, then an i32 show flag each, then eight i16 mesh indices each (-1 = none).

#include <vector>

#include <array>
#include <cstdint>
#include <string>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

struct RoleWeaponSlot {
    std::int32_t chara = 0; // 0..69
    std::int32_t slot = 0;  // 0..6 the weapons, 7 the effect joint
    std::string joint;      // at most 16 bytes
    std::int32_t show = 1;
    std::array<std::int16_t, 8> hiddenMeshes{-1, -1, -1, -1, -1, -1, -1, -1};
};

// 20,160 bytes; slots not listed have no joint, show 1 and no meshes.
Bytes BuildRoleTable(const std::vector<RoleWeaponSlot>& slots);

} // namespace datakit
