#pragma once
// Versus scoring: one observer with ten participants, and the referee each participant's character
// carries. The character code calls its referee when the character is hit, goes down or picks
// something up; the observer sums teams, ranks them, drops point items and decides the end.
// Everything runs on the update worker; nothing in the shipped flows sets a versus mode up.

#include "Source_Dx11/System/Vector4.h"

#include <array>
#include <cstdint>

class CActCharacter;
class CAtkHitObj;
class CBattleObserver;

struct BattleParticipant {
    CActCharacter* character = nullptr; // null: a free entry
    std::uint16_t scoreA = 0;
    std::uint8_t downs = 0;
    std::uint8_t countC = 0;
    std::uint8_t countD = 0;
    std::uint8_t team = 255; // 255: none
    std::uint8_t downState = 0;
    std::uint8_t out = 0;
    std::uint32_t hitsGiven = 0;
    std::uint32_t hitsTaken = 0;
    std::int32_t points = -1;
};

// The totals of one team, ranked like participants.
struct BattleTeamTotal {
    std::int32_t points = 0;
    std::uint16_t scoreA = 0;
    std::uint8_t downs = 0;
    std::uint8_t countC = 0;
    std::uint8_t countD = 0;
};

struct PointDropRequest {
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t amount = 0;
    std::int32_t direction = 0; // index of the first direction
};

// Eight throw directions a = k x 45 degrees: (0.048 cos a, 0.096, 0.048 sin a, 0).
using DropDirections = std::array<Vector4, 8>;
DropDirections MakeDropDirections();
// Throws `amount` as items of 100, 10 and 1 from `position`, walking the direction index modulo 4
// from `index` (advanced past the last throw).
void ThrowPointItems(const Vector4& position, std::int32_t amount, const DropDirections& directions,
                     std::int32_t* index);

class CBattleReferee {
public:
    static constexpr float kIdleTimer = 3.4028235e38f;

    CBattleReferee() = default;
    virtual ~CBattleReferee() = default;
    CBattleReferee(const CBattleReferee&) = delete;
    CBattleReferee& operator=(const CBattleReferee&) = delete;

    // The referee of the character that `hit` struck.
    virtual void OnHit(BattleParticipant* attacker, bool counted, std::int32_t attribute);
    virtual void OnDamaged(const CAtkHitObj& hit, bool counted);
    virtual void AddScoreA(BattleParticipant* attacker, std::int32_t attribute);
    virtual void OnDown(CActCharacter* attacker);
    virtual void AddCountC();
    virtual void AddCountD();
    virtual void OnEventA() {}
    virtual void OnEventB() {}
    virtual void OnEventC() {}
    virtual void OnCountedHitKind1(BattleParticipant* /*entry*/) {}
    virtual void OnCountedHitKind2(BattleParticipant* /*entry*/) {}
    virtual void OnEventD() {}
    virtual void OnEventE(CActCharacter* /*character*/) {}
    virtual void OnEventF(CActCharacter* /*character*/) {}
    virtual void OnEventG() {}
    virtual void ResetTimer() { m_timer = 0.0f; }
    // `value`: the picked item's value, or the flag-active value for the flag.
    virtual void OnPickup(std::int32_t /*value*/) {}
    virtual void OnEventH() {}
    virtual void Update();
    virtual bool IsEnd() { return false; }
    virtual bool IsCountedAction(const BattleParticipant* entry, std::int32_t kind);

    void Bind(CBattleObserver* observer, BattleParticipant* entry) {
        m_observer = observer;
        m_entry = entry;
    }
    BattleParticipant* GetEntry() const { return m_entry; }
    CActCharacter* GetLastAttacker() const { return m_lastAttacker; }
    float GetTimer() const { return m_timer; }
    void SetTimer(float t) { m_timer = t; }

    // Kind 1: action (4, 6..7) or (15, 8..9); kind 2: (4, 8) or (15, 10); otherwise 0.
    static std::int32_t CountedKindOf(const CActCharacter& character);

protected:
    CActCharacter* Character() const { return m_entry == nullptr ? nullptr : m_entry->character; }
    CBattleObserver* Observer() const { return m_observer; }
    void Clamp(std::int64_t points) const;

    CActCharacter* m_lastAttacker = nullptr;
    BattleParticipant* m_entry = nullptr;
    float m_timer = kIdleTimer;
    CBattleObserver* m_observer = nullptr;
};

class CBattleObserver {
public:
    static constexpr std::int32_t kEntryCount = 10;
    static constexpr std::int32_t kTeamRecords = 13; // the team totals fill 12; the last stays zero

    CBattleObserver() = default;
    virtual ~CBattleObserver();
    CBattleObserver(const CBattleObserver&) = delete;
    CBattleObserver& operator=(const CBattleObserver&) = delete;
    virtual void Update();

    // The observer while one has been reset, else null.
    static CBattleObserver* GetInstance();
    // The program's one observer.
    static CBattleObserver& Global();

    void Reset();
    // Withdraws the published observer (the versus mode is over).
    void Release();
    void Init();
    // Online only: entry i takes online character slot i and a referee of its own.
    void SetParticipant(std::int32_t i);

    void SetMode(std::uint32_t mode) { m_mode = mode; }
    std::uint32_t GetMode() const { return m_mode; }
    void SetPointLimit(std::uint32_t limit) { m_pointLimit = limit; }
    std::uint32_t GetPointLimit() const { return m_pointLimit; }
    void SetFrozen(bool on) { m_frozen = on ? 1 : 0; }
    bool IsEnded() const { return m_ended != 0; }
    void SetEnded(bool on) { m_ended = on ? 1 : 0; }
    bool IsFlagMode() const { return m_flag != 0; }
    // Versus end byte: while set the death match never ends by count.
    void SetVersusEnd(bool on) { m_versusEnd = on ? 1 : 0; }
    bool IsVersusEnd() const { return m_versusEnd != 0; }

    // Gives entry i a character and a referee (the referee is the caller's; the observer keeps it).
    void Join(std::int32_t i, CActCharacter* character, CBattleReferee* referee, std::uint8_t team);

    // The one rule every change of points goes through.
    void ClampPoints(BattleParticipant& entry, std::int64_t points) const;

    void AddPoints(const CActCharacter* character, std::int32_t n);
    void AddDown(const CActCharacter* character);
    void AddCountC(const CActCharacter* character);
    void AddCountD(const CActCharacter* character);
    void AddScoreA(const CActCharacter* character);
    void SetTeamAlive(std::int32_t team, std::uint8_t value);
    bool IsTeamAlive(std::int32_t team) const;
    void SetTeamLocked(std::int32_t team, bool on);
    bool IsTeamLocked(std::int32_t team) const;
    std::int64_t SumPoints() const;
    std::int64_t SumHitsGiven() const;
    std::int64_t SumScoreA() const;
    std::int64_t SumDowns() const;
    BattleParticipant* GetEntry(std::int32_t i);
    CBattleReferee* GetReferee(std::int32_t i) const;
    std::int32_t IndexOf(const CActCharacter* character) const;
    BattleParticipant* EntryOf(const CActCharacter* character);
    // A system text id: one for modes 2 and 3, one for 4, one for 5 to 7, one otherwise.
    std::int32_t GetModeText() const;

    void DropPoints(const PointDropRequest& request);
    void DropOne(const PointDropRequest& request);

    // Team-keyed helpers on the first entry of the team.
    std::int32_t GetTeamPoints(std::int32_t team) const;
    void SetTeamPoints(std::int32_t team, std::int32_t points);
    void TakeTeamPoints(std::int32_t team, std::int32_t n);
    void AddTeamScoreA(std::int32_t team);
    void OverwriteTeamEntry(std::int32_t team, const BattleParticipant& from);

    // 12 team records (13 with the extra zero) of the current points.
    void ComputeTeamTotals(std::array<BattleTeamTotal, kTeamRecords>* out) const;
    // Per entry: the number of entries ranked above it.
    void RankParticipants(std::array<std::int32_t, kEntryCount>* out) const;
    static void RankTeams(const std::array<BattleTeamTotal, kTeamRecords>& totals,
                          std::array<std::int32_t, kTeamRecords>* out);
    // The rank of the team of an entry's character (0 best); 0 without a team.
    std::int32_t TeamRankOf(const BattleParticipant& entry) const;

private:
    BattleParticipant* FirstOfTeam(std::int32_t team);
    void TakeOver(BattleParticipant& entry, const BattleParticipant& from);

    std::uint32_t m_mode = 0;
    std::array<BattleParticipant, kEntryCount> m_entries{};
    std::uint8_t m_teamAlive[kEntryCount] = {};
    std::uint8_t m_teamLocked[kEntryCount] = {};
    CBattleReferee* m_referees[kEntryCount] = {};
    std::uint32_t m_pointLimit = 0;
    std::uint32_t m_teamScores[kEntryCount] = {};
    std::uint8_t m_ended = 0;
    std::uint8_t m_flag = 0;
    std::uint8_t m_frozen = 0;
    std::uint8_t m_versusEnd = 0;
    DropDirections m_directions{};
    CBattleReferee m_baseReferees[kEntryCount]; // the referees Init and SetParticipant hand out
};
