#pragma once
// The play camera: stays behind the followed character at a distance that grows with the crowd, its
// speed and its actions, turns with the right stick and the d-pad, turns on its own towards where the
// character runs, and runs two scripted moves (a character's timed look-at move and the cut-in phase's
// point move) and a return-behind turn. Update worker; SetLookAt and StartPointMove come from the
// characters' and the scene's updates and take the request lock.

#include "Game/Camera/ActCamera.h"

#include <cstdint>
#include <mutex>

// The light block the productions' lighting reads; the camera only stores it.
struct CameraLightSet {
    float values[12] = {};
    std::int32_t preset = 0; // the light preset the block was filled from
    std::uint32_t timer = 0;
    std::uint32_t blendFrames = 0;
    std::uint32_t step = 0;
    std::int32_t presetId = 0;
    float value = 0.0f;
    float blend = 0.0f;
    std::uint8_t override = 0;
    Vector4 overrideVector;
};

class CBackCamera : public CActCamera {
public:
    CBackCamera();
    ~CBackCamera() override;

    void Init() override;
    void Update(float dt) override;
    float GetDistance() override;
    void CalcFollowRate(float* eyeH, float* eyeV, float* targetH, float* targetV, const Vector4& eyeState,
                        const Vector4& targetState) override;
    void CalcAngles(Vector4* anglesOut, float* yawDelta, const Vector4& angles, const Vector4& eye,
                    const Vector4& target) override;
    void CalcUp(Vector4* upOut, const Vector4& baseUp, const Vector4& upState, float yaw,
                float yawDelta) override;
    bool CheckFieldHit(const Vector4& eye, const Vector4& target, Vector4* eyeOut, Vector4* targetOut,
                       std::uint32_t mask) override;

    // Right stick or d-pad turn; nothing without a followed cast or while a scripted move runs.
    virtual void PadControl(float dt);
    // Turns over `time` (10 when 0 or less) to look from the character's centre towards `point`.
    virtual void StartAutoTurnTo(bool yaw, bool pitch, const Vector4& point, float time);
    // Turns back behind the character (or to `angles`' yaw) over 10 time units, pitch level.
    virtual void StartAutoTurn(bool yaw, bool pitch, const Vector4* angles);
    virtual bool IsAutoTurn() const { return m_fAutoTurnTime > 0.0f; }
    virtual bool IsPadTurn() const { return m_fPadTimer > 0.0f; }
    virtual void AutoTurn(float dt);

    // A character's special action: moves the view to look from `eye` at `target` over inFrames, holds,
    // and returns over outFrames. Ignored while one runs.
    void SetLookAt(const Vector4& eye, const Vector4& target, float inFrames, float outFrames, float hold,
                   bool noFieldTest);
    bool IsLookAt() const { return m_iLookState >= 0; }
    // The scene's cut-in phase: shifts the look-at point to `point` and the eye offset to `distance`.
    void StartPointMove(float frames, float hold, const Vector4& point, float distance);
    void ReleasePointMove();
    bool IsPointMoveGoing() const { return m_bPointActive != 0 && m_iPointState == 0; }
    bool IsPointMoveHolding() const { return m_bPointActive != 0 && m_iPointState == 1; }
    bool IsPointMoveHeld() const { return m_bPointActive != 0 && m_iPointState == 2; }
    bool IsPointMoveIdle() const { return m_bPointActive == 0; }

    void SetLightPreset(std::int32_t id, float blend);
    void SetLightPresetQuick(std::int32_t id, float blend);
    void SetLightOverride(const Vector4& vector);
    const CameraLightSet& GetLightSet() const { return m_LightSet; }

    // The first of 24 yaws 15 degrees apart from which the line from the character to a point 3.2
    // units behind it is clear; `anglesOut` is left when none is.
    void AvoidField(Vector4* anglesOut) const;
    static float ClampPitch(float pitch);
    static float WrapYaw(float yaw);

    std::uint8_t m_bPadMoved = 0;
    float m_fPadTimer = 0.0f;
    float m_fAutoTurnTime = 0.0f;
    Vector4 m_vAutoTurnTarget;
    std::uint8_t m_bAutoTurn[2] = {};
    float m_fAutoTurnSpeed[2] = {};
    float m_fActionTurnTime = 0.0f;
    std::uint8_t m_bMirror = 0;
    float m_fLightValue = 0.0f;
    float m_LightBase[12] = {};
    CameraLightSet m_LightSet;
    std::int32_t m_iLookState = -1;
    Vector4 m_vLookShift;
    float m_fLookPitch = 0.0f;
    float m_fLookYaw = 0.0f;
    float m_fLookDist = 0.0f;
    float m_fLookInStep = 0.0f;
    float m_fLookOutStep = 0.0f;
    float m_fLookT = 0.0f;
    float m_fLookHold = 0.0f;
    float m_fLookHoldTime = 0.0f;
    std::uint8_t m_bPointActive = 0;
    std::int32_t m_iPointState = -1;
    Vector4 m_vPointShift;
    float m_fPointDist = 0.0f;
    float m_fPointStep = 0.0f;
    float m_fPointT = 0.0f;
    float m_fPointHold = 0.0f;
    float m_fPointTime = 0.0f;

private:
    void ClearBackFields();
    void FillLightSet(std::int32_t id, float blend, std::uint32_t frames, std::uint32_t step);
    void StepLookAt(float dt);
    void StepPointMove(float dt);
    // Turn speed (degrees per frame step) for an angle `from` -> `to` over `time`.
    static float TurnSpeed(float from, float to, float time);

    std::mutex m_RequestLock; // the look-at and point moves are asked for from the update jobs
};
