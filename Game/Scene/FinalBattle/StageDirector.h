#pragma once
// The final battle's stage director: every fighter is a player body of the enemy controller, made
// once before play; between stages the director parks those who leave in a ring, places the next
// party around the field's centre and the opponents in one of three formations, and hands the player
// the stage's leader. Update worker only.

#include "Game/Scene/FinalBattle/FinalBattleTable.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CActCharacter;
class CActPlayable;
class CBrainBase;
class CBrainPad;
class CEnemyCtrl;
class CPlacementData;
class CPlayerCtrl;
struct EnemyAppearRecord;

namespace final_battle {

struct ControlLinks {
    CPlayerCtrl* player = nullptr;
    CBrainPad* pad = nullptr;
    CEnemyCtrl* enemies = nullptr;
    CBrainBase* savedBrain = nullptr; // the local body's own brain while the pad drives it
};

enum class Formation : std::uint8_t { A, B, C };

// The opponents' formation: B without a local body, A when it stands farther than 7 from the centre,
// else a draw r of 0..99 from the gimmick controller's engine: C for an odd r below 0.65 of vitality,
// otherwise A below 50 and B from 50.
Formation ChooseFormation(const CActCharacter* local);
// Where opponent slot k (0..4) of `opponents` stands; false (nothing placed) for a ring formation
// without opponents.
bool FormationPoint(Formation formation, std::int32_t k, std::int32_t opponents, const Vector4& localPos,
                    Vector4* pos, float* angle);
// The character sound bank of a stage slot's id, -1 when it has none (state 2, or past bank 131).
std::int32_t StageSoundBank(const FinalBattleTable& table, std::int32_t id);

class CStageDirector {
public:
    CStageDirector() = default;
    virtual ~CStageDirector() = default;

    void Bind(CEnemyCtrl* enemies, ControlLinks* links, const FinalBattleTable* table);

    // Every flagged character made once, at the centre, at `level`.
    void AppearAll(std::int32_t level, CPlacementData* placement);
    // The fighters of `id` (-1: all) to their place in the ring, waiting.
    void Park(std::int32_t id);
    void PlaceParty();
    void PlaceOpponents();
    void PrepareNextStage();
    void LoadNextBanks();
    // The next stage set up: false while the loader works or a fighter has not settled.
    bool TryAdvance();
    // Every opponent of the stage being fought that has a body lies dead.
    bool IsStageDown();
    void SwitchPlayer(std::int32_t id);
    CActPlayable* FindChara(std::int32_t id);
    void RestoreStage(std::int16_t stage) { m_stage = stage; }
    // The body the player drives now, null for none.
    CActCharacter* LocalBody() const;

    std::int32_t GetStage() const { return m_stage; }
    std::uint16_t GetAppeared() const { return m_appeared; }
    std::uint8_t GetOpponents() const { return m_opponents; }
    bool IsChanged(std::int32_t slot) const { return m_changed[slot] != 0; }
    Formation GetFormation() const { return m_formation; }
    // Entries of stage `s`; -1 outside the table.
    std::int32_t GetLeader(std::int32_t s) const;
    std::int32_t GetPartyId(std::int32_t s, std::int32_t k) const;
    std::int32_t GetOpponentId(std::int32_t s, std::int32_t k) const;
    std::int32_t CountOpponents(std::int32_t s) const;
    // The enemy controller's live player bodies, at most kFighterMax.
    std::int32_t Fighters(CActPlayable* out[kFighterMax]) { return ListFighters(out); }
    // The ten ids of stage − 1 hold `id`.
    bool IsInFoughtStage(std::int32_t id) const;

protected:
    virtual std::int32_t ListFighters(CActPlayable* out[kFighterMax]);
    // The loader's busy state; the sound banks' registration and requests.
    virtual bool IsLoaderBusy() const;
    virtual void RegisterBanks();
    virtual void RequestBank(std::int32_t bank);
    virtual void ReleaseBank(std::int32_t bank);
    virtual bool IsBankHeld(std::int32_t bank) const;
    virtual void Appear(const EnemyAppearRecord& record);

private:
    const FinalBattleStage* StageAt(std::int32_t s) const;
    void Place(CActCharacter* body, const Vector4& pos, float angle) const;

    CEnemyCtrl* m_enemies = nullptr;
    ControlLinks* m_links = nullptr;
    const FinalBattleTable* m_table = nullptr;
    std::uint16_t m_appeared = 0;
    std::int16_t m_stage = 0;
    std::uint8_t m_changed[10] = {};
    std::uint8_t m_opponents = 0;
    Formation m_formation = Formation::A;
};

} // namespace final_battle
