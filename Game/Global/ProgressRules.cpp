// Per-mission records, backups, skills, collection rewards, the character rule tables, the navigation
// voice choice, the level-up unlock test and the developer's open-all operation.
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace {

using platform::os::DebugPrint;

// UseCollectCount lowers only the count, so the total keeps growing after items are spent, and the
// event flag depends on the total alone.
constexpr std::uint32_t kCollectCountMax = 999;
constexpr std::uint32_t kCollectTotalMax = 999999;
constexpr std::uint32_t kCollectFlagFrom = 300;
constexpr std::int32_t kCollectFlag = 26;
constexpr std::int32_t kRewardBit = 14041;
constexpr std::int32_t kRewardCount = 200;

// The shared bounds test for the per-mission tables. Categories 2 and 3 have the same number of
// missions.
bool InMissionTable(std::int32_t category, std::int32_t mission, std::int32_t c, std::int32_t d) {
    constexpr std::int32_t kMissions[4] = {kCategory0Missions, kCategory1Missions, kCategory23Missions,
                                           kCategory23Missions};
    // The category is tested first because it indexes kMissions; the short-circuit keeps a bad
    // category from reading past the four entries.
    return category >= 0 && category <= 3 && mission >= 0 && mission < kMissions[category] && c >= 0 &&
           c < kCharaRecordCount && d >= 0 && d < kDifficulties;
}

// Returns a pointer into the live character record, so writing through it changes the saved value.
// Each table is laid out mission by mission: with three difficulties, mission 5 at difficulty 2 is
// element 5 * 3 + 2 = 17.
std::int32_t* BestSlot(std::int32_t category, std::int32_t mission, std::int32_t c, std::int32_t d) {
    if (!InMissionTable(category, mission, c, d)) {
        return nullptr;
    }
    CharaRecord& record = GetGameWork().chara[c];
    std::int32_t* const tables[4] = {record.best0, record.best1, record.best2, record.best3};
    return &tables[category][mission * kDifficulties + d];
}

// Skills 0..4 need ranks 1..5 of statistic B, 5..9 ranks 1..5 of statistic C.
constexpr CGameCom::SkillEntry kSkills[10] = {
    {0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 5},
    {5, 1, 1}, {6, 1, 2}, {7, 1, 3}, {8, 1, 4}, {9, 1, 5},
};

// Both pointers are null until SetActiveCharaRanks runs. IsSkillUnlocked checks the one it needs,
// so binding just one of the two also works.
CGameCom::ActiveCharaRanks g_activeRanks;

// Keyed by switch, mission and character. GetCharaGroup takes the first value and GetCharaSubGroup
// the third. With switch 1 in mission 21, character 4 is therefore in group 1, where the plain
// rules give 0.
constexpr CGameCom::MissionEventEntry kMissionEvents[] = {
    {1, 21, 4, {1, 1, 1}},   {1, 22, 4, {1, 1, 1}},   {0, 71, 4, {1, 1, 1}},   {0, 111, 18, {2, 2, 2}},
    {0, 112, 18, {2, 2, 2}}, {0, 116, 18, {2, 2, 2}}, {0, 114, 19, {2, 2, 2}},
};

constexpr std::int32_t kPairInfo[2][6] = {{0, 95, 18, 0, 18, 1}, {5, 41, 18, 0, 18, 1}};

// Position to character number: position 5 is character 25 and position 11 is character 26, which
// shifts the ones after them.
constexpr std::int32_t kCharaOrder[25] = {0,  1,  2,  3,  4,  25, 5,  6,  7,  8,  9,  26, 10,
                                          11, 12, 13, 14, 15, 16, 17, 18, 19, 34, 33, 21};
// Character number to position, the reverse of kCharaOrder for characters 0..19, 25 and 26:
// character 5 gives 6 and character 25 gives 5. A 0 is ambiguous, as it stands for character 0,
// for characters without a position such as 20, and for an index out of range.
constexpr std::uint8_t kCharaOrderByte[27] = {0,  1,  2,  3,  4,  6,  7, 8,  9, 10, 12, 13, 14, 15,
                                              16, 17, 18, 19, 20, 21, 0, 22, 0, 0,  0,  5,  11};

// The (character, value) table. Its rows are not given with the rest of the rules: placeholder rows,
// every character value 0, until the real table is known.
constexpr std::array<std::array<std::int32_t, 2>, 70> kCharaPairs = [] {
    std::array<std::array<std::int32_t, 2>, 70> rows{};
    for (std::int32_t c = 0; c < 70; ++c) {
        rows[static_cast<std::size_t>(c)] = {c, 0};
    }
    return rows;
}();

// Navigation voice tables: (message id, sound id) pairs, and (message id, sound id per control type)
// triples. Their rows are not given: placeholder rows (message k, sound 0x20000 + k) of the right shapes.
struct NaviPair {
    std::int32_t message;
    std::int32_t sound;
};
// The sound column is picked by the control type, clamped to 0..2 by SelectNaviVoice.
struct NaviTriple {
    std::int32_t message;
    std::int32_t sound[3];
};
constexpr std::array<NaviPair, 107> kNaviPairs = [] {
    std::array<NaviPair, 107> rows{};
    for (std::int32_t k = 0; k < 107; ++k) {
        rows[static_cast<std::size_t>(k)] = {k, 0x20000 + k};
    }
    return rows;
}();
constexpr std::array<NaviTriple, 31> kNaviTriples = [] {
    std::array<NaviTriple, 31> rows{};
    for (std::int32_t k = 0; k < 31; ++k) {
        rows[static_cast<std::size_t>(k)] = {1000 + k, {0x21000 + k, 0x21100 + k, 0x21200 + k}};
    }
    return rows;
}();

// The enabled switch gates reading only. A sound chosen while the voice is disabled is kept and
// can be read once it is enabled.
struct NaviVoice {
    bool enabled = false;
    std::int32_t sound = -1;
    std::int32_t message = -1;
} g_navi;

// Copies the word out because an offset taken from file data need not be aligned for a direct
// 32-bit read. There is no bounds test here; the caller must already know that four bytes lie at
// the offset.
std::uint32_t ReadWord(const std::uint8_t* base, std::uint64_t offset) {
    std::uint32_t word;
    std::memcpy(&word, base + offset, 4);
    return word;
}

// The raw bytes and size of section 0 of a multi-section block lying in `size` bytes; null when the
// block does not hold together.
const std::uint8_t* SectionZero(const std::uint8_t* block, std::uint64_t size, std::uint64_t* sectionSize) {
    // Validity is checked before the index is asked for, since the index query receives no size to
    // check against. On failure *sectionSize is left as it was, so callers start it at 0.
    if (block == nullptr || !Vyxlib::IsBinBlockValid(block, size) || Vyxlib::GetBinBlockIndex(block, 0) < 0) {
        return nullptr;
    }
    *sectionSize = Vyxlib::GetBinBlockSize(block, 0);
    // GetBinBlock takes a writable pointer, hence the cast; the result goes straight back to
    // const.
    return static_cast<const std::uint8_t*>(Vyxlib::GetBinBlock(const_cast<std::uint8_t*>(block), 0));
}

// The sub-block that word 5 + n of a section names (offset from the section's start); null when the
// word is 0 or points outside the section.
const std::uint8_t* Indexed(const std::uint8_t* section, std::uint64_t sectionSize, std::int32_t n,
                            std::uint64_t* restSize) {
    // The words start 20 bytes into the section: n = 3 is read at byte 32 and needs a section of
    // at least 36 bytes. A negative n would wrap round to an earlier word, so callers must reject
    // it first.
    const std::uint64_t at = 4 * (5 + static_cast<std::uint64_t>(n));
    // Accepting a null section lets FindComboStyle chain its lookups and test only the final
    // result.
    if (section == nullptr || at + 4 > sectionSize) {
        return nullptr;
    }
    const std::uint32_t offset = ReadWord(section, at);
    // This proves only that the sub-block starts inside the section. How much of it is there is
    // reported through *restSize, which the caller must compare with the length it wants to read.
    if (offset == 0 || offset >= sectionSize) {
        return nullptr;
    }
    *restSize = sectionSize - offset;
    return section + offset;
}

constexpr std::uint64_t kComboEntrySize = 32;

} // namespace

namespace CGameCom {

void AddCollectCount(std::uint32_t n) {
    GameWork& game = GetGameWork();
    // Compares n with the room left instead of adding first, so a huge n cannot wrap the sum. With
    // 990 held and n = 20 the room is 9, and the count becomes 999. The inner min keeps the
    // subtraction from going below zero should the stored count already exceed the limit.
    game.collectCount = n >= kCollectCountMax - std::min(game.collectCount, kCollectCountMax)
                            ? kCollectCountMax
                            : game.collectCount + n;
    game.collectTotal = n >= kCollectTotalMax - std::min(game.collectTotal, kCollectTotalMax)
                            ? kCollectTotalMax
                            : game.collectTotal + n;
    // The test is on the total, not on the step across 300, so the flag is set again by every
    // later call.
    if (game.collectTotal >= kCollectFlagFrom) {
        SetPlayEvent(kCollectFlag, true);
    }
}

void UseCollectCount(std::uint32_t n) {
    GameWork& game = GetGameWork();
    // The comparison comes first because the subtraction is unsigned and would wrap to a huge
    // count.
    game.collectCount = n >= game.collectCount ? 0 : game.collectCount - n;
}

void SetMissionBest(std::int32_t category, std::int32_t mission, std::int32_t c, std::int32_t difficulty,
                    std::int32_t value) {
    std::int32_t* slot = BestSlot(category, mission, c, difficulty);
    if (slot == nullptr) {
        return;
    }
    // Categories 1..3 overwrite without comparing, so a lower value replaces a higher one. A
    // negative value is ignored and cannot bring back the -1 that marks an empty record.
    if (category != 0) {
        if (value >= 0) {
            *slot = value;
        }
        return;
    }
    *slot = std::max(*slot, value);
    // The global table has the same mission and difficulty layout as the character's own, without
    // the character dimension. An empty record is -1, so any value from 0 up replaces it.
    std::int32_t& global = GetGameWork().best0[mission * kDifficulties + difficulty];
    global = std::max(global, value);
}

// The global best is not worked out again from the other characters; it stays -1 until the next
// SetMissionBest for this mission and difficulty.
void ResetMissionBest(std::int32_t mission, std::int32_t c, std::int32_t difficulty) {
    if (std::int32_t* slot = BestSlot(0, mission, c, difficulty); slot != nullptr) {
        *slot = -1;
        GetGameWork().best0[mission * kDifficulties + difficulty] = -1;
    }
}

std::int32_t GetMissionBest(std::int32_t category, std::int32_t mission, std::int32_t c,
                            std::int32_t difficulty) {
    const std::int32_t* slot = BestSlot(category, mission, c, difficulty);
    return slot == nullptr ? -1 : *slot;
}

std::int32_t GetGlobalMissionBest(std::int32_t category, std::int32_t mission, std::int32_t difficulty) {
    // Character 0 is passed only to satisfy the shared bounds test; the global table has no
    // character index.
    if (category != 0 || !InMissionTable(0, mission, 0, difficulty)) {
        return -1;
    }
    return GetGameWork().best0[mission * kDifficulties + difficulty];
}

void SetMissionMark(std::int32_t c, std::int32_t mission, std::int32_t difficulty, std::uint8_t mark) {
    if (InMissionTable(0, mission, c, difficulty)) {
        GetGameWork().chara[c].mark0[mission * kDifficulties + difficulty] = mark;
    }
}

// Reads 0 outside the tables, which cannot be told apart from a mark that is 0.
std::uint8_t GetMissionMark(std::int32_t c, std::int32_t mission, std::int32_t difficulty) {
    return InMissionTable(0, mission, c, difficulty)
               ? GetGameWork().chara[c].mark0[mission * kDifficulties + difficulty]
               : std::uint8_t{0};
}

std::uint8_t GetMissionMarkAny(std::int32_t mission, std::int32_t difficulty) {
    std::uint8_t marks = 0;
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        marks = static_cast<std::uint8_t>(marks | GetMissionMark(c, mission, difficulty));
    }
    return marks;
}

std::int32_t GetMissionClearNum(std::int32_t group) {
    // Both ends are inclusive, so group 0 holds 41 missions. Missions 82..110 belong to no group
    // and are never counted.
    constexpr std::int32_t kFirst[4] = {0, 41, 111, 121};
    constexpr std::int32_t kLast[4] = {40, 81, 120, 130};
    if (group < 0 || group > 3) {
        return 0;
    }
    std::int32_t n = 0;
    for (std::int32_t m = kFirst[group]; m <= kLast[group]; ++m) {
        n += IsMissionCleared(m) ? 1 : 0;
    }
    return n;
}

bool IsFirstMissionCleared() {
    return IsMissionCleared(0) || GetPlayWork().netPlay != 0;
}

bool IsSecondMissionCleared() {
    return IsMissionCleared(1) || GetPlayWork().netPlay != 0;
}

void BackupUnlockBits() {
    // The size is taken from the live bits, so the backup array must be at least as large. The
    // copy has to be made before new unlocks are written, or IsBackupUnlock would already show
    // them as old.
    std::memcpy(GetPlayWork().unlockBackup, GetGameWork().unlock, sizeof(GetGameWork().unlock));
}

bool IsBackupUnlock(std::int32_t bit) {
    if (bit < 0 || bit >= kUnlockBitCount) {
        return false;
    }
    // Bits are packed 32 to a word from the lowest up: bit 70 is bit 6 of word 2.
    return (GetPlayWork().unlockBackup[bit / 32] >> (bit % 32) & 1u) != 0;
}

void BackupCharaStatus() {
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        const CharaRecord& record = GetGameWork().chara[c];
        // The word order written here is the layout that readers of GetCharaStatusBackup index by.
        std::uint32_t* backup = GetPlayWork().statusBackup[c];
        backup[0] = record.level;
        backup[1] = record.statusA;
        backup[2] = record.statisticB;
        backup[3] = record.statisticC;
    }
}

// Points into the play work itself, so the next BackupCharaStatus changes what an earlier caller
// still holds.
const std::uint32_t* GetCharaStatusBackup(std::int32_t c) {
    return c >= 0 && c < kPlayableCount ? GetPlayWork().statusBackup[c] : nullptr;
}

// Turns points into a rank by counting thresholds reached: 12,000 passes 1,000, 5,000 and 10,000
// and gives rank 3.
std::int32_t GetRankB(std::int32_t c) {
    return GetRankFromPoint(GetStatisticB(c));
}

std::int32_t GetRankC(std::int32_t c) {
    return GetRankFromPoint(GetStatisticC(c));
}

// Compares ranks, not points: 5,000 and 9,999 are both rank 2 and give 0, while 9,999 against
// 10,000 gives -1.
std::int32_t CompareRanks(std::uint64_t a, std::uint64_t b) {
    const std::int32_t ra = GetRankFromPoint(a);
    const std::int32_t rb = GetRankFromPoint(b);
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

const SkillEntry* GetSkillEntry(std::int32_t n) {
    return n >= 0 && n < static_cast<std::int32_t>(std::size(kSkills)) ? &kSkills[n] : nullptr;
}

// The struct is copied, so the caller's object need not outlive the call. Passing a default-made
// one brings back the fallback to the player character.
void SetActiveCharaRanks(const ActiveCharaRanks& ranks) {
    g_activeRanks = ranks;
}

bool IsSkillUnlocked(std::int32_t n) {
    const SkillEntry* entry = GetSkillEntry(n);
    if (entry == nullptr) {
        return false;
    }
    const auto player = static_cast<std::int32_t>(GetGameWork().player);
    // Only the query for this skill's own statistic is looked at. Skill 7 needs rank 3 of
    // statistic C, so it asks rankC and ignores rankB.
    const auto query = entry->statistic == 0 ? g_activeRanks.rankB : g_activeRanks.rankC;
    if (query == nullptr) {
        return IsSkillUnlockedFor(n, player);
    }
    return query() >= entry->rank;
}

bool IsSkillUnlockedFor(std::int32_t n, std::int32_t c) {
    const SkillEntry* entry = GetSkillEntry(n);
    // The null test must stay in front, as both the statistic and the needed rank are read from
    // the entry.
    return entry != nullptr && (entry->statistic == 0 ? GetRankB(c) : GetRankC(c)) >= entry->rank;
}

bool SetRunReward(std::int32_t value) {
    for (std::int32_t& entry : GetPlayWork().runReward) {
        // Only -1 counts as free, since 0 is a valid reward value. ClearRunRewards therefore has
        // to put the entries back to -1 before a run can collect again.
        if (entry == -1) {
            entry = value;
            return true;
        }
    }
    return false;
}

std::int32_t GetRunReward(std::int32_t k) {
    return k >= 0 && k < 3 ? GetPlayWork().runReward[k] : -1;
}

void ClearRunRewards() {
    std::fill(std::begin(GetPlayWork().runReward), std::end(GetPlayWork().runReward), -1);
}

void SetMissionRewardCount(std::int32_t mission, std::uint8_t count) {
    if (mission >= 0 && mission < kCategory0Missions) {
        GetGameWork().rewardCount[mission] = count;
    }
}

std::int32_t GetMissionRewardCount(std::int32_t mission) {
    return mission >= 0 && mission < kCategory0Missions ? GetGameWork().rewardCount[mission] : 0;
}

std::int32_t GetMissionRewardInfo(std::int32_t query, std::int32_t mission) {
    std::int32_t rewards[3] = {-1, -1, -1};
    // The reward record is fetched for every query, so even the stored count of query 1 reads -1
    // when the mission has no record.
    if (mission < 0 || mission >= kCategory0Missions || !GetMissionRewards(mission, rewards)) {
        return -1;
    }
    switch (query) {
    case 0:
        return static_cast<std::int32_t>(
            std::count_if(std::begin(rewards), std::end(rewards),
                          [](std::int32_t v) { return v >= 0 && v < kRewardCount; }));
    case 1:
        return GetMissionRewardCount(mission);
    case 2:
    case 3:
    case 4:
        // Queries 2..4 map to array entries 0..2.
        return rewards[query - 2];
    default:
        return -1;
    }
}

std::int32_t CountObtainedRewards() {
    std::int32_t n = 0;
    for (std::int32_t v = 0; v < kRewardCount; ++v) {
        n += IsUnlock(kRewardBit + v) ? 1 : 0;
    }
    return n;
}

std::int32_t CountMissionRewards() {
    std::int32_t n = 0;
    for (std::int32_t m = 0; m < 110; ++m) {
        std::int32_t rewards[3] = {-1, -1, -1};
        if (!GetMissionRewards(m, rewards)) {
            continue;
        }
        for (const std::int32_t v : rewards) {
            // The range test must come before the bit test, because an entry without a reward
            // holds a value outside 0..199. A reward named by two missions counts twice here, but
            // only once in CountObtainedRewards.
            n += v >= 0 && v < kRewardCount && IsUnlock(kRewardBit + v) ? 1 : 0;
        }
    }
    return n;
}

// The result skips 5, and characters with no listed school, such as 36, 37 and 42..46, give -1.
// This is not the same grouping as BaseGroup: character 21 is 4 here and 2 there.
std::int32_t GetCharaSchool(std::int32_t c) {
    if ((c >= 0 && c <= 4) || c == 25 || c == 28) {
        return 0;
    }
    if ((c >= 5 && c <= 9) || (c >= 38 && c <= 41)) {
        return 1;
    }
    if ((c >= 10 && c <= 14) || c == 35 || c == 47 || c == 48) {
        return 2;
    }
    if ((c >= 15 && c <= 19) || c == 26) {
        return 3;
    }
    if (c >= 21 && c <= 24) {
        return 4;
    }
    if (c == 20 || c == 27) {
        return 6;
    }
    if (c == 29) {
        return 7;
    }
    if (c >= 30 && c <= 32) {
        return 8;
    }
    if (c == 33 || c == 34) {
        return 9;
    }
    return -1;
}

std::int32_t GetSchoolEmblemResID(std::int32_t school) {
    // Schools 9 and 10 sit in a separate resource range, 15709 and 15710. The -1 of GetCharaSchool
    // passes through as -1, so the two calls can be chained directly.
    if (school >= 0 && school <= 8) {
        return 14323 + school;
    }
    return school == 9 || school == 10 ? 15700 + school : -1;
}

namespace {

// The first group table without its switches: -1 for the characters it does not place.
std::int32_t BaseGroup(std::int32_t c) {
    // Characters 25, 26 and 28 fall through to -1 here; both callers settle them before coming to
    // this table, and a new caller must do the same.
    if (c >= 0 && c <= 4) {
        return 0;
    }
    if ((c >= 5 && c <= 9) || (c >= 38 && c <= 41)) {
        return 1;
    }
    if ((c >= 10 && c <= 14) || c == 21 || c == 47 || c == 48) {
        return 2;
    }
    if (c >= 15 && c <= 19) {
        return 3;
    }
    if (c == 20 || (c >= 22 && c <= 24) || c == 27) {
        return 4;
    }
    if (c == 29) {
        return 5;
    }
    if (c >= 30 && c <= 32) {
        return 6;
    }
    if (c == 33 || c == 34) {
        return 7;
    }
    return -1;
}

} // namespace

std::int32_t GetCharaGroup(std::int32_t c, bool byEvent, std::int32_t eventSwitch, bool altSwitch) {
    if (c < 0 || c > 48) {
        return -1;
    }
    // The event table overrides the fixed rules, so it has to be asked first. In mission 111 with
    // switch 0, character 18 becomes group 2 instead of 3.
    if (byEvent) {
        if (const MissionEventEntry* entry = FindMissionEventEntry(eventSwitch, c); entry != nullptr) {
            return entry->value[0];
        }
    }
    // These three characters have two homes: their ordinary group, or group 8 or 9 when altSwitch
    // is set.
    switch (c) {
    case 25:
        return altSwitch ? 8 : 0;
    case 26:
        return altSwitch ? 8 : 3;
    case 28:
        return altSwitch ? 9 : 0;
    default:
        return BaseGroup(c);
    }
}

std::int32_t GetCharaGroupForPlayer(std::int32_t c) {
    if (c < 0 || c > 48) {
        return -1;
    }
    const auto player = static_cast<std::int32_t>(GetGameWork().player);
    // The player-dependent cases must stay ahead of the general ones. Character 2 is group 9
    // beside player 28, but BaseGroup would put it in 0.
    if (player == 28 && c == 2) {
        return 9;
    }
    if (player == 29 && (c == 0 || c == 5 || c == 10 || c == 15)) {
        return 5;
    }
    if ((player == 33 || player == 34) && c >= 22 && c <= 24) {
        return 7;
    }
    // Characters 25, 26 and 28 get the same groups that GetCharaGroup gives them with altSwitch
    // set.
    if (c == 25 || c == 26) {
        return 8;
    }
    return c == 28 ? 9 : BaseGroup(c);
}

// Here 0 is both the default and the answer for an invalid character, unlike GetCharaGroup, which
// answers -1.
std::int32_t GetCharaSubGroup(std::int32_t c, bool byEvent, std::int32_t eventSwitch) {
    if (c < 0 || c > 48) {
        return 0;
    }
    if (byEvent) {
        if (const MissionEventEntry* entry = FindMissionEventEntry(eventSwitch, c); entry != nullptr) {
            return entry->value[2];
        }
    }
    if (c >= 5 && c <= 9) {
        return 1;
    }
    if ((c >= 10 && c <= 14) || c == 21 || c == 47 || c == 48) {
        return 2;
    }
    if ((c >= 15 && c <= 19) || c == 26) {
        return 3;
    }
    if (c == 20 || c == 27) {
        return 4;
    }
    if (c >= 22 && c <= 24) {
        return 6;
    }
    return c == 33 || c == 34 ? 7 : 0;
}

// The three sets are written as exclusions, so a number that is not listed, even a negative one,
// counts as a member. Callers must check the character range themselves.
bool IsCharaSetA(std::int32_t c) {
    return !((c >= 35 && c <= 37) || (c >= 42 && c <= 69) || c == 95 || c == 96);
}

// Differs from set A only in also leaving out 38..41.
bool IsCharaSetB(std::int32_t c) {
    return !((c >= 35 && c <= 69) || c == 95 || c == 96);
}

// Unlike set B, this keeps 38..41, 47, 48, 95 and 96.
bool IsCharaSetC(std::int32_t c) {
    return !((c >= 35 && c <= 37) || (c >= 42 && c <= 46) || (c >= 49 && c <= 69));
}

std::int32_t MapCharaOrder(std::int32_t n) {
    return n >= 0 && n < static_cast<std::int32_t>(std::size(kCharaOrder)) ? kCharaOrder[n] : -1;
}

std::int32_t MapCharaOrderByte(std::int32_t n) {
    return n >= 0 && n < static_cast<std::int32_t>(std::size(kCharaOrderByte)) ? kCharaOrderByte[n] : 0;
}

std::int32_t GetCharaEntryCount(std::int32_t c) {
    if ((c >= 0 && c <= 9) || c == 25) {
        return 3;
    }
    return c == 26 ? 2 : 1;
}

// The order of the arguments matters: (0, 95) finds the first row, (95, 0) finds none. The pointer
// refers to a constant table and stays valid.
const std::int32_t* GetCharaPairInfo(std::int32_t a, std::int32_t b) {
    for (const auto& entry : kPairInfo) {
        if (entry[0] == a && entry[1] == b) {
            return entry;
        }
    }
    return nullptr;
}

const MissionEventEntry* FindMissionEventEntry(std::int32_t eventSwitch, std::int32_t id) {
    // The mission is read from the play work on each call, so the same switch and id can give
    // another answer once the mission changes.
    const std::int32_t mission = GetPlayWork().mission;
    for (const MissionEventEntry& entry : kMissionEvents) {
        if (entry.eventSwitch == eventSwitch && entry.mission == mission && entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

std::int32_t GetMissionEventEntry(std::int32_t eventSwitch, std::int32_t id, std::int32_t k) {
    const MissionEventEntry* entry = FindMissionEventEntry(eventSwitch, id);
    // k counts from 1, so k = 3 reads the value that GetCharaSubGroup uses.
    return entry != nullptr && k >= 1 && k <= 3 ? entry->value[k - 1] : -1;
}

bool HasMissionEventEntry(std::int32_t eventSwitch, std::int32_t id) {
    return FindMissionEventEntry(eventSwitch, id) != nullptr;
}

std::int32_t ApplyMissionOffset(std::int32_t v) {
    const std::int32_t mission = GetPlayWork().mission;
    if (mission < 42 || mission > 45) {
        return v;
    }
    // The unsigned conversion folds both bounds into one test. A v of 1000 gives 1; 998 gives -1,
    // which turns into a huge number and fails; 1002 gives 3 and fails too.
    const auto shifted = static_cast<std::uint32_t>(v - 999);
    return shifted < 3 ? static_cast<std::int32_t>(shifted) : -1;
}

std::int32_t GetCharaPairValue(std::int32_t c) {
    for (const auto& row : kCharaPairs) {
        if (row[0] == c) {
            // The offset must be applied before the range test, since in missions 42..45 the
            // accepted raw values are 999..1001.
            const std::int32_t value = ApplyMissionOffset(row[1]);
            return value >= 0 && value < 3 ? value : -1;
        }
    }
    return -1;
}

bool IsMissionOpenForChara(std::int32_t m) {
    // Four missions are closed until they have been cleared; every other number, valid or not,
    // counts as open.
    return !((m == 37 || m == 40 || m == 74 || m == 81) && !IsMissionCleared(m));
}

bool IsMissionCharaAllowed(std::int32_t m, std::int32_t c, std::int32_t eventSwitch, std::int32_t n) {
    // Missions 37, 74 and 129 allow their characters only until they are cleared, while 40 and 81
    // ignore clearing but need n in 0..3. Between 37 and 74 the switch swaps which of characters 0
    // and 5 is allowed.
    const bool cleared = IsMissionCleared(m);
    switch (m) {
    case 37:
        return !cleared && ((c == 0 && eventSwitch == 1) || (c == 5 && eventSwitch == 0));
    case 74:
        return !cleared && ((c == 0 && eventSwitch == 0) || (c == 5 && eventSwitch == 1));
    case 40:
        return c == 25 && eventSwitch == 0 && n >= 0 && n <= 3;
    case 81:
        return c == 26 && eventSwitch == 0 && n >= 0 && n <= 3;
    case 129:
        return !cleared && c == 34 && eventSwitch == 0;
    default:
        return false;
    }
}

void UnlockGroupBits() {
    for (std::int32_t bit = 70; bit < 140; ++bit) {
        SetUnlock(bit, true);
    }
}

bool IsAnyGroupBitClear() {
    for (std::int32_t bit = 70; bit < 140; ++bit) {
        if (!IsUnlock(bit)) {
            return true;
        }
    }
    return false;
}

std::int32_t GetMissionTextResID(std::int32_t m) {
    // Each range has its own addend because the resource numbers are not continuous: mission 130
    // is 13527, but 131 jumps to 13547.
    if (m >= 0 && m <= 130) {
        return 13397 + m;
    }
    if (m >= 131 && m <= 480) {
        return 13416 + m;
    }
    if (m >= 481 && m <= 496) {
        return 15196 + m;
    }
    if (m >= 497 && m <= 512) {
        return 15195 + m;
    }
    // All of these share the text of mission 0. The gap between them, 563..607, gives -1.
    if ((m >= 513 && m <= 562) || (m >= 608 && m <= 657)) {
        return 13397;
    }
    return -1;
}

namespace {

// The last three parameters are added to n; they are not results themselves. In map A, 39 gives
// 9216 and 40 gives 14579. A negative n takes the first addend unchecked.
std::int32_t ByRange(std::int32_t n, std::int32_t below40, std::int32_t below83, std::int32_t rest) {
    return n + (n < 40 ? below40 : (n < 83 ? below83 : rest));
}

} // namespace

std::int32_t GetNumberResIDA(std::int32_t n) {
    return ByRange(n, 9177, 14539, 14546);
}

std::int32_t GetNumberResIDB(std::int32_t n) {
    return ByRange(n, 14015, 14785, 13972);
}

std::int32_t GetNumberResIDC(std::int32_t n, bool asked) {
    const bool listed = asked || (n >= 27 && n <= 50) || n == 72 || n == 73;
    // The second set ends at 82, so even an asked-for number from 83 up uses the ordinary map: 30
    // gives 14714, while 90 gives 13769.
    return listed && n < 83 ? 14684 + n : ByRange(n, 13722, 14735, 13679);
}

std::int32_t GetNumberResIDD(std::int32_t n) {
    return ByRange(n, 9302, 14594, 9259);
}

std::int32_t GetVersionGatedIndex(std::int32_t v) {
    constexpr std::uint32_t kVersion12 = 0x10002;
    // The version is compared as a plain integer. With a new enough version, v = 5 gives 145; a v
    // outside 0..19 gives 102 whatever the version.
    return GetDataVersion() >= kVersion12 && v >= 0 && v <= 19 ? 140 + v : 102;
}

void SelectNaviVoice(std::int32_t id) {
    // The pair table is searched first and wins over the triples. An id found in neither changes
    // only the message and leaves the sound chosen before.
    g_navi.message = id;
    for (const NaviPair& row : kNaviPairs) {
        if (row.message == id) {
            g_navi.sound = row.sound;
            return;
        }
    }
    const std::int32_t type = std::clamp(GetControlType(), 0, 2);
    for (const NaviTriple& row : kNaviTriples) {
        if (row.message == id) {
            g_navi.sound = row.sound[type];
            return;
        }
    }
}

void SetNaviVoiceEnabled(bool on) {
    g_navi.enabled = on;
}

// Reading does not use up the choice: the same sound comes back until another is selected or
// ResetNaviVoice runs.
std::int32_t ReadNaviVoice() {
    return g_navi.enabled ? g_navi.sound : -1;
}

void ResetNaviVoice() {
    g_navi.sound = -1;
    g_navi.message = -1;
}

const std::uint8_t* FindComboStyle(const void* combo, std::uint64_t size, std::int32_t c, std::int32_t s,
                                   std::uint64_t* restSize) {
    // The style has no fixed upper limit; one too large fails in Indexed when its word lies past
    // the end of the section.
    if (c < 0 || c >= kPlayableCount || s < 0) {
        return nullptr;
    }
    std::uint64_t fileSection = 0;
    // The data nests twice: section 0 of the file names one block per character, and section 0 of
    // that block names the styles. A failed step yields null and leaves its size at 0, which the
    // next step passes on, so one null check by the caller covers them all.
    const std::uint8_t* top = SectionZero(static_cast<const std::uint8_t*>(combo), size, &fileSection);
    std::uint64_t charaSize = 0;
    const std::uint8_t* chara = Indexed(top, fileSection, c, &charaSize);
    std::uint64_t charaSection = 0;
    const std::uint8_t* styles = SectionZero(chara, charaSize, &charaSection);
    return Indexed(styles, charaSection, s, restSize);
}

bool IsLevelUpUnlock(const void* combo, std::uint64_t size, std::int32_t c, std::int32_t oldLevel,
                     std::int32_t newLevel) {
    std::uint64_t runSize = 0;
    // Style 0 is the one its level opens.
    const std::uint8_t* run = FindComboStyle(combo, size, c, 0, &runSize);
    if (run == nullptr) {
        return false;
    }
    // FindComboStyle vouches only for the start of the records. Without this test the loop below
    // could read past the section, as it needs all 1,728 bytes.
    if (runSize < kComboStyleBytes) {
        DebugPrint("IsLevelUpUnlock: character %d's steps pass their %llu bytes\n", c,
                   static_cast<unsigned long long>(runSize));
        return false;
    }
    // Walks the three records as one run of 54 steps, so a match in any of them is enough.
    for (std::uint64_t e = 0; e < kComboStyleBytes / kComboEntrySize; ++e) {
        const std::uint8_t* entry = run + e * kComboEntrySize;
        const auto id = static_cast<std::int32_t>(ReadWord(entry, 0));
        const std::int32_t level = entry[7];
        // An id of -1 marks an unused step. Going from level 10 to 12 matches steps whose level
        // byte is 12 or 13; with equal levels the range is empty and the answer is false.
        if (id != -1 && level > oldLevel + 1 && level <= newLevel + 1) {
            return true;
        }
    }
    return false;
}

bool IsLevelUpUnlock(std::int32_t c, std::int32_t oldLevel, std::int32_t newLevel) {
    std::uint64_t size = 0;
    const void* combo = CResManager::GetData(kComboDataFile, &size);
    return combo != nullptr && IsLevelUpUnlock(combo, size, c, oldLevel, newLevel);
}

bool HasExcludeMarker(const char* name) {
    // Names containing text for display prohibited, buffer, removed from the specification or
    // provisional are matched. The search compares bytes, so the name must use the same encoding
    // as these literals.
    static const char* const kMarkers[] = {"表示禁止", "バッファ", "仕様削除", "【仮】"};
    if (name == nullptr) {
        return false;
    }
    return std::any_of(std::begin(kMarkers), std::end(kMarkers),
                       [name](const char* marker) { return std::strstr(name, marker) != nullptr; });
}

void SetLevelByte(std::int32_t c, std::uint32_t value) {
    if (c >= 0 && c < static_cast<std::int32_t>(std::size(GetGameWork().levelBytes))) {
        // The limit is applied before narrowing to a byte; the other way round, 300 would be
        // stored as 44 instead of 50.
        GetGameWork().levelBytes[c] = static_cast<std::uint8_t>(std::min(value, 50u));
    }
}

std::uint32_t GetLevelByte(std::int32_t c) {
    return c >= 0 && c < static_cast<std::int32_t>(std::size(GetGameWork().levelBytes))
               ? GetGameWork().levelBytes[c]
               : 0;
}

void OpenAllContent(bool full) {
    struct Run {
        std::int32_t first;
        std::int32_t last;
    };
    // Characters, costumes, hairstyles, accessories, lingerie, the further content groups' obtained
    // sets and the menu bits, each listed and obtained.
    constexpr Run kRuns[] = {
        {0, 139},     {140, 1009},   {1300, 1449},   {1600, 1749},   {1900, 2699},
        {3500, 4299}, {5300, 5399},  {5500, 5619},   {5740, 5859},   {5980, 6099},
        {6220, 6339}, {6460, 10611}, {13540, 13622}, {13623, 13664}, {13836, 13839},
    };
    // Both ends of a run are inclusive.
    for (const Run& run : kRuns) {
        for (std::int32_t bit = run.first; bit <= run.last; ++bit) {
            SetUnlock(bit, true);
        }
    }
    // No run covers 13673..13715, because those bits depend on the data version and are settled by
    // this call.
    UpdateVersionBits();
    GameWork& game = GetGameWork();
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        CharaRecord& record = game.chara[c];
        record.experience = 1478275;
        // The level and the experience are written directly and separately, so a change to one
        // needs a matching change to the other.
        record.level = 48;
        // One point short of the 40,000 threshold, so GetRankFromPoint gives 4, not 5, for each of
        // these values.
        record.statusA = 39999;
        record.statisticB = 39999;
        record.statisticC = 39999;
    }
    SetMoney(kMoneyMax);
    if (full) {
        MaxProgressCounters();
    }
}

void UpdateVersionBits() {
    // Clearing the whole range first makes the result depend on the data version alone, not on the
    // bits set before. Bits 13690..13715 stay clear for every version.
    for (std::int32_t bit = 13673; bit <= 13715; ++bit) {
        SetUnlock(bit, false);
    }
    if (GetDataVersion() > kFirstDataVersion) {
        for (std::int32_t bit = 13673; bit <= 13689; ++bit) {
            SetUnlock(bit, true);
        }
    }
}

} // namespace CGameCom
