#pragma once
// The side-view camera: keeps the followed character and a partner (a boss that set itself) in frame,
// the look-at point their middle and the eye a side offset from it, scaled out as they move apart. No
// field test, no distance smoothing; while a partner is set the camera control switches to it.

#include "Game/Camera/ActCamera.h"

class CHorizontalCamera : public CActCamera {
public:
    void Init() override;
    // Partner and framing values cleared, shakes idle, distance scale 1.
    void Exit() override;
    // Nothing: the camera is placed by its own pipeline from the current view.
    void Reset() override {}
    void CalcCamera(bool apply, Vector4* eyeOut, Vector4* targetOut, Vector4* upOut,
                    Vector4* anglesOut) override;

    void SetPartner(const CCast* cast) { m_pPartner = cast; }
    const CCast* GetPartner() const { return m_pPartner; }
    // The framing values come from a boss's table: a non-finite value is refused (logged), a width of 0
    // or less too, and bounds given the wrong way round are swapped.
    void SetSideOffset(const Vector4& offset);
    const Vector4& GetSideOffset() const { return m_vSideOffset; }
    void SetWidth(float width);
    float GetWidth() const { return m_fWidth; }
    void SetMinScale(float scale);
    float GetMinScale() const { return m_fMinScale; }
    void SetMaxScale(float scale);
    float GetMaxScale() const { return m_fMaxScale; }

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
    void SetBounds(float low, float high);
};
