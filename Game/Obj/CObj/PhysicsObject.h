#pragma once
// A field object that moves when struck: knocked away, it rolls, bounces off walls, is pushed by
// characters and other physics objects, and strikes what it runs into. Its behaviour, one per physics
// record in the parameter tables' pool, decides when it is set off, what it strikes and how it ends (a
// blast, or fading out once it rests). The field-object controller owns 16 of them.

#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/CObj/BreakableObject.h"

#include <cstdint>

class CPhysicsObject;

class CPhysicsObjectBehavior {
public:
    virtual ~CPhysicsObjectBehavior() = default;
    virtual void Setup(CPhysicsObject& object);
    virtual void OnDamage(CPhysicsObject& object, const Vector4& attackerRot);
    virtual void OnUpdate(CPhysicsObject&) {}
    virtual void OnTouch(CPhysicsObject& object, CActCast& other);
    virtual void MakeAttack(CPhysicsObject& object, CActCast& other);

    void InitFromRecord(std::int32_t kind, const GimmickParamRecord& record);
    // Damage (maximum - current vitality) at least the threshold.
    bool IsSetOff(const CPhysicsObject& object) const;
    float GetThreshold() const { return m_threshold; }
    const Vector4& GetLaunch() const { return m_launch; }
    float GetPushSpeed() const { return m_launch.z; }

protected:
    // The behaviour's damage, reaction, knock-back and status on an attack of `life` frames.
    void FillAttack(AtkHitParam& a, float life, float damping) const;

    Vector4 m_launch{0.0f, 0.0f, 0.05f, 1.0f}; // (0, rise, push, 1)
    float m_damage = 0.0f;
    float m_threshold = 0.0f;
    float m_blastRadius = 0.0f;
    float m_size = 1.0f;
    std::int32_t m_status = -1;
    std::int32_t m_reaction = 0;
    float m_knockBack = 0.12f;
    std::int32_t m_bounceClass = 0;
    std::int32_t m_pushClass = 0;
    std::int32_t m_kind = 4;
};

class CBlastBehavior : public CPhysicsObjectBehavior {
public:
    void OnUpdate(CPhysicsObject& object) override { Blast(object); }
    void OnTouch(CPhysicsObject& object, CActCast&) override { Blast(object); }
    void Blast(CPhysicsObject& object);
};

class CVanishBehavior : public CPhysicsObjectBehavior {
public:
    void OnUpdate(CPhysicsObject& object) override;
};

// Fills the parameter tables' behaviour pool (start-up, before the static data loads).
void RegisterPhysicsBehaviors();

class CPhysicsObject : public CBreakableObject {
public:
    static constexpr float kHitRingTime = 16.0f;

    const char* GetClassName() const override { return "CPhysicsObject"; }
    std::int32_t ResetData() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    std::uint32_t MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                std::uint32_t mask, std::int32_t* floorAttribute) override;
    void Damage(CActCast* other) override;
    // The displacement step.
    Vector4* GetFrameMove(Vector4* out) const override;
    void SetupByParam() override;
    bool HitReaction(EffectId effect, const Vector4& attackerRot) override;
    virtual std::uint32_t CollisionResponse(std::uint32_t flags, const Vector4& normal);

    // The ring of casts this object's attacks struck lately.
    bool MayStrike(const CActCast& other) const;
    void RecordStrike(const CActCast& other);

    CPhysicsObjectBehavior* GetBehavior() const { return m_behavior; }
    const Vector4& GetObjVelocity() const { return m_velocity; }
    void SetObjVelocity(const Vector4& v) { m_velocity = v; }
    const Vector4& GetOrientation() const { return m_orientation; }
    const Vector4& GetRollStep() const { return m_rollStep; }
    float GetHeading() const { return m_heading; }
    float GetSize() const { return m_size; }
    void SetSize(float v) { m_size = v; }
    float GetRestitution() const { return m_restitution; }
    void SetRestitution(float v) { m_restitution = v; }
    void SetGroundDamping(float v) { m_groundDamping = v; }
    float GetPushClass() const { return m_pushClass; }
    void SetPushClass(float v) { m_pushClass = v; }
    bool IsLaunchedFast() const { return m_launchedFast != 0; }
    float GetVerticalSpeed() const { return m_vVel[1].y; }
    void SetVerticalSpeed(float v) { m_vVel[1].y = v; }

    // The push a touching cast or physics object leaves for this frame's move.
    struct PushState {
        Vector4 normal;
        Vector4 velocity;
        Vector4 position;
        float size = 0.0f;
        float pushClass = 0.0f;
        std::uint8_t pushed = 0;
    };
    PushState& Push() { return m_push; }

protected:
    void ResolvePush();
    std::uint32_t Sweep(const Vector4& target, Vector4* end, Vector4* normal);

    Vector4 m_velocity{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 m_orientation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 m_rollStep{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 m_lastPos;
    float m_heading = 0.0f;
    float m_size = 1.0f;
    float m_restitution = 1.0f;
    float m_groundDamping = 0.99f;
    float m_pushClass = 0.0f;
    std::uint8_t m_launchedFast = 0;
    CPhysicsObjectBehavior* m_behavior = nullptr;
    struct StrikeEntry {
        std::uint32_t serial = 0;
        float timer = 0.0f;
    };
    StrikeEntry m_ring[2];
    std::uint32_t m_ringIndex = 0;
    PushState m_push;
};

// The rotation of `angle` about a unit axis, and the product a then b (b applied after a).
Vector4 QuaternionAxisAngle(const Vector4& axis, float angle);
Vector4 QuaternionMultiply(const Vector4& a, const Vector4& b);
