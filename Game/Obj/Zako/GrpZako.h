#pragma once
// The group enemy (kind 82): while its AI brain is in the think states 13, 15, 17 or 19 it carries a
// tornado attack hit around it. A hit it lands in state 13 or 19 ends the tornados of every group
// enemy.
//
// Threads: the shared "tornado broken" flag is set in the registry's pair step and cleared from the
// enemies' parallel updates, so it is atomic; each tornado step reads the value latched in the sync
// walk before the jobs, so one hit ends every tornado in the next step whatever the job order.

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Zako/ActZako.h"

#include <cstdint>

class CAtkHitObj;

class CActGrpZako : public CActZako {
public:
    CActGrpZako();
    const char* GetClassName() const override { return "CActGrpZako"; }

    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    bool IsPartsAnimSkipped(std::int32_t part) const override;
    void AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) override;
    void Release() override;
    void SetBrain(CBrainBase* brain) override;

    // The step that creates, follows and ends the tornado hit by the brain's think state.
    void UpdateTornado();

    // The shared flag as it is now, and as the tornado steps of this frame read it.
    static bool IsTornadoBroken();
    static bool IsTornadoBrokenLatched();
    // Main thread, in the sync walk (every group enemy's Sync does it): the steps' value is taken.
    static void LatchTornadoBroken();

    std::int32_t GetTornadoHit() const { return m_tornadoHit; }
    std::uint32_t GetLastBrainState() const { return m_lastBrainState; }

private:
    void CreateTornado(float value, const Vector4& vector);
    void FollowTornado();
    void EndTornado();
    void StopTornadoEffect();

    std::uint32_t m_lastBrainState = 0;
    std::uint32_t m_ruleValue = 0;
    IZakoBrain* m_pAIBrain = nullptr;
    std::int32_t m_tornadoHit = -1;
    CAtkHitObj* m_pTornado = nullptr;
    std::uint32_t m_tornadoSerial = 0;
    EffectHandle m_tornadoEffect = -1;
};

void RegisterGrpZakoPoolKind();
