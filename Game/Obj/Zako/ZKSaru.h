#pragma once
// The monkey: it climbs onto the nearest wall at its start, hangs there facing away from it ignoring
// every hit, attacks from the wall, and drops off when it is struck or knocked down or its 180 frames
// on the wall run out. While it hangs the transformed flag is the on-the-wall state. It has its own
// pool; the appear path does not create it.

#include "Game/Obj/Zako/ActZako.h"

#include <cstdint>

struct TouchHit;

class CActZKSaru : public CActZako {
public:
    static constexpr float kWallFrames = 180.0f;
    static constexpr float kProbeLength = 300.0f;

    CActZKSaru();
    const char* GetClassName() const override { return "CActZKSaru"; }

    std::int32_t ResetData() override;
    void StartIdleAction(std::int32_t style) override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void SetAction(std::int32_t kind, std::int32_t number) override;
    bool IsEnableAction(std::int32_t kind, std::int32_t number) const override;
    std::uint32_t MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                std::uint32_t mask, std::int32_t* floorAttribute) override;
    void SetGroundState(std::int32_t state) override;
    void UpdateGravity() override;
    void UpdateTurn() override;

    bool IsHanging() const { return IsTransform(); }
    float GetWallTime() const { return m_wallTime; }

protected:
    // A line test on the field (a shared touch buffer, waiting for a free one).
    virtual bool Probe(const Vector4& start, const Vector4& end, TouchHit* hit);

private:
    bool SearchWall();
    bool FindFreePlace(const Vector4& wallPoint, const Vector4& normal, Vector4* place);
    void Settle(const Vector4& point, const Vector4& normal);
    void StayOnGround();
    void LeaveWall();

    float m_wallTime = 0.0f;
};

void RegisterZKSaruPoolKind();
