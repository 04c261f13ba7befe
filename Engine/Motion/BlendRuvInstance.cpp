/*
 * Plays several motions at once and blends them by weight into one set of joint matrices.
 * CRuvInstance holds the first, or main, motion; list entry k from 1 up lives at index k - 1 of
 * parallel arrays that BlendConstruct lays out in one memory area. SetRuvBlend fills those arrays,
 * and Update evaluates the motions, blends them one after another onto the main result and then
 * advances all frames. m_MaxBlendCount limits the lists that are accepted, while m_BlendCount says
 * how many motions play now.
 */
#include "Engine/Motion/BlendRuvInstance.h"

#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Quaternion.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

namespace {

using Vyxlib::RuvJointState;

constexpr const char* kSetRuvBlend = "CBlendRuvInstance::SetRuvBlend";

// RoundUp(40, 32) is 64; a multiple of `to` stays as it is.
constexpr std::uint64_t RoundUp(std::uint64_t value, std::uint64_t to) {
    return (value + to - 1) / to * to;
}

} // namespace

CBlendRuvInstance::~CBlendRuvInstance() {
    // Only memory allocated by this class is released; a block passed to BlendConstruct stays with
    // the caller.
    Vyxlib::MemoryRelease(m_OwnBlock);
}

std::uint64_t CBlendRuvInstance::CalcBlendBufferSize(std::int32_t channels, std::int32_t max) {
    if (max < 2 || channels < 0) {
        return 0;
    }
    const std::uint64_t n = static_cast<std::uint64_t>(channels);
    // The main motion needs no room here, so the arrays have max - 1 entries.
    const std::uint64_t m = static_cast<std::uint64_t>(max) - 1;
    // The joint states of each additional motion, plus two tables of 8-byte pointers (16 * m).
    const std::uint64_t v = sizeof(RuvJointState) * n * m + 16 * m;
    // 20 * m is the five 4-byte arrays and 64 * n the scratch matrices. Counting v a second time,
    // rounded, makes the sum an upper bound that also covers the gap before the matrices.
    return v + 20 * m + RoundUp(v, 32) + 64 * n;
}

std::uint64_t CBlendRuvInstance::CalcBufferSize(std::int32_t channels, std::int32_t max) {
    // Rounded so that the blend area starts 16-aligned whenever the block does; BlendConstruct
    // computes the same offset.
    const std::uint64_t base = RoundUp(CRuvInstance::CalcBufferSize(channels), 16);
    return base + CalcBlendBufferSize(channels, max);
}

void CBlendRuvInstance::Reset() {
    CRuvInstance::Reset();
    // With 0 here, SetRuvBlend refuses every list until the next BlendConstruct.
    m_MaxBlendCount = 0;
}

// Room for the main motion only, so no blend arrays are made.
void CBlendRuvInstance::Construct(std::int32_t channels, void* block) {
    BlendConstruct(channels, 1, block);
}

// Lays out, in this order: motion pointers, state pointers, the states of each entry, scratch
// matrices, then five arrays of 4-byte values. CalcBlendBufferSize must be changed together with
// this layout.
void CBlendRuvInstance::BlendConstruct(std::int32_t channels, std::int32_t max, void* block) {
    max = std::clamp(max, 0, kRuvBlendListSize);
    CRuvInstance::Construct(channels, block);
    if (max < 2 || channels <= 0) {
        m_MaxBlendCount = static_cast<std::uint16_t>(max);
        return;
    }
    const std::uint64_t base = RoundUp(CRuvInstance::CalcBufferSize(channels), 16);
    std::uint8_t* area = nullptr;
    // A caller's block has to be 16-aligned and hold CalcBufferSize(channels, max) bytes.
    if (block != nullptr) {
        area = static_cast<std::uint8_t*>(block) + base;
    } else {
        // Drops the area of an earlier construction, so building again does not leak it.
        Vyxlib::MemoryRelease(m_OwnBlock);
        m_OwnBlock = Vyxlib::MemoryAllocAlign(16, CalcBlendBufferSize(channels, max), __FILE__,
                                              "CBlendRuvInstance::BlendConstruct", __LINE__);
        area = static_cast<std::uint8_t*>(m_OwnBlock);
        if (area == nullptr) {
            // Without the area the instance falls back to a single motion, and lists of two or
            // more are refused.
            m_MaxBlendCount = 1;
            return;
        }
    }
    const auto n = static_cast<std::uint64_t>(channels);
    const auto m = static_cast<std::uint64_t>(max) - 1;
    std::uint8_t* const start = area;
    m_Motions = reinterpret_cast<const Vyxlib::CRuv**>(area);
    area += 8 * m;
    m_ChannelStates = reinterpret_cast<RuvJointState**>(area);
    area += 8 * m;
    for (std::uint64_t e = 0; e < m; ++e) {
        m_Motions[e] = nullptr;
        m_ChannelStates[e] = reinterpret_cast<RuvJointState*>(area);
        area += sizeof(RuvJointState) * n;
        ClearStates(m_ChannelStates[e], channels);
    }
    // The scratch matrices start on the area's next 32-byte boundary (the area itself is 16-aligned).
    area = start + RoundUp(static_cast<std::uint64_t>(area - start) + 16, 32) - 16;
    // A used offset of 104 becomes RoundUp(120, 32) - 16 = 112, which is still 16-aligned relative
    // to the start.
    m_Scratch = reinterpret_cast<Matrix44*>(area);
    for (std::uint64_t c = 0; c < n; ++c) {
        m_Scratch[c] = kIdentityMatrix;
    }
    area += sizeof(Matrix44) * n;
    // For m = 3 the five arrays start 0, 12, 24, 36 and 48 bytes after the last matrix.
    m_Weights = reinterpret_cast<std::uint32_t*>(area);
    m_Frames = reinterpret_cast<float*>(area + 4 * m);
    m_LoopStarts = reinterpret_cast<float*>(area + 8 * m);
    m_EndFrames = reinterpret_cast<float*>(area + 12 * m);
    m_BlendFlags = reinterpret_cast<std::uint32_t*>(area + 16 * m);
    for (std::uint64_t e = 0; e < m; ++e) {
        m_Weights[e] = 0;
        m_Frames[e] = m_LoopStarts[e] = m_EndFrames[e] = 0.0f;
        // An entry that has not been given a motion counts as stopped, so IsBlendEnd is true for
        // it.
        m_BlendFlags[e] = kEndPassed | kStopped;
    }
    m_MaxBlendCount = static_cast<std::uint16_t>(max);
}

void CBlendRuvInstance::SetMotion(const Vyxlib::CRuv* motion, float blendTime, std::uint32_t hold) {
    CRuvInstance::SetMotion(motion, blendTime, hold);
    // Ends a running blend: Update no longer looks at the arrays, although their contents stay.
    m_BlendCount = 1;
}

void CBlendRuvInstance::SetMotionNoBlend(const Vyxlib::CRuv* motion) {
    SetMotion(motion, 0.0f, 0);
}

// Every check comes before the first change, so a list that is too long or has a null motion
// leaves the current playback alone. An empty list does change it: the count drops to 0 and the
// main motion plays on unblended.
bool CBlendRuvInstance::SetRuvBlend(const RuvBlendList& list, float blendTime, std::uint32_t hold) {
    if (list.count <= 0) {
        // A negative count must not reach the u16: it would read as thousands of entries.
        platform::os::DebugPrint("%s Error iBlendCount is ZERO\n", kSetRuvBlend);
        m_BlendCount = 0;
        return false;
    }
    if (list.count > kRuvBlendListSize) {
        platform::os::DebugPrint("%s Error iBlendCount is Over %d\n", kSetRuvBlend, kRuvBlendListSize);
        return false;
    }
    if (list.count > m_MaxBlendCount) {
        platform::os::DebugPrint("%s m_iMaxBlendCount Over\n", kSetRuvBlend);
        return false;
    }
    for (std::int32_t k = 0; k < list.count; ++k) {
        if (list.pRuvList[k] == nullptr) {
            platform::os::DebugPrint("%s pList->pRuvList[%d] is Null\n", kSetRuvBlend, k);
            return false;
        }
    }
    // The blend time and hold apply to the first motion only; the others join at their start
    // frames with their weights.
    CRuvInstance::SetMotion(list.pRuvList[0], blendTime, hold);
    m_MainWeight = static_cast<std::uint32_t>(list.weight[0]);
    for (std::int32_t k = 1; k < list.count; ++k) {
        const std::int32_t e = k - 1;
        const Vyxlib::CRuv& motion = *list.pRuvList[k];
        m_Motions[e] = &motion;
        BindStates(m_ChannelStates[e], m_StateCount, motion);
        m_Weights[e] = static_cast<std::uint32_t>(list.weight[k]);
        // The start frame is also where a looping entry starts again.
        m_Frames[e] = m_LoopStarts[e] = list.startFrame[k];
        // A negative end frame means the whole motion: -1 on a 60-frame motion gives 60.
        m_EndFrames[e] =
            list.endFrame[k] < 0.0f ? static_cast<float>(motion.GetFrameCount()) : list.endFrame[k];
        // Plain assignment, so end and stop marks left from an earlier motion go too.
        m_BlendFlags[e] = list.loop[k] != 0 ? kLoop : 0;
    }
    m_BlendCount = static_cast<std::uint16_t>(list.count);
    return true;
}

void CBlendRuvInstance::BindModelJoints(const Vyxlib::CGex2& model) {
    CRuvInstance::BindModelJoints(model);
    // Covers all entries that were built, not just those playing now.
    for (std::int32_t e = 0; e + 1 < m_MaxBlendCount && m_Motions != nullptr; ++e) {
        const Vyxlib::CRuv* motion = m_Motions[e];
        for (std::int32_t c = 0; c < m_StateCount; ++c) {
            RuvJointState& state = m_ChannelStates[e][c];
            // Update skips a channel with output -1. It stays so for channels past the motion's
            // joint count and for entries without a motion.
            state.m_Output = -1;
            if (motion != nullptr && c < motion->GetJointCount()) {
                state.m_Output = static_cast<std::int16_t>(model.FindJointById(motion->GetJointIds()[c]));
            }
        }
    }
}

// Poses are evaluated at the current frames and the frames move afterwards, so the matrices show
// the time before `dt` is added.
void CBlendRuvInstance::Update(float dt) {
    if (m_Matrices == nullptr || m_Motion == nullptr) {
        return;
    }
    // The end marks describe one update only, so the previous ones go before Advance runs.
    m_Flags &= ~(kEndPassed | kStopped);
    float delta = dt * m_Speed;
    const bool interpolate = (m_Flags & kSubFrame) != 0;
    const bool byOutput = (m_Flags & kMotionOrder) == 0;
    if (Fits(*m_Motion)) {
        m_Motion->EvaluateOrdered(m_States, m_Matrices, m_Frame, interpolate, byOutput);
    }

    if (m_BlendCount > 1) {
        // Sum of the weights blended so far. Entries that are skipped add nothing, so the
        // remaining ones still share the whole.
        std::uint32_t acc = m_MainWeight;
        for (std::int32_t k = 1; k < m_BlendCount; ++k) {
            const std::int32_t e = k - 1;
            const Vyxlib::CRuv* motion = m_Motions[e];
            // The weight is read as signed, so a negative list weight drops the entry. A positive
            // one also keeps the division below from being 0 / 0 when `acc` is 0.
            if (static_cast<std::int32_t>(m_Weights[e]) <= 0 ||
                m_Frames[e] > static_cast<float>(motion->GetFrameCount()) || !Fits(*motion)) {
                continue;
            }
            // One scratch set serves all entries, so each must be blended in before the next is
            // evaluated.
            motion->EvaluateOrdered(m_ChannelStates[e], m_Scratch, m_Frames[e], interpolate, byOutput);
            // The new motion's share of the total so far. Weights 1, 1, 2 give t = 0.5 and then
            // 0.5, which leaves shares of 0.25, 0.25 and 0.5.
            const float t =
                1.0f - static_cast<float>(acc) / (static_cast<float>(acc) + static_cast<float>(m_Weights[e]));
            const std::int32_t channels = std::min(motion->GetJointCount(), m_StateCount);
            for (std::int32_t c = 0; c < channels; ++c) {
                const RuvJointState& state = m_ChannelStates[e][c];
                const std::int32_t j = state.m_Output;
                // Skips channels that have no joint in the model, were switched off by
                // DisableBlendChannels, or point past the matrices.
                if (j < 0 || state.m_Enable < 0 || j >= m_StateCount) {
                    continue;
                }
                // Happens when nothing before had weight: 0 against 3 gives t = 1, and the matrix
                // is taken over unblended.
                if (t >= 1.0f) {
                    m_Matrices[j] = m_Scratch[j];
                } else {
                    BlendMatrix(&m_Matrices[j], m_Matrices[j], m_Scratch[j], t);
                }
            }
            acc += m_Weights[e];
        }
    }

    if (m_Fusion != nullptr) {
        // Gets the real delta, before it may be set to 0 for the motions. While a fade with active
        // parts runs, all motion frames therefore stand still.
        m_Fusion->Update(*this, delta);
        if (m_Fusion->IsFading() && m_Fusion->GetActiveCount() != 0) {
            delta = 0.0f;
        }
    }
    Advance(m_Frame, delta, m_EndFrame, m_LoopStart, m_Flags);
    // Entries left out of the blend above advance too, so they are at the right frame if their
    // weight is raised later.
    for (std::int32_t e = 0; e + 1 < m_BlendCount; ++e) {
        m_BlendFlags[e] &= ~(kEndPassed | kStopped);
        Advance(m_Frames[e], delta, m_EndFrames[e], m_LoopStarts[e], m_BlendFlags[e]);
    }
    if (m_Movable != nullptr) {
        m_Movable->Update(*this);
    }
}

// Rotation is interpolated as a quaternion; translation and the rest of the diagonal are
// interpolated linearly. Off-diagonal parts that the quaternion does not capture, such as shear,
// are lost.
void CBlendRuvInstance::BlendMatrix(Matrix44* out, const Matrix44& a, const Matrix44& b, float t) const {
    const Vector4 qa = MatrixToQuaternion(a);
    const Vector4 qb = MatrixToQuaternion(b);
    // What the rotations' quaternions leave out of each diagonal (scale, mostly), blended linearly.
    const Vector4 ra = QuaternionMatrixDiagonal(qa);
    const Vector4 rb = QuaternionMatrixDiagonal(qb);
    const float fa[3] = {ra.x, ra.y, ra.z};
    const float fb[3] = {rb.x, rb.y, rb.z};
    // Collected before `out` is written, because Update passes the same matrix as `out` and `a`.
    float residue[3];
    float translation[3];
    for (int i = 0; i < 3; ++i) {
        const float da = a.m[i][i] - fa[i];
        const float db = b.m[i][i] - fb[i];
        // Diagonals 2 and 1 over rotation diagonals of 1 leave 1 and 0; t = 0.25 blends these to
        // 0.75, which is added back below.
        residue[i] = da + (db - da) * t;
        translation[i] = a.m[3][i] + (b.m[3][i] - a.m[3][i]) * t;
    }
    *out = MatrixFromQuaternion(QuaternionSlerp(qa, qb, t));
    for (int i = 0; i < 3; ++i) {
        out->m[i][i] += residue[i];
        out->m[3][i] = translation[i];
    }
    out->m[3][3] = 1.0f;
}

// `e` is the array index, so 0 means list entry 1; the main motion cannot be reached here. Channel
// numbers out of range are ignored, and a null list changes nothing.
void CBlendRuvInstance::DisableBlendChannels(std::int32_t e, const std::int32_t* channels,
                                             std::int32_t count) {
    if (m_ChannelStates == nullptr || e < 0 || e + 1 >= m_MaxBlendCount) {
        return;
    }
    for (std::int32_t k = 0; channels != nullptr && k < count; ++k) {
        if (channels[k] >= 0 && channels[k] < m_StateCount) {
            m_ChannelStates[e][channels[k]].m_Enable = -1;
        }
    }
}

// An index out of range reads as not ended.
bool CBlendRuvInstance::IsBlendEnd(std::int32_t e) const {
    return m_BlendFlags != nullptr && e >= 0 && e + 1 < m_MaxBlendCount && (m_BlendFlags[e] & kStopped) != 0;
}

// Takes effect at the next Update. A weight of 0 takes the entry out of the blend while its frame
// goes on advancing.
void CBlendRuvInstance::SetBlendWeight(std::int32_t e, std::uint32_t w) {
    if (m_Weights != nullptr && e >= 0 && e + 1 < m_MaxBlendCount) {
        m_Weights[e] = w;
    }
}

std::uint32_t CBlendRuvInstance::GetBlendWeight(std::int32_t e) const {
    return m_Weights != nullptr && e >= 0 && e + 1 < m_MaxBlendCount ? m_Weights[e] : 0;
}

// `entry` counts as in the list, with 1 as the first motion after the main one, hence the - 1. The
// weight calls above take the array index instead.
void CBlendRuvInstance::SetBlendFrame(std::int32_t entry, float frame) {
    if (ValidEntry(entry)) {
        m_Frames[entry - 1] = frame;
    }
}

float CBlendRuvInstance::GetBlendFrame(std::int32_t entry) const {
    // 0 can mean an invalid entry as well as the first frame.
    return ValidEntry(entry) ? m_Frames[entry - 1] : 0.0f;
}

float CBlendRuvInstance::GetBlendFrameCount(std::int32_t entry) const {
    // An entry that was built but never given a motion still has a null pointer here.
    if (!ValidEntry(entry) || m_Motions[entry - 1] == nullptr || m_Motions[entry - 1]->IsEmpty()) {
        return 0.0f;
    }
    return static_cast<float>(m_Motions[entry - 1]->GetFrameCount());
}

// Gives the end as SetRuvBlend resolved it, so a negative list value shows up as the motion's
// frame count.
float CBlendRuvInstance::GetBlendEndFrame(std::int32_t entry) const {
    return ValidEntry(entry) ? m_EndFrames[entry - 1] : 0.0f;
}
