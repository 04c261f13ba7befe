#pragma once
// One word over every character of a stage (its position, action and vitality, slot by slot), so two
// runs of one pad script can be compared frame by frame from their logs.

#include <cstdint>

class CActCastCtrlBase;

struct StageHash {
    std::uint32_t value = 2166136261u;
    std::int32_t characters = 0;
};

// Folds in the active characters of `ctrl`, in index order (an empty slot folds its index out).
void HashCharacters(const CActCastCtrlBase& ctrl, StageHash* hash);
