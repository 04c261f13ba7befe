#pragma once
// Achievement conditions: when each of the 51 achievements is earned, its mark in the unlock bits,
// and the report to the platform service. Update worker only.

#include <cstdint>

inline constexpr std::int32_t kTrophyCount = 51;
inline constexpr std::int32_t kTrophyUnlockBase = 13458;

// Set by the top controller; before that every condition is false.
void SetTrophyEnable(bool on);
bool CheckTrophyCondition(std::int32_t id);
// Marks an earned achievement and reports it while the platform is ready; ids of 51 or more are
// refused (debug log).
void UnlockTrophyChecked(std::int32_t id);
// Every update: the common table, the reports the platform still lacks (achievements earned while
// it was not ready) and the completion rule.
void CheckTrophyCommon();
void CheckTrophyResult();
void CheckTrophyResultB();
void CheckTrophyStage();

// The achievement gate the start-up loader waits on (set up by its step 2).
inline constexpr std::int32_t kAchievementPollLimit = 600;
void SetupAchievement();
bool UnlockAchievement(std::int32_t id);
bool IsAchievementReady();
bool IsAchievementUnlocked(std::int32_t id);

namespace stw::achieve {
// True once the statistics arrived; also true, without them, after kAchievementPollLimit polls.
bool isReady();
} // namespace stw::achieve
