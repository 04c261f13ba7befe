/*
 * Plays a key-framed motion into an array of joint matrices, fades from one motion to the next and
 * measures how far one named joint travels. The instance keeps a state per joint, in a caller's
 * buffer or its own, and points these at the curves of the bound motion. CRuvInstance::Update
 * evaluates the pose at the current frame, lets the fusion blend its saved pose into it, advances
 * the frame and lastly lets the movable read the result. Construct comes first, then the motion,
 * then the frame limits, since each step resets what the next one sets.
 */
#include "Source_Dx11/Graphic/Gex2/RuvInstance.h"

#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Quaternion.h"
#include "Source_Dx11/System/StrCrc.h"

#include <algorithm>
#include <cmath>

namespace Vyxlib {

// Rotation is slerped through quaternions and translation is interpolated linearly, so t = 0 gives
// the pose of a and t = 1 that of b. Scale is not carried as a separate part.
void MatrixBlend(Matrix44* out, const Matrix44& a, const Matrix44& b, float t) {
    const Vector4 q = QuaternionSlerp(MatrixToQuaternion(a), MatrixToQuaternion(b), t);
    // Gathered in a local before *out is written, because CRuvFusion::Update passes the same
    // matrix as out and b.
    float translation[3];
    for (int i = 0; i < 3; ++i) {
        translation[i] = a.m[3][i] + (b.m[3][i] - a.m[3][i]) * t;
    }
    *out = MatrixFromQuaternion(q);
    out->m[3][0] = translation[0];
    out->m[3][1] = translation[1];
    out->m[3][2] = translation[2];
    out->m[3][3] = 1.0f;
}

// Instance ------------------------------------------------------------------------------------------

CRuvInstance::~CRuvInstance() {
    CRuvInstance::Destruct();
}

// 56 bytes per joint, so 20 joints need 1120. The test also keeps a negative count from turning
// into a huge unsigned size.
std::uint64_t CRuvInstance::CalcBufferSize(std::int32_t joints) {
    return joints > 0 ? sizeof(RuvJointState) * static_cast<std::uint64_t>(joints) : 0;
}

// Forgets the owned buffer without freeing it, which is why Destruct releases it first.
void CRuvInstance::Reset() {
    m_OwnedBuffer = nullptr;
    m_States = nullptr;
    m_StateCount = 0;
    m_Frame = 0.0f;
    m_Speed = 1.0f;
    m_Motion = nullptr;
    m_Matrices = nullptr;
    m_Fusion = nullptr;
    m_Movable = nullptr;
    m_Flags = kLoop;
    m_LoopStart = 0.0f;
    m_EndFrame = 0.0f;
}

void CRuvInstance::Destruct() {
    MemoryRelease(m_OwnedBuffer);
    Reset();
    // Reset has just switched looping on; a destructed instance has no flags set at all.
    m_Flags = 0;
}

// A given buffer must hold CalcBufferSize(joints) bytes and stays the caller's. Motion, matrices,
// fusion and movable are detached even when the count is refused, so they have to be set after
// this call.
void CRuvInstance::Construct(std::int32_t joints, void* buffer) {
    m_Motion = nullptr;
    m_Matrices = nullptr;
    m_Fusion = nullptr;
    m_Movable = nullptr;
    if (joints <= 0) {
        return;
    }
    // The joint states hold no vector type: 16 is the heap's own alignment.
    buffer = BufferOrOwn(buffer, 16, CalcBufferSize(joints));
    if (buffer == nullptr) {
        return;
    }
    AttachStates(static_cast<RuvJointState*>(buffer), joints);
}

void* CRuvInstance::BufferOrOwn(void* buffer, std::uint64_t alignment, std::uint64_t size) {
    if (buffer != nullptr) {
        return buffer;
    }
    MemoryRelease(m_OwnedBuffer);
    m_OwnedBuffer = MemoryAllocAlign(alignment, size, __FILE__, __func__, __LINE__);
    return m_OwnedBuffer;
}

void CRuvInstance::ClearStates(RuvJointState* states, std::int32_t count) {
    for (std::int32_t j = 0; j < count; ++j) {
        states[j] = {};
        // By default joint j writes to slot j, is evaluated and has no mirror. The curve pointers
        // stay null until BindStates fills them.
        states[j].m_Output = static_cast<std::int16_t>(j);
        states[j].m_Enable = static_cast<std::int16_t>(j);
        states[j].m_Mirror = -1;
    }
}

void CRuvInstance::AttachStates(RuvJointState* states, std::int32_t count) {
    m_States = states;
    m_StateCount = count;
    ClearStates(states, count);
}

void CRuvInstance::BindStates(RuvJointState* states, std::int32_t count, const CRuv& motion) const {
    const std::int32_t joints = std::min(count, motion.GetJointCount());
    for (std::int32_t j = 0; j < joints; ++j) {
        const RuvCurve* curves = motion.GetJointCurves(j);
        for (int c = 0; c < 3; ++c) {
            // The nine curves of a joint lie in a row, so c = 1 (rotation) starts at curve 3 and c
            // = 2 (scale) at curve 6. Output, enable and mirror settings are left alone and
            // survive a change of motion.
            states[j].m_Channels[c].m_Curves = curves + 3 * c;
            for (std::uint16_t& cursor : states[j].m_Channels[c].m_Cursors) {
                // A cursor is a key position in the previous curve and means nothing in the new
                // one.
                cursor = 0;
            }
        }
    }
}

void CRuvInstance::SetMotion(const CRuv* motion, float blendTime, std::uint32_t hold) {
    // The fade must start before BindMotion: it saves the current matrices together with the joint
    // ids of the outgoing motion, which is still bound here.
    if (m_Motion != nullptr && m_Fusion != nullptr && blendTime > 0.0f) {
        m_Fusion->Start(*this, blendTime, hold);
    }
    BindMotion(motion);
}

void CRuvInstance::SetMotionNoBlend(const CRuv* motion) {
    BindMotion(motion);
}

// Rewinds and takes the whole motion as the playing range, so SetFrame, SetLoopStart and
// SetEndFrame only last when called afterwards. Speed and the loop flag are kept. A null motion is
// accepted and gives an end frame of 0.
void CRuvInstance::BindMotion(const CRuv* motion) {
    m_Motion = motion;
    m_Frame = 0.0f;
    m_LoopStart = 0.0f;
    m_Flags &= ~(kEndPassed | kStopped);
    m_EndFrame = motion != nullptr ? static_cast<float>(motion->GetFrameCount()) : 0.0f;
    if (motion != nullptr && m_States != nullptr) {
        BindStates(m_States, m_StateCount, *motion);
    }
    if (m_Movable != nullptr) {
        m_Movable->Bind(*this);
    }
}

void CRuvInstance::Advance(float& frame, float step, float end, float loopStart, std::uint32_t& flags) {
    frame += step;
    if (frame > end) {
        flags |= kEndPassed;
        if ((flags & kLoop) != 0) {
            // The overshoot is carried into the loop: with end 30 and loop start 10, frame 29.5
            // plus a step of 1 gives 30.5 and wraps to 10.5. A step longer than the loop, such as
            // 60 from frame 29, would land on 69 and goes to 10 instead.
            frame = frame - end + loopStart;
            if (frame > end) {
                frame = loopStart;
            }
        } else {
            flags |= kStopped;
            frame = end;
        }
    }
}

void CRuvInstance::Update(float dt) {
    if (m_Matrices == nullptr || m_Motion == nullptr) {
        return;
    }
    // Both flags describe this update alone; Advance sets them again if the end is passed.
    m_Flags &= ~(kEndPassed | kStopped);
    // The pose is taken before the frame advances, so a newly bound motion shows its frame 0
    // first. If the motion does not fit, the matrices keep their contents while time still runs.
    if (Fits(*m_Motion)) {
        m_Motion->EvaluateOrdered(m_States, m_Matrices, m_Frame, (m_Flags & kSubFrame) != 0,
                                  (m_Flags & kMotionOrder) == 0);
    }
    float step = dt * m_Speed;
    if (m_Fusion != nullptr) {
        // The fade gets the full step before a holding fade zeroes it, so the fade progresses
        // while the motion's frame stands still. Its duration is therefore in the same
        // speed-scaled units as the frame.
        m_Fusion->Update(*this, step);
        if (m_Fusion->Holds() && m_Fusion->IsFading()) {
            step = 0.0f;
        }
    }
    Advance(m_Frame, step, m_EndFrame, m_LoopStart, m_Flags);
    // Runs after Advance because it needs to know whether this update passed the end.
    if (m_Movable != nullptr) {
        m_Movable->Update(*this);
    }
}

// Reads the joint count from the motion, so the motion must still exist when this is called.
void CRuvInstance::Unbind() {
    if (m_Motion != nullptr && m_Matrices != nullptr) {
        for (std::int32_t j = 0; j < m_Motion->GetJointCount(); ++j) {
            m_Matrices[j] = kIdentityMatrix;
        }
    }
    m_Motion = nullptr;
}

// Redirects each state to the model joint with the same id. It needs a bound motion and must be
// repeated after a switch to one with other joint ids, as binding leaves m_Output alone.
void CRuvInstance::BindModelJoints(const CGex2& model) {
    if (m_Motion == nullptr) {
        return;
    }
    for (std::int32_t j = 0; j < m_StateCount; ++j) {
        const bool inMotion = j < m_Motion->GetJointCount();
        m_States[j].m_Output =
            static_cast<std::int16_t>(inMotion ? model.FindJointById(m_Motion->GetJointIds()[j]) : -1);
    }
}

void CRuvInstance::DisableJoints(const std::int32_t* joints, std::int32_t count) {
    for (std::int32_t k = 0; joints != nullptr && k < count; ++k) {
        if (joints[k] >= 0 && joints[k] < m_StateCount) {
            m_States[joints[k]].m_Enable = -1;
        }
    }
}

void CRuvInstance::EnableAllJoints() {
    for (std::int32_t j = 0; j < m_StateCount; ++j) {
        m_States[j].m_Enable = static_cast<std::int16_t>(j);
    }
}

// The list is flat, two joint indices per pair, and pairs with an index out of range are skipped.
// With outputs 7 and 9 for joints 2 and 5, the pair 2, 5 gives joint 2 the mirror 9 and joint 5
// the mirror 7. As outputs are copied, BindModelJoints has to come first.
void CRuvInstance::SetMirrorPairs(const std::int32_t* pairs, std::int32_t count) {
    for (std::int32_t k = 0; pairs != nullptr && k < count; ++k) {
        const std::int32_t a = pairs[2 * k];
        const std::int32_t b = pairs[2 * k + 1];
        if (a < 0 || b < 0 || a >= m_StateCount || b >= m_StateCount) {
            continue;
        }
        const std::int16_t outA = m_States[a].m_Output;
        m_States[a].m_Mirror = m_States[b].m_Output;
        m_States[b].m_Mirror = outA;
    }
}

void CRuvInstance::SetFrame(float frame) {
    m_Frame = m_Motion != nullptr ? std::min(frame, static_cast<float>(m_Motion->GetFrameCount())) : frame;
}

void CRuvInstance::SetLoopStart(float frame) {
    frame = std::max(frame, 0.0f);
    m_LoopStart =
        m_Motion != nullptr ? std::min(frame, static_cast<float>(m_Motion->GetFrameCount())) : frame;
}

void CRuvInstance::SetEndFrame(float frame) {
    if (m_Motion == nullptr) {
        m_EndFrame = std::max(frame, 0.0f);
        return;
    }
    const auto count = static_cast<float>(m_Motion->GetFrameCount());
    // A negative frame selects the full length: for a motion of 60 frames, -1 and 90 both give 60,
    // and 40 stays 40.
    m_EndFrame = frame < 0.0f ? count : std::min(frame, count);
}

// Fusion --------------------------------------------------------------------------------------------

CRuvFusion::~CRuvFusion() {
    CRuvFusion::Destruct();
}

void CRuvFusion::Reset() {
    m_OwnedBuffer = nullptr;
    m_Records = nullptr;
    m_Capacity = 0;
    m_Active = 0;
    m_State = 0;
    m_Elapsed = 0.0f;
    m_Duration = 0.0f;
    m_Hold = 0;
}

void CRuvFusion::Destruct() {
    MemoryRelease(m_OwnedBuffer);
    m_OwnedBuffer = nullptr;
}

void CRuvFusion::Construct(std::int32_t capacity, void* buffer) {
    if (capacity <= 0) {
        return;
    }
    if (buffer == nullptr) {
        MemoryRelease(m_OwnedBuffer);
        m_OwnedBuffer = CpuMemoryAllocAlign(16, sizeof(Record) * static_cast<std::uint64_t>(capacity),
                                            __FILE__, __func__, __LINE__);
        buffer = m_OwnedBuffer;
        if (buffer == nullptr) {
            return;
        }
    }
    m_Records = static_cast<Record*>(buffer);
    m_Capacity = capacity;
    for (std::int32_t i = 0; i < capacity; ++i) {
        m_Records[i] = {kIdentityMatrix, 0, -1, 0, 0};
    }
}

void CRuvFusion::Start(const CRuvInstance& instance, float duration, std::uint32_t hold) {
    m_Duration = duration;
    m_Hold = hold;
    m_Elapsed = 0.0f;
    const CRuv* motion = instance.GetMotion();
    const Matrix44* matrices = instance.GetMatrices();
    // Written as a negated comparison so that a NaN duration is refused as well; Update divides by
    // it.
    if (motion == nullptr || matrices == nullptr || m_Records == nullptr || !(duration > 0.0f)) {
        // Nothing to fade from, or no time to fade in: the new motion shows at once.
        m_Active = 0;
        m_State = 0;
        return;
    }
    // Joints beyond the capacity get no record and show the new motion at once.
    const std::int32_t count = std::min(motion->GetJointCount(), m_Capacity);
    for (std::int32_t j = 0; j < count; ++j) {
        // Saves the pose as shown now, so a switch during a fade starts from the half-blended
        // pose. The index stays -1 and flag 1 is set because the next motion is not bound yet;
        // Update looks the joint up later.
        m_Records[j] = {matrices[j], motion->GetJointIds()[j], -1, 1, 0};
    }
    m_Active = count;
    m_State = 1;
}

void BlendInstanceMatrices(CRuvInstance& out, const CRuvInstance& a, const CRuvInstance& b, float t,
                           bool byId) {
    const CRuv* motionA = a.GetMotion();
    const CRuv* motionB = b.GetMotion();
    Matrix44* target = out.GetMatrices();
    const Matrix44* fromA = a.GetMatrices();
    const Matrix44* fromB = b.GetMatrices();
    if (motionA == nullptr || motionB == nullptr || target == nullptr || fromA == nullptr ||
        fromB == nullptr) {
        return;
    }
    const std::int32_t joints =
        std::min({motionA->GetJointCount(), a.GetJointStateCount(), out.GetJointStateCount()});
    const std::int32_t jointsB = std::min(motionB->GetJointCount(), b.GetJointStateCount());
    for (std::int32_t j = 0; j < joints; ++j) {
        // By id, joints pair up even when the two motions order them differently; otherwise equal
        // indices are paired. A joint without a partner in b leaves its target matrix unchanged.
        const std::int32_t k = byId ? motionB->FindJoint(motionA->GetJointIds()[j]) : j;
        if (k >= 0 && k < jointsB) {
            MatrixBlend(&target[j], fromA[j], fromB[k], t);
        }
    }
}

void CRuvFusion::Update(CRuvInstance& instance, float step) {
    if (m_State == 0) {
        return;
    }
    m_Elapsed += step;
    // The closing pass still blends, at t = 1. With a duration of 10 and steps of 4, t runs 0.4,
    // 0.8 and 1, and the third pass ends the fade.
    if (m_Elapsed > m_Duration) {
        m_Elapsed = m_Duration;
        m_State = 0;
    }
    const float t = m_Elapsed / m_Duration;
    const CRuv* motion = instance.GetMotion();
    Matrix44* matrices = instance.GetMatrices();
    if (motion == nullptr || matrices == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < m_Active; ++i) {
        Record& record = m_Records[i];
        // Resolved once per fade, on the first update, when the instance already holds the new
        // motion.
        if ((record.m_Flags & 1) != 0) {
            record.m_Index = motion->FindJoint(record.m_JointId);
            record.m_Flags &= ~1u;
        }
        if ((record.m_Flags & 2) == 0 && record.m_Index >= 0) {
            // The target must hold a freshly evaluated pose, since blending into the previous
            // blend would compound from update to update.
            MatrixBlend(&matrices[record.m_Index], record.m_Matrix, matrices[record.m_Index], t);
        }
    }
}

// Records follow the joint order of the outgoing motion. Start rewrites the flags, so exclusions
// have to be set after it.
void CRuvFusion::SetJointExcluded(std::int32_t record, bool exclude) {
    if (record < 0 || record >= m_Active) {
        return;
    }
    m_Records[record].m_Flags = exclude ? m_Records[record].m_Flags | 2u : m_Records[record].m_Flags & ~2u;
}

// Movable -------------------------------------------------------------------------------------------

void CRuvMovable::Reset() {
    m_Joint = -1;
    m_Position = m_Heading = m_PositionDelta = m_HeadingDelta = {0, 0, 0, 1};
}

void CRuvMovable::Bind(const CRuvInstance& instance) {
    const CRuv* motion = instance.GetMotion();
    m_Joint = motion != nullptr ? motion->FindJoint(CalcStrCrc("ido")) : -1;
    // The first delta is thus measured from the origin, not from where the previous motion left
    // off.
    m_Position = m_Heading = {0, 0, 0, 1};
}

void CRuvMovable::Update(const CRuvInstance& instance) {
    const Matrix44* matrices = instance.GetMatrices();
    if (m_Joint < 0 || matrices == nullptr) {
        return;
    }
    if (instance.IsEndPassed()) {
        // Suppresses the jump back on a loop: a joint that had reached z = 100 would otherwise
        // report about -100 on returning to its start. The next delta counts from the origin
        // again.
        m_Position = m_Heading = m_PositionDelta = m_HeadingDelta = {0, 0, 0, 1};
        return;
    }
    const Matrix44& m = matrices[m_Joint];
    const Vector4 position{m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    // Turn about y in radians, taken from the matrix's third row; a positive scale on that row
    // cancels out in the quotient. A row of (0.5, 0, 0.866) gives about -0.524.
    const Vector4 heading{0.0f, std::atan2(-m.m[2][0], m.m[2][2]), 0.0f, 1.0f};
    m_PositionDelta = {position.x - m_Position.x, position.y - m_Position.y, position.z - m_Position.z, 1.0f};
    m_HeadingDelta = {0.0f, heading.y - m_Heading.y, 0.0f, 1.0f};
    m_Position = position;
    m_Heading = heading;
}

} // namespace Vyxlib
