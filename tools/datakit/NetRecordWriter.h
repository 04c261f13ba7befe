#pragma once
// Online field records: the checksum byte, three free bytes, the field count, the field lengths, then
// each field and one terminating zero.

#include <cstdint>
#include <vector>

namespace datakit {

using NetField = std::vector<std::uint8_t>;

std::vector<std::uint8_t> NetRecordBytes(const std::vector<NetField>& fields);
// A list block: per list a u32 count and its u32 values.
std::vector<std::uint8_t> NetListBlock(const std::vector<std::vector<std::uint32_t>>& lists);

} // namespace datakit
