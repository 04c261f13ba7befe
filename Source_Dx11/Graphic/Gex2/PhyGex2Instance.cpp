/*
 * Poses one model's joints and turns the result into skinning matrices, with one buffer being
 * written while the other is drawn. Construct lays its arrays out in a single block, and
 * ConstructPhysics adds the arrays that adjustments and physics joints need. Callers then set
 * flags, masks, adjustments and overrides, which Update reads once per call while it walks the
 * joints from parent to child. FlipMatrices hands the finished buffer and the players' state to
 * the draw side, so it has to run while neither side is using them. SetJointWorld writes to the
 * draw side and therefore belongs after the flip.
 */
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds up to a multiple of 16: 196 becomes 208, and 208 stays 208.
constexpr std::uint64_t Round16(std::uint64_t value) {
    return (value + 15) / 16 * 16;
}

// The offset counts bytes, so the caller must pick one that suits T's alignment.
template <typename T> T* At(void* block, std::uint64_t offset) {
    return reinterpret_cast<T*>(static_cast<std::uint8_t*>(block) + offset);
}

} // namespace

std::uint64_t CPhyGex2Instance::CalcBufferSize(const Vyxlib::CGex2* model, std::int32_t joints,
                                               bool physics) {
    // A negative count means the model's own; without a model that is 0 and the size is 0.
    if (joints < 0) {
        joints = model != nullptr ? static_cast<std::int32_t>(model->GetJointCount()) : 0;
    }
    if (joints <= 0) {
        return 0;
    }
    const auto n = static_cast<std::uint64_t>(joints);
    // This must cover the offsets used by Construct and ConstructPhysics. For large n it gives
    // about 292 x n bytes, where the channel map ends at 290 x n, and 452 x n with physics, where
    // the flags end at 449 x n. Adding an array means changing both places.
    return Round16(196 * n) + 96 * n + (physics ? 160 * n : 0);
}

void CPhyGex2Instance::Construct(Vyxlib::CGex2* model, void* buffer, std::int32_t jointCount) {
    m_DrawMatrices = nullptr;
    m_AdjustMatrices = nullptr;
    m_AngleLimits = nullptr;
    if (jointCount < 0) {
        jointCount = model != nullptr ? static_cast<std::int32_t>(model->GetJointCount()) : 0;
    }
    if (jointCount > 0 && buffer == nullptr) {
        // The base would allocate only its own part: the whole reservation is taken here instead.
        Vyxlib::MemoryRelease(m_OwnedBuffer);
        m_OwnedBuffer = Vyxlib::CpuMemoryAllocAlign(16, CalcBufferSize(model, jointCount, true), __FILE__,
                                                    __func__, __LINE__);
        buffer = m_OwnedBuffer;
        // Without memory the set-up goes on with no joints, so the early return below keeps the
        // arrays from being placed on a null block.
        if (buffer == nullptr) {
            jointCount = 0;
        }
    }
    CGex2Instance::Construct(model, buffer, jointCount);
    m_ObjPlayerDrawn = m_ObjPlayer;
    m_MatPlayerDrawn = m_MatPlayer;
    m_DrawnObjPlayer = &m_ObjPlayerDrawn;
    m_DrawnMatPlayer = &m_MatPlayerDrawn;
    if (jointCount <= 0) {
        return;
    }
    const auto n = static_cast<std::uint64_t>(jointCount);
    // Each offset is a multiple of 16 times n, so every array starts 16-byte aligned for any joint
    // count. With 10 joints the second skin starts at 2080, the flags at 2720 and the channel map
    // at 2880.
    m_SecondSkin = At<Matrix44>(buffer, 208 * n);
    m_OverrideFlags = At<std::uint8_t>(buffer, 272 * n);
    m_ChannelMap = At<std::uint16_t>(buffer, 288 * n);
    for (std::uint64_t i = 0; i < n; ++i) {
        m_SecondSkin[i] = kIdentityMatrix;
        m_OverrideFlags[i] = 0;
        // The map starts as identity: a motion in the model's own joint order needs no
        // BindMotionJoints.
        m_ChannelMap[i] = static_cast<std::uint16_t>(i);
    }
    m_PhyJointCount = jointCount;
    m_UpdateBuffers[0] = m_SkinMatrices;
    m_UpdateBuffers[1] = m_SecondSkin;
    // Until the first sync hands buffer 0 over, the draw side reads the other one (the rest pose): a
    // cast built mid-stage is drawn while its first updates write buffer 0.
    m_DrawMatrices = m_SecondSkin;
    m_UpdateIndex = 0;
    m_MotionMask = nullptr;
    m_LastEditedJoint = -1;
}

void CPhyGex2Instance::ConstructPhysics(Vyxlib::CGex2* model, void* buffer, std::int32_t jointCount) {
    if (jointCount < 0) {
        jointCount = model != nullptr ? static_cast<std::int32_t>(model->GetJointCount()) : 0;
    }
    // With no buffer given, the block Construct allocated is used; it was sized with physics
    // included, so these arrays fit. A caller's own buffer must be passed again here and must have
    // been sized with physics set.
    if (buffer == nullptr) {
        buffer = m_OwnedBuffer;
    }
    if (jointCount <= 0 || buffer == nullptr) {
        return;
    }
    const auto n = static_cast<std::uint64_t>(jointCount);
    m_AnimWorld = At<Matrix44>(buffer, 304 * n);
    m_AdjustMatrices = At<Matrix44>(buffer, 368 * n);
    m_AngleLimits = At<float>(buffer, 432 * n);
    m_PhysicsFlags = At<std::uint8_t>(buffer, 448 * n);
    for (std::uint64_t i = 0; i < n; ++i) {
        m_AnimWorld[i] = kIdentityMatrix;
        m_AdjustMatrices[i] = kIdentityMatrix;
        m_AngleLimits[3 * i] = m_AngleLimits[3 * i + 1] = m_AngleLimits[3 * i + 2] = kDefaultAngleLimit;
        m_PhysicsFlags[i] = 0;
    }
    m_PhyJointCount = jointCount;
}

Matrix44* CPhyGex2Instance::GetUpdateSkinMatrices(std::int32_t, std::int32_t, std::int32_t) {
    return m_UpdateBuffers[m_UpdateIndex] != nullptr ? m_UpdateBuffers[m_UpdateIndex] : m_SkinMatrices;
}

const Matrix44* CPhyGex2Instance::GetSkinMatrices(std::int32_t, std::int32_t, std::int32_t) const {
    return m_DrawMatrices != nullptr ? m_DrawMatrices : m_SkinMatrices;
}

void CPhyGex2Instance::Evaluate(Matrix44* skin) {
    const Vyxlib::CGex2& model = *m_Model;
    const std::int32_t n = std::min(m_PhyJointCount, static_cast<std::int32_t>(model.GetJointCount()));
    const Vyxlib::Gex2Joint* joints = model.GetJoints();
    // An override set of local matrices replaces the instance's own motion matrices as a whole,
    // not joint by joint.
    const Matrix44* local = m_MotionOverride != nullptr ? m_MotionOverride : m_MotionMatrices;
    const bool driven = local != nullptr && m_JointMap != nullptr;
    for (std::int32_t i = 0; i < n; ++i) {
        const Vyxlib::Gex2Joint& joint = joints[i];
        Matrix44 l = kIdentityMatrix;
        Matrix44 motion = kIdentityMatrix;
        const bool physics = m_PhysicsFlags != nullptr && m_PhysicsFlags[i] == 1;
        if (driven) {
            const std::int32_t m = m_JointMap[i];
            if (m < 0) {
                continue; // keeps what SetJointMatrix stored
            }
            // The channel is read as signed, so the 0xFFFF stored for an absent joint becomes -1
            // and fails the range tests below.
            const std::int32_t c = m < n ? static_cast<std::int16_t>(m_ChannelMap[m]) : -1;
            // A physics joint leaves l at identity, so its world matrix follows the parent at
            // rest, while the motion's pose goes only into m_AnimWorld. Other joints take the
            // motion unless the mask holds a non-zero byte for them.
            if (physics) {
                motion = c >= 0 && c < n ? local[c] : kIdentityMatrix;
            } else if (m < n && c >= 0 && c < n && (m_MotionMask == nullptr || m_MotionMask[i] == 0)) {
                l = local[c];
            }
        }
        // Motion translations are relative to the joint's rest offset, so the offset is added even
        // to an identity local; otherwise an unanimated joint would collapse onto its parent.
        for (Matrix44* target : {&l, &motion}) {
            target->m[3][0] += joint.m_Offset[0];
            target->m[3][1] += joint.m_Offset[1];
            target->m[3][2] += joint.m_Offset[2];
        }
        Matrix44& world = m_WorldMatrices[i];
        const std::int32_t p = joint.m_Parent;
        // A parent must come before its child in the table, because its world matrix from this
        // same pass is used. A parent index at or after i is treated as no parent.
        if (p >= 0 && p < i) {
            const Matrix44& parent = m_WorldMatrices[p];
            if (m_AnimWorld != nullptr) {
                MatrixMultiply(&m_AnimWorld[i], physics ? motion : l, parent);
            }
            MatrixMultiply(&world, l, parent);
            // Cancels the scale inherited from the parent: a parent scale of 2 gives a factor of
            // 0.5. A zero scale counts as 1 to avoid dividing by zero.
            if (joint.m_ScaleCompensate != 0) {
                Vector4 s = MatrixGetScale(parent);
                s.x = s.x == 0.0f ? 1.0f : s.x;
                s.y = s.y == 0.0f ? 1.0f : s.y;
                s.z = s.z == 0.0f ? 1.0f : s.z;
                Matrix44 inverse = kIdentityMatrix;
                inverse.m[0][0] = 1.0f / s.x;
                inverse.m[1][1] = 1.0f / s.y;
                inverse.m[2][2] = 1.0f / s.z;
                MatrixMultiply(&world, inverse, world);
            }
        } else {
            world = l;
        }
        // The adjustment goes in before the children are visited, so they inherit it. A joint
        // without a parent is adjusted only when a motion drives the model.
        if (m_AdjustMatrices != nullptr && (driven || p >= 0)) {
            MatrixMultiply(&world, m_AdjustMatrices[i], world);
        }
    }
    // Overrides wait until the whole hierarchy is done, so they move just the flagged joint and
    // its children keep their place.
    if (m_OverrideMatrices != nullptr) {
        for (std::int32_t i = 0; i < n; ++i) {
            if (m_OverrideFlags[i] != 0) {
                MatrixMultiply(&m_WorldMatrices[i], m_OverrideMatrices[i], m_WorldMatrices[i]);
            }
        }
    }
    model.BuildSkinMatrices(skin, m_WorldMatrices);
}

void CPhyGex2Instance::Update(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (m_Model == nullptr) {
        return;
    }
    // Skipped when the arrays were built for fewer joints than the model has; the players below
    // still advance.
    if (m_WorldMatrices != nullptr &&
        m_PhyJointCount >= static_cast<std::int32_t>(m_Model->GetJointCount())) {
        Evaluate(GetUpdateSkinMatrices(a, b, c));
    }
    // A mask lasts for one update and has to be set again before the next.
    m_MotionMask = nullptr;
    AdvancePlayers();
}

void CPhyGex2Instance::FlipMatrices() {
    // After Construct the first flip makes buffer 0 the drawn one and sends the next update to
    // buffer 1; from then on they alternate. Flipping twice without an update in between would
    // bring the older pose back.
    m_DrawMatrices = m_UpdateBuffers[m_UpdateIndex];
    m_UpdateIndex ^= 1;
    m_ObjPlayerDrawn = m_ObjPlayer;
    m_MatPlayerDrawn = m_MatPlayer;
}

void CPhyGex2Instance::BeginImmediateDraw() {
    const Vyxlib::CImmediateRenderDevice device;
    BeginDraw(device);
}

void CPhyGex2Instance::EndImmediateDraw() {
    const Vyxlib::CImmediateRenderDevice device;
    Vyxlib::ClearPsTextures(0, Vyxlib::kPsTextureSlotCount, &device);
    // The part's material values must not reach whatever draws next: every parameter back to 0,
    // number 19 with the alpha reference it carries. The zeroed-block mark goes down with them.
    for (std::uint32_t i = 0; i < kMaterialParamCount; ++i) {
        SetMaterialParam(i, 0.0f);
    }
    EndDraw(device);
}

void CPhyGex2Instance::SetJointWorld(const Matrix44& world, std::int32_t joint) {
    if (m_SkinMatrices == nullptr || m_DrawMatrices == nullptr || !ValidJoint(joint)) {
        return;
    }
    // Skinning wants inverse bind x world; without a bind matrix for the joint the world matrix is
    // stored as it is. The value holds for this buffer until the update side writes it again.
    const Matrix44* inverse = m_Model != nullptr ? m_Model->GetInverseBinds() : nullptr;
    if (inverse != nullptr && joint < static_cast<std::int32_t>(m_Model->GetJointCount())) {
        MatrixMultiply(&m_DrawMatrices[joint], inverse[joint], world);
    } else {
        m_DrawMatrices[joint] = world;
    }
}

bool CPhyGex2Instance::LimitAngles(float* angles, std::int32_t joint) const {
    bool limited = false;
    for (int axis = 0; axis < 3; ++axis) {
        // The sign of a stored limit is ignored. With a limit of 0.785 an angle of -1.2 becomes
        // -0.785, and a limit of 0 locks the axis.
        const float limit = std::fabs(m_AngleLimits[3 * joint + axis]);
        if (std::fabs(angles[axis]) > limit) {
            angles[axis] = std::copysign(limit, angles[axis]);
            limited = true;
        }
    }
    return limited;
}

bool CPhyGex2Instance::SetJointAdjustAngle(float x, float y, float z, std::int32_t joint) {
    if (m_AdjustMatrices == nullptr || !ValidJoint(joint)) {
        return false;
    }
    float angles[3] = {x, y, z};
    const bool limited = LimitAngles(angles, joint);
    Matrix44 rotation;
    MatrixRotationEuler(&rotation, {angles[0], angles[1], angles[2], 0.0f});
    // The limit applies to this call's angles, not to the sum: two calls of 0.7 about one axis add
    // up to 1.4. ClearJointAdjust starts again from identity.
    MatrixMultiply(&m_AdjustMatrices[joint], m_AdjustMatrices[joint], rotation);
    return limited;
}

bool CPhyGex2Instance::SetJointAdjustAngleSmooth(float x, float y, float z, float* curX, float* curY,
                                                 float* curZ, float rate, std::int32_t joint) {
    if (m_AdjustMatrices == nullptr || !ValidJoint(joint) || curX == nullptr || curY == nullptr ||
        curZ == nullptr) {
        return false;
    }
    float angles[3] = {x, y, z};
    const bool limited = LimitAngles(angles, joint);
    // The caller keeps the current angles between calls, and each call covers a fraction of the
    // remaining distance: from 0 towards 0.4 at rate 0.25 gives 0.1, then 0.175. Capping the rate
    // at 1 prevents overshoot.
    const float step = std::min(rate, 1.0f);
    float* current[3] = {curX, curY, curZ};
    for (int axis = 0; axis < 3; ++axis) {
        *current[axis] += (angles[axis] - *current[axis]) * step;
    }
    Matrix44 rotation;
    MatrixRotationEuler(&rotation, {*curX, *curY, *curZ, 0.0f});
    MatrixMultiply(&m_AdjustMatrices[joint], m_AdjustMatrices[joint], rotation);
    return limited;
}

void CPhyGex2Instance::SetJointAdjustMatrix(const Matrix44& matrix, std::int32_t joint) {
    if (m_AdjustMatrices != nullptr && ValidJoint(joint)) {
        // Replaces what has been accumulated, and no angle limit applies.
        m_AdjustMatrices[joint] = matrix;
    }
}

void CPhyGex2Instance::SetJointAngleLimit(float x, float y, float z, std::int32_t joint) {
    if (m_AngleLimits != nullptr && ValidJoint(joint)) {
        m_AngleLimits[3 * joint] = x;
        m_AngleLimits[3 * joint + 1] = y;
        m_AngleLimits[3 * joint + 2] = z;
    }
}

void CPhyGex2Instance::SetJointPhysics(std::uint8_t flag, std::int32_t joint) {
    if (m_PhysicsFlags != nullptr && ValidJoint(joint)) {
        // Evaluate treats the value 1 alone as physics-driven.
        m_PhysicsFlags[joint] = flag;
    }
}

void CPhyGex2Instance::SetOverrideFlag(std::int32_t joint, std::uint8_t flag) {
    if (m_OverrideFlags != nullptr && ValidJoint(joint)) {
        m_OverrideFlags[joint] = flag;
    }
}

void CPhyGex2Instance::ClearJointAdjust() {
    for (std::int32_t i = 0; m_AdjustMatrices != nullptr && i < m_PhyJointCount; ++i) {
        m_AdjustMatrices[i] = kIdentityMatrix;
    }
}

void CPhyGex2Instance::GetJointAnimWorld(Matrix44* out, std::int32_t joint) const {
    if (out != nullptr && m_AnimWorld != nullptr && ValidJoint(joint)) {
        *out = m_AnimWorld[joint];
    }
}

void CPhyGex2Instance::SetJointLocal(std::int32_t joint, const Vector4* scale, const Vector4* angles,
                                     const Vector4* translation) {
    if (!ValidJoint(joint) || m_MotionMatrices == nullptr) {
        return;
    }
    // Each given part is composed onto what the matrix already holds, in the order scale,
    // translation, rotation, so repeated calls pile up unless ResetJointLocal comes first.
    // Evaluate does not see the edit while a motion override is set.
    Matrix44& local = m_MotionMatrices[joint];
    if (scale != nullptr) {
        MatrixScale(&local, local, *scale);
    }
    if (translation != nullptr) {
        MatrixTranslate(&local, local, {translation->x, translation->y, translation->z, 1.0f});
    }
    if (angles != nullptr) {
        MatrixMulEulerRotation(&local, local, *angles);
    }
    m_LastEditedJoint = joint;
}

void CPhyGex2Instance::ResetJointLocal(std::int32_t joint) {
    if (ValidJoint(joint) && m_MotionMatrices != nullptr) {
        m_MotionMatrices[joint] = kIdentityMatrix;
    }
}

void CPhyGex2Instance::BindMotionJoints(const Vyxlib::CRuv& motion) {
    if (m_Model == nullptr || m_ChannelMap == nullptr) {
        return;
    }
    const std::int32_t n = std::min(m_PhyJointCount, static_cast<std::int32_t>(m_Model->GetJointCount()));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t channel = motion.FindJoint(m_Model->GetJoints()[i].m_NameHash);
        // A model joint the motion lacks gets 0xFFFF, which Evaluate turns into an identity local,
        // leaving the joint at its rest offset.
        m_ChannelMap[i] = channel < 0 ? 0xFFFF : static_cast<std::uint16_t>(channel);
    }
}

std::int32_t CPhyGex2Instance::ResetMotionJoints() {
    if (m_Model == nullptr) {
        return 0;
    }
    const auto count = static_cast<std::int32_t>(m_Model->GetJointCount());
    for (std::int32_t i = 0; m_ChannelMap != nullptr && i < std::min(count, m_PhyJointCount); ++i) {
        m_ChannelMap[i] = static_cast<std::uint16_t>(i);
    }
    // The result is the model's full joint count, even if fewer map entries were reset.
    return count;
}
