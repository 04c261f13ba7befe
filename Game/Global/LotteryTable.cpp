/*
 * Draws items by percentage from tables packed one after the other: a u32 table count, then for
 * each table a u32 row count and its 8-byte rows of kind and percent. SetLotteryTables checks
 * every table before it binds the image, and DrawLotteryItem relies on that check. The bytes are
 * not copied, so they must stay valid while bound.
 */
#include "Game/Global/LotteryTable.h"

#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

struct LotteryState {
    const std::uint8_t* data = nullptr; // update worker binds; read in the pair step
    std::uint64_t size = 0;
};
LotteryState g_lottery;

std::uint32_t ReadU32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

// The offset of table `table`'s row count, 0 when the image does not hold it.
std::uint64_t TableAt(const std::uint8_t* data, std::uint64_t size, std::uint32_t table) {
    // Tables vary in length, so the walk starts at the first: with 2 rows in table 0, table 1 is
    // at 4 + 4 + 16 = 24. No table can start at 0, which leaves 0 free to mean failure.
    std::uint64_t at = 4;
    for (std::uint32_t i = 0;; ++i) {
        if (at > size || size - at < 4) {
            return 0;
        }
        const std::uint32_t rows = ReadU32(data + at);
        // Dividing the bytes left avoids a product that could wrap for a huge row count.
        if (rows > (size - at - 4) / 8) {
            return 0;
        }
        if (i == table) {
            return at;
        }
        at += 4 + static_cast<std::uint64_t>(rows) * 8;
    }
}

} // namespace

bool SetLotteryTables(const void* data, std::uint64_t size) {
    // Unbinds first, so a rejected image leaves no tables; null is a plain unbind and succeeds.
    g_lottery = {};
    if (data == nullptr) {
        return true;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (size < 4) {
        platform::os::DebugPrint("SetLotteryTables: %llu bytes hold no table count\n",
                                 static_cast<unsigned long long>(size));
        return false;
    }
    const std::uint32_t count = ReadU32(bytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (TableAt(bytes, size, i) == 0) {
            platform::os::DebugPrint("SetLotteryTables: table %u of %u passes the %llu bytes\n", i, count,
                                     static_cast<unsigned long long>(size));
            return false;
        }
    }
    g_lottery = {bytes, size};
    return true;
}

std::int32_t DrawLotteryItem(std::int32_t table) {
    const LotteryState s = g_lottery;
    if (s.data == nullptr || table < 0 || static_cast<std::uint32_t>(table) >= ReadU32(s.data)) {
        return -1;
    }
    const std::uint64_t at = TableAt(s.data, s.size, static_cast<std::uint32_t>(table));
    const std::uint32_t rows = ReadU32(s.data + at);
    const std::int32_t draw = Vyxlib::StageRand() % 100;
    std::int32_t sum = 0;
    for (std::uint32_t i = 0; i < rows; ++i) {
        std::int32_t kind = 0, percent = 0;
        std::memcpy(&kind, s.data + at + 4 + i * 8, 4);
        std::memcpy(&percent, s.data + at + 8 + i * 8, 4);
        // With percents 30 and 50, draws 0..29 give the first row, 30..79 the second, and 80..99
        // end in -1.
        sum += percent;
        if (draw < sum) {
            return kind;
        }
    }
    return -1;
}
