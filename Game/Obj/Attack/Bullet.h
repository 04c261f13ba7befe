#pragma once
// What flies in the action stage: shots, thrown weapons, waves, caltrops and ninja bombs. A bullet is
// an action cast with a velocity, a life and a flight effect; an attack hit object usually travels
// with it, and an explosive one ends in an explosion's hit. It draws nothing itself.

#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Attack/AtkHitCtrl.h"
#include "Engine/Effect/EffectCtrl.h"

#include <cstdint>

class CBulletCtrl;

// One shot's description, filled from InitBulletParam or InitThrowBulletParam.
struct BulletShotParam {
    EffectId m_effect = 0;
    float m_effectScale = 1.0f;
    float m_effectRoll = 0.0f;
    float m_effectSpin[3] = {}; // radians a frame
    float m_life = 30.0f;       // frames
    Vector4 m_dir;
    Vector4 m_pos;
    float m_speed = 0.5f;
    float m_slowFactor = 1.0f;
    float m_slowStart = 15.0f;
    float m_radius = 0.3f;
    std::uint8_t m_bSlows = 0;
    std::uint8_t m_bEndsOnField = 1; // 0: bounces
    std::uint8_t m_bEndsOnCast = 1;
    std::uint8_t m_bExplodes = 0;
    std::uint8_t m_bGravity = 0;
    std::uint8_t m_bLevelFlight = 0;
    std::uint8_t m_bSeize = 0;
    float m_damage = 0.0f;
    float m_stagger = 0.0f;
    std::int32_t m_id0 = -1;
    float m_attr[6] = {};
    std::int32_t m_hitCount = 1; // above 0: an attack hit travels with the bullet
    std::int32_t m_value0 = 0;
    std::uint8_t m_flag0 = 0;
    std::uint8_t m_bFullArmour = 0;
    std::uint8_t m_bFullGuard = 0;
    std::uint8_t m_bOwnerDir = 0;
    std::int32_t m_reaction = -1;
    Vector4 m_knockBack;
    float m_decay = 1.0f;
    std::int32_t m_id1 = -1;
    char m_seName[32] = {};
    std::int32_t m_count = 1;
    float m_spread = 0.0f; // hundredths of a degree
    EffectId m_hitEffect = 0;
    std::int32_t m_value1 = 1;
    float m_value2 = 0.0f;
    float m_homingTurn = 0.1f;
    float m_homingCone = 0.0f; // above 0 the bullet homes
    std::int32_t m_id2 = -1;
    std::uint32_t m_attribute = 0;
    float m_guardBreak = 0.0f;
    std::int32_t m_heat[3] = {};
};

void InitBulletParam(BulletShotParam* param);
void InitThrowBulletParam(BulletShotParam* param);

// What an explosive bullet's end does.
struct BulletBlastParam {
    EffectId m_effect = 0;
    float m_shake = 0.0f;
    float m_life = 30.0f;
    float m_damage = 0.0f;
    float m_stagger = 0.0f;
    std::int32_t m_hitCount = 1;
    float m_value0 = 0.0f;
    std::uint8_t m_bFullArmour = 0;
    std::uint8_t m_bFullGuard = 0;
    std::uint8_t m_bAlignToSurface = 0;
    std::uint8_t m_flag = 0; // the hit's byte after the seize flag
    std::int32_t m_reaction = -1;
    std::uint8_t m_bOwnerDir = 0;
    std::uint8_t m_bSeize = 0;
    Vector4 m_knockBack;
    float m_decay = 1.0f;
    std::int32_t m_value1 = -1;
    std::int32_t m_statusIndex = -1; // -1 none, else that status gets a full build-up
    float m_hitStop = 0.0f;          // frames, or a code resolved at the start (ResolveHitStopCode)
    float m_radius = 0.5f;
    EffectId m_hitEffect = 0;
    char m_seName[32] = {};
    std::uint32_t m_attribute = 0;
    float m_guardBreak = 0.0f;
    std::int32_t m_heat[3] = {};
};

// 65536 = stagger / 15 (at most 15); 65537..65541 = 1, 2, 4, 6, 14 frames; others stay.
float ResolveHitStopCode(float code, float stagger);

// A bullet a bullet fires as it ends; positions and directions are offsets in the bullet's frame.
struct BulletSubShot {
    BulletShotParam shot;
    BulletBlastParam blast;
    std::uint8_t hasBlast = 0;
    std::uint8_t used = 0;
};

class CBullet : public CActCast {
public:
    static constexpr float kFallStep = 0.0275f;
    static constexpr float kFallMax = -0.4125f;
    static constexpr std::uint32_t kFlags = kActFlagGhost | kActFlagNotBoth;

    const char* GetClassName() const override { return "CBullet"; }

    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void UpdateMove() override;
    void DrawPass0(const Vyxlib::CCamera*, const Vyxlib::CCamera*, const Vyxlib::CCamera*) override {}
    bool IsActive() const override { return m_bLive != 0; }
    std::uint32_t MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                std::uint32_t mask, std::int32_t* floorAttribute) override;
    void Damage(CActCast* other) override;
    void AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) override;
    void UpdateGround() override;

    virtual void Start(const BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast);
    void StartWithSubShots(const BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast,
                           const BulletSubShot* subShots, std::int32_t count);
    virtual void Explode(const TouchHit* contact);
    void SetDead() { m_bDead = 1; }
    // Dead below the fall floor.
    bool CheckFallOut();

    bool IsDead() const { return m_bDead != 0; }
    EffectHandle GetEffectHandle() const { return m_hEffect; }
    bool IsExploded() const { return m_state == 1; }
    bool IsMissed() const { return m_bMissed != 0; }
    float GetLifeLeft() const { return m_fLife; }
    float GetSpeed() const { return m_fSpeed; }
    const Vector4& GetVelocityVec() const { return m_vVelocity; }
    std::int32_t GetKind() const { return m_iKind; }
    const AtkHitHandle& GetHit() const { return m_Hit; }
    CActCast* GetTarget() const { return m_pTarget; }
    const BulletBlastParam& GetBlast() const { return m_Blast; }
    CActCast* GetCaster() const { return m_pCaster; }
    // The caster's cast, null once it is gone; the pool binds the controller in Init.
    void BindPool(CBulletCtrl* pool) { m_pPool = pool; }

protected:
    void ClearBullet();
    // The flight fields both bullets and bombs take from a shot: active, flying, ends, speeds, life.
    void TakeFlight(const BulletShotParam& shot);
    // The cast layer's split of the frame time (above 6.0 used as 6.0).
    void StepFrameTime(float dt);
    void SetMoveFlags(bool gravity, bool homing);
    void UpdateLife(float dt);
    void FireSubShots();
    void Steer(float dt);
    void OnFieldHit(const TouchHit& contact);
    bool UpdateLinger();
    bool SearchTarget();
    void DirToRot();
    // Fire sub-shots, then explode or die: the end of a bullet that met something.
    void EndOnContact(const TouchHit* contact);
    void BindField();
    void StartEffect(EffectId id, bool attached);
    // The travelling hit follows to `pos` with its capsule covering the frame's path.
    void PlaceHit();

    CBulletCtrl* m_pPool = nullptr;
    std::int32_t m_iKind = 0;
    EffectHandle m_hEffect = -1;
    std::uint8_t m_bLive = 0;
    std::uint8_t m_bEndsOnField = 1;
    std::uint8_t m_bEndsOnCast = 1;
    std::uint8_t m_bExplodes = 0;
    std::uint8_t m_bSlows = 0;
    std::uint8_t m_bLevelFlight = 0;
    std::uint8_t m_bGravityOn = 0;
    std::uint8_t m_bHoming = 0;
    std::uint8_t m_bSpinning = 0;
    std::uint8_t m_bHasBlast = 0;
    std::uint8_t m_bDead = 0;
    std::uint8_t m_bMissed = 0;
    std::uint8_t m_bTouchedFoe = 0;
    std::int32_t m_state = 0; // 0 flying, 1 exploded
    Vector4 m_vVelocity;
    Vector4 m_vSpin;
    Vector4 m_vSpinSpeed;
    Vector4 m_vPrevPos;
    float m_fLife = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fSlowFactor = 1.0f;
    float m_fSlowStart = 0.0f;
    float m_fHomingTurn = 0.0f;
    float m_fHomingCone = 0.0f;
    float m_fDamage = 0.0f;
    float m_fStagger = 0.0f;
    std::uint32_t m_uAttribute = 0;
    float m_fGuardBreak = 0.0f;
    std::int32_t m_iHeat[3] = {};
    std::int32_t m_iCasterTeam = 0;
    float m_fLinger = 0.0f;
    BulletBlastParam m_Blast;
    const BulletSubShot* m_pSubShots = nullptr;
    std::int32_t m_iSubShotCount = 0;
    CActCast* m_pCaster = nullptr;
    CActCast* m_pTarget = nullptr;
    AtkHitHandle m_Hit;
    TouchHit m_Contact;
    std::uint8_t m_bContact = 0;
};
