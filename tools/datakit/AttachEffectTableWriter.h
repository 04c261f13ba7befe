#pragma once
// Writes the attached-effect table (14210): one header entry per character id, then each character's
// 136-byte records in order. A character with no records gets offset -1 and count 0.

#include "Game/Obj/Chara/AttachEffectTable.h"

#include <cstdint>
#include <vector>

namespace datakit {

std::vector<std::uint8_t> BuildAttachEffectTable(const std::vector<std::vector<AttachEffectRecord>>& byChara);

} // namespace datakit
