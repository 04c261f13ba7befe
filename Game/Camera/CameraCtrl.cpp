/*
 * Runs five embedded cameras and moves between them in two steps: a request records the wanted
 * kind in m_eRequest, and ApplyRequest later makes that camera current, hands the old view or
 * field of view over and gives it a first step. Update adds its own requests from the lock-on and
 * horizontal state, then steps the current camera. View queries and Flip go to m_pCamera, while
 * impacts and blends go to m_pRequestCamera; the two differ only when m_pCamera is set from
 * outside. Init has to run before the rest, since it publishes the control and picks the first
 * camera.
 */
#include "Game/Camera/CameraCtrl.h"

#include "Game/Camera/CameraMath.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

using platform::os::DebugPrint;

namespace {
// Set and cleared by the scene that owns the control; read on the update worker.
CCameraCtrl* g_cameraCtrl = nullptr;

// Values come in steps of one hundredth: a remainder of 150 gives 0.5, and the largest, 199, gives
// 0.99 rather than 1.
float RandomUnit() {
    return static_cast<float>(Vyxlib::StageRand() % 200 - 100) / 100.0f;
}
} // namespace

CCameraCtrl* CCameraCtrl::GetActive() {
    return g_cameraCtrl;
}

// Does not touch m_pCastRegistry, so a registry handed over earlier stays, while a target set
// earlier is dropped and must be set again.
void CCameraCtrl::Init() {
    m_iState = 0;
    m_eKind = m_eRequest = CAMERA_KIND_BACK;
    m_bKeepView = m_bReverse = 0;
    m_pTarget = nullptr;
    m_pTargetAct = nullptr;
    m_pEnemyCtrl = nullptr;
    m_iMode = 0;
    m_fImpact = m_fImpactCur = m_fImpactTime = m_fImpactTime2 = 0.0f;
    m_Shake = {};
    m_Shake2 = {};
    g_cameraCtrl = this;
    SetCastCamera(this);
    m_BackCamera.Init();
    m_StreamCamera.Init();
    m_LockOnCamera.Init();
    m_HorizontalCamera.Init();
    m_QuickDemoCamera.Init();
    m_pCamera = m_pRequestCamera = &m_BackCamera;
}

void CCameraCtrl::Exit() {
    m_BackCamera.Exit();
    m_StreamCamera.Exit();
    m_LockOnCamera.Exit();
    m_HorizontalCamera.Exit();
    m_QuickDemoCamera.Exit();
    // Another control may have run Init since and taken the global. After A.Init, B.Init, A.Exit
    // the match fails and B stays published.
    if (g_cameraCtrl == this) {
        g_cameraCtrl = nullptr;
        SetCastCamera(nullptr);
    }
}

// Null for 2 and for unknown numbers; ApplyRequest then keeps the camera it has.
CActCamera* CCameraCtrl::CameraOf(std::uint32_t kind) {
    switch (kind) {
    case CAMERA_KIND_BACK:
        return &m_BackCamera;
    case CAMERA_KIND_LOCKON:
        return &m_LockOnCamera;
    case CAMERA_KIND_STREAM:
        return &m_StreamCamera;
    case CAMERA_KIND_QUICKDEMO:
        return &m_QuickDemoCamera;
    case CAMERA_KIND_HORIZONTAL:
        return &m_HorizontalCamera;
    default:
        return nullptr;
    }
}

// The stream camera is not told here: it gets m_pTarget when RequestStream runs, so a later change
// of target does not reach a stream through this method.
void CCameraCtrl::SetTarget(const CCast* cast) {
    m_BackCamera.SetTargetCast(cast);
    m_LockOnCamera.SetTargetCast(cast);
    m_HorizontalCamera.SetTargetCast(cast);
    m_pTarget = cast;
    m_pTargetAct = CameraActCast(cast);
}

void CCameraCtrl::SetTarget(const CActCast* cast) {
    SetTarget(static_cast<const CCast*>(cast));
}

const CActCast* CCameraCtrl::LockOnTargetOf() const {
    const CameraTargetServices& services = GetCameraTargetServices();
    // The services are optional function pointers, so each is tested before its call; without them
    // the control behaves as if nothing were locked on.
    if (m_pTargetAct == nullptr || services.isLockOnMode == nullptr || services.lockOnTarget == nullptr ||
        !services.isLockOnMode(*m_pTargetAct)) {
        return nullptr;
    }
    return services.lockOnTarget(*m_pTargetAct);
}

bool CCameraCtrl::Update(float dt) {
    // Stays in force until RequestDefaultCamera or a started quick demo sets the state back to 0;
    // RequestCamera alone does not.
    if (m_iState == 1) {
        return false;
    }
    if (m_pTarget != nullptr) {
        // The rules look at the current kind, not the requested one, so they repeat their request
        // on each Update until ApplyRequest has switched. A rule that fires replaces a request
        // still pending.
        switch (m_eKind) {
        case CAMERA_KIND_BACK:
            // A horizontal partner wins over a lock-on target. There is no direct way from
            // horizontal to lock-on here: the back camera comes first and its rule then picks the
            // target.
            if (IsHorizontalMode()) {
                RequestCamera(CAMERA_KIND_HORIZONTAL, true);
            } else if (const CActCast* target = LockOnTargetOf()) {
                m_LockOnCamera.SetLockTarget(target);
                RequestCamera(CAMERA_KIND_LOCKON, true);
            }
            break;
        case CAMERA_KIND_HORIZONTAL:
            if (!IsHorizontalMode()) {
                RequestCamera(CAMERA_KIND_BACK, true);
            }
            break;
        case CAMERA_KIND_LOCKON:
            if (m_LockOnCamera.GetLockTarget() == nullptr) {
                RequestCamera(CAMERA_KIND_BACK, true);
                const CameraTargetServices& services = GetCameraTargetServices();
                if (m_pTargetAct != nullptr && services.clearLockOnTarget != nullptr) {
                    // The control is the followed character's camera owner: it drops the lost target.
                    services.clearLockOnTarget(const_cast<CActCast&>(*m_pTargetAct));
                }
            } else {
                const CameraTargetServices& services = GetCameraTargetServices();
                // A null stored here does not switch at once; the test above finds it on a later
                // Update and asks for the back camera.
                m_LockOnCamera.SetLockTarget(m_pTargetAct != nullptr && services.lockOnTarget != nullptr
                                                 ? services.lockOnTarget(*m_pTargetAct)
                                                 : nullptr);
            }
            break;
        default:
            break;
        }
    }
    if (m_pRequestCamera != nullptr && m_pCamera == m_pRequestCamera) {
        // The mutex is not recursive, so nothing the camera's Update calls may come back through
        // RequestShake or another locking method of this control.
        const std::lock_guard<std::mutex> lock(m_RequestLock);
        m_pRequestCamera->Update(dt);
    }
    return false;
}

void CCameraCtrl::ApplyRequest() {
    // Asking for the kind already current ends here, so the camera gets no FaceTarget, Reset or
    // extra step.
    if (m_eRequest == m_eKind) {
        return;
    }
    CActCamera* old = m_pRequestCamera;
    if (CActCamera* next = CameraOf(m_eRequest)) {
        m_pCamera = m_pRequestCamera = next;
    }
    // Taken over even when CameraOf found nothing, so an unknown kind is not tried again on each
    // walk.
    m_eKind = m_eRequest;
    DebugPrint("CCameraCtrl: camera %u%s\n", m_eKind, m_bKeepView != 0 ? " from the drawn view" : "");
    CActCamera* current = m_pRequestCamera;
    if (current == nullptr) {
        return;
    }
    if (old != nullptr && old != current) {
        // Keeping the view copies eye, target and up before the new camera faces its target, and
        // leaves out Reset. The cut takes over only the field of view and then resets.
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
    if (IsHorizontalMode()) {
        m_eRequest = CAMERA_KIND_HORIZONTAL;
    } else if (const CActCast* target = LockOnTargetOf()) {
        // The target must be in place before the switch, because Update reads a null lock target
        // as a lost one and would go back to the back camera.
        m_LockOnCamera.SetLockTarget(target);
        m_eRequest = CAMERA_KIND_LOCKON;
    } else {
        m_eRequest = CAMERA_KIND_BACK;
    }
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

void CCameraCtrl::RequestQuickDemo(const QuickDemoParam& param) {
    // Tried before any field changes, so a refused demo leaves an earlier pending request and the
    // state as they were.
    if (!m_QuickDemoCamera.StartStream(param)) {
        return;
    }
    m_eRequest = CAMERA_KIND_QUICKDEMO;
    m_bKeepView = 1;
    // Unlike the streams, the demo is stepped by Update. No rule there leaves this kind, so it
    // stays current until something else is requested.
    m_iState = 0;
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
    // Keeps the running shake only if it is strictly stronger and has more than half its time
    // left. With 12 of 20 remaining (0.6) a weaker request is dropped; with 10 of 20 (0.5) it
    // replaces the shake. Testing total first keeps the division from a zero divisor.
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
    // Inlining the draws into these braces would evaluate them left to right, x first, and turn
    // the same random sequence into another direction.
    s.direction = {x, y, z, 0.0f};
}

void CCameraCtrl::RequestShake(float strength, float time) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    // A camera the test or stage set from outside has no channel of ours: treat it as busy.
    const bool busy =
        m_pRequestCamera == nullptr || m_pCamera != m_pRequestCamera || m_pRequestCamera->IsShake();
    RequestShakeOn(m_Shake, busy, strength, time);
    // The camera is handed the address of the control's own record, so the record has to outlive
    // the camera's use of it. With a camera set from outside the record is still filled but not
    // attached.
    if (m_pRequestCamera != nullptr && m_pCamera == m_pRequestCamera) {
        m_pRequestCamera->SetShake(&m_Shake);
    }
}

void CCameraCtrl::RequestShake2(float strength, float time) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    const bool busy =
        m_pRequestCamera == nullptr || m_pCamera != m_pRequestCamera || m_pRequestCamera->IsShake2();
    RequestShakeOn(m_Shake2, busy, strength, time);
    if (m_pRequestCamera != nullptr && m_pCamera == m_pRequestCamera) {
        m_pRequestCamera->SetShake2(&m_Shake2);
    }
}

bool CCameraCtrl::GetCurrentView(Vector4* eye, Vector4* target) const {
    if (m_pCamera == nullptr) {
        return false;
    }
    m_pCamera->GetEye(eye, false);
    m_pCamera->GetTarget(target, false);
    return true;
}

void CCameraCtrl::StartCastImpact(float strength) {
    // With time left and a current strength of 0.5, a request of 0.3 is ignored and one of 0.5
    // restarts the impact. Once m_fImpactTime is down to 0, a weaker one is accepted too.
    if (m_iMode == 0 && !(m_fImpactTime > 0.0f && m_fImpactCur > strength)) {
        m_fImpact = m_fImpactCur = strength;
        m_fImpactTime = 30.0f;
        m_fImpactTime2 = 15.0f;
    }
}

void CCameraCtrl::SetImpact(std::int32_t mode, float value) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    // While a switch is pending this is still the old camera, so the impact is not passed on to
    // the requested one.
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->SetImpact(mode, value);
    }
}

void CCameraCtrl::ReleaseImpact() {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->ReleaseImpact();
    }
}

void CCameraCtrl::StartViewBlend(float frames) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->StartViewBlend(frames);
    }
}

void CCameraCtrl::StartViewOffset(std::uint32_t mode, const Vector4& offset, bool followYaw, bool followPitch,
                                  float frames) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->StartViewOffset(mode, offset, followYaw, followPitch, frames);
    }
}

void CCameraCtrl::StartParamBlend(float value, float frames) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->StartParamBlend(value, frames);
    }
}

void CCameraCtrl::EndParamBlend(float frames) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    if (m_pRequestCamera != nullptr) {
        m_pRequestCamera->EndParamBlend(frames);
    }
}

void CCameraCtrl::RequestZoom(float value, float time, float back) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    // Tests the request, not the current kind: a zoom is accepted as soon as the back camera is
    // asked for, and dropped once another kind is, even before ApplyRequest switches.
    if (m_eRequest == CAMERA_KIND_BACK) {
        m_BackCamera.SetZoom(value, time, back);
    }
}

float CCameraCtrl::CrowdFactor(const CCast& around) const {
    if (m_pCastRegistry == nullptr || m_pTargetAct == nullptr) {
        return 1.0f;
    }
    constexpr float kRangeSq = 225.0f;
    constexpr std::int32_t kPlayableLimit = 70;
    Vector4 at;
    around.GetPos(&at);
    float n = 0.0f;
    bool first = true;
    const std::int32_t slot = m_pCastRegistry->SearchNonObjTeam(m_pTargetAct->GetTeam());
    const std::uint32_t count = m_pCastRegistry->GetSearchNum(slot);
    for (std::uint32_t i = 0; i < count; ++i) {
        const CActCast* cast = m_pCastRegistry->GetSearchCast(slot, i);
        if (cast == nullptr || !IsCameraCharaType(cast->GetObjType()) || cast->GetVitality() <= 0.0f) {
            continue;
        }
        // The first live character adds 30 once, whatever its distance, so a single far one
        // already gives 1.09.
        if (first) {
            n += 30.0f;
            first = false;
        }
        Vector4 p;
        cast->GetPos(&p);
        const float dx = p.x - at.x, dy = p.y - at.y, dz = p.z - at.z;
        if (dx * dx + dy * dy + dz * dz < kRangeSq) {
            n += CameraCharaId(cast) < kPlayableLimit ? 20.0f : 2.0f;
        }
    }
    // Blends from 1 at n = 0 to 1.3 at n = 100 and stays there. One playable character in range
    // gives 30 + 20 = 50, hence 1.15; four give 110, hence 1.3.
    return n > 100.0f ? 1.3f : 1.0f - n / 100.0f + n / 100.0f * 1.3f;
}

float CCameraCtrl::FrameMove(const CCast& cast) {
    return cameramath::Distance3(CameraCastPos(cast), CameraCastPrevPos(cast));
}
