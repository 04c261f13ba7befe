/*
 * Plays one camera motion at a fixed point or on a cast, or lets the pad tilt the view.
 * StartStream allocates the work buffer, hands it to m_Motion and selects playing; Update then
 * runs PlayStream or ManualControl by m_iState and rebuilds view and projection from what they
 * set. m_pWork doubles as the sign that a motion is loaded: while it is null, PlayStream changes
 * nothing.
 */
#include "Game/Camera/QuickDemoCamera.h"

#include "Game/Camera/CameraMath.h"
#include "Game/Camera/StreamCamera.h"
#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <cmath>

using namespace cameramath;
using platform::os::DebugPrint;

CQuickDemoCamera::~CQuickDemoCamera() {
    FreeWork();
}

void CQuickDemoCamera::FreeWork() {
    if (m_pWork != nullptr) {
        Vyxlib::MemoryFree(m_pWork);
        m_pWork = nullptr;
    }
}

void CQuickDemoCamera::ClearDemoFields() {
    m_iState = 0;
    m_vOffset = m_vBase = m_vTurn = {};
    m_pCast = nullptr;
    m_fJitterTime = m_fJitterTotal = 0.0f;
    m_bJitter = m_bJitterPhase = 0;
}

void CQuickDemoCamera::Init() {
    FreeWork();
    ClearDemoFields();
    CActCamera::Init();
    m_Motion.Reset();
}

void CQuickDemoCamera::Exit() {
    CActCamera::Exit();
    m_Motion.Reset();
    FreeWork();
    ClearDemoFields();
}

// A failed start has already dropped the previous motion, while cast, base and state keep their
// old values. Turn and jitter carry over from before the call either way.
bool CQuickDemoCamera::StartStream(const QuickDemoParam& param) {
    FreeWork();
    m_Motion.Reset();
    const std::int32_t channels = param.kaz != nullptr ? param.kaz->GetJointCount() : 0;
    if (channels > 0) {
        m_pWork = Vyxlib::MemoryAllocAlign(32, Vyxlib::CKazInstance::CalcBufferSize(channels), __FILE__,
                                           __func__, __LINE__);
    }
    if (m_pWork == nullptr) {
        DebugPrint("CQuickDemoCamera: a quick demo of %d channels has no work buffer; not started\n",
                   channels);
        return false;
    }
    m_Motion.Construct(channels, m_pWork);
    m_Motion.SetKaz(param.kaz);
    m_Motion.SetLoopStart(param.startFrame);
    m_Motion.SetFrame(param.startFrame);
    m_Motion.SetEndFrame(param.endFrame);
    m_Motion.SetLoop(param.loop != 0);
    m_pCast = param.cast;
    m_vBase = param.base;
    // Only y and z are written: an x given through SetOffset stays, but its y and z count only
    // when set after the start.
    m_vOffset.y = 0.5f;
    m_vOffset.z = 6.0f;
    m_iState = 0;
    return true;
}

void CQuickDemoCamera::StartJitter(float time) {
    m_fJitterTime = m_fJitterTotal = time;
    m_bJitter = 1;
    m_bJitterPhase = 0;
}

void CQuickDemoCamera::Update(float dt) {
    if (m_iState == 0) {
        PlayStream(dt);
    } else {
        ManualControl(dt);
    }
    CalcView();
    CalcProjection();
    if (!IsFrustumValid()) {
        CalcFrustum();
    }
}

// With a cast only the translation of its world matrix is added; its rotation, m_vBase and
// m_vOffset play no part. The result is built before it is stored, so out may be point itself, as
// in PlayStream.
Vector4* CQuickDemoCamera::ToWorld(Vector4* out, const Vector4& point) const {
    if (m_pCast != nullptr) {
        Matrix44 world;
        m_pCast->GetWorldMatrix(&world, nullptr);
        *out = {point.x + world.m[3][0], point.y + world.m[3][1], point.z + world.m[3][2], 0.0f};
    } else {
        *out = Add(Add(point, m_vBase), m_vOffset);
        out->w = 0.0f;
    }
    return out;
}

void CQuickDemoCamera::PlayStream(float dt) {
    if (m_pWork == nullptr) {
        return;
    }
    m_Motion.SetSpeed(dt);
    m_Motion.Update(1.0f);
    Vector4 eye, up, target;
    m_Motion.GetEye(&eye);
    m_Motion.GetUp(&up);
    m_Motion.GetTarget(&target);
    const float s = std::sin(m_vTurn.y), c = std::cos(m_vTurn.y);
    // Taken before eye is overwritten, as both lines below need the old values. With a turn of pi
    // / 2, an eye 6 units along z from the target ends 6 units along x.
    const float dx = eye.x - target.x, dz = eye.z - target.z;
    eye.x = target.x + dz * s + dx * c;
    eye.z = target.z - dx * s + dz * c;
    ToWorld(&eye, eye);
    ToWorld(&target, target);
    if (m_bJitter != 0) {
        m_fJitterTime -= dt;
        if (m_fJitterTime <= 0.0f) {
            m_fJitterTime = 0.0f;
            m_bJitter = 0;
        }
        m_bJitterPhase ^= 1;
        // The shake comes on every second update and shrinks with the time left: with 4 of 10
        // left, fade is 0.4 and each offset stays within 0.02. A total of zero would divide by
        // zero.
        if (m_bJitterPhase != 0 && m_fJitterTotal > 0.0f) {
            const float fade = m_fJitterTime / m_fJitterTotal;
            eye.x += (static_cast<float>(Vyxlib::Rand() % 1000) * 0.001f * 0.1f - 0.05f) * fade;
            eye.y += (static_cast<float>(Vyxlib::Rand() % 1000) * 0.001f * 0.1f - 0.05f) * fade;
        }
    }
    SetEye(eye);
    SetUp(up);
    SetTarget(target);
    ApplyMotionLens(*this, m_Motion);
}

void CQuickDemoCamera::ManualControl(float) {
    // The first call after a look-at view only converts eye and target into angles; the pad is
    // read from the next call on.
    if (GetViewMode() == Vyxlib::kViewModeLookAt) {
        Vector4 angles;
        GetViewAngles(&angles);
        SetRotation(angles);
        SetViewMode(Vyxlib::kViewModeRotation);
        return;
    }
    const Vyxlib::CPad pad(0);
    Vector4 angles = Current().m_Rotation;
    constexpr float kStep = 0.017453292f;
    if ((pad.m_pressed & Vyxlib::kPadUp) != 0) {
        angles.x += kStep;
    }
    if ((pad.m_pressed & Vyxlib::kPadDown) != 0) {
        angles.x -= kStep;
    }
    SetRotation(angles);
}

Vector4* CQuickDemoCamera::GetViewAngles(Vector4* out) const {
    Vector4 eye, target;
    GetEye(&eye, false);
    GetTarget(&target, false);
    const Vector4 d = Sub(eye, target);
    const float yaw = GetAngleOf(d);
    const float pitch = GetAngleOf({-d.y, d.y, d.z, 0.0f});
    *out = {pitch, yaw, 0.0f, 0.0f};
    return out;
}

float CQuickDemoCamera::GetAngleOf(const Vector4& v) const {
    if (Dot3(v, v) <= 0.0f) {
        return 0.0f;
    }
    const float c = Normalize3(v).z;
    if (std::fabs(c) < 0.01f) {
        return v.x < 0.0f ? -kPi / 2.0f : kPi / 2.0f;
    }
    // Both branches come to (1 - c) * pi / 2. For v = (3, 0, 4), c is 0.8 and the angle 0.2 * 90 =
    // 18 degrees; with x = -3 it is -18.
    const float angle = c > 0.0f ? (1.0f - c) * kPi / 2.0f : -c * kPi / 2.0f + kPi / 2.0f;
    return v.x < 0.0f ? -angle : angle;
}
