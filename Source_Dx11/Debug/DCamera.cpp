/*
 * Turns one frame of stick and button state into a new eye, target, up vector and field of view
 * for the attached camera. Update reads the pad and passes plain numbers to Steer, which starts
 * from the camera's own eye, target and field of view and writes all of them back at the end. The
 * roll is the one steering value kept here between frames, because the camera is handed only the
 * up vector made from it. Until a camera is attached, Update and PrintStatus return at once.
 */
#include "Source_Dx11/Debug/DCamera.h"

#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/System/Geometry.h"
#include "Source_Dx11/System/Matrix44.h"

#include <cmath>
#include <cstdio>

namespace Vyxlib {
namespace {

// Bit positions in the held-button word: the shoulder buttons.
constexpr std::uint32_t kFast = 1u << 8;
// With bit 11 this lowers the roll, and with bit 8 it widens the field of view; alone it does
// nothing.
constexpr std::uint32_t kRollUp = 1u << 9;
constexpr std::uint32_t kFaster = 1u << 10;
constexpr std::uint32_t kAlongView = 1u << 11;
constexpr float kDeadZone = 0.3f;
constexpr float kDegree = 0.017453292f;
// How close to straight up or down the view may turn.
constexpr float kVerticalLimit = 0.98f;

// Values past the dead zone are not rescaled: 0.29 gives 0 but 0.5 stays 0.5, so motion starts at
// 0.3 of full speed.
float Live(float axis) {
    return std::fabs(axis) < kDeadZone ? 0.0f : axis;
}

bool AllHeld(std::uint32_t held, std::uint32_t buttons) {
    return (held & buttons) == buttons;
}

Vector4 Direction(float x, float y, float z) {
    return Vec3Normalize({x, y, z, 0.0f});
}

Vector4 Cross(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

Vector4 Turned(const Vector4& v, const Vector4& axis, float angle) {
    Matrix44 rotation;
    MakeAxisRotationMatrix(&rotation, axis, angle);
    Vector4 out;
    TransformCoordW(&out, rotation, v);
    out.w = 0.0f;
    return out;
}

// Keeps the point's own w, so an eye or target with w 1 stays a point.
Vector4 Moved(const Vector4& p, const Vector4& by) {
    return {p.x + by.x, p.y + by.y, p.z + by.z, p.w};
}

} // namespace

// A null camera is accepted: the pose is stored, but Update then does nothing. Init runs before
// the setters so that it cannot undo the given eye and target.
void DCamera::Attach(CCamera* camera, const Vector4& eye, const Vector4& target) {
    m_pCamera = camera;
    if (camera != nullptr) {
        camera->Init();
        camera->SetEye(eye);
        camera->SetTarget(target);
    }
    m_Eye = eye;
    m_Target = target;
    m_Roll = 0.0f;
    m_Enabled = 1;
}

void DCamera::AttachDefault(CCamera* camera) {
    Attach(camera, {0.0f, 1.5f, 3.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
}

void DCamera::ResetFromCamera() {
    if (m_pCamera != nullptr) {
        m_pCamera->GetEye(&m_Eye, false);
        m_pCamera->GetTarget(&m_Target, false);
    }
    m_Roll = 0.0f;
}

void DCamera::Update(float frameFactor) {
    if (m_pCamera == nullptr) {
        return;
    }
    // Set before the enabled test, so the look-at mode is applied even while steering is off.
    m_pCamera->SetViewMode(kViewModeLookAt);
    if (m_Enabled == 0) {
        return;
    }
    const CPad pad(0);
    const CAnalogPad sticks(0);
    Steer(frameFactor, sticks.GetLeftX(), sticks.GetLeftY(), sticks.GetRightX(), sticks.GetRightY(),
          pad.m_held);
}

void DCamera::Steer(float frameFactor, float leftX, float leftY, float rightX, float rightY,
                    std::uint32_t held) {
    float fov = m_pCamera->GetFov();
    Vector4 eye;
    Vector4 target;
    m_pCamera->GetEye(&eye, false);
    m_pCamera->GetTarget(&target, false);
    const Vector4 forward = Direction(target.x - eye.x, target.y - eye.y, target.z - eye.z);
    // This is forward x world up, level by construction: forward (0, 0, -1) gives right (1, 0, 0)
    // and up (0, 1, 0). It shrinks to nothing for a vertical view, which is why the pitch below is
    // limited.
    const Vector4 right = Direction(-forward.z, 0.0f, forward.x);
    const Vector4 up = Vec3Normalize(Cross(right, forward));

    const float lx = Live(leftX);
    const float ly = Live(leftY);
    if (lx != 0.0f || ly != 0.0f) {
        // The two speed buttons multiply: 0.05 a frame, 0.3 with one held, 1.8 with both.
        float step = frameFactor * 0.05f;
        step *= (held & kFast) != 0 ? 6.0f : 1.0f;
        step *= (held & kFaster) != 0 ? 6.0f : 1.0f;
        const Vector4& lifted = (held & kAlongView) != 0 ? forward : up;
        const Vector4 move{-step * ly * lifted.x + step * lx * right.x,
                           -step * ly * lifted.y + step * lx * right.y,
                           -step * ly * lifted.z + step * lx * right.z, 0.0f};
        eye = Moved(eye, move);
        target = Moved(target, move);
    }

    const float rx = Live(rightX);
    const float ry = Live(rightY);
    if (rx != 0.0f || ry != 0.0f) {
        Vector4 look{target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
        // Full stick pitches by 3 degrees a call. The limit of 0.98 is the sine of the elevation,
        // so the view stops near 78.5 degrees.
        const Vector4 pitched = Turned(look, right, -ry * kPi / 60.0f);
        // Refuse a pitch that would reach the vertical; the turn about the up axis still goes.
        const float length = std::sqrt(pitched.x * pitched.x + pitched.y * pitched.y + pitched.z * pitched.z);
        if (length > 0.0f && std::fabs(pitched.y / length) < kVerticalLimit) {
            look = pitched;
        }
        look = Turned(look, up, -rx * kPi / 80.0f);
        target = Moved(eye, look);
    }

    // All four buttons must be tested first, since they also satisfy both pairs below. The field
    // of view then gains and loses one degree, so it stays as it was.
    if (AllHeld(held, kFast | kRollUp | kFaster | kAlongView)) {
        m_Roll = 0.0f;
    } else if (AllHeld(held, kFast | kFaster)) {
        m_Roll += kDegree;
    } else if (AllHeld(held, kRollUp | kAlongView)) {
        m_Roll -= kDegree;
    }
    if (AllHeld(held, kFast | kRollUp)) {
        fov += kDegree;
    }
    if (AllHeld(held, kFaster | kAlongView)) {
        fov -= kDegree;
    }
    // Taken again from the moved eye and target, so the roll turns about the new line of sight and
    // not the one the frame began with.
    const Vector4 view = Direction(target.x - eye.x, target.y - eye.y, target.z - eye.z);
    const Vector4 rolledUp = Turned({0.0f, 1.0f, 0.0f, 0.0f}, view, m_Roll);

    m_pCamera->SetEye(eye);
    m_pCamera->SetTarget(target);
    m_pCamera->SetUp(rolledUp);
    m_pCamera->SetFov(fov);
    m_pCamera->SetRotation({0.0f, 0.0f, 0.0f, 0.0f});
    m_Eye = eye;
    m_Target = target;
}

void DCamera::PrintStatus(float x, float y, const CRenderDevice* device) const {
    if (m_pCamera == nullptr) {
        return;
    }
    Vector4 position;
    Vector4 rotation;
    m_pCamera->GetEye(&position, false);
    m_pCamera->GetRotation(&rotation, false);
    char line[128];
    std::snprintf(line, sizeof(line), "Pos[%.2f,%.2f,%.2f] Rot[%.2f,%.2f,%.2f]",
                  static_cast<double>(position.x), static_cast<double>(position.y),
                  static_cast<double>(position.z), static_cast<double>(rotation.x),
                  static_cast<double>(rotation.y), static_cast<double>(rotation.z));
    SetBlendEnable(true);
    SetDepthEnable(false);
    SetCullMode(1);
    FontPrintColor(line, x, y, 1.0f, 1.0f, 1.0f, 1.0f, device);
}

} // namespace Vyxlib
