#pragma once
// Inside the game-data unit: the resident tables as bound at static set-up, and small readers.

#include "Game/Global/GameWork.h"
#include "Source_Dx11/System/ByteRead.h"

#include <cstdint>
#include <cstring>

inline constexpr std::int32_t kItemRecordCount = 900;
inline constexpr std::int32_t kCostumeRecordCount = 290;
inline constexpr std::int32_t kItemIdMax = 4499;
// The record index of each category's special item, whose scale is not the player's to change.
inline constexpr std::int32_t kSpecialItemIndex = 207;

// Each table stays empty when its resource is missing or malformed.
struct StaticTables {
    const std::uint8_t* items = nullptr; // kItemRecordCount ItemInfo
    const std::uint8_t* charas = nullptr;
    std::int32_t charaCount = 0;
    const std::uint8_t* costumes = nullptr; // kCostumeRecordCount records of 8 bytes
    const std::uint8_t* catalogue = nullptr;
    std::int32_t catalogueCount = 0;
    StaticTableRef weighted;              // 14060
    StaticTableRef points;                // 14205
    StaticTableRef selection;             // 16422
    const std::uint8_t* growth = nullptr; // 14408, a checked multi-section block
    StaticTableRef enemyKinds;            // 14469: 8 bytes per character id from 70
    StaticTableRef training;              // 14571: 24 bytes
    StaticTableRef triples;               // 14572: 12 bytes
    StaticTableRef stages;                // 14411: one u32 per stage id
    StaticTableRef pairs;                 // 14573: seven words (character id, key, segments, four sizes)
};
const StaticTables& GetStaticTables();

inline std::uint32_t ReadU32(const std::uint8_t* bytes) {
    return Vyxlib::ReadAs<std::uint32_t>(bytes);
}

inline std::int16_t ReadI16(const std::uint8_t* bytes) {
    return Vyxlib::ReadAs<std::int16_t>(bytes);
}

// The record index of an item id, -1 outside 0..4499.
inline std::int32_t ItemIndex(std::int32_t item) {
    if (item < 0 || item > kItemIdMax) {
        return -1;
    }
    return item < 4000 ? item % 800 : (item - 4000) % 100 + 800;
}

inline AccessorySlot EmptySlot() {
    return AccessorySlot{-1, 2, 0, {0, 0, 0}, {0, 0, 0}, {100, 100, 100}};
}
