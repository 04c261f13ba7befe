#pragma once
// The flying enemy: a double jump carries it into its hovering form (the transformed flag), in which it
// floats in a band 3.5 to 4.5 above the ground, moves by its walk and run commands and attacks; it falls
// back to the ground form when it lands after an attack or is struck. It has its own pool; the appear
// path does not create it.

#include "Game/Obj/Zako/ActZako.h"

#include <cstdint>

// The hovering form's vertical speed at `height` above the ground (negative: no ground under it).
float FlyHoverRise(float height, bool groundFound, float horizontal, float vertical);

class CActFlyZako : public CActZako {
public:
    static constexpr float kHoverLow = 3.5f;
    static constexpr float kHoverHigh = 4.5f;

    CActFlyZako();
    const char* GetClassName() const override { return "CActFlyZako"; }

    void StartIdleAction(std::int32_t style) override;
    bool StartHighJump() override;
    bool IsHighJump() const override { return m_jumpStep >= 1; }
    // The steps of the double jump into the hovering form; first thing in every update.
    virtual void UpdateHighJump();

    std::int32_t ResetData() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void SetAction(std::int32_t kind, std::int32_t number) override;
    bool IsEnableAction(std::int32_t kind, std::int32_t number) const override;
    bool CommandAction2() override;
    void SetGroundState(std::int32_t state) override;
    void UpdateGravity() override;
    void UpdateMoveVelocity() override;
    void UpdateActionState() override;
    void UpdateAttrFlags() override;

    bool IsHovering() const { return IsTransform(); }
    std::int32_t GetJumpStep() const { return m_jumpStep; }
    bool HasLanded() const { return m_hasLanded != 0; }

protected:
    // The height above the ground under the enemy; false when the probe finds none.
    virtual bool GroundHeight(float* height);

private:
    void EndHover();

    std::int32_t m_jumpStep = 0;
    std::uint8_t m_hasLanded = 0;
};

void RegisterFlyZakoPoolKind();
