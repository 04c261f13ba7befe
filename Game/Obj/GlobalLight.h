#pragma once
// The scene's one global light: colour, direction, rotation parameters (light yaw and pitch in radians,
// then two unused values) and ambient. The scene looks write the update side; the sync walk hands it
// to the draw side, which the top controller's draw applies to the lighting constants.

#include "Source_Dx11/System/Vector4.h"

struct GlobalLightValues {
    Vector4 m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 m_Direction{1.0f, -1.0f, -1.0f, 1.0f};
    Vector4 m_Rotation{6.0831857f, 0.62831855f, 0.0f, 0.0f};
    Vector4 m_Ambient{0.0f, 0.0f, 0.0f, 0.0f};
    const void* m_Owner = nullptr;
};

namespace GlobalLight {

// Update worker (and the controller's constructor): both sides back to the start values.
void Reset();
// Update worker: the first two rotation parameters; the other two stay.
void SetRotation(float yaw, float pitch);
const GlobalLightValues& Get();
// Main thread, in the sync walk: the draw side takes the update side.
void Sync();
// Render worker: the draw side's copy.
const GlobalLightValues& GetDrawn();
// The unit direction the light shines along for a yaw about the vertical axis and a downward pitch.
Vector4 DirectionOf(const Vector4& rotation);

} // namespace GlobalLight

// Render worker: the drawn light's direction into the lighting constants ("Color" m_LightDirection),
// marking the group dirty only when it changed.
void UpdateGlobalLight();
