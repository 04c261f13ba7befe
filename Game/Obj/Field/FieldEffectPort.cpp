/*
 * Connects the field effects to the active effect controller and to the stage camera. The port
 * looks the controller or effect up on every call and holds no pointer to either, so a missing one
 * turns a call into a harmless default or no action. The camera view does keep its camera pointer,
 * which must stay valid until SetCamera replaces it.
 */
#include "Game/Obj/Field/FieldEffectPort.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/ActCamera.h"
#include "Source_Dx11/Graphic/Camera.h"

#include <cstdio>

std::int32_t CFieldEffectPort::GetLiveCount() const {
    const CEffectCtrl* effects = CEffectCtrl::GetActive();
    return effects != nullptr ? effects->GetLiveCount() : 0;
}

std::int32_t CFieldEffectPort::Create(const char* name, const Vector4& pos, const Vector4& rot,
                                      const Vector4& scale) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr || name == nullptr) {
        // The same -1 a caller gets for a failed create, so it needs no separate case.
        return -1;
    }
    EffectRequest request;
    std::snprintf(request.name, sizeof request.name, "%s", name);
    InitEffectParam(&request, 0);
    // Loop flag and transform are written after InitEffectParam, so they replace whatever it sets
    // for them.
    request.loop = 1;
    // Walks x, y, z as consecutive floats; w is not passed on.
    const float* p = &pos.x;
    const float* r = &rot.x;
    const float* s = &scale.x;
    for (int i = 0; i < 3; ++i) {
        request.position[i] = p[i];
        request.rotation[i] = r[i];
        request.scale[i] = s[i];
    }
    return effects->CreateEffect(request);
}

bool CFieldEffectPort::GetPos(std::int32_t handle, Vector4* out) const {
    const CEffect* effect = CEffectCtrl::SearchEffect(handle);
    if (effect == nullptr) {
        return false;
    }
    *out = effect->GetPosition();
    return true;
}

void CFieldEffectPort::SetTransform(std::int32_t handle, const Vector4& pos, const Vector4& rot) {
    if (CEffect* effect = CEffectCtrl::SearchEffect(handle)) {
        effect->SetLocalPosition(pos);
        effect->SetRotation(rot);
        // The new position and rotation are set first, so the requested update finds both.
        effect->RequestUpdate();
    }
}

bool CFieldEffectPort::IsVisible(std::int32_t handle) const {
    const CEffect* effect = CEffectCtrl::SearchEffect(handle);
    // A lost effect counts as hidden.
    return effect != nullptr && effect->IsShow();
}

void CFieldEffectPort::SetVisible(std::int32_t handle, bool visible) {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        effects->SetEffectVisible(handle, visible);
    }
}

void CFieldEffectPort::End(std::int32_t handle) {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        effects->StopEffect(handle, false);
    }
}

Vector4 CFieldEffectCameraView::GetEye() const {
    Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    if (m_camera != nullptr) {
        m_camera->GetEye(&eye, false);
    }
    return eye;
}

float CFieldEffectCameraView::GetYaw() const {
    // The game camera keeps its angles; a plain camera has none to give.
    const auto* camera = dynamic_cast<const CActCamera*>(m_camera);
    // The cast also gives null for a null camera, so this one test covers both cases.
    if (camera == nullptr) {
        return 0.0f;
    }
    Vector4 angles{};
    camera->GetDirection(&angles, false);
    return angles.y;
}

std::uint32_t CFieldEffectCameraView::TestSphere(const Vector4& centre, float radius, float nearDistance,
                                                 float farDistance) const {
    // Nonzero means outside, so without a camera the sphere test reports every sphere as out of
    // view.
    return m_camera != nullptr ? m_camera->ClipSphere(centre, radius, nearDistance, farDistance, nullptr) : 1u;
}

float CFieldEffectCameraView::GetNear() const { return m_camera != nullptr ? m_camera->GetNear() : 0.1f; }
