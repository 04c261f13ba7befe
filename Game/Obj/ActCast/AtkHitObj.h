#pragma once
// An attack as it reaches its targets: an action cast of object type 9 with no model, only a hit shape,
// a team and a lifetime, carrying the attack's parameter block. The attack-hit controller of the action
// stage lends them from its pool; the cast registry tests them against every other cast.

#include "Game/Obj/ActCast/ActCast.h"

#include <atomic>
#include <cstdint>

// The attack's parameters, filled by whoever attacks.
struct AtkHitParam {
    CActCast* m_pOwner = nullptr;
    std::uint32_t m_team = 0;
    Vector4 m_pos;
    Vector4 m_rot;
    float m_life = 50.0f;
    float m_damage = 10.0f;
    float m_baseDamage = 10.0f;
    float m_guardDamage = 0.0f;
    float m_stunDamage = 0.0f;
    std::uint32_t m_hitKind = 1; // the attack kind
    std::int32_t m_reaction = 0;
    std::uint8_t m_bOwnerDir = 0; // knock-back turned by the owner's yaw
    std::uint8_t m_flag2 = 0;
    std::uint8_t m_bLastHit = 0;
    Vector4 m_knockBack;   // x sideways, y up, z away, in the attack's frame
    float m_decay = 0.98f; // knock-back damping
    float m_ownerShake = 0.0f;  // camera shake in percent when the owner is the followed player
    float m_targetShake = 0.0f; // the same when the target is
    float m_hitStop = 0.0f;
    float m_attr[6] = {}; // status values
    EffectId m_effectId = 0;
    char m_seName[32] = {};
    float m_timeA = 0.0f;
    float m_timeB = 0.0f;
    std::uint32_t m_bounce = 0;
    std::uint8_t m_bBlow = 0;
    Vector4 m_blowVelocity;
    float m_blowGravity = 0.98f;
    ActHitShapeDesc m_shape;
    std::uint8_t m_bNonLethal = 0;
    std::int32_t m_reactClass = 0;
    float m_guardWindow = 0.0f;
    std::uint32_t m_heatGain[3] = {}; // owner on hit, target on hit, target on a guarded hit
    float m_guardBreak = 0.0f;        // breaks a guard of at most this level
};

// The defaults every creator starts from; owner, team, hit effect and shape values are the caller's.
void InitAtkHitParam(AtkHitParam* param);

class CAtkHitObj : public CActCast {
public:
    // Flags: ghost, same-team exclusion and never against another attack.
    static constexpr std::uint32_t kFlags = kActFlagGhost | kActFlagSameTeam | kActFlagNotBoth;

    const char* GetClassName() const override { return "CAtkHitObj"; }
    // Only the lifetime runs down.
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    // Nothing: whoever carries the hit (a bullet, a bomb) places it from its own move, which may run
    // on another job in the same round.
    void UpdateMove() override {}
    // The life runs down on the update worker after the jobs: an owner on its job then judges the
    // life the frame began with, not whatever the hit's own job had reached by then (a dying hit was
    // placed or left behind by the order the jobs ran, and the fight went two ways).
    bool IsMainThreadUpdate() const override { return true; }

    // Starts the object from the block: a new serial, type 9, the owner's team, shape and place.
    void Start(const AtkHitParam& param);

    const AtkHitParam& GetParam() const { return m_Param; }
    CActCast* GetOwner() const { return m_Param.m_pOwner; }
    std::int32_t GetTouchedHitPart() const { return m_iTouchedHitPart; }
    // The target's damage reaction may make one hit non-lethal for itself (the serial pair step).
    void SetNonLethal(bool on) { m_Param.m_bNonLethal = on ? 1 : 0; }
    void ClearOwnerDir() { m_Param.m_bOwnerDir = 0; }
    // The pair step stores the target's hit part it touched.
    void SetTouchedHitPart(std::int32_t part) { m_iTouchedHitPart = part; }
    // The owner reads the life from its own job; the hit runs it down after the jobs.
    float GetLife() const { return m_fLife.load(std::memory_order_relaxed); }
    // The owner ends a lasting hit (its next update finds it dead).
    void EndLife() { m_fLife.store(-1.0f, std::memory_order_relaxed); }
    void SetLife(float life) { m_fLife.store(life, std::memory_order_relaxed); }
    // Cuts the remaining life to at most `life` (the carrier ended; its hit lingers no longer).
    void CutLife(float life) {
        float cur = m_fLife.load(std::memory_order_relaxed);
        while (cur > life && !m_fLife.compare_exchange_weak(cur, life, std::memory_order_relaxed)) {
        }
    }

private:
    AtkHitParam m_Param;
    std::int32_t m_iTouchedHitPart = -1;
    std::atomic<float> m_fLife{0.0f};
};
