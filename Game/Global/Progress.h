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
// Every counter and best value at its limit (the developer's open-all).
void MaxProgressCounters();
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

namespace CGameCom {

// --- collected items ---
// Count +n (at most 999) and total +n (at most 999,999); flag 26 once the total reaches 300.
void AddCollectCount(std::uint32_t n);
// Count -n, never below 0.
void UseCollectCount(std::uint32_t n);

// --- per-mission records ---
// Category 0 keeps the larger value (and raises the global best); 1..3 store any value not negative.
void SetMissionBest(std::int32_t category, std::int32_t mission, std::int32_t c, std::int32_t difficulty,
                    std::int32_t value);
// Category 0: the character's and the global best back to -1.
void ResetMissionBest(std::int32_t mission, std::int32_t c, std::int32_t difficulty);
// -1 outside the tables.
std::int32_t GetMissionBest(std::int32_t category, std::int32_t mission, std::int32_t c,
                            std::int32_t difficulty);
// The global best of a category-0 mission; -1 for the other categories.
std::int32_t GetGlobalMissionBest(std::int32_t category, std::int32_t mission, std::int32_t difficulty);
void SetMissionMark(std::int32_t c, std::int32_t mission, std::int32_t difficulty, std::uint8_t mark);
std::uint8_t GetMissionMark(std::int32_t c, std::int32_t mission, std::int32_t difficulty);
// The OR of the mark over characters 0..69.
std::uint8_t GetMissionMarkAny(std::int32_t mission, std::int32_t difficulty);
// Category-0 missions of group 0..3 (0..40, 41..81, 111..120, 121..130) cleared at any difficulty.
std::int32_t GetMissionClearNum(std::int32_t group);
// Mission 0 (resp. 1) cleared at any difficulty, or the play work's net-play flag.
bool IsFirstMissionCleared();
bool IsSecondMissionCleared();

// --- backups before a result screen ---
void BackupUnlockBits();
bool IsBackupUnlock(std::int32_t bit);
// Level, status A, statistics B and C of characters 0..69.
void BackupCharaStatus();
const std::uint32_t* GetCharaStatusBackup(std::int32_t c);

// --- ranks and skills ---
std::int32_t GetRankB(std::int32_t c);
std::int32_t GetRankC(std::int32_t c);
// -1, 0 or 1 as the rank of a is below, equal to or above that of b.
std::int32_t CompareRanks(std::uint64_t a, std::uint64_t b);
struct SkillEntry {
    std::int32_t skill;
    std::int32_t statistic; // 0: B, 1: C
    std::int32_t rank;
};
const SkillEntry* GetSkillEntry(std::int32_t n);
// The active character's two rank queries; the character layer binds them. Unbound, the game work's
// player character's statistics stand for them.
struct ActiveCharaRanks {
    std::int32_t (*rankB)() = nullptr;
    std::int32_t (*rankC)() = nullptr;
};
void SetActiveCharaRanks(const ActiveCharaRanks& ranks);
bool IsSkillUnlocked(std::int32_t n);
bool IsSkillUnlockedFor(std::int32_t n, std::int32_t c);

// --- collection rewards ---
// The run's three found rewards (-1 none): the first free entry takes the value; false when full.
bool SetRunReward(std::int32_t value);
std::int32_t GetRunReward(std::int32_t k);
void ClearRunRewards();
void SetMissionRewardCount(std::int32_t mission, std::uint8_t count);
std::int32_t GetMissionRewardCount(std::int32_t mission);
// query 0: rewards named (values 0..199), 1: obtained, 2..4: reward 1..3; -1 outside.
std::int32_t GetMissionRewardInfo(std::int32_t query, std::int32_t mission);
// Reward bits 14041..14240 set.
std::int32_t CountObtainedRewards();
// Over the first records of missions 0..109: the named rewards already obtained.
std::int32_t CountMissionRewards();

// --- character rules ---
std::int32_t GetCharaSchool(std::int32_t c);
std::int32_t GetSchoolEmblemResID(std::int32_t school);
// With `byEvent` an entry of the mission event table for the current mission gives its value 1 (3).
std::int32_t GetCharaGroup(std::int32_t c, bool byEvent, std::int32_t eventSwitch, bool altSwitch);
std::int32_t GetCharaGroupForPlayer(std::int32_t c);
std::int32_t GetCharaSubGroup(std::int32_t c, bool byEvent, std::int32_t eventSwitch);
bool IsCharaSetA(std::int32_t c);
bool IsCharaSetB(std::int32_t c);
bool IsCharaSetC(std::int32_t c);
std::int32_t MapCharaOrder(std::int32_t n);
std::int32_t MapCharaOrderByte(std::int32_t n);
std::int32_t GetCharaEntryCount(std::int32_t c);
// The six-word entry whose first two words are (a, b); null when none.
const std::int32_t* GetCharaPairInfo(std::int32_t a, std::int32_t b);

struct MissionEventEntry {
    std::int32_t eventSwitch;
    std::int32_t mission;
    std::int32_t id;
    std::int32_t value[3];
};
// The entry of (switch, the play work's current mission, id); null when none.
const MissionEventEntry* FindMissionEventEntry(std::int32_t eventSwitch, std::int32_t id);
// Its value 1..3 (k), -1 when none.
std::int32_t GetMissionEventEntry(std::int32_t eventSwitch, std::int32_t id, std::int32_t k);
bool HasMissionEventEntry(std::int32_t eventSwitch, std::int32_t id);
// In missions 42..45: v - 999 when that is below 3, else -1; elsewhere v.
std::int32_t ApplyMissionOffset(std::int32_t v);
// The (character, value) table's value 0..2, through the mission offset; -1 when 3 or more or none.
std::int32_t GetCharaPairValue(std::int32_t c);

bool IsMissionOpenForChara(std::int32_t m);
bool IsMissionCharaAllowed(std::int32_t m, std::int32_t c, std::int32_t eventSwitch, std::int32_t n);
// Character unlock bits 70..139: set them all; true while any is clear.
void UnlockGroupBits();
bool IsAnyGroupBitClear();

// The mission text resource of mission id m; -1 outside the ranges.
std::int32_t GetMissionTextResID(std::int32_t m);

// Number-to-resource maps by the number's range (below 40, below 83, the rest). Map C takes the
// second set for the listed numbers (27..50, 72..73) or when asked.
std::int32_t GetNumberResIDA(std::int32_t n);
std::int32_t GetNumberResIDB(std::int32_t n);
std::int32_t GetNumberResIDC(std::int32_t n, bool asked);
std::int32_t GetNumberResIDD(std::int32_t n);
// 140 + v for v 0..19 from data version 1.2 on, else 102.
std::int32_t GetVersionGatedIndex(std::int32_t v);

// --- navigation voice ---
// Picks the sound of a message id (the pair table, or by control type the triple table); it stays until
// read. Reading answers -1 while disabled.
void SelectNaviVoice(std::int32_t id);
void SetNaviVoiceEnabled(bool on);
std::int32_t ReadNaviVoice();
void ResetNaviVoice();

// --- level-up unlocks (file 14409) ---
inline constexpr std::int32_t kComboDataFile = 14409;
inline constexpr std::uint64_t kComboStyleBytes = 3 * 18 * 32; // three records of 18 steps
// Character c's records of style s in the move-list data, with the bytes from there to the end of their
// section; null when the character or the style names none or points outside its section.
const std::uint8_t* FindComboStyle(const void* combo, std::uint64_t size, std::int32_t c, std::int32_t s,
                                   std::uint64_t* restSize);
// True when character c's level-run steps hold one unlocked above old + 1 and at most new + 1.
bool IsLevelUpUnlock(const void* combo, std::uint64_t size, std::int32_t c, std::int32_t oldLevel,
                     std::int32_t newLevel);
bool IsLevelUpUnlock(std::int32_t c, std::int32_t oldLevel, std::int32_t newLevel);

// --- developer operations ---
bool HasExcludeMarker(const char* name);
// Per-character level bytes (characters 0..39), each at most 50; 0 outside.
void SetLevelByte(std::int32_t c, std::uint32_t value);
std::uint32_t GetLevelByte(std::int32_t c);
// Opens every character, costume, hairstyle, lingerie, accessory and menu bit, maxes the characters
// and money; `full` also sets the counters to their display maxima.
void OpenAllContent(bool full);
// Bits 13673..13715 cleared; 13673..13689 set again from data version 1.1 on.
void UpdateVersionBits();

} // namespace CGameCom
