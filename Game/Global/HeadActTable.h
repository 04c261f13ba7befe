#pragma once
// The head-act table (resident file 14570): an 8-byte header, then one row of eight i32 per character id:
// the head's turn limits min x, max x, max y, min y, the cone angles for targets on the side of positive
// and of negative x, the follow frames and the look range in hundredths. The players and the common
// enemies scale the limits differently, so the row is handed over as stored.

#include <cstdint>

inline constexpr std::int32_t kHeadActTableFile = 14570;
inline constexpr std::uint64_t kHeadActTableOffset = 8;
inline constexpr std::uint64_t kHeadActRowSize = 32;

struct HeadActRow {
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t maxY = 0;
    std::int32_t minY = 0;
    std::int32_t conePositive = 0;
    std::int32_t coneNegative = 0;
    std::int32_t followFrames = 0;
    std::int32_t range = 0;
};

// False (the row left as it was) for a table shorter than its header or without the character's row.
bool ReadHeadActRow(const void* data, std::uint64_t size, std::int32_t charaId, HeadActRow* out);
// The same from the resident table; false while it is not loaded.
bool ReadResidentHeadActRow(std::int32_t charaId, HeadActRow* out);
