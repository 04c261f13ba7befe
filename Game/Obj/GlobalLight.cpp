/*
 * Keeps the global light in an update copy and a draw copy, so that rendering does not read values
 * while they change. Setters write the update copy, Sync works out the direction from a followed
 * camera and copies everything across, and UpdateGlobalLight hands the drawn direction to the
 * shader parameters.
 */
#include "Game/Obj/GlobalLight.h"

#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/ShaderParams.h"

#include <cmath>

namespace {

constexpr float kFollowPitchOffset = 0.15f;
constexpr float kFollowYawOffset = -0.1f;

struct LightState {
    GlobalLightValues update; // update worker
    GlobalLightValues draw;   // render worker; written in the sync walk
    // Sync walk: the last direction a followed camera gave, kept through a vertical view.
    Vector4 followed{1.0f, -1.0f, -1.0f, 1.0f};
};
LightState g_light;

} // namespace

namespace GlobalLight {

void Reset() {
    g_light = {};
}

void SetRotation(float yaw, float pitch) {
    g_light.update.m_Rotation.x = yaw;
    g_light.update.m_Rotation.y = pitch;
}

const GlobalLightValues& Get() {
    return g_light.update;
}

// The camera is only borrowed and Sync reads it each time, so pass null before it is destroyed.
// Null also returns the light to its own rotation.
void SetLightFollowCamera(const Vyxlib::CCamera* camera, bool offsets) {
    g_light.update.m_pFollow = camera;
    g_light.update.m_FollowPitchOffset = offsets ? kFollowPitchOffset : 0.0f;
    g_light.update.m_FollowYawOffset = offsets ? kFollowYawOffset : 0.0f;
}

void Sync() {
    const GlobalLightValues& u = g_light.update;
    if (u.m_pFollow != nullptr) {
        Vector4 eye;
        Vector4 target;
        u.m_pFollow->GetEye(&eye, false);
        u.m_pFollow->GetTarget(&target, false);
        Vector4 d;
        // On failure the previous direction stays, so the light does not jump.
        if (FollowDirectionOf(target.x - eye.x, target.z - eye.z, u.m_Rotation.x + u.m_FollowPitchOffset,
                              u.m_Rotation.y + u.m_FollowYawOffset, &d)) {
            g_light.followed = d;
        }
    }
    g_light.draw = u;
    g_light.draw.m_FollowDirection = g_light.followed;
}

bool FollowDirectionOf(float viewX, float viewZ, float pitch, float yaw, Vector4* out) {
    const float length = std::sqrt(viewX * viewX + viewZ * viewZ);
    // Written as a negated comparison so that NaN is refused too, before the division below.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        return false;
    }
    // The view turned about the axis across it (Rodrigues; the view is square to that axis), then
    // about the vertical.
    const float ux = viewX / length;
    // With a unit horizontal view the result also has length 1. View (0, 5) with pitch 0 and yaw a
    // quarter turn becomes (0, 1) and then the direction (1, 0, 0).
    const float uz = viewZ / length;
    const float c = std::cos(pitch);
    const float s = std::sin(pitch);
    const float x = ux * c;
    const float y = s;
    const float z = uz * c;
    const float cb = std::cos(yaw);
    const float sb = std::sin(yaw);
    *out = {x * cb + z * sb, y, z * cb - x * sb, 0.0f};
    return true;
}

const GlobalLightValues& GetDrawn() {
    return g_light.draw;
}

Vector4 DirectionOf(const Vector4& rotation) {
    const float yaw = rotation.x;
    const float pitch = rotation.y;
    // Zero angles give (0, 0, 1); a pitch of a quarter turn gives (0, -1, 0), straight down.
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch), 0.0f};
}

} // namespace GlobalLight

void UpdateGlobalLight() {
    const GlobalLightValues& d = g_light.draw;
    GetDrawShaderParams().SetIfChanged(&ShaderGroupColor::m_LightDirection,
                                       d.m_pFollow != nullptr ? d.m_FollowDirection
                                                              : GlobalLight::DirectionOf(d.m_Rotation));
}
