#pragma once
// The story camera as the script drives it: eye, rotation, field of view, attach offset, shake and
// camera streams. It orbits its look-at point until a command sets the eye directly. The draw side
// reads the matrices Flip hands over in the story task's sync.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CAdvTarget;

// A camera stream set-up of the stage data, as it stands.
struct AdvCameraStream {
    std::int16_t motion;
    std::uint16_t loop;
    std::int32_t start;
    std::int32_t end;
    std::int32_t reserved;
};
static_assert(sizeof(AdvCameraStream) == 16);

class CAdvCamera {
public:
    static constexpr std::uint32_t kDirectMode = 0x80;

    virtual ~CAdvCamera() = default;
    virtual void Init();
    virtual void Exit() {}
    virtual void Update(float frameFactor);
    // Main thread, in the story task's sync.
    virtual void Flip();
    virtual void Shake(float strength) { m_shake = strength; }
    virtual void StopShake() { m_shake = 0.0f; }
    virtual void StartCamStream(CAdvTarget* target, const AdvCameraStream& stream);
    virtual bool IsCamStreamEnd() const { return m_streamFrames <= 0.0f; }
    virtual void ReadyCamStream() {}
    virtual void SetOrbit(const Vector4& centre, float distance);

    virtual void SetEye(const Vector4& eye);
    virtual void SetRotation(const Vector4& angles);
    virtual void SetFov(float radians) { m_fov = radians; }
    virtual void SetAttachOffset(const Vector4& offset) { m_offset = offset; }
    Vector4 GetEye() const { return m_eye; }
    Vector4 GetRotation() const { return m_rotation; }
    float GetFov() const { return m_fov; }
    Vector4 GetAttachOffset() const { return m_offset; }
    // The unit view direction of a rotation (x pitch, y yaw).
    static Vector4 ViewDirection(const Vector4& angles);
    void ClearDirectMode() { m_flags &= ~kDirectMode; }
    std::uint32_t GetFlags() const { return m_flags; }
    float GetShake() const { return m_shake; }

    // Draw side: the values of the last Flip.
    Vector4 GetDrawEye() const { return m_drawEye; }

private:
    Vector4 m_eye{0.0f, 1.5f, -4.0f, 1.0f};
    Vector4 m_rotation{};
    Vector4 m_offset{};
    Vector4 m_centre{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fov = 0.7853982f;
    float m_shake = 0.0f;
    float m_streamFrames = 0.0f;
    std::uint32_t m_flags = 0;
    Vector4 m_drawEye{};
};
