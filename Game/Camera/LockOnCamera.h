#pragma once
// The lock-on camera: frames the followed character with its lock-on target, the look-at point between
// them and the eye behind the character on the line away from the target. Far (0), close (1) and boss
// (2) modes. The camera control hands it the target every frame and returns to the back camera when
// the target is lost. Update worker.

#include "Game/Camera/ActCamera.h"

#include <cstdint>

class CLockOnCamera : public CActCamera {
public:
    enum Mode : std::int32_t { kModeFar = 0, kModeClose = 1, kModeBoss = 2 };

    CLockOnCamera();
    ~CLockOnCamera() override;

    void Init() override;
    void Exit() override;
    void Update(float dt) override;
    float GetDistance() override;
    void CalcCamera(bool apply, Vector4* eyeOut, Vector4* targetOut, Vector4* upOut,
                    Vector4* anglesOut) override;
    void CalcIdealPos(const Vector4& angles, Vector4* eyeOut, Vector4* targetOut, float distance) override;
    void CalcFollowRate(float* eyeH, float* eyeV, float* targetH, float* targetV, const Vector4& eyeState,
                        const Vector4& targetState) override;
    void CalcAngles(Vector4* anglesOut, float* yawDelta, const Vector4& angles, const Vector4& eye,
                    const Vector4& target) override;
    void CalcUp(Vector4* upOut, const Vector4& baseUp, const Vector4& upState, float yaw,
                float yawDelta) override;
    bool CheckFieldHit(const Vector4& eye, const Vector4& target, Vector4* eyeOut, Vector4* targetOut,
                       std::uint32_t mask) override;

    // Null clears the target only; a new one restarts the lock time and takes its distance and mode.
    virtual void SetLockTarget(const CCast* cast);
    virtual void PadControl(float dt);

    const CCast* GetLockTarget() const { return m_pLockTarget; }
    Vector4* GetLockPos(Vector4* out) const;
    // The followed character within 4 units of the lock point.
    bool IsClose() const;
    // The lock point within 35 units of the kept eye (70 for a tall character); the boss always.
    bool IsTargetValid() const;

    const CCast* m_pLockTarget = nullptr;
    float m_fYawMomentum = 0.0f;
    std::int32_t m_iMode = kModeFar;
    float m_fLockDistance = 3.0f;
    std::uint8_t m_bStageMask = 0;
    Vector4 m_vBossPoint;
    Vector4 m_vBossRaw;

private:
    void ClearLockFields();
    // m_vBossPoint in boss mode, else the target's lock-on position.
    Vector4 LockPoint() const;
};
