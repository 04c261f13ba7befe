#pragma once
// The story camera. Four ways drive it: directly (eye and rotation set from outside every frame, as the
// script's eased tracks do), by a camera stream of the part's camera motions (file 10306), optionally
// carried by a cast, by an orbit around a look-at point with eased moves, turns and zoom, and a small
// random shake on top. Update runs on the update worker; the story task's sync flips the matrix sets
// the draw side reads.

#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CCast;

// A camera stream set-up of the stage data, as it stands.
struct AdvCameraStream {
    std::int16_t motion;
    std::uint16_t loop;
    std::int32_t start;
    std::int32_t end;
    std::int32_t reserved;
};
static_assert(sizeof(AdvCameraStream) == 16);

class CAdvCamera : public Vyxlib::CCamera {
public:
    static constexpr std::uint32_t kMoving = 0x1;
    static constexpr std::uint32_t kRotating = 0x2;
    static constexpr std::uint32_t kZooming = 0x4;
    static constexpr std::uint32_t kStreamBuffer = 0x8;
    static constexpr std::uint32_t kStreamPlaying = 0x10;
    static constexpr std::uint32_t kShaking = 0x20;
    static constexpr std::uint32_t kDirectMode = 0x80;
    static constexpr std::int32_t kMotionFile = 10306;
    // A camera motion plays three joints; a count past this is bad data, not a buffer to take.
    static constexpr std::int32_t kMaxStreamJoints = 4096;

    CAdvCamera();
    ~CAdvCamera() override;

    void Init() override;
    void Exit() override;
    // The frame step, in the place of Calc.
    virtual void Update(float speed);
    // Both switch to direct driving.
    void SetPosition(const Vector4& eye) override;
    void SetRotation(const Vector4& angles) override;

    virtual void SetOrbit(const Vector4& point, float yaw);
    // Mode 0 moves at a constant speed, any other eases.
    virtual void MoveTo(const Vector4& target, float frames, std::int32_t mode);
    virtual void RotateBy(const Vector4& delta, float frames);
    virtual void ZoomTo(float zoom, float frames);
    virtual void Shake(float frames);
    virtual void StopShake();
    virtual void UpdateOrbit();
    virtual void UpdateMove();
    virtual void UpdateRotate();
    virtual void UpdateZoom();
    virtual void UpdateShake();
    virtual void UpdateDirect() {}
    virtual void SetAttachOffset(const Vector4& offset) { m_attachOffset = offset; }
    virtual void GetAttachOffset(Vector4* out) const { *out = m_attachOffset; }
    // After the part's files are loaded: a buffer large enough for every camera motion.
    virtual void ReadyCamStream();
    // `cast` carries the stream (null: world space).
    virtual void StartCamStream(CCast* cast, const AdvCameraStream& stream);
    virtual void StopCamStream() { m_flags &= ~kStreamPlaying; }
    virtual void UpdateCamStream(float speed);
    // True when none plays, when it loops, or when it has reached its end.
    virtual bool IsCamStreamEnd() const;
    virtual bool IsMoving() const { return (m_flags & kMoving) != 0; }

    // The current set's eye and rotation, for the script's tracks.
    Vector4 CurrentEye() const { return GetSet(false).m_Eye; }
    Vector4 CurrentRotation() const { return GetSet(false).m_Rotation; }
    // The direction from the look-at point to the eye for a rotation (x pitch, y yaw).
    static Vector4 ViewDirection(const Vector4& angles);
    void ClearDirectMode() { m_flags &= ~kDirectMode; }
    std::uint32_t GetFlags() const { return m_flags; }
    Vector4 GetLookAt() const { return m_lookAt; }
    Vector4 GetOrbitRotation() const { return m_rotation; }
    float GetZoom() const { return m_zoom; }
    float GetShakeFrames() const { return m_shakeFrames; }
    std::int32_t GetStreamBufferSize() const { return m_streamSize; }
    // Bytes a stream of `joints` joints needs in the buffer.
    static std::int32_t StreamBytes(std::int32_t joints);

    using Vyxlib::CCamera::GetRotation;

private:
    void ClearOwn();
    void FreeStreamBuffer();

    Vyxlib::CKazInstance m_stream;
    float m_defaultDistance = 0.0f;
    float m_defaultHeight = 0.0f;
    float m_distance = 0.0f;
    float m_height = 0.0f;
    float m_zoom = 100.0f;
    float m_moveDivisor = 0.0f;
    float m_rotateDivisor = 0.0f;
    float m_zoomDivisor = 0.0f;
    float m_zoomTarget = 0.0f;
    Vector4 m_lookAt{};
    Vector4 m_moveTarget{};
    Vector4 m_moveVelocity{};
    Vector4 m_rotation{};
    Vector4 m_attachOffset{};
    Vector4 m_rotationTarget{};
    CCast* m_attach = nullptr;
    void* m_streamBuffer = nullptr;
    std::int32_t m_streamSize = 0;
    std::int32_t m_moveMode = 0;
    std::int32_t m_shakeToggle = 0;
    float m_shakeFrames = 0.0f;
    std::uint32_t m_flags = 0;
    // The frame factor of the running Update, for the shake's count.
    float m_speed = 1.0f;
};
