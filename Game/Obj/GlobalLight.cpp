#include "Game/Obj/GlobalLight.h"

#include "Source_Dx11/Graphic/ShaderParams.h"

#include <cmath>

namespace {

struct LightState {
    GlobalLightValues update; // update worker
    GlobalLightValues draw;   // render worker; written in the sync walk
};
LightState g_light;

} // namespace

namespace GlobalLight {

void Reset() {
    g_light.update = {};
    g_light.draw = {};
}

void SetRotation(float yaw, float pitch) {
    g_light.update.m_Rotation.x = yaw;
    g_light.update.m_Rotation.y = pitch;
}

const GlobalLightValues& Get() {
    return g_light.update;
}

void Sync() {
    g_light.draw = g_light.update;
}

const GlobalLightValues& GetDrawn() {
    return g_light.draw;
}

Vector4 DirectionOf(const Vector4& rotation) {
    const float yaw = rotation.x;
    const float pitch = rotation.y;
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch), 0.0f};
}

} // namespace GlobalLight

void UpdateGlobalLight() {
    GetDrawShaderParams().SetIfChanged(&ShaderGroupColor::m_LightDirection,
                                       GlobalLight::DirectionOf(g_light.draw.m_Rotation));
}
