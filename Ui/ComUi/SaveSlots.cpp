/*
 * Turns save summaries into list records and decides where the cursor may stand, using plain
 * values and no widget state. SlotInfoFromSummary sets the used flag that the two cursor functions
 * rely on. StartSaveList runs when a list opens, SlotAfterDelete once a record's flag has been
 * cleared. The two formatters write into the caller's buffer and cut the text to its size.
 */
#include "Ui/ComUi/SaveSlots.h"

#include <cstdio>
#include <cstring>

SaveSlotInfo SlotInfoFromSummary(const SaveSlotSummary& summary) {
    SaveSlotInfo info;
    if (!summary.valid) {
        return info;
    }
    info.year = summary.date[0];
    info.month = summary.date[1];
    info.day = summary.date[2];
    for (int i = 0; i < 4; ++i) {
        info.time[i] = summary.date[3 + i];
    }
    std::uint16_t hours = 0, minutes = 0;
    std::uint32_t seconds = 0;
    // The summary is raw bytes: hours at offset 0, minutes at 2, seconds at 4. Copying them out
    // avoids reading through a misaligned pointer.
    std::memcpy(&hours, summary.summary, 2);
    std::memcpy(&minutes, summary.summary + 2, 2);
    std::memcpy(&seconds, summary.summary + 4, 4);
    // The summary keeps wider fields than the list shows; out-of-range values are shown at the top of
    // their field rather than wrapped negative.
    info.hours = static_cast<std::int16_t>(hours > 32767 ? 32767 : hours);
    info.minutes = static_cast<std::int16_t>(minutes > 32767 ? 32767 : minutes);
    info.seconds = static_cast<std::int16_t>(seconds > 32767 ? 32767 : seconds);
    info.progress = static_cast<std::int32_t>(summary.money > 0x7fffffffu ? 0x7fffffffu : summary.money);
    info.used = 1;
    return info;
}

SaveListStart StartSaveList(const std::array<SaveSlotInfo, kGameSaveSlots>& slots, std::int32_t mode,
                            bool selectEmpty, std::int32_t lastSlot) {
    SaveListStart start;
    std::int32_t firstUsed = -1;
    std::int32_t firstEmpty = -1;
    for (std::int32_t i = 0; i < kGameSaveSlots; ++i) {
        const bool used = slots[static_cast<std::size_t>(i)].used != 0;
        if (used && firstUsed < 0) {
            firstUsed = i;
        }
        if (!used && firstEmpty < 0) {
            firstEmpty = i;
        }
        start.enabled[static_cast<std::size_t>(i)] = mode != kSaveModeLoad || used;
    }
    if (mode == kSaveModeLoad && firstUsed < 0) {
        start.initialSlot = 0;
        start.enabled[0] = true;
    }
    if (mode != kSaveModeLoad && selectEmpty) {
        // With every slot used this is -1, and the choice falls through to lastSlot.
        start.initialSlot = firstEmpty;
    }
    // Must precede the lookup below, which uses lastSlot as an index.
    if (lastSlot < 0 || lastSlot >= kGameSaveSlots) {
        lastSlot = 0;
    }
    if (start.initialSlot >= 0) {
        start.startSlot = start.initialSlot;
        lastSlot = start.initialSlot;
    } else if (slots[static_cast<std::size_t>(lastSlot)].used != 0) {
        start.startSlot = lastSlot;
    } else {
        // In load mode with slots 2 and 5 used and lastSlot 7, slot 7 is empty, so both startSlot
        // and lastSlot become 2. The two are equal on every path.
        start.startSlot = firstUsed >= 0 ? firstUsed : 0;
        lastSlot = start.startSlot;
    }
    start.lastSlot = lastSlot;
    return start;
}

std::int32_t SlotAfterDelete(const std::array<SaveSlotInfo, kGameSaveSlots>& slots, std::int32_t deleted) {
    // With slots 1, 4 and 8 used, deleting 4 gives 8 and deleting 8 wraps to 1. The deleted slot
    // itself is not examined. `deleted` must be at least -1, or the index starts below 0.
    for (std::int32_t i = deleted + 1; i < kGameSaveSlots; ++i) {
        if (slots[static_cast<std::size_t>(i)].used != 0) {
            return i;
        }
    }
    for (std::int32_t i = 0; i < deleted && i < kGameSaveSlots; ++i) {
        if (slots[static_cast<std::size_t>(i)].used != 0) {
            return i;
        }
    }
    return -1;
}

void FormatSaveDate(char* out, std::size_t size, const SaveSlotInfo& slot) {
    std::snprintf(out, size, "%04u/%02u/%02u", slot.year, slot.month, slot.day);
}

void FormatPlayTime(char* out, std::size_t size, const SaveSlotInfo& slot) {
    // The widths are minimums and nothing is carried over: 75 minutes print as 75.
    std::snprintf(out, size, ":  %03d:%02d:%02d", slot.hours, slot.minutes, slot.seconds);
}
