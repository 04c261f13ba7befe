#pragma once
// The quick-demo camera plays the short camera motions of the in-mission story events: placed at a
// position or on a cast, turned about the look-at point, with a hand-held jitter; and a manual mode
// that tilts the view with the d-pad. It replaces Update and runs no follow pipeline.

#include "Game/Camera/ActCamera.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"

#include <cstdint>

// The request record of a quick demo.
struct QuickDemoParam {
    const Vyxlib::CKaz* kaz = nullptr;
    Vector4 base;                // the motion's origin without a cast
    const CCast* cast = nullptr; // its world position is the origin when given
    float startFrame = 0.0f;     // first frame and loop frame
    float endFrame = -1.0f;      // negative: the motion's last frame
    std::uint8_t loop = 0;
};

class CQuickDemoCamera : public CActCamera {
public:
    CQuickDemoCamera() = default;
    ~CQuickDemoCamera() override;

    void Init() override;
    void Exit() override;
    void Update(float dt) override;

    // False, with one log line, when the motion has no channels or its buffer cannot be had: the demo
    // does not start.
    virtual bool StartStream(const QuickDemoParam& param);
    virtual void StartJitter(float time);
    virtual void SetOffset(const Vector4& offset) { m_vOffset = offset; }
    virtual void SetTurn(const Vector4& turn) { m_vTurn = turn; }
    virtual Vector4* GetViewAngles(Vector4* out) const;
    // A linear stand-in for the arc cosine of the normalised z, signed by x; 0 for a zero vector.
    virtual float GetAngleOf(const Vector4& v) const;
    virtual void PlayStream(float dt);
    virtual void ManualControl(float dt);
    virtual Vector4* ToWorld(Vector4* out, const Vector4& point) const;

    void SetManual(bool on) { m_iState = on ? 1 : 0; }
    bool HasWork() const { return m_pWork != nullptr; }

    std::int32_t m_iState = 0; // 0 playing, 1 manual
    Vector4 m_vOffset;
    Vector4 m_vBase;
    const CCast* m_pCast = nullptr;
    Vector4 m_vTurn;
    float m_fJitterTime = 0.0f;
    float m_fJitterTotal = 0.0f;
    std::uint8_t m_bJitter = 0;
    std::uint8_t m_bJitterPhase = 0;
    void* m_pWork = nullptr;
    Vyxlib::CKazInstance m_Motion;

private:
    void FreeWork();
    void ClearDemoFields();
};
