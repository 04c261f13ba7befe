/*
 * Checks the save list's logic on plain slot data, with no widget and no files. StartSaveList
 * turns the used flags, the mode and the last slot into a start slot, a new last slot and the set
 * of slots the cursor may visit. SlotAfterDelete picks where the cursor goes once a slot is gone.
 * The last test follows a save summary into a slot record and from there into the two texts the
 * list prints.
 */
#include "Ui/ComUi/SaveSlots.h"

#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using valkor::test::PrintTo;
using Slots = std::array<SaveSlotInfo, kGameSaveSlots>;

// Slots not named stay unused through the value initialisation. The indexing is unchecked, so each
// number must be below kGameSaveSlots.
Slots UsedSlots(std::initializer_list<int> used) {
    Slots slots{};
    for (const int i : used) {
        slots[static_cast<std::size_t>(i)].used = 1;
    }
    return slots;
}

struct StartCase {
    const char* name;
    std::vector<int> used;
    std::int32_t mode;
    bool selectEmpty;
    std::int32_t lastSlot;
    std::int32_t startSlot;
    std::int32_t lastAfter;
};

// When the last slot is not taken over, it is changed to the start slot: loading with nothing used
// and last slot 4 gives 0 for both. With selectEmpty the last slot counts only when no slot is
// empty.
const StartCase kStarts[] = {
    {"loadStartsOnTheOnlyUsedSlot", {3}, kSaveModeLoad, false, 0, 3, 3},
    {"loadKeepsAUsedLastSlot", {1, 6}, kSaveModeLoad, false, 6, 6, 6},
    {"loadWithNothingStartsOnSlot0", {}, kSaveModeLoad, false, 4, 0, 0},
    {"saveWithSelectEmptyTakesTheFirstEmptySlot", {0, 1, 2}, kSaveModeSave, true, 1, 3, 3},
    {"saveWithSelectEmptyAndAllUsedKeepsTheLastSlot",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     kSaveModeSave,
     true,
     5,
     5,
     5},
    {"saveOnAnEmptyLastSlotGoesToTheFirstUsed", {2, 7}, kSaveModeSave, false, 4, 2, 2},
    {"saveWithNothingUsedStartsOnSlot0", {}, kSaveModeSave, false, 4, 0, 0},
};

class SaveListStartRows : public testing::TestWithParam<StartCase> {};

TEST_P(SaveListStartRows, putsTheCursorOnItsSlot) {
    // Filled by hand because UsedSlots takes an initializer list, and the row holds a vector.
    Slots slots{};
    for (const int i : GetParam().used) {
        slots[static_cast<std::size_t>(i)].used = 1;
    }
    const SaveListStart start =
        StartSaveList(slots, GetParam().mode, GetParam().selectEmpty, GetParam().lastSlot);
    EXPECT_EQ(start.startSlot, GetParam().startSlot);
    EXPECT_EQ(start.lastSlot, GetParam().lastAfter);
    // The cursor must stand on a slot it may visit. This covers loading with no used slot too,
    // where slot 0 is enabled although it is empty.
    EXPECT_TRUE(start.enabled[static_cast<std::size_t>(start.startSlot)]);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveListStartRows, testing::ValuesIn(kStarts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SaveListStart, loadModeVisitsUsedSlotsOnlyAndSaveModeAll) {
    const Slots slots = UsedSlots({3, 8});
    const SaveListStart load = StartSaveList(slots, kSaveModeLoad, false, 0);
    for (int i = 0; i < kGameSaveSlots; ++i) {
        EXPECT_EQ(load.enabled[static_cast<std::size_t>(i)], i == 3 || i == 8) << "slot " << i;
    }
    const SaveListStart save = StartSaveList(slots, kSaveModeSave, false, 0);
    for (const bool enabled : save.enabled) {
        EXPECT_TRUE(enabled);
    }
}

TEST(SaveListDelete, goesToTheNextUsedSlotThenBackThenNowhere) {
    // The deleted slot may still be marked as used: the search skips it, looks at higher slots
    // first and then at lower ones. With 1 and 4 used, deleting 4 gives 1, not 4 again.
    EXPECT_EQ(SlotAfterDelete(UsedSlots({1, 4, 7}), 4), 7);
    EXPECT_EQ(SlotAfterDelete(UsedSlots({1, 4}), 4), 1);
    EXPECT_EQ(SlotAfterDelete(UsedSlots({}), 3), -1);
}

TEST(SaveListText, datesAndPlayTimesReadAsTheListShowsThem) {
    SaveSlotSummary summary{};
    // Only the first three values reach the date text, with month and day padded to two digits.
    const std::uint32_t date[7] = {2024, 6, 2, 13, 4, 5, 0};
    std::memcpy(summary.date, date, sizeof(date));
    const std::uint16_t hours = 5, minutes = 3;
    const std::uint32_t seconds = 9;
    // The play time is packed without gaps: hours in bytes 0 and 1, minutes in 2 and 3, seconds as
    // 32 bits from byte 4. The text pads the hours to three digits.
    std::memcpy(summary.summary, &hours, 2);
    std::memcpy(summary.summary + 2, &minutes, 2);
    std::memcpy(summary.summary + 4, &seconds, 4);
    summary.money = 1234;
    summary.valid = true;
    const SaveSlotInfo slot = SlotInfoFromSummary(summary);
    char text[32];
    FormatSaveDate(text, sizeof(text), slot);
    EXPECT_STREQ(text, "2024/06/02");
    FormatPlayTime(text, sizeof(text), slot);
    EXPECT_STREQ(text, ":  005:03:09");
    EXPECT_EQ(slot.progress, 1234);
    EXPECT_EQ(slot.used, 1);
    // The valid flag alone decides whether the slot counts as used; the date, time and money are
    // still filled in.
    summary.valid = false;
    EXPECT_EQ(SlotInfoFromSummary(summary).used, 0);
}

} // namespace
