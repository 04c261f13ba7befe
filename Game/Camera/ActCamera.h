#pragma once
// The game camera base: an engine camera that follows a cast through one fixed pipeline (ideal
// position, smoothed follow rates, yaw follow with a bank, field test of the eye), with two shake
// channels, an impact brake, timed view and distance blends, a zoom pulse and a field-of-view approach.
// Subclasses override the pipeline's hooks; the stream camera replaces Update altogether. Update worker
// only: the draw side reads the other matrix set, exchanged by Flip in the sync walk.

#include "Source_Dx11/Graphic/Camera.h"

#include <cstdint>

class CCast;

// One shake channel, owned by the camera control and run down by the camera: strength, remaining and
// total time, and a random direction.
struct CameraShake {
    float strength = 0.0f;
    float remaining = 0.0f;
    float total = 0.0f;
    Vector4 direction;
};

class CActCamera : public Vyxlib::CCamera {
public:
    CActCamera();
    ~CActCamera() override;

    void Init() override;
    // Distance scale 1, both shake channels idle.
    void Exit() override;
    virtual void Update(float dt);
    // The angle vector of a matrix set as stored (never derived from the view matrix).
    virtual void GetDirection(Vector4* out, bool other) const;

    virtual void SetTargetCast(const CCast* cast) { m_pTarget = cast; }
    virtual void SetSubTarget(const CCast* cast) { m_pSubTarget = cast; }
    virtual void Reset();
    virtual void FaceTarget();
    virtual void SetShake(CameraShake* record) { m_pShake = record; }
    virtual void ClearShake() { m_pShake = nullptr; }
    virtual bool IsShake() const { return m_pShake != nullptr; }
    virtual void SetShake2(CameraShake* record) { m_pShake2 = record; }
    virtual void ClearShake2() { m_pShake2 = nullptr; }
    virtual bool IsShake2() const { return m_pShake2 != nullptr; }
    virtual float GetDistance() { return 1.0f; }
    virtual void CalcCamera(bool apply, Vector4* eyeOut, Vector4* targetOut, Vector4* upOut,
                            Vector4* anglesOut);
    virtual void CalcIdealPos(const Vector4& angles, Vector4* eyeOut, Vector4* targetOut, float distance);
    virtual void CalcFollowRate(float* eyeH, float* eyeV, float* targetH, float* targetV,
                                const Vector4& eyeState, const Vector4& targetState);
    virtual void FollowPos(Vector4* eye, Vector4* target, const Vector4& idealEye, const Vector4& idealTarget,
                           const Vector4& eyeState, const Vector4& targetState, float eyeH, float eyeV,
                           float targetH, float targetV);
    virtual void CalcAngles(Vector4* anglesOut, float* yawDelta, const Vector4& angles, const Vector4& eye,
                            const Vector4& target);
    virtual void CalcUp(Vector4* upOut, const Vector4& baseUp, const Vector4& upState, float yaw,
                        float yawDelta);
    virtual void UpdateShake();
    virtual void UpdateBlend();
    virtual void OnFieldHit(Vector4* eye, Vector4* target, Vector4* up, const Vector4& eye0,
                            const Vector4& target0, const Vector4& up0);
    virtual bool CheckFieldHit(const Vector4& eye, const Vector4& target, Vector4* eyeOut, Vector4* targetOut,
                               std::uint32_t mask);
    virtual void SetButtonLock(bool on) { m_bButtonLock = on ? 1 : 0; }

    // Mode 0 brakes both follow directions, 1 the horizontal ones only, 2 the vertical ones only.
    void SetImpact(std::int32_t mode, float value);
    void ReleaseImpact();
    void StartViewBlend(float frames);
    // Blends from the view as it stands to `offset` (mode 0 eye and target, 1 the eye, 2 the target);
    // the two follow switches go with it.
    void StartViewOffset(std::uint32_t mode, const Vector4& offset, bool followYaw, bool followPitch,
                         float frames);
    void StartParamBlend(float value, float frames);
    void EndParamBlend(float frames);
    void SetZoom(float value, float time, float back);
    void SetFovTarget(float degrees, float frames);
    void ResetFovTarget();
    bool IsNearTarget() const;
    static float GetNearDistance() { return 3.2f; }
    void SetView(const Vector4& eye, const Vector4& target, const Vector4& up);

    Vector4 m_vEyeState;
    Vector4 m_vTargetState;
    Vector4 m_vUpState;
    float m_fDeltaTime = 0.0f;
    const CCast* m_pTarget = nullptr;
    const CCast* m_pSubTarget = nullptr;
    std::uint8_t m_bNoRoll = 0;
    std::uint8_t m_bApplyEye = 0;
    float m_fLockTime = 0.0f;
    Vector4 m_vLookAtOffset;
    float m_vEyeOffset[3] = {};
    float m_vTargetOffset[3] = {};
    Vector4 m_vTargetShift;
    std::uint8_t m_bNoFieldTest = 0;
    std::uint8_t m_bFieldHit = 0;
    Vector4 m_vIdealEye;
    Vector4 m_vIdealTarget;
    float m_fRate[4] = {};
    float m_fFovTarget = 0.0f;
    float m_fFovRate = 0.0f;
    std::uint32_t m_uBlendFlags = 0;
    float m_fImpactH = 0.0f;
    float m_fImpactV = 0.0f;
    Vector4 m_vViewFrom[2];
    Vector4 m_vViewTo[2];
    Vector4 m_vViewEye;
    Vector4 m_vViewTarget;
    std::uint8_t m_bFollowYaw = 0;
    std::uint8_t m_bFollowPitch = 0;
    float m_fParamFrom = 0.0f;
    float m_fParam = 0.0f;
    float m_fParamTo = 0.0f;
    float m_fViewT = 0.0f;
    float m_fParamT = 0.0f;
    float m_fViewStep = 0.0f;
    float m_fParamStep = 0.0f;
    float m_fZoom = 0.0f;
    float m_fDistance = 0.0f;
    float m_fZoomValue = 0.0f;
    float m_fZoomTime = 0.0f;
    float m_fZoomBack = 0.0f;
    float m_fDistanceScale = 0.0f;
    std::uint8_t m_bButtonLock = 0;
    CameraShake* m_pShake = nullptr;
    CameraShake* m_pShake2 = nullptr;

protected:
    // Every added field back to its zero state.
    void ClearFields();
    // The blend state from the flags through the parameter step.
    void ClearBlend();
    // The scaled frame factor of this frame.
    static float FrameStep();
};

inline constexpr std::uint32_t kCameraImpactHeld = 1u;
inline constexpr std::uint32_t kCameraViewBlend = 2u;
inline constexpr std::uint32_t kCameraParamBlend = 4u;
