#pragma once
// Where the title menu's entries stand: the offset of entry slot k's joint for a menu of `count`
// entries, and the pointer hit areas (screen 9) of the entries, one per slot. Header only: the sample
// data places the hit areas with the same numbers.

#include <array>
#include <cstdint>

inline constexpr float TitleMenuJointOffsetY(std::int32_t count, std::int32_t slot) {
    const float first = count == 1 ? -100.0f : count == 2 ? -75.0f : -30.0f;
    return first - 50.0f * static_cast<float>(slot);
}

inline constexpr std::array<std::int32_t, 3> kTitleThreeEntryAreas = {353, 352, 356};
inline constexpr std::array<std::int32_t, 2> kTitleTwoEntryAreas = {351, 355};
