/*
 * Keeps the play statistics, mission clear bits and award marks that live in the game work. The
 * statistics sit in a raw byte block reached by offset; a table gives each counter its place, its
 * limit and the play event it raises. Changes made through counting first ask
 * IsCountingStatistics, while the getters read at any time. Mission clears are unlock bits
 * numbered by category, difficulty and mission, and award marks are packed three to a byte per
 * character.
 */
#include "Game/Global/Progress.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// A byte offset from the start of the game work; it and the offsets below must stay in step with
// that layout.
constexpr std::size_t kStatistics = 0xCE9A0;

// One counter's rule: {0x38, 9999, 30, 100} stops at 9999 and raises play event 30 once it reaches
// 100. With a from of 0 the event rises at the first count.
struct CounterDef {
    std::uint32_t offset; // from the statistics block
    std::uint32_t limit;
    std::int32_t flag;  // -1 none
    std::uint32_t from; // the flag rises once the value reaches this
};

// In ProgressCounter order.
constexpr CounterDef kCounters[] = {
    {0x04, 9999, 6, 0},    {0x08, 9999, -1, 0},   {0x1C, 9999, -1, 0},  {0x20, 9999, 5, 0},
    {0x24, 9999, -1, 0},   {0x28, 50, 4, 0},      {0x2C, 20, 8, 0},     {0x30, 20, 7, 0},
    {0x38, 9999, 30, 100}, {0x3C, 9999, 31, 100}, {0x40, 9999, 34, 10}, {0x44, 9999, 32, 10},
    {0x48, 9999, -1, 0},   {0x4C, 9999, -1, 0},   {0x50, 9999, -1, 0},  {0x54, 9999, -1, 0},
    {0x58, 9999, -1, 0},
};
// The rows are indexed by the enum value, so a new counter needs its row at the same position.
static_assert(std::size(kCounters) == static_cast<std::size_t>(ProgressCounter::kKind4) + 1);

// The total takes eight bytes, 0x10 to 0x17, and ends right where best value B begins; best value
// A is only 16 bits wide.
constexpr std::uint32_t kTotalOffset = 0x10;
constexpr std::uint64_t kTotalLimit = 999999999;
constexpr std::uint32_t kBestAOffset = 0x00;
constexpr std::uint32_t kBestBOffset = 0x18;

// First unlock bit of each category. A category takes its mission count times kDifficulties bits
// from there, so raising a count can run into the next range.
constexpr std::int32_t kClearBase[4] = {10874, 11967, 13119, 13199};
constexpr std::int32_t kClearMissions[4] = {kCategory0Missions, kCategory1Missions, kCategory23Missions,
                                            kCategory23Missions};
// Indexed by mark kind: kind 1 uses bits 4 and 5, kind 2 bits 2 and 3.
constexpr std::int32_t kMarkShift[3] = {0, 4, 2};

CGameCom::CountingRuleFn g_rule = nullptr;

std::uint8_t* Statistics() {
    return reinterpret_cast<std::uint8_t*>(&GetGameWork()) + kStatistics;
}

template <typename T> T Read(std::uint32_t offset) {
    T value;
    std::memcpy(&value, Statistics() + offset, sizeof(T));
    return value;
}

template <typename T> void Write(std::uint32_t offset, T value) {
    std::memcpy(Statistics() + offset, &value, sizeof(T));
}

// Only ever sets the event, and does so again on each later count.
void RaiseFlag(std::int32_t flag, std::uint64_t value, std::uint64_t from) {
    if (flag >= 0 && value >= from) {
        CGameCom::SetPlayEvent(flag, true);
    }
}

// Missions of one difficulty lie together: category 1, mission 5, difficulty 2 gives 11967 + 5 + 2
// * kCategory1Missions. Anything out of range gives -1, which the callers treat as no bit.
std::int32_t ClearBit(std::int32_t category, std::int32_t mission, std::int32_t difficulty) {
    if (category < 0 || category > 3 || mission < 0 || mission >= kClearMissions[category] ||
        difficulty < 0 || difficulty >= kDifficulties) {
        return -1;
    }
    return kClearBase[category] + mission + kClearMissions[category] * difficulty;
}

} // namespace

namespace CGameCom {

void SetCountingRule(CountingRuleFn rule) {
    g_rule = rule;
}

// Game mode 1 never counts; otherwise the registered rule decides, and without a rule counting is
// on.
bool IsCountingStatistics() {
    return GetPlayWork().gameMode != 1 && (g_rule == nullptr || g_rule());
}

void CountProgress(ProgressCounter counter) {
    const auto index = static_cast<std::size_t>(counter);
    if (index >= std::size(kCounters) || !IsCountingStatistics()) {
        return;
    }
    const CounterDef& def = kCounters[index];
    std::uint32_t value = Read<std::uint32_t>(def.offset);
    // Stops at the limit, and brings a stored value above it back down.
    value = value >= def.limit ? def.limit : value + 1;
    Write(def.offset, value);
    RaiseFlag(def.flag, value, def.from);
}

void AddTotalExp(std::uint64_t value) {
    if (!IsCountingStatistics()) {
        return;
    }
    const std::uint64_t total = Read<std::uint64_t>(kTotalOffset);
    // Clamped before the sum could wrap.
    const std::uint64_t sum =
        total >= kTotalLimit || value >= kTotalLimit - total ? kTotalLimit : total + value;
    Write(kTotalOffset, sum);
    RaiseFlag(33, sum, 1000);
}

std::uint64_t GetTotalExp() {
    return Read<std::uint64_t>(kTotalOffset);
}

std::uint32_t GetProgressCounter(ProgressCounter counter) {
    const auto index = static_cast<std::size_t>(counter);
    return index < std::size(kCounters) ? Read<std::uint32_t>(kCounters[index].offset) : 0;
}

void SetBestValueA(std::uint32_t value) {
    if (IsCountingStatistics()) {
        // Clamped before the narrowing to 16 bits, where 70000 would turn into 4464.
        const std::uint32_t clamped = value > 9999 ? 9999 : value;
        if (clamped > Read<std::uint16_t>(kBestAOffset)) {
            Write(kBestAOffset, static_cast<std::uint16_t>(clamped));
        }
    }
}

void SetBestValueB(std::uint32_t value) {
    if (IsCountingStatistics()) {
        const std::uint32_t clamped = value > 999 ? 999 : value;
        if (clamped > Read<std::uint32_t>(kBestBOffset)) {
            Write(kBestBOffset, clamped);
        }
    }
}

// Writes straight to the block: the counting rule is not asked, no play event is raised, and the
// total experience stays as it is.
void MaxProgressCounters() {
    for (const CounterDef& def : kCounters) {
        Write(def.offset, def.limit);
    }
    Write(kBestAOffset, std::uint16_t{9999});
    Write(kBestBOffset, std::uint32_t{999});
}

std::uint32_t GetBestValueA() {
    return Read<std::uint16_t>(kBestAOffset);
}

std::uint32_t GetBestValueB() {
    return Read<std::uint32_t>(kBestBOffset);
}

void IncCharaPlayCount(std::int32_t c) {
    if (c >= 0 && c < kCharaRecordCount && IsCountingStatistics()) {
        std::uint32_t& count = GetGameWork().chara[c].playCount;
        count = count >= 999 ? 999 : count + 1;
    }
}

// The rank is the number of thresholds reached, 0 to 5: 12000 passes 1000, 5000 and 10000 and
// gives 3.
std::int32_t GetRankFromPoint(std::uint64_t value) {
    std::int32_t rank = 0;
    for (const std::uint64_t threshold : {1000u, 5000u, 10000u, 20000u, 40000u}) {
        rank += value >= threshold ? 1 : 0;
    }
    return rank;
}

void SetMissionClearBit(std::int32_t category, std::int32_t mission, std::int32_t difficulty, bool on) {
    if (const std::int32_t bit = ClearBit(category, mission, difficulty); bit >= 0) {
        SetUnlock(bit, on);
    }
}

bool IsMissionClearBit(std::int32_t category, std::int32_t mission, std::int32_t difficulty) {
    const std::int32_t bit = ClearBit(category, mission, difficulty);
    return bit >= 0 && IsUnlock(bit);
}

// Looks at category 0 only; a clear on one difficulty is enough.
bool IsMissionCleared(std::int32_t mission) {
    for (std::int32_t d = 0; d < kDifficulties; ++d) {
        if (IsMissionClearBit(0, mission, d)) {
            return true;
        }
    }
    return false;
}

void SetAwardMark(std::int32_t c, std::int32_t kind, std::int32_t value) {
    if (c < 0 || c >= 36 || kind < 0 || kind > 2) {
        return;
    }
    std::uint8_t& marks = GetGameWork().awardMarks[c];
    const int shift = kMarkShift[kind];
    // Clears the kind's two bits before setting them, leaving the other marks alone. Only the low
    // two bits of value are kept, so 5 is stored as 1.
    marks = static_cast<std::uint8_t>((marks & ~(3u << shift)) |
                                      ((static_cast<std::uint32_t>(value) & 3u) << shift));
}

std::int32_t GetAwardMark(std::int32_t c, std::int32_t kind) {
    if (c < 0 || c >= 36 || kind < 0 || kind > 2) {
        return 0;
    }
    return (GetGameWork().awardMarks[c] >> kMarkShift[kind]) & 3;
}

// The result tells whether n was in range, not the flag's earlier state.
bool SetEventFlag(std::int32_t n, bool on) {
    if (n < 0 || n >= kPlayEventFlagCount) {
        return false;
    }
    SetPlayEvent(n, on);
    return true;
}

} // namespace CGameCom
