#pragma once
// The save-slot list's own rules, apart from its layout: the ten slot records, where the cursor starts,
// which slots it may visit, where it goes after a delete, and the texts of dates and play times.

#include "Game/Global/GameSave.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The save information block of one slot as the list shows it, and whether the slot holds data.
struct SaveSlotInfo {
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    std::uint32_t time[4] = {}; // further time fields of the save (not shown)
    std::int16_t hours = 0;
    std::int16_t minutes = 0;
    std::int16_t seconds = 0;
    std::uint8_t unused[2] = {};
    std::int32_t progress = 0;
    std::uint8_t used = 0;
};
static_assert(offsetof(SaveSlotInfo, hours) == 28 && offsetof(SaveSlotInfo, progress) == 36 &&
              offsetof(SaveSlotInfo, used) == 40);

// The slot record of one entry of the save system's list (a slot it could not read is empty).
SaveSlotInfo SlotInfoFromSummary(const SaveSlotSummary& summary);

inline constexpr std::int32_t kSaveModeSave = 0;
inline constexpr std::int32_t kSaveModeLoad = 1;

struct SaveListStart {
    std::array<bool, kGameSaveSlots> enabled{}; // slots the cursor may visit
    std::int32_t initialSlot = -1;
    std::int32_t startSlot = 0;
    std::int32_t lastSlot = 0; // the program's last chosen slot after the start
};

// Load mode visits used slots only (slot 0 alone when none is); save mode visits all and, with
// selectEmpty, starts on the first empty slot.
SaveListStart StartSaveList(const std::array<SaveSlotInfo, kGameSaveSlots>& slots, std::int32_t mode,
                            bool selectEmpty, std::int32_t lastSlot);

// After slot `deleted` lost its data in load mode: the next used slot after it, else the first used
// slot before it, else -1 (the list closes).
std::int32_t SlotAfterDelete(const std::array<SaveSlotInfo, kGameSaveSlots>& slots, std::int32_t deleted);

// "2024/06/02"; ":  005:03:09" (hours, minutes, seconds).
void FormatSaveDate(char* out, std::size_t size, const SaveSlotInfo& slot);
void FormatPlayTime(char* out, std::size_t size, const SaveSlotInfo& slot);
