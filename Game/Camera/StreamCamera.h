#pragma once
// The stream camera plays a recorded KAZ camera motion instead of following a cast: in world space or
// placed by a cast's world matrix captured at the start, forwards or backwards (the owner then updates
// it with a negative time), with an optional field test that keeps the eye out of walls.

#include "Game/Camera/ActCamera.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"

#include <cstdint>

// Looking around a playing stream by tilting the pad while the right shoulder button is held: the
// pad's orientation sample against a reference taken during a warm-up.
struct StreamSensorLook {
    std::uint8_t on = 0;
    float warmUp = 0.0f;
    float weight = 0.0f;
    float prevX = 0.0f;
    float prevY = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
    float w = 0.0f;
    float pitchTarget = 0.0f;
    float yawTarget = 0.0f;
    Vector4 sample;
};

// One frame of the look-around with the pad's orientation (x, y) and whether the button is held.
void StepSensorLook(StreamSensorLook& look, float dt, float sampleX, float sampleY, bool held);
// The eye turned about the look-at point by the look's pitch (about up x view direction) and yaw
// (about up).
Vector4 TurnEyeBySensorLook(const StreamSensorLook& look, const Vector4& eye, const Vector4& target,
                            const Vector4& up);

// The motion's aspect (camera value 0) and field of view of its current frame, each when it has one.
void ApplyMotionLens(CActCamera& camera, const Vyxlib::CKazInstance& motion);

class CStreamCamera : public CActCamera {
public:
    CStreamCamera() = default;
    ~CStreamCamera() override;

    void Init() override;
    // Frees the motion's work buffer.
    void Exit() override;
    void Update(float dt) override;

    // Starts a stream. A cast places it by its world matrix at this moment; reverse starts on the
    // motion's last frame and ends on frame 0.
    void Reqest(const CCast* cast, const Vyxlib::CKaz* kaz, bool loop, bool syncMotion, bool trackCast,
                bool reverse);
    void Stop() { m_iPlaying = 0; }
    // Warm-up 40, weight 1, the rest zero.
    void SetSensorLook();
    void ClearSensorLook() { m_SensorLook = {}; }
    bool IsPlaying() const { return m_iPlaying == 1; }
    // The field's wall line test of from -> to; on a hit `out` (when given) gets the hit point 0.2 back
    // towards `from`.
    static bool CheckFieldLine(const Vector4& from, const Vector4& to, Vector4* out);

    std::int32_t m_iPlaying = 0;
    Vyxlib::CKazInstance m_Motion;
    const CCast* m_pCast = nullptr;
    void* m_pWork = nullptr;
    Vector4 m_vOrigin;
    std::uint8_t m_bReverse = 0;
    std::uint8_t m_bSyncMotion = 0;
    std::uint8_t m_bTrackCast = 0;
    std::uint8_t m_bFieldTest = 0;
    std::uint8_t m_bFieldHit = 0;
    Matrix44 m_mBase = kIdentityMatrix;
    Matrix44 m_mBaseRot = kIdentityMatrix;
    float m_fFrameOffset = 0.0f;
    StreamSensorLook m_SensorLook;

    // Used when the motion's own buffer cannot be had.
    static constexpr std::uint64_t kFallbackWorkSize = 131072;

private:
    void FreeWork();
    bool m_bFallbackWork = false;
};
