/*
 * Plays a recorded camera motion and places it in the world, optionally kept in front of walls and
 * turned by the pad's tilt. Reqest loads the motion into a work buffer, fixes its placement and
 * runs a first Update, so the view is set before the owner's own first step. Each Update samples
 * the motion, moves the result by the cast's matrix, tests it against the field and writes it to
 * the base camera. The sensor look comes last, as a turn of the finished eye. m_iPlaying gates it
 * all: at any value but 1, Update leaves the last view standing.
 */
#include "Game/Camera/StreamCamera.h"

#include "Game/Obj/Cast/Cast.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Vectors are rows here: matrix rows 0 to 2 are the axes and row 3 is the translation.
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
        // A row of zero length stays zero instead of being divided by zero.
        if (length > 0.0f) {
            for (int c = 0; c < 3; ++c) {
                r.m[row][c] /= length;
            }
        }
    }
    return r;
}

// Turning (1, 0, 0) about (0, 1, 0) by 90 degrees gives d = 0 and cross = (0, 0, -1), so the
// result is (0, 0, -1).
Vector4 RotateAbout(const Vector4& v, const Vector4& axis, float angle) {
    // Rodrigues' rotation; the axis is of unit length.
    const float c = std::cos(angle), s = std::sin(angle);
    const float d = v.x * axis.x + v.y * axis.y + v.z * axis.z;
    const Vector4 cross{axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x,
                        0.0f};
    return {v.x * c + cross.x * s + axis.x * d * (1.0f - c), v.y * c + cross.y * s + axis.y * d * (1.0f - c),
            v.z * c + cross.z * s + axis.z * d * (1.0f - c), 0.0f};
}

Vector4 Unit(const Vector4& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector4{v.x / length, v.y / length, v.z / length, 0.0f} : Vector4{};
}

// Radians of look per unit of sample change: a change of 0.1 moves a target by 5 degrees.
constexpr float kSensorDegrees = kPi / 180.0f * 50.0f;

} // namespace

// During the warm-up the reference follows the sample, so the first step after it measures from
// the last warm-up sample. Releasing the button keeps the angles reached and only sets the weight
// to zero, so the next hold eases in.
void StepSensorLook(StreamSensorLook& look, float dt, float sampleX, float sampleY, bool held) {
    look.sample = {sampleX, sampleY, 0.0f, 0.0f};
    if (look.warmUp > 0.0f) {
        look.warmUp -= dt;
        look.prevX = sampleX;
        look.prevY = sampleY;
        return;
    }
    if (!held) {
        look.weight = 0.0f;
        return;
    }
    const float dx = sampleX - look.prevX;
    const float dy = sampleY - look.prevY;
    // Smaller changes count as noise. The reference still moves on below, so a slow drift under
    // 0.001 per step never adds up to a turn.
    if (std::fabs(dx) > 0.001f) {
        look.pitchTarget -= dx * kSensorDegrees;
    }
    if (std::fabs(dy) > 0.001f) {
        look.yawTarget -= dy * kSensorDegrees;
    }
    look.prevX = sampleX;
    look.prevY = sampleY;
    look.yawTarget = std::remainder(look.yawTarget, 2.0f * kPi);
    // The targets are held to 30 degrees of yaw and 10 degrees of pitch to either side.
    look.yawTarget = std::clamp(look.yawTarget, -kPi / 6.0f, kPi / 6.0f);
    look.pitchTarget = std::clamp(look.pitchTarget, -kPi / 18.0f, kPi / 18.0f);
    look.pitch += (look.pitchTarget - look.pitch) * look.weight;
    look.yaw += (look.yawTarget - look.yaw) * look.weight;
    look.roll += (0.0f - look.roll) * look.weight;
    look.w += (1.0f - look.w) * look.weight;
    // Raised after use, so the first step after a release moves nothing. At dt = 1 the weight goes
    // 0, 0.05, 0.1 and reaches 1 after 20 steps.
    look.weight = std::min(look.weight + dt * 0.05f, 1.0f);
}

// Turns the offset from the target and adds it back, which keeps the eye's distance. The side axis
// is the cross product of up and view direction, so the two must not be parallel.
Vector4 TurnEyeBySensorLook(const StreamSensorLook& look, const Vector4& eye, const Vector4& target,
                            const Vector4& up) {
    const Vector4 unitUp = Unit(up);
    const Vector4 offset{eye.x - target.x, eye.y - target.y, eye.z - target.z, 0.0f};
    const Vector4 view = Unit({-offset.x, -offset.y, -offset.z, 0.0f});
    const Vector4 side = Unit({unitUp.y * view.z - unitUp.z * view.y, unitUp.z * view.x - unitUp.x * view.z,
                               unitUp.x * view.y - unitUp.y * view.x, 0.0f});
    // A roll about the view direction leaves the eye where it is.
    Vector4 turned = RotateAbout(offset, side, look.pitch);
    turned = RotateAbout(turned, unitUp, look.yaw);
    return {target.x + turned.x, target.y + turned.y, target.z + turned.z, 0.0f};
}

// No active field counts as no hit, and out is then left untouched. For a line from x = 0 to x =
// 10 that hits at x = 4, out gets x = 3.8.
bool CStreamCamera::CheckFieldLine(const Vector4& from, const Vector4& to, Vector4* out) {
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    TouchHit hit;
    if (field == nullptr || !field->HitWallLine(from, to, &hit)) {
        return false;
    }
    if (out != nullptr) {
        const Vector4 back = Unit({from.x - to.x, from.y - to.y, from.z - to.z, 0.0f});
        *out = {hit.point.x + back.x * 0.2f, hit.point.y + back.y * 0.2f, hit.point.z + back.z * 0.2f, 0.0f};
    }
    return true;
}

void ApplyMotionLens(CActCamera& camera, const Vyxlib::CKazInstance& motion) {
    // A motion written without an aspect keeps the camera's.
    const float aspect = motion.GetCameraValue0();
    if (aspect > 0.0f) {
        camera.SetAspect(aspect);
    }
    const float fov = motion.GetFov();
    if (fov > 0.0f) {
        camera.SetFov(fov);
    }
}

void CStreamCamera::SetSensorLook() {
    m_SensorLook = {};
    m_SensorLook.on = 1;
    m_SensorLook.warmUp = 40.0f;
    m_SensorLook.weight = 1.0f;
}

CStreamCamera::~CStreamCamera() {
    FreeWork();
}

// The buffer comes from one of two allocators and must go back to the same one; m_bFallbackWork
// remembers which, and the alignment has to match the one given to operator new.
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
    ClearSensorLook();
    CActCamera::Init();
    m_bFieldTest = 0;
    m_bFieldHit = 0;
    m_vOrigin = {};
    m_fFrameOffset = 0.0f;
    m_mBase = m_mBaseRot = kIdentityMatrix;
}

void CStreamCamera::Exit() {
    ClearSensorLook();
    m_Motion.Reset();
    FreeWork();
    CActCamera::Exit();
}

// The sensor look is cleared here, so SetSensorLook has to follow this call. m_bFieldTest,
// m_vOrigin and m_fFrameOffset are kept and already count in the first Update below, so they
// belong before it.
void CStreamCamera::Reqest(const CCast* cast, const Vyxlib::CKaz* kaz, bool loop, bool syncMotion,
                           bool trackCast, bool reverse) {
    ClearSensorLook();
    m_Motion.Reset();
    FreeWork();
    m_iPlaying = 1;
    m_bFieldHit = 0;
    m_pCast = cast;
    m_mBase = m_mBaseRot = kIdentityMatrix;
    m_bTrackCast = 0;
    if (cast != nullptr) {
        // A tracked cast has its matrix read again in each Update; otherwise the matrix of this
        // moment is kept. m_pCast is held in both cases because motion sync reads its animation
        // frame.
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
    // A null motion ends the request here, so kaz can be used freely below. A motion with no
    // channels asks for no buffer and goes on with the fallback.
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
    // The cast's frame replaces the motion's own. With a cast frame of 12.6 and no offset, dt = 1
    // shows frame 12 and dt = 0.5 shows 12.6; a negative sum becomes 0.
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
    // The origin is taken off before the matrix is applied, so it is measured in the motion's own
    // space.
    eye = {eye.x - m_vOrigin.x, eye.y - m_vOrigin.y, eye.z - m_vOrigin.z, 0.0f};
    target = {target.x - m_vOrigin.x, target.y - m_vOrigin.y, target.z - m_vOrigin.z, 0.0f};

    if (m_bTrackCast != 0) {
        if (m_pCast != nullptr) {
            Matrix44 world;
            m_pCast->GetWorldMatrix(&world, nullptr);
            eye = TransformPoint(world, eye);
            target = TransformPoint(world, target);
            // The unit rows keep a scaled cast from stretching the up vector.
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
        // The line runs from target to eye, and the eye moves to 0.2 before the hit on the
        // target's side: target z = 0, eye z = 10 and a hit at z = 7 give z = 6.8.
        if (field != nullptr && field->GetTouch() != nullptr &&
            field->CheckLineHit(target, eye, &hit, 0x7FFFFFFFu, false)) {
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
    ApplyMotionLens(*this, m_Motion);
    SetNearFar(0.1f, 10000.0f);
    CalcView();
    CalcProjection();
    if (!IsFrustumValid()) {
        CalcFrustum();
    }
    // The turn starts from this update's eye, so it does not pile up over frames. The view has to
    // be calculated again because the one above used the unturned eye.
    if (m_SensorLook.on != 0) {
        const Vyxlib::COrientationPad orientation(0);
        StepSensorLook(m_SensorLook, dt, orientation.GetX(), orientation.GetY(),
                       (Vyxlib::GetPadHeld() & Vyxlib::kPadR1) != 0);
        SetEye(TurnEyeBySensorLook(m_SensorLook, eye, target, up));
        CalcView();
    }
    // Tested after the view is written, so the motion's final frame is still shown.
    if (m_Motion.IsStopped()) {
        m_iPlaying = 0;
    }
}
