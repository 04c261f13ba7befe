#pragma once
// The training mode's four switches, toggled by its pause-menu page and cleared when training ends.
// Written on the update worker between frames of play; read by every action cast's update.

#include <atomic>
#include <cstdint>

inline constexpr int kTrainingSwitchCount = 4;
// What the switches mean, for the menu that sets them and the characters that read them.
inline constexpr int kTrainingEnemyStopped = 0;
inline constexpr int kTrainingEnemyHeal = 1;
inline constexpr int kTrainingVictoryCry = 2;

namespace training {

void SetSwitch(int index, bool on);
bool IsSwitch(int index);
bool IsAnySwitch();
void ClearSwitches();

} // namespace training
