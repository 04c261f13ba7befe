/*
 * Loads camera motions and plays them back. CKaz takes a motion that also carries a camera block,
 * leaves loading and joint evaluation to CRuv, and adds a field of view and bounds. CKazInstance
 * keeps the play position, joint states and matrices: Construct comes first, then SetKaz, then
 * Update once per step, after which the getters read eye, target and up from the matrices. The
 * field of view is stored in the CKaz itself, so instances sharing one motion see the value of the
 * last evaluation.
 */
#include "Source_Dx11/Graphic/Gex2/Kaz.h"

#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace Vyxlib {
namespace {

// Joint 0 gives the eye, joint 1 the target, and joint 2 carries the focal length.
constexpr std::uint32_t kCameraJoints = 3;

float ReadFloat(const std::uint8_t* bytes, std::uint64_t offset) {
    float value = 0.0f;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

// The 16-bit value at byte 10 of the header; 0 means that there is no camera block.
std::uint16_t CameraBlockOffset(const std::uint8_t* bytes) {
    std::uint16_t offset = 0;
    std::memcpy(&offset, bytes + 10, 2);
    return offset;
}

// Full angle in radians; aperture and focal length must share a unit. 36 and 50 give 2 *
// atan(0.36), about 0.69. Using atan2 avoids a division, so focal length 0 with a positive
// aperture gives pi.
float FovFromAperture(float apertureMm, float focalLength) {
    return 2.0f * std::atan2(apertureMm, 2.0f * focalLength);
}

} // namespace

std::uint64_t CKaz::CalcDataSize(const void* data, std::uint64_t size) {
    const std::uint64_t motion = CRuv::CalcDataSize(data, size);
    return motion == 0 ? 0 : motion + kKazCameraBlockSize;
}

std::int32_t CKaz::SetData(void* data, std::uint64_t size, void* copy) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    // The size test comes before the reads at bytes 0 and 10.
    if (bytes == nullptr || size < 16 || std::memcmp(bytes, "ruv1", 4) != 0 ||
        CameraBlockOffset(bytes) == 0) {
        return -1;
    }
    const std::uint16_t camera = CameraBlockOffset(bytes);
    // Added in 64 bits, and the whole block must fit.
    if (std::uint64_t{camera} + kKazCameraBlockSize > size) {
        return -1;
    }
    float values[3];
    for (int i = 0; i < 3; ++i) {
        values[i] = ReadFloat(bytes, camera + 48 + 4 * i);
    }
    // Inches to millimetres: 1.5 becomes 38.1.
    const float aperture = ReadFloat(bytes, camera + 60) * 25.4f;
    const float focal = ReadFloat(bytes, camera + 68);
    // The camera values are read before Relocate gets the buffer, and stored only once it
    // succeeds.
    if (Relocate(bytes, size, copy, CalcDataSize(bytes, size), false) != 0) {
        return -1;
    }
    std::copy(values, values + 3, m_Values);
    m_ApertureMm = aperture;
    m_FocalLength = focal;
    m_Fov = FovFromAperture(aperture, focal);
    CalcBounds();
    return 0;
}

void CKaz::UpdateFov(const Matrix44* out) const {
    // The third joint's z translation times 100 is the focal length, so 0.5 means 50. With fewer
    // than three joints the earlier angle stays.
    if (out != nullptr && GetJointCount() > 2) {
        m_Fov = FovFromAperture(m_ApertureMm, 100.0f * out[2].m[3][2]);
    }
}

void CKaz::Evaluate(RuvJointState* states, Matrix44* out, float frame, bool interpolate) const {
    CRuv::Evaluate(states, out, frame, interpolate);
    UpdateFov(out);
}

void CKaz::EvaluateOrdered(RuvJointState* states, Matrix44* out, float frame, bool interpolate,
                           bool byOutput) const {
    CRuv::EvaluateOrdered(states, out, frame, interpolate, byOutput);
    UpdateFov(out);
}

// Finds the largest eye position on each axis over all whole frames. Without joints or frames the
// -FLT_MAX start values remain.
void CKaz::CalcBounds() {
    m_Bounds = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
    const std::int32_t joints = GetJointCount();
    if (joints <= 0) {
        return;
    }
    // Set-up time: the evaluator walks every joint of the motion, so it gets a state for each; only
    // the three camera joints are evaluated.
    std::vector<RuvJointState> states(static_cast<std::size_t>(joints));
    std::vector<Matrix44> out(static_cast<std::size_t>(joints), kIdentityMatrix);
    InitJointStates(states.data(), joints);
    for (std::int32_t j = kCameraJoints; j < joints; ++j) {
        states[j].m_Enable = -1;
    }
    for (std::int32_t frame = 0; frame < GetFrameCount(); ++frame) {
        // Calls the base version directly, which leaves the angle from SetData untouched.
        CRuv::EvaluateOrdered(states.data(), out.data(), static_cast<float>(frame), false, false);
        m_Bounds.x = std::max(m_Bounds.x, out[0].m[3][0]);
        m_Bounds.y = std::max(m_Bounds.y, out[0].m[3][1]);
        m_Bounds.z = std::max(m_Bounds.z, out[0].m[3][2]);
    }
}

// Instance ------------------------------------------------------------------------------------------

std::uint64_t CKazInstance::CalcBufferSize(std::int32_t joints) {
    if (joints <= 0) {
        return 0;
    }
    const auto n = static_cast<std::uint64_t>(joints);
    // Matrices first, then the states rounded up to 32: 100 state bytes take 128.
    return sizeof(Matrix44) * n + (sizeof(RuvJointState) * n + 31) / 32 * 32;
}

void CKazInstance::Construct(std::int32_t joints, void* buffer) {
    m_Kaz = nullptr;
    m_Motion = nullptr;
    m_Fusion = nullptr;
    m_Movable = nullptr;
    if (joints <= 0) {
        return;
    }
    // 32, as the camera-motion buffer is laid out (its size rounds the joint states up to 32 too); the
    // matrices at its start would need only 16.
    buffer = BufferOrOwn(buffer, 32, CalcBufferSize(joints));
    if (buffer == nullptr) {
        return;
    }
    const auto n = static_cast<std::size_t>(joints);
    m_Matrices = static_cast<Matrix44*>(buffer);
    std::fill(m_Matrices, m_Matrices + n, kIdentityMatrix);
    AttachStates(reinterpret_cast<RuvJointState*>(m_Matrices + n), joints);
}

void CKazInstance::SetKaz(const CKaz* kaz) {
    m_Kaz = kaz;
    BindMotion(kaz);
    // A value not above 0 makes Update use the motion's own frame count as the end.
    m_EndFrame = -1.0f;
}

// Evaluates the current frame first and advances afterwards, so the matrices show the position
// before dt was added.
void CKazInstance::Update(float dt) {
    if (m_Matrices == nullptr || m_Kaz == nullptr) {
        return;
    }
    // Both flags describe the latest call only.
    m_Flags &= ~(kEndPassed | kStopped);
    if (Fits(*m_Kaz)) {
        m_Kaz->EvaluateOrdered(m_States, m_Matrices, m_Frame, (m_Flags & kSubFrame) != 0,
                               (m_Flags & kMotionOrder) == 0);
    }
    m_Frame += dt * m_Speed;
    const float end = m_EndFrame > 0.0f ? m_EndFrame : static_cast<float>(m_Kaz->GetFrameCount());
    const bool loop = (m_Flags & kLoop) != 0;
    if (m_Frame > end) {
        m_Flags |= kEndPassed;
        // A loop restarts exactly at m_LoopStart and drops the overshoot: with end 100, 99.5 + 1
        // doesn't carry 0.5 over.
        m_Frame = loop ? m_LoopStart : end;
        m_Flags |= loop ? 0 : kStopped;
    } else if (m_Frame < 0.0f) {
        m_Flags |= kEndPassed;
        // Reached when playing backwards; a loop continues from the end.
        m_Frame = loop ? end : 0.0f;
        m_Flags |= loop ? 0 : kStopped;
    }
}

void CKazInstance::GetEye(Vector4* out) const {
    if (out != nullptr && m_Matrices != nullptr) {
        *out = {m_Matrices[0].m[3][0], m_Matrices[0].m[3][1], m_Matrices[0].m[3][2], 1.0f};
    }
}

void CKazInstance::GetTarget(Vector4* out) const {
    if (out != nullptr && m_Matrices != nullptr && m_StateCount > 1) {
        *out = {m_Matrices[1].m[3][0], m_Matrices[1].m[3][1], m_Matrices[1].m[3][2], 1.0f};
    }
}

// The second row of the eye joint's matrix at unit length, or all zeros if that row has no length.
void CKazInstance::GetUp(Vector4* out) const {
    if (out == nullptr || m_Matrices == nullptr) {
        return;
    }
    const float* row = m_Matrices[0].m[1];
    const float length = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    *out = length > 0.0f ? Vector4{row[0] / length, row[1] / length, row[2] / length, 0.0f}
                         : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace Vyxlib
