/*
 * Keeps a pointer to a caller's table of 20-byte records and answers lookups by character and
 * piece with a copy of the record's eight indices. The bytes are not copied at binding, so they
 * must outlive every lookup; until a bind with data, lookups return false.
 */
#include "Game/Global/AccessoryMeshTable.h"

#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

constexpr std::int32_t kCharas = 70;
constexpr std::uint64_t kPieceSize = 20;
constexpr std::uint64_t kTableSize = kCharas * kAccessoryMeshPieces * kPieceSize;

struct Table {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
};
Table g_table;

} // namespace

void BindAccessoryMeshTable(const void* data, std::uint64_t size) {
    g_table = {};
    if (data == nullptr) {
        return;
    }
    if (size < kTableSize) {
        platform::os::DebugPrint("BindAccessoryMeshTable: table %d holds %llu of %llu bytes; the rest show every mesh\n",
                                 kAccessoryMeshFile, static_cast<unsigned long long>(size),
                                 static_cast<unsigned long long>(kTableSize));
    }
    g_table = {static_cast<const std::uint8_t*>(data), size};
}

bool GetAccessoryMeshList(std::int32_t chara, std::int32_t piece, std::array<std::int16_t, 8>* out) {
    if (g_table.data == nullptr || chara < 0 || chara >= kCharas || piece < 0 || piece >= kAccessoryMeshPieces) {
        return false;
    }
    // Records run piece by piece within a character: character 3, piece 2 is record 3 * 8 + 2 =
    // 26, at byte 520 of the 11200.
    const std::uint64_t at = (static_cast<std::uint64_t>(chara) * kAccessoryMeshPieces + static_cast<std::uint64_t>(piece)) * kPieceSize;
    if (at + kPieceSize > g_table.size) {
        return false;
    }
    std::uint32_t flag = 0;
    std::memcpy(&flag, g_table.data + at, 4);
    if (flag == 0) {
        return false;
    }
    std::memcpy(out->data(), g_table.data + at + 4, 16);
    return true;
}
