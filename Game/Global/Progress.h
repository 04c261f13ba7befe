#pragma once
// Progress records on the game work: the play statistics with their limits and the event flags they
// raise, point ranks, mission clear bits and the per-character award marks. Update worker only.

#include <cstdint>

enum class ProgressCounter : std::int32_t {
    kPlayRecord,
    kCostumeBreak,
    kCounterC,
    kCounterD,
    kCounterE,
    kCounterF,
    kCounterG,
    kCounterH,
    kCounterI,
    kAerialAttack,
    kCounterJ,
    kCounterK,
    kKind0,
    kKind1,
    kKind2,
    kKind3,
    kKind4,
};

namespace CGameCom {

// True when the current mission counts statistics; bound by the mission control. Unbound, every
// mission counts (play outside game mode 1 still only).
using CountingRuleFn = bool (*)();
void SetCountingRule(CountingRuleFn rule);
bool IsCountingStatistics();

// +1 up to the counter's limit, raising its event flag where it has one.
void CountProgress(ProgressCounter counter);
// Total points: + value, at most 999,999,999 (never wrapping); flag 33 from 1,000.
void AddTotalExp(std::uint64_t value);
std::uint64_t GetTotalExp();
std::uint32_t GetProgressCounter(ProgressCounter counter);
// Best values A (at most 9,999) and B (at most 999): the larger is kept.
void SetBestValueA(std::uint32_t value);
void SetBestValueB(std::uint32_t value);
std::uint32_t GetBestValueA();
std::uint32_t GetBestValueB();
// Per-character play count, at most 999 (c 0..101).
void IncCharaPlayCount(std::int32_t c);

// Number of the thresholds 1,000, 5,000, 10,000, 20,000, 40,000 that the value reaches (0..5).
std::int32_t GetRankFromPoint(std::uint64_t value);

// Category 0..3, mission and difficulty 0..2; out-of-range arguments set nothing and test clear.
void SetMissionClearBit(std::int32_t category, std::int32_t mission, std::int32_t difficulty, bool on = true);
bool IsMissionClearBit(std::int32_t category, std::int32_t mission, std::int32_t difficulty);
// A category-0 mission cleared at any difficulty.
bool IsMissionCleared(std::int32_t mission);

// Award mark kind 0..2 of character 0..35: value mod 4.
void SetAwardMark(std::int32_t c, std::int32_t kind, std::int32_t value);
std::int32_t GetAwardMark(std::int32_t c, std::int32_t kind);

// n 0..135; false outside.
bool SetEventFlag(std::int32_t n, bool on);

} // namespace CGameCom
