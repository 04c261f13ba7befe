/*
 * Books a finished mission into the play, profile and game work, then feeds experience to the
 * character's record. BookResult works out the bonus, updates money and experience, lets CalcRank
 * store the clear and give the rewards, and only then counts the reward items. It adds to totals
 * and counters, so it must run once for each result; a second call would add the bonus and money
 * again. CExpCountUp is separate: Start takes an amount and each Step moves part of it into the
 * character's record, raising the level on the way.
 */
#include "Menu/Ui/ResultBooking.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameTables.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace {

using platform::os::DebugPrint;

// Item id i has unlock bit 14041 + i, for ids 0 to 199.
constexpr std::int32_t kItemBit = 14041;
constexpr std::int32_t kItemIds = 200;
constexpr std::int32_t kPlayedBit = 10743;
constexpr std::int32_t kCategory0Count = 131;

// Result record words of a character.
enum RecordWord : std::int32_t {
    kWordKills = 0,
    kWordDamage = 2,
    kWordExp = 3,
    kWordComboBonus = 4,
    // This word holds the bits of a float, while the others are read as integers.
    kWordMaxHp = 5,
};

bool IsPlayable(std::int32_t c) {
    return c >= 0 && c < kPlayableCount;
}

// Reads 0 for a character outside the playable range, so callers need no bounds check of their
// own.
std::uint32_t RecordWordOf(std::int32_t c, std::int32_t word) {
    return IsPlayable(c) ? GetProfileWork().entry[c].word[word] : 0;
}

// The sum is taken in 64 bits so that two large 32-bit values can't wrap before the cap applies:
// 99,999,990 + 20 gives 99,999,999.
std::uint32_t CapSum(std::uint64_t a, std::uint64_t b, std::uint32_t cap) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(a + b, cap));
}

// The first record of the current mission, null without one.
const MissionInfo* FirstInfo() {
    return sMsnWrk.infoCount > 0 ? sMsnWrk.info : nullptr;
}

bool IsTraining() {
    return GetPlayWork().gameMode == 1;
}

// Counted unless a story mission; never in training.
bool IsCountedMission() {
    return !IsTraining() && !CMissionCtrl::IsNormalRuleMission();
}

// The three reward item ids of the current mission's record; false without one.
bool RewardItems(std::int32_t out[3]) {
    const MissionInfo* info = FirstInfo();
    if (info == nullptr) {
        return false;
    }
    out[0] = info->collection[0];
    out[1] = info->collection[1];
    out[2] = info->collection3;
    return true;
}

bool IsItemId(std::int32_t id) {
    return id >= 0 && id < kItemIds;
}

} // namespace

std::int32_t ResultDifficulty() {
    if (GetPlayWork().difficultyFixed != 0) {
        return 0;
    }
    const std::uint32_t d = GetGameWork().difficulty;
    // Values above 2 count as 0, so the result stays within 0..2.
    return d <= 2 ? static_cast<std::int32_t>(d) : 0;
}

float ResultDamageRatio(std::int32_t c) {
    float maxHp = std::bit_cast<float>(RecordWordOf(c, kWordMaxHp));
    // The negated test also catches NaN, which the raw bits could hold, besides zero and negative
    // values.
    if (!(maxHp > 0.0f)) {
        maxHp = 1.0f;
    }
    return static_cast<float>(RecordWordOf(c, kWordDamage)) / maxHp;
}

// For 95 kills, a damage ratio of 0.3 and a kept count of 2000, the sum is 2000 + 1000 + 1000 =
// 4000.
std::int32_t CalcClearBonus(std::int32_t c) {
    const std::uint32_t kills = RecordWordOf(c, kWordKills);
    const std::int32_t kill = kills >= 120  ? 3000
                              : kills >= 90 ? 1000
                              : kills >= 60 ? 500
                              : kills >= 30 ? 100
                                            : 0;
    const float r = ResultDamageRatio(c);
    const std::int32_t damage = r < 0.2f ? 3000 : r < 0.4f ? 1000 : r < 0.6f ? 500 : r < 0.8f ? 100 : 0;
    // The cap is applied before the cast, which keeps the value and the later sum within a signed
    // 32-bit integer.
    const auto clear =
        static_cast<std::int32_t>(std::min<std::uint32_t>(sMsnWrk.keptCount[0], kResultExpCap));
    std::uint32_t* bonus = GetPlayWork().bonus;
    bonus[kBonusClear] = static_cast<std::uint32_t>(clear);
    bonus[kBonusKill] = static_cast<std::uint32_t>(kill);
    bonus[kBonusCombo] = RecordWordOf(c, kWordComboBonus);
    bonus[kBonusDamage] = static_cast<std::uint32_t>(damage);
    return clear + kill + damage;
}

// Damage and time give up to 1000 points each. A ratio of 0.3 (500) and a time 10 seconds over par
// (500) make 1000, which is rank 2; rank 3 needs 1000 from one and at least 500 from the other.
std::int32_t CalcRank(std::int32_t c) {
    const std::int32_t m = GetPlayWork().mission;
    const std::int32_t d = ResultDifficulty();
    std::int32_t rank = kResultRankNone;
    if (GetProfileWork().cleared != 0) {
        const float r = ResultDamageRatio(c);
        std::int32_t score = r < 0.2f ? 1000 : r < 0.4f ? 500 : r < 0.6f ? 300 : r < 0.8f ? 100 : 0;
        const MissionInfo* info = FirstInfo();
        const float par = info != nullptr ? sMsnWrk.secondTime : 0.0f;
        // totalA counts frames at 60 a second: 5400 frames are 90 seconds, and with a par of 80 t
        // is 10. Without a mission record par is 0.
        const float t = static_cast<float>(GetProfileWork().totalA) * 0.016666668f - par;
        score += t < 0.0f ? 1000 : t < 30.0f ? 500 : t < 60.0f ? 300 : t < 90.0f ? 100 : 0;
        rank = score >= 1500 ? 3 : score >= 1000 ? 2 : score >= 500 ? 1 : 0;

        const std::int32_t category = sMsnWrk.category;
        CGameCom::SetMissionClearBit(category, m, d);
        CGameCom::SetMissionBest(category, m, c, d, rank);
        // In category 0 a mark stored earlier counts again, so replaying without earning it still
        // shows it.
        bool mark = category == 0 && CGameCom::GetMissionMark(c, m, d) != 0;
        mark = mark || GetPlayWork().markEarned != 0;
        GetPlayWork().resultMark = mark ? 1 : 0;
        if (category == 0 && mark) {
            CGameCom::SetMissionMark(c, m, d, 1);
        }
    }
    // Runs for a failure too, with rank 4; only the open bits below need a clear.
    CMissionCtrl::GiveRewards(rank);
    if (rank != kResultRankNone) {
        CMissionCtrl::UpdateOpenBits();
    }
    CGameCom::SetUnlock(kPlayedBit + m, true);
    DebugPrint("CResultUiQVX: mission %d rank %d (difficulty %d), %d new unlocks\n", m, rank, d,
               CMissionCtrl::GetNewUnlockCount());
    return rank;
}

ResultBooking BookResult() {
    GameWork& game = GetGameWork();
    PlayWork& play = GetPlayWork();
    ProfileWork& profile = GetProfileWork();
    ResultBooking out;
    out.mission = play.mission;
    out.chara = game.currentChara;
    const std::int32_t m = out.mission;
    const std::int32_t c = out.chara;
    out.difficulty = ResultDifficulty();
    out.cleared = profile.cleared != 0;
    // The booking goes on for such a character: its record words read as 0, and its experience
    // entry and play count are left alone.
    if (!IsPlayable(c)) {
        DebugPrint("CResultUiQVX: character %d is outside the playable characters; nothing booked for it\n",
                   c);
    }

    std::int32_t items[3] = {-1, -1, -1};
    const bool hasRecord = m >= 0 && m < kCategory0Count && RewardItems(items);
    if (hasRecord) {
        out.rewardItems =
            static_cast<std::int32_t>(std::count_if(std::begin(items), std::end(items), IsItemId));
    }
    if (m >= 0 && FirstInfo() != nullptr) {
        out.timeLimit = FirstInfo()->timeLimit;
    }

    // CalcClearBonus fills the lines only for a clear, so without this a failure would keep the
    // previous mission's values.
    std::fill(std::begin(play.bonus), std::end(play.bonus), 0u);
    std::int32_t bonus = 0;
    if (out.cleared) {
        bonus = CalcClearBonus(c);
        profile.totalB = CapSum(profile.totalB, sMsnWrk.keptCount[1], kResultMoneyCap);
    }
    const std::uint32_t exp = RecordWordOf(c, kWordExp);
    const std::uint32_t total = CapSum(exp, static_cast<std::uint32_t>(bonus), kResultExpCap);
    // Money gets a tenth of the experience before the bonus, on a failure as well. With 5000
    // experience and a bonus of 4000, total is 9000 and the money rises by 500.
    profile.totalB = CapSum(profile.totalB, exp / 10, kResultMoneyCap);
    CGameCom::AddCollectCount(total / 10000);
    play.bonus[kBonusTotalMoney] = profile.totalB;
    if (IsPlayable(c)) {
        // From here on the word includes the bonus; code that needs the bare experience has to
        // read it earlier, as exp does.
        profile.entry[c].word[kWordExp] = total;
    }

    const bool counted = IsCountedMission();
    if (counted && play.countExempt == 0 && out.cleared) {
        CGameCom::CountProgress(ProgressCounter::kPlayRecord);
    }
    if (counted && IsPlayable(c)) {
        CGameCom::IncCharaPlayCount(c);
    }

    out.rank = CalcRank(c);
    if (out.rank == 3) {
        CGameCom::SetPlayEvent(kPlayEventBestRank, true);
    }
    // Relies on five consecutive counters from kKind0, one for each rank 0..3 and one for failure.
    if (counted && out.rank < 5) {
        CGameCom::CountProgress(
            static_cast<ProgressCounter>(static_cast<std::int32_t>(ProgressCounter::kKind0) + out.rank));
    }
    // CalcRank writes resultMark only for a clear, so the cleared test keeps an older value from
    // showing after a failure.
    out.mark = out.cleared && play.resultMark != 0;

    // Has to follow CalcRank, so that items its GiveRewards call unlocks are counted. The old
    // count is read before it is replaced: 2 owned now against 1 before makes 1 new item, and a
    // lower count gives 0.
    if (hasRecord) {
        std::int32_t owned = 0;
        for (const std::int32_t id : items) {
            owned += IsItemId(id) && CGameCom::IsUnlock(kItemBit + id) ? 1 : 0;
        }
        const std::int32_t before = CGameCom::GetMissionRewardCount(m);
        out.itemsBefore = before;
        out.newItems = std::max(owned - before, 0);
        CGameCom::SetMissionRewardCount(m, static_cast<std::uint8_t>(owned));
    }
    for (std::int32_t k = 0; k < kResultRecordCount; ++k) {
        out.record[k] =
            static_cast<std::int32_t>(std::min<std::uint32_t>(CGameCom::GetProfileRecord(k, c), INT32_MAX));
    }
    DebugPrint("CResultUiQVX: booked mission %d character %d: %s, bonus %d, experience %u, money %u\n", m, c,
               out.cleared ? "cleared" : "failed", bonus, total, profile.totalB);
    return out;
}

// Callers take 0 to mean that there is no next level.
std::uint32_t NextLevelExp(std::int32_t c, std::int32_t level) {
    const std::uint8_t* row = CGameCom::GetLevelRecord(c, level);
    return row != nullptr ? ReadU32(row + 24) : 0;
}

// Fills are shares of the span between two level rows. With rows at 1000 and 3000, 1500 before
// gives 0.25 and 4000 now is held at 1.
ExpFills CalcExpFills(std::int32_t c, std::int32_t level, std::uint64_t before, std::uint64_t now) {
    ExpFills fills;
    const std::uint64_t next = NextLevelExp(c, level);
    const std::uint64_t prev = level > 0 ? NextLevelExp(c, level - 1) : 0;
    // Both fills stay 0 at the level cap or without a usable row. The last test also keeps the
    // unsigned difference from wrapping and the span from being zero.
    if (level >= kResultLevelCap || next == 0 || next <= prev) {
        return fills;
    }
    const auto span = static_cast<double>(next - prev);
    if (now > prev) {
        fills.now = static_cast<float>(std::min(1.0, static_cast<double>(now - prev) / span));
    }
    if (before > prev) {
        fills.before = static_cast<float>(std::min(1.0, static_cast<double>(before - prev) / span));
    }
    return fills;
}

// An amount of 1000 gives 3 a frame, so it takes 333 full steps and a last one of 1; an amount of
// 200 rounds down to 0 and goes in one step. A character outside the playable range leaves nothing
// to count, and the first Step reports kDone.
void CExpCountUp::Start(std::int32_t chara, std::uint32_t amount) {
    m_chara = IsPlayable(chara) ? chara : -1;
    m_before = m_chara >= 0 ? GetGameWork().chara[m_chara].experience : 0;
    m_left = m_chara >= 0 ? static_cast<std::int32_t>(std::min(amount, kResultExpCap)) : 0;
    m_perFrame = static_cast<std::int32_t>(static_cast<double>(m_left) / 300.0);
    if (m_perFrame == 0) {
        m_perFrame = m_left;
    }
}

// Needs a valid m_chara, which Step checks first. It loops because one large step can pass several
// levels.
bool CExpCountUp::RaiseLevel() {
    CharaRecord& record = GetGameWork().chara[m_chara];
    bool rose = false;
    while (record.level < kResultLevelCap) {
        const std::uint32_t next = NextLevelExp(m_chara, static_cast<std::int32_t>(record.level));
        // Experience equal to the row isn't enough; the level rises once it is exceeded.
        if (next == 0 || record.experience <= next) {
            break;
        }
        ++record.level;
        rose = true;
    }
    return rose;
}

// kDone comes on the call after the last amount was added, not together with it.
std::uint32_t CExpCountUp::Step(bool decide) {
    if (m_chara < 0 || m_left <= 0) {
        m_left = 0;
        return kDone;
    }
    CharaRecord& record = GetGameWork().chara[m_chara];
    std::int32_t add = m_left;
    if (!decide) {
        // Shrinks the last step to what is left, so the count can't overshoot.
        m_perFrame = std::min(m_perFrame, m_left);
        add = m_perFrame;
    }
    record.experience = CapSum(record.experience, static_cast<std::uint32_t>(add), kResultExpCap);
    m_left -= add;
    // RaiseLevel must stay the first operand: on decide the event is suppressed, but the levels
    // still have to rise.
    return RaiseLevel() && !decide ? kLevelUp : kNone;
}

// For 7500 points k is 2, and 0.4 + 0.2 * 2500 / 5000 gives 0.5. The early return for 40000 and
// above keeps the search within the table.
float GetGaugeFill(std::int32_t points) {
    constexpr std::int32_t kBounds[6] = {0, 1000, 5000, 10000, 20000, 40000};
    if (points >= kBounds[5]) {
        return 1.0f;
    }
    if (points <= 0) {
        return 0.0f;
    }
    std::int32_t k = 0;
    while (points >= kBounds[k + 1]) {
        ++k;
    }
    const auto lo = static_cast<float>(kBounds[k]);
    const auto hi = static_cast<float>(kBounds[k + 1]);
    return 0.2f * static_cast<float>(k) + 0.2f * (static_cast<float>(points) - lo) / (hi - lo);
}

std::int32_t MoneyGrade(std::uint32_t total) {
    return total > 100000 ? 2 : total > 10000 ? 1 : 0;
}

// 7530 frames are 125 seconds and print as "2:05". From 100 minutes on, both fields are pinned, so
// the rest can't run past 59.
void FormatClearTime(std::uint32_t frames, char* out, std::uint64_t size) {
    const auto seconds = static_cast<std::int64_t>(static_cast<float>(frames) * 0.016666668f);
    auto minutes = static_cast<std::int64_t>(static_cast<float>(seconds) * 0.016666668f);
    std::int64_t rest = seconds - 60 * minutes;
    if (minutes > 99) {
        minutes = 99;
        rest = 59;
    }
    std::snprintf(out, size, "%d:%02d", static_cast<int>(minutes), static_cast<int>(rest));
}
