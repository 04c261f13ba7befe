#include "Game/Camera/StreamCamera.h"

#include "Game/Obj/Cast/Cast.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

Vector4 TransformPoint(const Matrix44& m, const Vector4& v) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2], 0.0f};
}

Vector4 TransformDirection(const Matrix44& m, const Vector4& v) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], 0.0f};
}

Matrix44 WithoutTranslation(Matrix44 m) {
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
    return m;
}

// The rotation rows at unit length, without translation.
Matrix44 UnitRotation(const Matrix44& m) {
    Matrix44 r = WithoutTranslation(m);
    for (int row = 0; row < 3; ++row) {
        const float length =
            std::sqrt(r.m[row][0] * r.m[row][0] + r.m[row][1] * r.m[row][1] + r.m[row][2] * r.m[row][2]);
        if (length > 0.0f) {
            for (int c = 0; c < 3; ++c) {
                r.m[row][c] /= length;
            }
        }
    }
    return r;
}

} // namespace

CStreamCamera::~CStreamCamera() {
    FreeWork();
}

void CStreamCamera::FreeWork() {
    if (m_pWork != nullptr) {
        if (m_bFallbackWork) {
            ::operator delete (m_pWork, std::align_val_t{32});
        } else {
            Vyxlib::MemoryFree(m_pWork);
        }
    }
    m_pWork = nullptr;
    m_bFallbackWork = false;
}

void CStreamCamera::Init() {
    FreeWork();
    m_iPlaying = 0;
    m_pCast = nullptr;
    m_Motion.Reset();
    CActCamera::Init();
    m_bFieldTest = 0;
    m_bFieldHit = 0;
    m_vOrigin = {};
    m_fFrameOffset = 0.0f;
    m_mBase = m_mBaseRot = kIdentityMatrix;
}

void CStreamCamera::Exit() {
    m_Motion.Reset();
    FreeWork();
    CActCamera::Exit();
}

void CStreamCamera::Reqest(const CCast* cast, const Vyxlib::CKaz* kaz, bool loop, bool syncMotion,
                           bool trackCast, bool reverse) {
    m_Motion.Reset();
    FreeWork();
    m_iPlaying = 1;
    m_bFieldHit = 0;
    m_pCast = cast;
    m_mBase = m_mBaseRot = kIdentityMatrix;
    m_bTrackCast = 0;
    if (cast != nullptr) {
        if (trackCast) {
            m_bTrackCast = 1;
        } else {
            cast->GetWorldMatrix(&m_mBase, nullptr);
            m_mBaseRot = WithoutTranslation(m_mBase);
        }
    }
    m_bSyncMotion = syncMotion ? 1 : 0;
    m_bReverse = reverse ? 1 : 0;

    const std::int32_t channels = kaz != nullptr ? kaz->GetJointCount() : 0;
    const std::uint64_t size = channels > 0 ? Vyxlib::CKazInstance::CalcBufferSize(channels) : 0;
    if (size > 0) {
        m_pWork = Vyxlib::MemoryAllocAlign(32, size, __FILE__, __func__, __LINE__);
    }
    if (m_pWork == nullptr) {
        // Too many channels for the fallback means nothing to play.
        if (size > kFallbackWorkSize || kaz == nullptr) {
            m_iPlaying = 0;
            return;
        }
        m_pWork = ::operator new (kFallbackWorkSize, std::align_val_t{32});
        m_bFallbackWork = true;
    }
    m_Motion.Construct(channels, m_pWork);
    m_Motion.SetKaz(kaz);
    m_Motion.SetLoop(loop);
    float firstStep = 0.0f;
    if (reverse) {
        const float last = static_cast<float>(kaz->GetFrameCount());
        m_Motion.SetFrame(last);
        m_Motion.SetLoopStart(last);
        m_Motion.SetEndFrame(0.0f);
        firstStep = syncMotion ? -1.0f : 0.0f;
    } else {
        firstStep = syncMotion ? 1.0f : 0.0f;
    }
    Update(firstStep);
}

void CStreamCamera::Update(float dt) {
    if (m_iPlaying != 1) {
        return;
    }
    m_Motion.SetSubFrame(dt < 0.97f);
    if (m_pCast != nullptr && m_bSyncMotion != 0) {
        // Whole-frame steps show whole frames; slower steps interpolate between them.
        float frame = std::max(m_pCast->GetAnimFrame(m_pCast->GetBodyPart()) + m_fFrameOffset, 0.0f);
        if (dt >= 0.97f) {
            frame = std::trunc(frame);
        }
        m_Motion.SetFrame(frame);
    }
    m_Motion.SetSpeed(dt);
    m_Motion.Update(1.0f);

    Vector4 eye, up, target;
    m_Motion.GetEye(&eye);
    m_Motion.GetUp(&up);
    m_Motion.GetTarget(&target);
    eye = {eye.x - m_vOrigin.x, eye.y - m_vOrigin.y, eye.z - m_vOrigin.z, 0.0f};
    target = {target.x - m_vOrigin.x, target.y - m_vOrigin.y, target.z - m_vOrigin.z, 0.0f};

    if (m_bTrackCast != 0) {
        if (m_pCast != nullptr) {
            Matrix44 world;
            m_pCast->GetWorldMatrix(&world, nullptr);
            eye = TransformPoint(world, eye);
            target = TransformPoint(world, target);
            up = TransformDirection(UnitRotation(world), up);
        }
    } else {
        eye = TransformPoint(m_mBase, eye);
        target = TransformPoint(m_mBase, target);
        up = TransformDirection(m_mBaseRot, up);
    }

    if (m_bFieldTest != 0) {
        m_bFieldHit = 0;
        const CFieldCtrl* field = CFieldCtrl::GetActive();
        TouchHit hit;
        if (field != nullptr && field->GetTouch() != nullptr &&
            field->CheckLineHit(target, eye, &hit, 0x7FFFFFFFu, true)) {
            Vector4 d{target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            if (length > 0.0f) {
                d = {d.x / length, d.y / length, d.z / length, 0.0f};
            }
            eye = {hit.point.x + d.x * 0.2f, hit.point.y + d.y * 0.2f, hit.point.z + d.z * 0.2f, 0.0f};
            m_bFieldHit = 1;
        }
    }

    SetEye(eye);
    SetUp(up);
    SetTarget(target);
    // The motion's camera value 0 is its aspect; a motion written without one keeps the camera's.
    const float aspect = m_Motion.GetCameraValue0();
    if (aspect > 0.0f) {
        SetAspect(aspect);
    }
    const float fov = m_Motion.GetFov();
    if (fov > 0.0f) {
        SetFov(fov);
    }
    SetNearFar(0.1f, 10000.0f);
    CalcView();
    CalcProjection();
    if (!IsFrustumValid()) {
        CalcFrustum();
    }
    if (m_Motion.IsStopped()) {
        m_iPlaying = 0;
    }
}
