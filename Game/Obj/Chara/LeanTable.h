#pragma once
// The body-lean table (resident file 14569): from byte 12, one 12-byte row per character id: the lean
// angle in degrees at full lean, the frames to full lean and a value in hundredths.

#include <cstdint>

inline constexpr std::int32_t kLeanTableFile = 14569;
inline constexpr std::uint64_t kLeanTableOffset = 12;
inline constexpr std::uint64_t kLeanRowSize = 12;

struct LeanRow {
    std::int32_t angle = 0;
    std::int32_t frames = 0;
    std::int32_t value = 0;
};

// False (the row left as it was) for a character outside the table.
bool ReadLeanRow(const void* data, std::uint64_t size, std::int32_t charaId, LeanRow* out);
// The same from the resident table; false while it is not loaded.
bool ReadResidentLeanRow(std::int32_t charaId, LeanRow* out);
