#pragma once
// The gimmick carrier (kind 78): a common enemy that carries its own physics object, which the stage's
// gimmick code finds through the cast pools and drives through two request bytes. It runs the
// character's update as it stands (no production frame-time cap) and keeps the zako's other rules.

#include "Game/Obj/CObj/PhysicsObject.h"
#include "Game/Obj/Zako/ActZako.h"

// The carried physics object: it does not bounce off the ground.
class CKameGimicObject : public CPhysicsObject {
public:
    std::uint32_t CollisionResponse(std::uint32_t flags, const Vector4& normal) override;
};

class CActGimicZako : public CActZako {
public:
    CActGimicZako();
    ~CActGimicZako() override;
    const char* GetClassName() const override { return "CActGimicZako"; }

    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;

    bool IsGimmickBusy() const override { return m_isGimicBusy != 0; }
    void SetGimmickBusy(bool busy) { m_isGimicBusy = busy ? 1 : 0; }
    bool IsGimmickRequest() const override { return m_isGimicRequest != 0; }
    void SetGimmickRequest(bool request) override { m_isGimicRequest = request ? 1 : 0; }
    CActCast* GetGimmickTarget() const { return m_pGimicTarget; }
    CActCast* GetGimmickPartner() const override { return m_pGimicTarget; }
    void SetGimmickTarget(CActCast* target) { m_pGimicTarget = target; }
    CKameGimicObject& GetGimmickObject() { return m_gimicObject; }

private:
    CActCast* m_pGimicTarget = nullptr;
    CKameGimicObject m_gimicObject;
    std::uint8_t m_isGimicBusy = 0;
    std::uint8_t m_isGimicRequest = 0;
};

// Registers the gimmick carrier's class with the cast pools (kind kCastPoolGimicZako).
void RegisterGimicZakoPoolKind();
