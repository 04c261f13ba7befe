#include "Game/Camera/CameraCtrl.h"

#include "Source_Dx11/System/Random.h"

namespace {
// Set and cleared by the scene that owns the control; read on the update worker.
CCameraCtrl* g_cameraCtrl = nullptr;

float RandomUnit() {
    return static_cast<float>(Vyxlib::Rand() % 200 - 100) / 100.0f;
}
} // namespace

CCameraCtrl* CCameraCtrl::GetActive() {
    return g_cameraCtrl;
}

void CCameraCtrl::Init() {
    m_pTarget = nullptr;
    m_iMode = 0;
    m_fImpact = m_fImpactCur = m_fImpactTime = m_fImpactTime2 = 0.0f;
    m_Shake = {};
    g_cameraCtrl = this;
}

void CCameraCtrl::Exit() {
    if (g_cameraCtrl == this) {
        g_cameraCtrl = nullptr;
    }
}

void CCameraCtrl::RequestShake(float strength, float time) {
    const CameraShake& s = m_Shake;
    if (m_pCamera != nullptr && s.remaining > 0.0f && s.strength > strength && s.total > 0.0f &&
        s.remaining / s.total > 0.5f) {
        return;
    }
    m_Shake.strength = strength;
    m_Shake.remaining = m_Shake.total = time;
    // Drawn z, y, x in that order.
    const float z = RandomUnit();
    const float y = RandomUnit();
    const float x = RandomUnit();
    m_Shake.direction = {x, y, z, 0.0f};
}
