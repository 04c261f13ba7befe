#pragma once
// A stage object that attacks damage and break: a barrel, a crate, a lantern, a tower. Its vitality,
// sizes, break stages, effects and sounds come from its parameter record; break stages switch its
// meshes; destroyed, it drops an item and may release enemies. It stands in the virtual room as a touch
// obstacle. The field-object controller owns 112 of them and activates them by slot.
//
// Update, MoveCollision and Damage run in the cast registry's passes (Damage in the serial pair step).

#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/CObj/GimmickParameter.h"

#include <cstdint>

class CAtkHitObj;

// The appear record the gimmick controller fills from a placement record.
struct FieldObjAppearRecord {
    float position[4];
    float rotation[4];
    std::int16_t objectId;
    std::int16_t team;
    std::int16_t itemKind;
    std::int16_t enemyKind;
    std::int16_t variant;
    std::int16_t valueC;
    std::int16_t valueD;
    std::int16_t enemyCount;
    float vitality;
};
static_assert(sizeof(FieldObjAppearRecord) == 52);

class CBreakableObject : public CActCast {
public:
    using HitCallback = void (CBreakableObject::*)(const Vector4& position, CActCast* attacker,
                                                   EffectId effect);
    using UpdateCallback = void (CBreakableObject::*)();
    static constexpr float kDelayedBreak = 180.0f;
    static constexpr float kRestInterval = 60.0f;
    static constexpr float kDrumInterval = 15.0f;
    static constexpr std::int32_t kDrumId = 9;
    static constexpr std::int32_t kStatueId = 70;

    CBreakableObject();
    ~CBreakableObject() override;
    const char* GetClassName() const override { return "CBreakableObject"; }

    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    bool IsInCameraFront(const Vyxlib::CCamera* camera) const override;
    std::uint32_t MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                std::uint32_t mask, std::int32_t* floorAttribute) override;
    void Damage(CActCast* other) override;
    virtual void SetupByParam();
    // True when a break stage was passed.
    virtual bool HitReaction(EffectId effect, const Vector4& attackerRot);

    // Placement set-up, when the object is free.
    void Setup(const FieldObjAppearRecord& record);
    void ApplyHit(const Vector4& position, CActCast* attacker, EffectId effect);
    bool StartMotion(bool loop, float start, float end);
    using CActCast::Vanish;
    // When the vitality is 0 or less: the kinds it leaves, deactivated, true.
    bool Vanish(std::int32_t* itemKind, std::int32_t* enemyKind);
    float GetAnimPercent() const;
    void PlayEffect(EffectId effect);
    // The obstacle out of the room, the cast inactive, id and item -1, both active flags cleared.
    void Deactivate();

    bool IsObjActive() const { return m_active != 0; }
    std::int32_t GetObjectId() const { return m_objectId; }
    std::int32_t GetItemKind() const { return m_itemKind; }
    std::int32_t GetObstacleIndex() const { return m_obstacle; }
    std::int32_t GetBreakStage() const { return m_breakStage; }
    std::int32_t GetBreakStages() const { return m_breakStages; }
    std::int16_t GetVariant() const { return m_variant; }
    std::uint32_t GetLinkId() const { return m_linkId; }
    void SetLinkId(std::uint32_t id) { m_linkId = id; }
    bool IsMotionStarted() const { return m_motionStarted != 0; }
    bool IsBreakable() const { return m_breakable != 0; }
    bool IsFixed() const { return m_fixed != 0; }
    bool IsPhysicsEnabled() const { return m_physicsEnabled != 0; }
    void SetPhysicsEnabled(bool on) { m_physicsEnabled = on ? 1 : 0; }
    const Vyxlib::CRuv* GetOwnMotion() const { return m_ownMotion; }
    void SetOwnMotion(const Vyxlib::CRuv* motion) { m_ownMotion = motion; }
    float GetTimeSinceHit() const { return m_timeSinceHit; }
    const GimmickParamRecord* GetParam() const { return CGimmickParameter::GetRecord(m_objectId); }
    std::int32_t GetParamKind() const;

protected:
    void UpdateMeshMask();
    void AddTouchObstacle(const Vector4& scale);
    void MoveObstacle();
    void PlayCue(const char* cue, bool positioned);
    void DropItem(const Vector4& from, std::int32_t kind);
    void ReleaseEnemies();
    void DelayedBreak(const Vector4& position, CActCast* attacker, EffectId effect);
    void DelayedBreakTimer();
    void NoUpdate() {}

    std::int32_t m_objectId = -1;
    std::int32_t m_itemKind = -1;
    std::int32_t m_enemyKind = -1;
    std::int32_t m_obstacle = -1;
    CActCast* m_attacker = nullptr;
    std::uint32_t m_linkId = 0xFFFFFFFFu;
    std::int16_t m_enemyCount = 0;
    std::int16_t m_breakStage = 0;
    std::uint8_t m_active = 0;
    std::uint8_t m_second = 0;
    std::uint8_t m_motionStarted = 0;
    const Vyxlib::CRuv* m_ownMotion = nullptr;
    UpdateCallback m_updateCallback = &CBreakableObject::NoUpdate;
    HitCallback m_hitCallback = &CBreakableObject::ApplyHit;
    Vector4 m_savedHitPos;
    CActCast* m_savedAttacker = nullptr;
    EffectId m_savedEffect = 0;
    float m_delayTimer = 0.0f;
    float m_restTimer = 0.0f;
    float m_timeSinceHit = 0.0f;
    std::int16_t m_breakStages = 0;
    std::int16_t m_variant = -1;
    std::int16_t m_valueC = 0;
    std::uint16_t m_valueD = 0;
    std::uint8_t m_breakable = 1;
    std::uint8_t m_fixed = 0;
    std::uint8_t m_physicsEnabled = 0;
    float m_drumTimer = 0.0f;
};

// Where a statue hands itself over as it sets up: the gimmick controller, which guards it, registers
// its keeper (the object folder cannot include the controller that owns its objects).
using StatueKeeper = void (*)(CBreakableObject* statue);
void SetStatueKeeper(StatueKeeper keeper);
