/*
 * Decides when achievements are earned, marks them in the unlock bits and reports them to the
 * platform. The CheckTrophy functions run id tables through UnlockTrophyChecked, which asks
 * CheckTrophyCondition, then reports and marks the id. A mark is set whatever the platform's
 * state, but reports pass only while g_gate.ready is set, so CheckTrophyCommon resends marked ids
 * the platform still lacks. SetupAchievement clears the gate and isReady opens it once the
 * statistics are loaded. Until SetTrophyEnable turns checks on, no condition holds.
 */
#include "Game/Global/Trophy.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "platform/os/DebugLog.h"

#include <cstring>
#include <span>

namespace {

// ready stays set until the next SetupAchievement; polls counts the isReady calls that found no
// statistics. Running out of polls does not set ready.
struct AchievementGate {
    std::uint8_t ready = 0;
    std::int32_t polls = 0;
};
AchievementGate g_gate;

constexpr std::int32_t kCommonTable[] = {36, 37, 38, 39, 40, 35};
constexpr std::int32_t kResultTable[] = {16, 17, 18, 19, 20, 29, 30};
constexpr std::int32_t kResultBTable[] = {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr std::int32_t kStageTable[] = {21, 22, 23, 24, 25, 26, 27, 28, 41,
                                        42, 43, 44, 45, 46, 47, 48, 49, 50};

constexpr std::int32_t kAwardCharacters = 35;
constexpr std::int32_t kCounterOffset = 0xCE9F4 - 0xCE9A0; // into the statistics block

bool g_enabled = false;

bool Cleared0(std::int32_t mission) {
    return CGameCom::IsMissionCleared(mission);
}

// The first unlocked character 0..34 that qualifies and has no mark of this kind takes mark 1 of
// it: one character per check.
template <typename Qualifies> bool AwardOne(std::int32_t kind, Qualifies qualifies) {
    for (std::int32_t c = 0; c < kAwardCharacters; ++c) {
        if (CGameCom::IsUnlock(c) && CGameCom::GetAwardMark(c, kind) == 0 && qualifies(c)) {
            CGameCom::SetAwardMark(c, kind, 1);
            return true;
        }
    }
    return false;
}

void RunTable(std::span<const std::int32_t> table) {
    for (const std::int32_t id : table) {
        UnlockTrophyChecked(id);
    }
}

} // namespace

void SetTrophyEnable(bool on) {
    g_enabled = on;
}

// Not a pure query: ids 16 to 18 set an award mark through AwardOne when they hold. The enable and
// unlock tests come first, so an achievement already marked uses up no further character.
bool CheckTrophyCondition(std::int32_t id) {
    if (!g_enabled || CGameCom::IsUnlock(kTrophyUnlockBase + id)) {
        return false;
    }
    if (id < 0 || id >= kTrophyCount) {
        return true;
    }
    // Indexed by achievement id: id 3 maps to mission 16. Entries past 14 are filled with 0, not
    // -1, so the id range test below keeps later ids from asking about mission 0.
    static constexpr std::int32_t kMissionOf[kTrophyCount] = {-1, -1, 8,  16, 24, 32, 39, -1,
                                                              49, 57, 65, 73, 80, 40, 81};
    static constexpr std::int32_t kFlagOf[kTrophyCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                           -1, -1, -1, -1, -1, -1, -1, 24, 28, 30, 31, 34, 32,
                                                           33, 25, 29, -1, -1, -1, -1, -1, -1, 26, 19, 20, 21,
                                                           23, -1, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
    static_assert(kFlagOf[20] == 24 && kFlagOf[28] == 29 && kFlagOf[35] == 26 && kFlagOf[41] == 36 &&
                  kFlagOf[50] == 45);
    if (id >= 2 && id <= 14 && id != 7) {
        return Cleared0(kMissionOf[id]);
    }
    // A negative entry means no play event decides the id. Id 20 holds 24 and is earned with that
    // event; id 29 holds -1 and goes on to the switch.
    if (kFlagOf[id] >= 0) {
        return CGameCom::IsPlayEvent(kFlagOf[id]);
    }
    switch (id) {
    case 1:
        return CGameCom::IsUnlock(13445);
    case 7:
        return CGameCom::IsUnlock(13446);
    case 15:
        for (std::int32_t m = 82; m <= 110; ++m) {
            if (!Cleared0(m)) {
                return false;
            }
        }
        return true;
    case 16:
        // Ids 16, 17 and 18 use mark kinds 2, 1 and 0, so a character marked for one can still
        // serve the others.
        return AwardOne(
            2, [](std::int32_t c) { return CGameCom::GetRankFromPoint(CGameCom::GetStatisticC(c)) == 5; });
    case 17:
        return AwardOne(
            1, [](std::int32_t c) { return CGameCom::GetRankFromPoint(CGameCom::GetStatisticB(c)) == 5; });
    case 18:
        return AwardOne(0, [](std::int32_t c) { return CGameCom::GetLevel(c) >= 49; });
    case 19: {
        std::uint32_t counter = 0;
        std::memcpy(&counter, GetGameWork().statistics + kCounterOffset, sizeof(counter));
        return CGameCom::IsPlayEvent(35) && counter >= 10;
    }
    case 29:
        return CGameCom::CountMissionRewards() >= 30;
    case 30:
        return CGameCom::CountMissionRewards() >= 69;
    case 31:
    case 32:
    case 33:
    case 34:
        // Nothing further is tested for these four ids: once checks are enabled, asking is enough.
        return true;
    case 40:
        if (CGameCom::IsPlayEvent(22)) {
            for (std::int32_t bit = 10314; bit <= 10384; ++bit) {
                if (CGameCom::IsUnlock(bit)) {
                    return true;
                }
            }
        }
        return false;
    default:
        return false; // 0: only by the completion rule
    }
}

void UnlockTrophyChecked(std::int32_t id) {
    if (id < 0 || id >= kTrophyCount) {
        platform::os::DebugPrint("UnlockTrophyChecked: achievement %d refused\n", id);
        return;
    }
    if (!CheckTrophyCondition(id)) {
        return;
    }
    // Reported only while the platform is ready; the mark is kept either way and reported later.
    UnlockAchievement(id);
    // From here on CheckTrophyCondition answers false for this id, which stops a second award.
    CGameCom::SetUnlock(kTrophyUnlockBase + id, true);
}

void CheckTrophyCommon() {
    RunTable(kCommonTable);
    // Statistics that arrive after the boot gave up waiting turn the gate ready here (asked only
    // once they are loaded, so that the gate's poll count stays where the boot left it).
    if (!IsAchievementReady() && stw::achieve::isLoaded()) {
        // Called for its side effect of setting g_gate.ready.
        stw::achieve::isReady();
    }
    if (!IsAchievementReady()) {
        return;
    }
    bool allMarked = true;
    for (std::int32_t id = 1; id < kTrophyCount; ++id) {
        if (!CGameCom::IsUnlock(kTrophyUnlockBase + id)) {
            allMarked = false;
        } else if (!IsAchievementUnlocked(id)) {
            UnlockAchievement(id);
        }
        // Asked again after the report, so an unlock that shows at once counts in this update and
        // a slower one in a later update.
        allMarked = allMarked && IsAchievementUnlocked(id);
    }
    // Id 0 gets no unlock bit here; the platform's own state stops a repeat.
    if (allMarked && !IsAchievementUnlocked(0)) {
        UnlockAchievement(0);
        stw::achieve::storeStats();
    }
}

void CheckTrophyResult() {
    RunTable(kResultTable);
}

void CheckTrophyResultB() {
    RunTable(kResultBTable);
}

void CheckTrophyStage() {
    RunTable(kStageTable);
}

void SetupAchievement() {
    g_gate = {};
    stw::achieve::setup();
}

// On the 601st poll without statistics this answers true while g_gate.ready stays 0: a waiting
// caller can go on, but UnlockAchievement still sends nothing.
bool stw::achieve::isReady() {
    if (isLoaded()) {
        g_gate.ready = 1;
        return true;
    }
    ++g_gate.polls;
    return g_gate.polls > kAchievementPollLimit;
}

// The result tells only whether the id is in range; true does not mean that a report went out.
bool UnlockAchievement(std::int32_t id) {
    if (id < 0 || id >= stw::kAchievementCount) {
        return false;
    }
    if (g_gate.ready != 0) {
        stw::achieve::unlock(id);
    }
    return true;
}

bool IsAchievementReady() {
    return g_gate.ready != 0;
}

bool IsAchievementUnlocked(std::int32_t id) {
    if (g_gate.ready == 0 || id < 0 || id >= stw::kAchievementCount || stw::achieve::entry(id) == nullptr) {
        return false;
    }
    return stw::achieve::isUnlocked(id) != 0;
}
