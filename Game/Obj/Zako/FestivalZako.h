#pragma once
// The festival dancer (kind 85): it starts dancing at a spot the enemy controller hands out, in a ring
// around the spot's centre in step with the spot's leader, and leaves the dance to fight when the spot
// is disturbed (an attack-hit striking any of its dancers) or when it gets no spot.

#include "Game/Obj/Zako/ActZako.h"

#include <cstdint>

class CActFestivalZako : public CActZako {
public:
    CActFestivalZako();
    const char* GetClassName() const override { return "CActFestivalZako"; }

    std::int32_t ResetData() override;
    void StartIdleAction(std::int32_t style) override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void UpdateTurn() override;
    void UpdateActionState() override;
    void UpdateMoveVelocity() override;
    void Damage(CActCast* other) override;
    bool IsPartsAnimSkipped(std::int32_t part) const override;
    // A dancer taken out of play while it holds a spot leaves it, so the last one out frees it.
    void Disappear(bool flag) override;

    bool IsDancing() const { return IsTransform(); }
    std::int32_t GetSpotIndex() const { return m_spotIndex; }
    std::int32_t GetRingSlot() const { return m_ringSlot; }
    bool IsSoloDancer() const { return m_isSoloDancer != 0; }

    // The ring's turn: the yaw toward the centre less (a + 90) degrees.
    static float RingYaw(const Vector4& from, const Vector4& centre, float radius);

private:
    void StartDancing();
    void EndDance();

    std::int32_t m_danceCount = 0;
    std::int32_t m_spotIndex = -1;
    Vector4 m_ringCentre;
    std::int32_t m_ringSlot = -1;
    std::uint32_t m_isSoloDancer = 0;
    float m_ringRadius = 0.0f;
    float m_lastFrameTime = 1.0f;
};

void RegisterFestivalZakoPoolKind();
