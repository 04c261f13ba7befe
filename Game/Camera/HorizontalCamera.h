#pragma once
// The side-view camera: keeps the followed character and a partner (a boss that set itself) in frame,
// the look-at point their middle and the eye a side offset from it, scaled out as they move apart. No
// field test, no distance smoothing; while a partner is set the camera control switches to it.

#include "Game/Camera/ActCamera.h"

#include <cstdint>

class CHorizontalCamera : public CActCamera {
public:
    void Init() override;
    // Partner and framing values cleared, shakes idle, distance scale 1.
    void Exit() override;
    // Nothing: the camera is placed by its own pipeline from the current view.
    void Reset() override {}
    void CalcCamera(bool apply, Vector4* eyeOut, Vector4* targetOut, Vector4* upOut,
                    Vector4* anglesOut) override;

    // A new partner's framing values are judged (and logged) anew.
    void SetPartner(const CCast* cast);
    const CCast* GetPartner() const { return m_pPartner; }
    // The framing values come from a boss's table, which the boss writes again every frame: a
    // non-finite value is refused, a width of 0 or less too, and bounds the wrong way round are taken
    // swapped, whichever of the two was written first; each refusal is logged once a partner.
    void SetSideOffset(const Vector4& offset);
    const Vector4& GetSideOffset() const { return m_vSideOffset; }
    void SetWidth(float width);
    float GetWidth() const { return m_fWidth; }
    void SetMinScale(float scale);
    float GetMinScale() const;
    void SetMaxScale(float scale);
    float GetMaxScale() const;

    // The framing scale of two casts `distance` apart.
    float ScaleOf(float distance) const;

    const CCast* m_pPartner = nullptr;
    Vector4 m_vSideOffset;
    float m_fWidth = 0.0f;
    float m_fMinScale = 0.0f;
    float m_fMaxScale = 0.0f;

    static constexpr Vector4 kSideOffset{-8.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float kWidth = 6.5f;
    static constexpr float kMinScale = 1.0f;
    static constexpr float kMaxScale = 2.0f;

private:
    enum Refusal : std::uint8_t { kOffset = 1, kWidthRefused = 2, kLower = 4, kUpper = 8, kReversed = 16 };
    // True the first time `refusal` is met since the partner was set.
    bool FirstRefusal(Refusal refusal);

    std::uint8_t m_uLogged = 0;
};
