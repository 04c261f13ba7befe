#pragma once
// What a finished mission earns, booked into the game work: the clear bonus, experience and money, the
// counters, the rank with its clear bits and rewards, the reward items; then the experience count-up
// with its level-ups and the point gauge's positions. Update worker only.

#include <cstdint>

inline constexpr std::uint32_t kResultMoneyCap = 99'999'999;
inline constexpr std::uint32_t kResultExpCap = 99'999'999;
inline constexpr std::int32_t kResultRankNone = 4;
inline constexpr std::int32_t kResultLevelCap = 49;
inline constexpr std::int32_t kResultRecordCount = 5;

// The bonus lines of the play work's scratch.
enum ResultBonusLine : std::int32_t {
    kBonusClear,
    kBonusKill,
    kBonusCombo,
    kBonusDamage,
    kBonusTime,
    kBonusRank,
    kBonusTotalMoney,
};

// What the result screen shows of the booking.
struct ResultBooking {
    std::int32_t mission = -1;
    std::int32_t chara = 0;
    std::int32_t difficulty = 0;
    float timeLimit = 0.0f; // seconds
    std::int32_t rewardItems = 0;
    std::int32_t newItems = 0;
    std::int32_t itemsBefore = 0;
    // Kills, max combo, damage taken, clear time (frames), experience with the bonus.
    std::int32_t record[kResultRecordCount]{};
    std::int32_t rank = kResultRankNone;
    bool cleared = false;
    bool mark = false;
};

// The difficulty that counts: 0 while the mission fixes it.
std::int32_t ResultDifficulty();
// Damage taken over max HP of character c's result record (max HP 1 when not above 0).
float ResultDamageRatio(std::int32_t c);
// Clear + kill + damage bonus of character c; writes the bonus lines (the combo bonus is shown only).
std::int32_t CalcClearBonus(std::int32_t c);
// 0..3 for a clear, 4 for a failure; books clear bits, the best rank, the mark and the rewards.
std::int32_t CalcRank(std::int32_t c);
// The whole booking of the current mission for the current character.
ResultBooking BookResult();

// The level row's experience for the next level; 0 without a row.
std::uint32_t NextLevelExp(std::int32_t c, std::int32_t level);

struct ExpFills {
    float before = 0.0f;
    float now = 0.0f;
};
// The two experience gauges of level `level` from the experience before and now.
ExpFills CalcExpFills(std::int32_t c, std::int32_t level, std::uint64_t before, std::uint64_t now);

// The result screen's experience count-up: 1/300 of the total a frame (the whole when that is 0), the
// rest at once on decide; levels rise with the experience, written to the game work at once.
class CExpCountUp {
public:
    enum Event : std::uint32_t { kNone = 0, kLevelUp = 1, kDone = 2 };

    void Start(std::int32_t chara, std::uint32_t amount);
    // One frame; the events it raised.
    std::uint32_t Step(bool decide);
    std::uint32_t GetBefore() const { return m_before; }
    std::int32_t GetLeft() const { return m_left; }
    std::int32_t GetPerFrame() const { return m_perFrame; }

private:
    // Raises the level while the experience passes the level's next row; true when it rose.
    bool RaiseLevel();

    std::int32_t m_chara = -1;
    std::uint32_t m_before = 0;
    std::int32_t m_left = 0;
    std::int32_t m_perFrame = 0;
};

// Position 0..1 of a point value on the five-band gauge (0, 1000, 5000, 10000, 20000, 40000).
float GetGaugeFill(std::int32_t points);
// The money window's picture grade: 2 above 100,000, 1 above 10,000, else 0.
std::int32_t MoneyGrade(std::uint32_t total);
// "%d:%02d" of frames, 99:59 at most.
void FormatClearTime(std::uint32_t frames, char* out, std::uint64_t size);
