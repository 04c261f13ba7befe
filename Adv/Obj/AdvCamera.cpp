/*
 * Drives the story camera each frame from one of three sources: a recorded stream, a directly set
 * eye and rotation, or an orbit round a look-at point. Update first advances any move, turn, zoom
 * and shake, then lets the flag bits choose the source, stream before direct before orbit, and
 * rebuilds view and projection from it. Streams play out of one buffer owned by this object, so
 * ReadyCamStream must have allocated it before StartCamStream will accept anything. Setting the
 * position or rotation directly ends a playing stream.
 */
#include "Adv/Obj/AdvCamera.h"

#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Physics/PhysicsMath.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <cmath>
#include <cstring>

namespace {

float LengthSq3(const Vector4& v) {
    return phys::Dot3(v, v);
}

// Rounds up to a multiple of 32: 33 becomes 64, while 64 stays 64.
std::int32_t RoundUp32(std::int32_t n) {
    return (n + 31) & ~31;
}

// The story's camera motions, usable only once their file is built.
std::int32_t MotionCount() {
    return CResManager::IsBuilt(CAdvCamera::kMotionFile) ? CResManager::GetKazNum(CAdvCamera::kMotionFile)
                                                         : 0;
}

// Does not check that the file is built. Callers keep the index below MotionCount, which is 0
// until then.
const Vyxlib::CKaz* Motion(std::int32_t i) {
    return CResManager::GetKaz(CAdvCamera::kMotionFile, i);
}

} // namespace

CAdvCamera::CAdvCamera() = default;

CAdvCamera::~CAdvCamera() {
    // Exit has normally freed it; a camera dropped without Exit must not leak it.
    FreeStreamBuffer();
}

// Clears every flag, including the one that records the stream buffer, so Init and Exit free the
// buffer first. Otherwise the memory would be held while StartCamStream refused to use it.
void CAdvCamera::ClearOwn() {
    m_defaultDistance = m_defaultHeight = 0.0f;
    m_distance = m_height = 0.0f;
    m_zoom = 0.0f;
    m_moveDivisor = m_rotateDivisor = m_zoomDivisor = m_zoomTarget = 0.0f;
    m_lookAt = m_moveTarget = m_moveVelocity = m_rotation = m_attachOffset = m_rotationTarget = Vector4{};
    m_attach = nullptr;
    m_moveMode = 0;
    m_shakeToggle = 0;
    m_shakeFrames = 0.0f;
    m_flags = 0;
}

// May be called repeatedly. The playing flag goes with the buffer, because a stream updated
// afterwards would work in freed memory.
void CAdvCamera::FreeStreamBuffer() {
    if (m_streamBuffer != nullptr) {
        Vyxlib::MemoryFree(m_streamBuffer);
    }
    m_streamBuffer = nullptr;
    m_streamSize = 0;
    m_flags &= ~(kStreamBuffer | kStreamPlaying);
}

void CAdvCamera::Init() {
    FreeStreamBuffer();
    Vyxlib::CCamera::Init();
    // The base's set-up goes through the eye and rotation setters, which would mark direct driving.
    ClearOwn();
    SetViewMode(Vyxlib::kViewModeLookAt);
    SetNearFar(0.1f, 10000.0f);
    // Zoom is a percentage: at 100 the orbit distance is used unscaled.
    m_zoom = 100.0f;
    m_stream.Reset();
    CalcView();
    CalcProjection();
    if (!IsFrustumValid()) {
        CalcFrustum();
    }
}

void CAdvCamera::Exit() {
    m_stream.Reset();
    FreeStreamBuffer();
    ClearOwn();
}

void CAdvCamera::SetPosition(const Vector4& eye) {
    Vyxlib::CCamera::SetEye(eye);
    // Without dropping the stream flag, the next Update would overwrite this eye with the
    // stream's.
    m_flags = (m_flags | kDirectMode) & ~kStreamPlaying;
}

void CAdvCamera::SetRotation(const Vector4& angles) {
    Vyxlib::CCamera::SetRotation(angles);
    // What was set is what a read gives back, whichever way the last view was built.
    Current().m_RotationValid = true;
    m_flags = (m_flags | kDirectMode) & ~kStreamPlaying;
}

// Move, turn and zoom take one step per call whatever the speed; only the shake's countdown and
// the stream scale with it. They also advance while a stream or direct driving hides the orbit.
void CAdvCamera::Update(float speed) {
    m_speed = speed;
    if ((m_flags & kMoving) != 0) {
        UpdateMove();
    }
    if ((m_flags & kRotating) != 0) {
        UpdateRotate();
    }
    if ((m_flags & kZooming) != 0) {
        UpdateZoom();
    }
    if ((m_flags & kShaking) != 0) {
        UpdateShake();
    }
    if ((m_flags & kStreamPlaying) != 0) {
        SetViewMode(Vyxlib::kViewModeLookAt);
        UpdateCamStream(speed);
    } else if ((m_flags & kDirectMode) != 0) {
        SetViewMode(Vyxlib::kViewModeRotation);
        UpdateDirect();
    } else {
        SetViewMode(Vyxlib::kViewModeLookAt);
        UpdateOrbit();
    }
    CalcView();
    CalcProjection();
    if (!IsFrustumValid()) {
        CalcFrustum();
    }
    // The toggle flips on each shaking frame, so the view is shifted on every other one. Each
    // offset runs from -0.01 to just under 0.01. It goes into the finished view matrix, not into
    // the eye or target, and so does not feed into the next frame's orbit.
    if ((m_flags & kShaking) != 0 && m_shakeToggle != 0) {
        Vector4 offset{static_cast<float>(Vyxlib::Random() % 1000u) * 0.001f * 0.02f - 0.01f,
                       static_cast<float>(Vyxlib::Random() % 1000u) * 0.001f * 0.02f - 0.01f, 0.0f, 0.0f};
        if (m_attach != nullptr) {
            Matrix44 world;
            m_attach->GetWorldMatrix(&world, nullptr);
            // With a cast attached, the shift follows that cast's axes and not the world's.
            offset = phys::TransformDir(offset, world);
        }
        Matrix44 view;
        GetViewMatrix(&view, false);
        view.m[3][0] += offset.x;
        view.m[3][1] += offset.y;
        view.m[3][2] += offset.z;
        view.m[3][3] = 1.0f;
        SetViewMatrix(view, false);
    }
    // In rotation mode up and target are not inputs, so they are derived here from the view to
    // agree with it. The columns of its rotation part are the camera's axes, and the camera looks
    // down its negative z: an unrotated view gives up (0, 1, 0) and a target one unit from the eye
    // towards -z.
    if (GetViewMode() == Vyxlib::kViewModeRotation) {
        Matrix44 view;
        GetViewMatrix(&view, false);
        Vector4 eye;
        GetEye(&eye, false);
        Vyxlib::CCamera::SetUp(Vector4{view.m[0][1], view.m[1][1], view.m[2][1], 0.0f});
        Vyxlib::CCamera::SetTarget(
            Vector4{eye.x - view.m[0][2], eye.y - view.m[1][2], eye.z - view.m[2][2], 1.0f});
    }
}

// Replaces the whole rotation, so pitch and roll return to zero, and places the eye at once
// without waiting for Update.
void CAdvCamera::SetOrbit(const Vector4& point, float yaw) {
    m_lookAt = point;
    m_rotation = Vector4{0.0f, yaw, 0.0f, 0.0f};
    UpdateOrbit();
}

// Mode 0 moves in equal steps; any other mode eases out. A new call replaces a move still under
// way.
void CAdvCamera::MoveTo(const Vector4& target, float frames, std::int32_t mode) {
    m_moveTarget = target;
    m_moveDivisor = frames;
    m_moveMode = mode;
    m_flags |= kMoving;
    // One frame or less lands at once, which also keeps a zero frame count away from the division
    // below.
    if (frames <= 1.0f) {
        m_lookAt = target;
        UpdateOrbit();
        m_flags &= ~kMoving;
        return;
    }
    if (mode == 0) {
        const Vector4 d = phys::Sub(target, m_lookAt);
        // 30 units over 60 frames gives 0.5 a frame, fixed here and not recomputed during the
        // move.
        m_moveVelocity = Vector4{d.x / frames, d.y / frames, d.z / frames, 0.0f};
    }
}

// The delta counts from the current rotation, not from a pending target, so a call made mid-turn
// drops what was left of the earlier turn.
void CAdvCamera::RotateBy(const Vector4& delta, float frames) {
    m_rotationTarget = Vector4{m_rotation.x + delta.x, m_rotation.y + delta.y, m_rotation.z + delta.z, 0.0f};
    m_rotateDivisor = frames;
    m_flags |= kRotating;
    // Unlike MoveTo, this does not reposition the eye; the orbit takes up the new angles on the
    // next Update. Values above 0.1 but below 1 land on the first UpdateRotate.
    if (frames <= 0.1f) {
        m_rotation = m_rotationTarget;
        m_flags &= ~kRotating;
    }
}

void CAdvCamera::ZoomTo(float zoom, float frames) {
    m_zoomTarget = zoom;
    m_zoomDivisor = frames;
    m_flags |= kZooming;
    if (frames <= 0.1f) {
        m_zoom = zoom;
        m_flags &= ~kZooming;
    }
}

void CAdvCamera::Shake(float frames) {
    m_shakeFrames = frames;
    // Starting from 0 makes the first Update flip it to 1, so the shake shows at once.
    m_shakeToggle = 0;
    m_flags |= kShaking;
}

void CAdvCamera::StopShake() {
    m_shakeFrames = 0.0f;
    m_flags &= ~kShaking;
}

// Puts the eye on a sphere round the raised look-at point. Zero angles place it on the +z side,
// and a positive pitch places it below the target.
void CAdvCamera::UpdateOrbit() {
    const Vector4 target{m_lookAt.x, m_lookAt.y + m_height, m_lookAt.z, 1.0f};
    // A distance of 10 at zoom 200 becomes 5. A zoom of zero or less leaves the distance unscaled,
    // which avoids dividing by zero.
    const float d = m_zoom > 0.0f ? m_distance * 100.0f / m_zoom : m_distance;
    const float c = std::cos(m_rotation.x);
    Vyxlib::CCamera::SetTarget(target);
    Vyxlib::CCamera::SetEye(Vector4{target.x + d * c * std::sin(m_rotation.y),
                                    target.y - d * std::sin(m_rotation.x),
                                    target.z + d * c * std::cos(m_rotation.y), 1.0f});
}

// Each eased step divides the rest by a divisor that shrinks every frame; once it falls below 1 a
// step would pass the target (and below 0.5 swing ever wider), so the step lands there instead.
void CAdvCamera::UpdateMove() {
    const Vector4 rest = phys::Sub(m_moveTarget, m_lookAt);
    if (m_moveMode != 0) {
        // The length is squared, so 0.0025 means within 0.05 units of the target.
        if (LengthSq3(rest) >= 0.0025f && m_moveDivisor >= 1.0f) {
            m_lookAt = Vector4{m_lookAt.x + rest.x / m_moveDivisor, m_lookAt.y + rest.y / m_moveDivisor,
                               m_lookAt.z + rest.z / m_moveDivisor, m_lookAt.w};
            // Starting from a divisor of 10, the sixteenth call finds it at about 0.87 and lands,
            // if the distance test has not ended the move earlier.
            m_moveDivisor *= 0.85f;
        } else {
            m_lookAt = m_moveTarget;
            m_flags &= ~kMoving;
        }
        return;
    }
    // A step longer than the rest would overshoot, so it lands instead. One exactly as long is
    // still taken, and the next call finds no rest and ends the move.
    if (LengthSq3(m_moveVelocity) > LengthSq3(rest)) {
        m_lookAt = m_moveTarget;
        m_flags &= ~kMoving;
    } else {
        m_lookAt = Vector4{m_lookAt.x + m_moveVelocity.x, m_lookAt.y + m_moveVelocity.y,
                           m_lookAt.z + m_moveVelocity.z, m_lookAt.w};
    }
}

void CAdvCamera::UpdateRotate() {
    const Vector4 rest = phys::Sub(m_rotationTarget, m_rotation);
    if (LengthSq3(rest) >= 0.0001f && m_rotateDivisor >= 1.0f) {
        m_rotation = Vector4{m_rotation.x + rest.x / m_rotateDivisor, m_rotation.y + rest.y / m_rotateDivisor,
                             m_rotation.z + rest.z / m_rotateDivisor, 0.0f};
        m_rotateDivisor *= 0.85f;
    } else {
        m_rotation = m_rotationTarget;
        m_flags &= ~kRotating;
    }
}

void CAdvCamera::UpdateZoom() {
    // Lands once within one percentage point. The divisor shrinks more slowly than for moves and
    // turns: from 100 to 200 with a divisor of 10, the first step reaches 110 and the second about
    // 119.5.
    if (std::fabs(m_zoom - m_zoomTarget) >= 1.0f && m_zoomDivisor >= 1.0f) {
        m_zoom += (m_zoomTarget - m_zoom) / m_zoomDivisor;
        m_zoomDivisor *= 0.95f;
    } else {
        m_zoom = m_zoomTarget;
        m_flags &= ~kZooming;
    }
}

// When the countdown runs out the flag drops before Update tests it, so that frame is no longer
// shifted.
void CAdvCamera::UpdateShake() {
    m_shakeToggle ^= 1;
    m_shakeFrames -= m_speed;
    if (m_shakeFrames <= 0.0f) {
        m_shakeFrames = 0.0f;
        m_flags &= ~kShaking;
    }
}

// Only the second part needs rounding, as 64 per joint is already a multiple of 32. Three joints
// take 192 + 192 = 384 bytes, the 168 of the second part being rounded up.
std::int32_t CAdvCamera::StreamBytes(std::int32_t joints) {
    return joints * 64 + RoundUp32(joints * 56);
}

// Sizes the buffer for the largest motion in the file, so any accepted stream fits without a new
// allocation.
void CAdvCamera::ReadyCamStream() {
    const std::int32_t count = MotionCount();
    std::int32_t needed = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const Vyxlib::CKaz* kaz = Motion(i);
        const std::int32_t joints = kaz != nullptr ? kaz->GetJointCount() : 0;
        if (joints < 0 || joints > kMaxStreamJoints) {
            platform::os::DebugPrint("CAdvCamera::ReadyCamStream: file %d motion %d has %d joints: skipped\n",
                                     kMotionFile, i, joints);
            continue;
        }
        const std::int32_t bytes = StreamBytes(joints);
        needed = bytes > needed ? bytes : needed;
    }
    // With nothing to size for, such as a file not yet built, an existing buffer is left as it is.
    if (needed < 1) {
        return;
    }
    // This also ends a stream that is playing from the old buffer.
    FreeStreamBuffer();
    const std::int32_t size = RoundUp32(needed);
    m_streamBuffer =
        Vyxlib::MemoryAllocAlign(32, static_cast<std::uint64_t>(size), __FILE__, __func__, __LINE__);
    if (m_streamBuffer == nullptr) {
        platform::os::DebugPrint("CAdvCamera::ReadyCamStream: no %d bytes for the streams: none will play\n",
                                 size);
        return;
    }
    m_streamSize = size;
    m_flags |= kStreamBuffer;
}

// A refused stream changes nothing: whatever was playing goes on with its own cast.
void CAdvCamera::StartCamStream(CCast* cast, const AdvCameraStream& stream) {
    const std::int32_t count = MotionCount();
    if ((m_flags & kStreamBuffer) == 0 || stream.motion < 0 || stream.motion >= count) {
        platform::os::DebugPrint("CAdvCamera::StartCamStream: stream %d of %d not played\n", stream.motion,
                                 count);
        return;
    }
    const Vyxlib::CKaz* kaz = Motion(stream.motion);
    // Turns away motions that ReadyCamStream skipped for having too many joints, since the buffer
    // was not sized for them.
    if (kaz == nullptr || StreamBytes(kaz->GetJointCount()) > m_streamSize) {
        platform::os::DebugPrint("CAdvCamera::StartCamStream: stream %d does not fit its buffer\n",
                                 stream.motion);
        return;
    }
    // The buffer is shared by successive streams, so the previous one's contents are wiped before
    // the new one is built in it.
    std::memset(m_streamBuffer, 0, static_cast<std::size_t>(m_streamSize));
    m_stream.Reset();
    m_stream.Construct(kaz->GetJointCount(), m_streamBuffer);
    m_stream.SetKaz(kaz);
    m_stream.SetLoopStart(static_cast<float>(stream.start));
    m_stream.SetFrame(static_cast<float>(stream.start));
    // An end of zero or less means the motion's own last frame count.
    m_stream.SetEndFrame(static_cast<float>(stream.end > 0 ? stream.end : kaz->GetFrameCount()));
    m_stream.SetLoop(stream.loop != 0);
    // The cast is borrowed and may be null, in which case the stream's coordinates are used as
    // they are. It must outlive its use here, because its world matrix is read on later frames.
    m_attach = cast;
    m_flags |= kStreamPlaying;
    platform::os::DebugPrint("CAdvCamera: stream %d plays frames %d to %d%s\n", stream.motion, stream.start,
                             stream.end > 0 ? stream.end : kaz->GetFrameCount(),
                             stream.loop != 0 ? ", looping" : "");
}

void CAdvCamera::UpdateCamStream(float speed) {
    m_stream.SetSpeed(speed);
    m_stream.Update(1.0f);
    Vector4 eye, up, target;
    m_stream.GetEye(&eye);
    m_stream.GetUp(&up);
    m_stream.GetTarget(&target);
    if (m_attach != nullptr) {
        Matrix44 world;
        m_attach->GetWorldMatrix(&world, nullptr);
        eye = phys::TransformPoint(eye, world);
        target = phys::TransformPoint(target, world);
        // Up is a direction, so it takes no translation from the cast, unlike eye and target. The
        // attach offset is added after the transform and therefore runs along world axes.
        up = phys::TransformDir(up, world);
        eye = Vector4{eye.x + m_attachOffset.x, eye.y + m_attachOffset.y, eye.z + m_attachOffset.z, 1.0f};
        target = Vector4{target.x + m_attachOffset.x, target.y + m_attachOffset.y,
                         target.z + m_attachOffset.z, 1.0f};
    }
    Vyxlib::CCamera::SetEye(eye);
    Vyxlib::CCamera::SetUp(up);
    Vyxlib::CCamera::SetTarget(target);
    const float aspect = m_stream.GetCameraValue0();
    // A zero, negative or non-finite value would spoil the projection, so the last good aspect is
    // kept; the field of view below is treated the same way.
    if (aspect > 0.0f && std::isfinite(aspect)) {
        SetAspect(aspect);
    }
    const float fov = m_stream.GetFov();
    if (fov > 0.0f && std::isfinite(fov)) {
        SetFov(fov);
    }
}

// A looping stream counts as ended because it never reaches an end, so a caller waiting on this is
// not held up forever. No stream at all counts as ended too.
bool CAdvCamera::IsCamStreamEnd() const {
    return (m_flags & kStreamPlaying) == 0 || m_stream.IsLoop() || m_stream.IsEndPassed() ||
           m_stream.IsStopped();
}

// Gives a unit direction with x as pitch and y as yaw: zero angles point along +z, and a yaw of 90
// degrees along +x. UpdateOrbit offsets its eye from the target by this same formula.
Vector4 CAdvCamera::ViewDirection(const Vector4& angles) {
    const float c = std::cos(angles.x);
    return Vector4{std::sin(angles.y) * c, -std::sin(angles.x), std::cos(angles.y) * c, 0.0f};
}
