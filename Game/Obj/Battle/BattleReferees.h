#pragma once
// The versus rules: each keeps the base referee's operations and overrides a few.

#include "Game/Obj/Battle/BattleObserver.h"

class CDeathMatchReferee : public CBattleReferee {
public:
    static constexpr float kEndDelay = 120.0f;
    bool IsEnd() override;
};

// The flag battle: a participant holds the flag while its points are not 0.
class CGetFlagReferee : public CBattleReferee {
public:
    void AddScoreA(BattleParticipant* attacker, std::int32_t attribute) override;
    void OnDown(CActCharacter* attacker) override;
    void OnPickup(std::int32_t value) override;
    void Update() override;

private:
    std::int32_t m_lastPoints = 0;
};

// Counts a participant's counting action once until it leaves it.
class CNinpoOnceHit : public CBattleReferee {
public:
    bool IsCountedAction(const BattleParticipant* entry, std::int32_t kind) override;
    void Update() override;

protected:
    // Clears the byte of every participant no longer in a counting action.
    void ReleaseCounted();

private:
    std::uint8_t m_counted[CBattleObserver::kEntryCount] = {};
};

class CGetPantsReferee : public CNinpoOnceHit {
public:
    CGetPantsReferee();
    void OnCountedHitKind1(BattleParticipant* entry) override;
    void OnCountedHitKind2(BattleParticipant* entry) override;
    void OnEventE(CActCharacter* character) override;
    void OnEventF(CActCharacter* character) override;
    void OnDown(CActCharacter* attacker) override;
    void OnPickup(std::int32_t value) override;
    void Update() override;
    // Throws at most the own points as items; the points fall by what was thrown.
    void Drop(std::int32_t amount);

private:
    DropDirections m_directions;
};

class CPointReferee : public CNinpoOnceHit {
public:
    // n x 1.2 while the character's referee timer lies in [0, 600], then x 1.5 at rank 3 or 4.
    void AwardPoints(BattleParticipant* entry, std::int32_t n);
    void AddScoreA(BattleParticipant* attacker, std::int32_t attribute) override;
    void OnEventB() override { AwardPoints(m_entry, 250); }
    void OnEventC() override { AwardPoints(m_entry, 750); }
    void OnCountedHitKind1(BattleParticipant* entry) override { AwardPoints(entry, 500); }
    void OnCountedHitKind2(BattleParticipant* entry) override { AwardPoints(entry, 1000); }
    void OnEventD() override { AwardPoints(m_entry, 50); }
    void OnEventE(CActCharacter* character) override;
    void OnEventF(CActCharacter* character) override;
};

class CSurvivalReferee : public CBattleReferee {
public:
    bool IsEnd() override;
};

// Mode 4 reads the towers' scores through the team totals.
class CTowerCaptureReferee : public CBattleReferee {};

class CWalkerBattle : public CBattleReferee {
public:
    void AddScoreA(BattleParticipant* /*attacker*/, std::int32_t /*attribute*/) override {}
};
