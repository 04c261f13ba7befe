#pragma once
// The key-configuration page's lookups of pressed pad buttons and mouse clicks; the capture of the
// option screen and the game data's input-mode switch both ask them.

#include <array>
#include <cstdint>

struct KeyTableEntry {
    std::uint32_t code;
    std::uint32_t nameText; // SystemText table 0
    std::uint8_t assignable;
};

// The pad table: codes 0, 1, 2, 4, 5, 3, 6, 7, 8, ..., 23 (names 1379 + entry).
const std::array<KeyTableEntry, 24>& GetPadKeyTable();

// The code of the pad button pressed now when an assignable entry has it, else -1.
std::int32_t FindPressedPadKey();
// 0 left, 1 right (both: released this frame, not the end of a drag), 2 middle (released this frame);
// -1 while pointer input is off or for none.
std::int32_t GetPressedMouseButton();
