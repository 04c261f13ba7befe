#include "Game/Camera/CameraCtrl.h"

#include "Game/Obj/ActCast/ActCast.h"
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
    m_iState = 0;
    m_eKind = m_eRequest = CAMERA_KIND_BACK;
    m_bKeepView = m_bReverse = 0;
    m_pTarget = nullptr;
    m_pTargetAct = nullptr;
    m_iMode = 0;
    m_fImpact = m_fImpactCur = m_fImpactTime = m_fImpactTime2 = 0.0f;
    m_Shake = {};
    m_Shake2 = {};
    g_cameraCtrl = this;
    m_StreamCamera.Init();
    // The follow cameras belong to the action stage; until they are embedded the stream camera stands
    // in as the current one.
    m_pCamera = m_pRequestCamera = &m_StreamCamera;
}

void CCameraCtrl::Exit() {
    m_StreamCamera.Exit();
    if (g_cameraCtrl == this) {
        g_cameraCtrl = nullptr;
    }
}

CActCamera* CCameraCtrl::CameraOf(std::uint32_t kind) {
    return kind == CAMERA_KIND_STREAM ? &m_StreamCamera : nullptr;
}

void CCameraCtrl::SetTarget(const CCast* cast) {
    m_pTarget = cast;
    m_pTargetAct = nullptr;
}

void CCameraCtrl::SetTarget(const CActCast* cast) {
    m_pTarget = cast;
    m_pTargetAct = cast;
}

bool CCameraCtrl::Update(float dt) {
    if (m_iState == 1) {
        return false;
    }
    if (m_pRequestCamera != nullptr && m_pCamera == m_pRequestCamera) {
        m_pRequestCamera->Update(dt);
    }
    return false;
}

void CCameraCtrl::ApplyRequest() {
    if (m_eRequest == m_eKind) {
        return;
    }
    CActCamera* old = m_pRequestCamera;
    if (CActCamera* next = CameraOf(m_eRequest)) {
        m_pCamera = m_pRequestCamera = next;
    }
    m_eKind = m_eRequest;
    CActCamera* current = m_pRequestCamera;
    if (current == nullptr) {
        return;
    }
    if (old != nullptr && old != current) {
        if (m_bKeepView != 0) {
            Vector4 eye, target, up;
            old->GetEye(&eye, true);
            old->GetTarget(&target, true);
            old->GetUp(&up, true);
            current->SetView(eye, target, up);
            current->FaceTarget();
            current->SetFov(old->GetFov(true));
        } else {
            current->FaceTarget();
            current->SetFov(old->GetFov(true));
            current->Reset();
        }
    }
    // A reversed stream must not be stepped forwards here: past its last frame it would stop.
    current->Update(current == &m_StreamCamera && m_bReverse != 0 ? -1.0f : 1.0f);
    current->Flip();
}

void CCameraCtrl::Flip() {
    if (m_pCamera != nullptr) {
        m_pCamera->Flip();
    }
}

void CCameraCtrl::RequestDefaultCamera(bool keepView) {
    m_eRequest = CAMERA_KIND_BACK;
    m_bKeepView = keepView ? 1 : 0;
    m_iState = 0;
}

void CCameraCtrl::RequestStream(const Vyxlib::CKaz* kaz, bool syncMotion, bool trackCast) {
    m_StreamCamera.Reqest(m_pTarget, kaz, false, syncMotion, trackCast, false);
    m_eRequest = CAMERA_KIND_STREAM;
    m_bKeepView = 0;
    m_iState = 1;
}

void CCameraCtrl::RequestStreamNoTarget(const Vyxlib::CKaz* kaz, bool loop, bool reverse) {
    m_StreamCamera.Reqest(nullptr, kaz, loop, false, false, reverse);
    m_eRequest = CAMERA_KIND_STREAM;
    m_bKeepView = 0;
    m_bReverse = reverse ? 1 : 0;
    m_iState = 1;
}

void CCameraCtrl::RequestStreamSimple(const Vyxlib::CKaz* kaz) {
    RequestStreamNoTarget(kaz, false, false);
}

void CCameraCtrl::RequestCamera(std::uint32_t kind, bool keepView) {
    m_eRequest = kind;
    m_bKeepView = keepView ? 1 : 0;
}

Vyxlib::CCamera* CCameraCtrl::GetCamera(std::uint32_t* kind) const {
    if (kind != nullptr) {
        *kind = m_eKind;
    }
    return m_pCamera;
}

void CCameraCtrl::RequestShakeOn(CameraShake& s, bool busy, float strength, float time) {
    if (m_pCamera != nullptr && busy && s.remaining > 0.0f && s.strength > strength && s.total > 0.0f &&
        s.remaining / s.total > 0.5f) {
        return;
    }
    s.strength = strength;
    s.remaining = s.total = time;
    // Drawn z, y, x in that order.
    const float z = RandomUnit();
    const float y = RandomUnit();
    const float x = RandomUnit();
    s.direction = {x, y, z, 0.0f};
}

void CCameraCtrl::RequestShake(float strength, float time) {
    // A camera the test or stage set from outside has no channel of ours: treat it as busy.
    const bool busy =
        m_pRequestCamera == nullptr || m_pCamera != m_pRequestCamera || m_pRequestCamera->IsShake();
    RequestShakeOn(m_Shake, busy, strength, time);
    if (m_pRequestCamera != nullptr && m_pCamera == m_pRequestCamera) {
        m_pRequestCamera->SetShake(&m_Shake);
    }
}

void CCameraCtrl::RequestShake2(float strength, float time) {
    const bool busy =
        m_pRequestCamera == nullptr || m_pCamera != m_pRequestCamera || m_pRequestCamera->IsShake2();
    RequestShakeOn(m_Shake2, busy, strength, time);
    if (m_pRequestCamera != nullptr && m_pCamera == m_pRequestCamera) {
        m_pRequestCamera->SetShake2(&m_Shake2);
    }
}

void CCameraCtrl::SetImpact(std::int32_t mode, float value) {
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->SetImpact(mode, value);
    }
}

void CCameraCtrl::ReleaseImpact() {
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->ReleaseImpact();
    }
}

void CCameraCtrl::StartViewBlend(float frames) {
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->StartViewBlend(frames);
    }
}

void CCameraCtrl::StartParamBlend(float value, float frames) {
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->StartParamBlend(value, frames);
    }
}

void CCameraCtrl::EndParamBlend(float frames) {
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->EndParamBlend(frames);
    }
}

void CCameraCtrl::RequestZoom(float value, float time, float back) {
    // The back camera is the one that zooms; until it is embedded the current stand-in takes it.
    if (m_eRequest == CAMERA_KIND_BACK && m_pRequestCamera != nullptr) {
        m_pRequestCamera->SetZoom(value, time, back);
    }
}
