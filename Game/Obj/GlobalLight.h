#pragma once
// The scene's one global light: colour, direction, rotation parameters (light yaw and pitch in radians,
// then two unused values) and ambient. The scene looks write the update side; the sync walk hands it
// to the draw side, which the top controller's draw applies to the lighting constants.

#include "Source_Dx11/System/Vector4.h"

namespace Vyxlib {
class CCamera;
}

struct GlobalLightValues {
    Vector4 m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 m_Direction{1.0f, -1.0f, -1.0f, 1.0f};
    Vector4 m_Rotation{6.0831857f, 0.62831855f, 0.0f, 0.0f};
    Vector4 m_Ambient{0.0f, 0.0f, 0.0f, 0.0f};
    const void* m_Owner = nullptr;
    // The camera the light follows (null: the rotation path) and the angle offsets added to the
    // rotation's pitch and yaw while it does.
    const Vyxlib::CCamera* m_pFollow = nullptr;
    float m_FollowPitchOffset = 0.0f;
    float m_FollowYawOffset = 0.0f;
    // Draw side only: the direction the sync walk took from the followed camera.
    Vector4 m_FollowDirection{1.0f, -1.0f, -1.0f, 1.0f};
};

namespace GlobalLight {

// Update worker (and the controller's constructor): both sides back to the start values.
void Reset();
// Update worker: the first two rotation parameters; the other two stay.
void SetRotation(float yaw, float pitch);
const GlobalLightValues& Get();
// Update worker: the light keeps its angle to `camera`'s horizontal view (null: it stops following);
// `offsets` adds 0.15 to the pitch and -0.1 to the yaw. The camera must outlive the setting.
void SetLightFollowCamera(const Vyxlib::CCamera* camera, bool offsets);
// Main thread, in the sync walk: the draw side takes the update side, and the followed camera's view
// (read here while it holds still) gives the draw side's direction.
void Sync();
// The direction the light keeps for a horizontal view (x, z) under the rotation's pitch and yaw; false
// for a vertical view, which has no horizontal direction.
bool FollowDirectionOf(float viewX, float viewZ, float pitch, float yaw, Vector4* out);
// Render worker: the draw side's copy.
const GlobalLightValues& GetDrawn();
// The unit direction the light shines along for a yaw about the vertical axis and a downward pitch.
Vector4 DirectionOf(const Vector4& rotation);

} // namespace GlobalLight

// Render worker: the drawn light's direction into the lighting constants ("Color" m_LightDirection),
// marking the group dirty only when it changed: the followed camera's while one is set, else the
// rotation's.
void UpdateGlobalLight();
