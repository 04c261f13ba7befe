// Cast matrices: the world matrix, each part's matrix on the cast or on a joint of another part, joint
// reads and writes, view culling of the object masks, texture swaps, boxes and the previous-matrix
// store of the velocity pass.
#include "Game/Obj/Cast/Cast.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cstring>

namespace {

// Shared by all casts, so the cycle message prints once per run of the program, for whichever cast
// meets a cycle first.
std::atomic<bool> g_cycleLogged{false};

Matrix44 Diagonal(float x, float y, float z) {
    Matrix44 m;
    return *MatrixScale(&m, kIdentityMatrix, {x, y, z, 1.0f});
}

void AddToTranslation(Matrix44& m, const float* v) {
    m.m[3][0] += v[0];
    m.m[3][1] += v[1];
    m.m[3][2] += v[2];
}

bool ObjectBox(const Vyxlib::CGex2* model, std::int32_t mesh, Vector4* boxMin, Vector4* boxMax) {
    return model != nullptr && mesh >= 0 &&
           model->GetObjectBox(static_cast<std::uint32_t>(mesh), boxMin, boxMax);
}

// The box starts inside out, so the first Grow replaces both corners. A box that nothing was added
// to stays this way, so callers must check the result of the joining methods before they use it.
void StartBox(Vector4* boxMin, Vector4* boxMax) {
    *boxMin = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    *boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
}

void Grow(Vector4* boxMin, Vector4* boxMax, const Vector4& lo, const Vector4& hi) {
    boxMin->x = std::min(boxMin->x, lo.x);
    boxMin->y = std::min(boxMin->y, lo.y);
    boxMin->z = std::min(boxMin->z, lo.z);
    boxMin->w = std::min(boxMin->w, lo.w);
    boxMax->x = std::max(boxMax->x, hi.x);
    boxMax->y = std::max(boxMax->y, hi.y);
    boxMax->z = std::max(boxMax->z, hi.z);
    boxMax->w = std::max(boxMax->w, hi.w);
}

} // namespace

// The mode selects the order in which the axes are applied. Values other than 1 to 3, 0 included,
// take the default order.
Matrix44* CastRotation(Matrix44* out, const Vector4& angles, std::uint32_t mode) {
    using matrix_detail::Axis;
    switch (mode) {
    case 1:
        return MakeRotationXYZ(out, angles);
    case 2:
        return EulerToMatrix(out, angles);
    case 3:
        *out = matrix_detail::PostRotate(kIdentityMatrix, angles, Axis::kY, Axis::kX, Axis::kZ);
        return out;
    default:
        return MatrixRotationEuler(out, angles);
    }
}

// Builds the matrix from the current position, angles and scale; UpdateMatrix is what keeps the
// result in m_mtxWorld. A null scale means the cast's own, and the w of either is ignored.
Matrix44* CCast::CalcWorldMatrix(Matrix44* out, const Vector4* scale) const {
    const Vector4& s = scale != nullptr ? *scale : m_vScale;
    Matrix44 rotation;
    CastRotation(&rotation, m_vRot, m_uRotMode);
    Matrix44 m = Diagonal(s.x, s.y, s.z);
    // Scale stands on the left so that it acts first, along the cast's own axes. The position goes
    // in after the product, so neither scale nor rotation changes it.
    MatrixMultiply(&m, m, rotation);
    m.m[3][0] = m_vPos.x;
    m.m[3][1] = m_vPos.y;
    m.m[3][2] = m_vPos.z;
    m.m[3][3] = 1.0f;
    *out = m;
    return out;
}

// Computed anew on each call, so it shows a move at once, while the part matrices show it only
// after the next UpdateMatrix.
Matrix44* CCast::GetWorldMatrix(Matrix44* out, const Vector4* scale) const {
    return CalcWorldMatrix(out, scale);
}

Matrix44* CCast::GetPrevWorldMatrix(Matrix44* out) const {
    *out = m_mtxPrevWorld;
    return out;
}

// Each part holds two world matrices, and kCastPartBuffer says which is current: index 1 when set,
// 0 when clear. The pointer names one side and does not follow a later change of the flag.
Matrix44* CCast::GetPartsMatrix(std::int32_t part) {
    if (!ValidPart(part)) {
        return nullptr;
    }
    CastParts& p = m_pParts[part];
    return &p.world[(p.flags & kCastPartBuffer) != 0 ? 1 : 0];
}

// With both set the two sides agree, so StorePartsMatrixOne, which reads the side that is not
// current, finds the new placement there too.
void CCast::SetPartsMatrix(std::int32_t part, const Matrix44& m, bool both) {
    if (!ValidPart(part)) {
        return;
    }
    CastParts& p = m_pParts[part];
    if (both) {
        p.world[0] = p.world[1] = m;
    } else {
        p.world[(p.flags & kCastPartBuffer) != 0 ? 1 : 0] = m;
    }
}

// Places the cast, then its created parts, a parent before its children because a child multiplies
// by the parent's finished matrix. With m_bUpdateMatrix at 0 nothing is rebuilt, and matrices from
// SetPartsMatrix stay in force.
void CCast::UpdateMatrix() {
    if (m_bUpdateMatrix == 0) {
        return;
    }
    CalcWorldMatrix(&m_mtxWorld, nullptr);
    // A mark left from the last update would let a child use its parent's matrix before this
    // update has rebuilt it.
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        m_pParts[i].matrixDone = 0;
    }
    // Parents come from data: a self-parent or a cycle would defer forever, so the sweeps stop after
    // one per part (a reversed chain needs exactly that many).
    bool deferred = true;
    // With part 0 on 1 and 1 on 2, the first sweep places only 2, the second 1 and the third 0.
    // Parts listed parent first finish in one sweep.
    for (std::int32_t sweep = 0; deferred && sweep < m_iPartsNum; ++sweep) {
        deferred = false;
        for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
            CastParts& p = m_pParts[i];
            if ((p.flags & kCastPartCreated) == 0 || p.matrixDone != 0) {
                continue;
            }
            Matrix44& w = p.world[(p.flags & kCastPartBuffer) != 0 ? 1 : 0];
            const std::int32_t parent = p.parentPart;
            // A parent that is not created counts as no parent, so the part stands on the cast
            // instead of waiting for a matrix that would never be done.
            const bool onJoint = parent >= 0 && IsPartsCreated(parent);
            if (!onJoint) {
                w = m_mtxWorld;
            } else {
                const CastParts& pp = m_pParts[parent];
                if (pp.matrixDone == 0) {
                    deferred = true;
                    continue;
                }
                Matrix44 j;
                pp.instance->GetJointMatrix(&j, p.parentJoint);
                // An attached part must not take on the scale stored for its joint, so the inverse
                // of that scale is multiplied in: a joint scale of 2 is met by 0.5.
                if (i >= kCastAttachPartFirst && pp.jointScale != nullptr && p.parentJoint >= 0 &&
                    pp.model != nullptr &&
                    static_cast<std::uint32_t>(p.parentJoint) < pp.model->GetJointCount()) {
                    Matrix44 s = pp.jointScale[p.parentJoint];
                    // A scale matrix with zero as its last diagonal element has no inverse.
                    if (s.m[3][3] == 0.0f) {
                        s.m[3][3] = 1.0f;
                    }
                    Vector4 determinant;
                    MatrixInverse(&s, determinant, s);
                    MatrixMultiply(&j, s, j);
                }
                MatrixMultiply(&w, j, pp.world[(pp.flags & kCastPartBuffer) != 0 ? 1 : 0]);
            }
            Matrix44 local;
            // Rotation acts before scale here, the reverse of CalcWorldMatrix, so a non-uniform
            // part scale runs along the parent's axes and not along those of the turned part.
            MatrixRotationEuler(&local, p.rotation);
            MatrixMultiply(&local, local, Diagonal(p.scale.x, p.scale.y, p.scale.z));
            MatrixMultiply(&w, local, w);
            // The offset runs along the part's finished axes, so turn and scale apply to it: with
            // a first row of (2, 0, 0), an offset of 3 on x moves the part by 6.
            for (int c = 0; c < 3; ++c) {
                w.m[3][c] += p.offset.x * w.m[0][c] + p.offset.y * w.m[1][c] + p.offset.z * w.m[2][c];
            }
            // Unlike offset, attachOffset is added along the world axes, whatever the turn or
            // scale of the joint.
            if (i >= kCastAttachPartFirst && onJoint) {
                AddToTranslation(w, &p.attachOffset.x);
            }
            p.matrixDone = kCastPartMatrixDone;
        }
    }
    if (!deferred) {
        return;
    }
    // Parts still unplaced sit in a cycle or hang below one. They get the cast's matrix alone,
    // without their own rotation, scale or offsets.
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if ((p.flags & kCastPartCreated) != 0 && p.matrixDone == 0) {
            p.world[(p.flags & kCastPartBuffer) != 0 ? 1 : 0] = m_mtxWorld;
            p.matrixDone = kCastPartMatrixDone;
        }
    }
    if (!g_cycleLogged.exchange(true)) {
        platform::os::DebugPrint("CCast::UpdateMatrix: cast %u has parts whose parents form a cycle; they "
                                 "stand on the cast\n",
                                 m_uCastId);
    }
}

// Multiplies the joint's matrix within the part by the part's world matrix. With other set, the
// exclusive-or picks the side that is not current, for example 1 ^ 1 = 0; the joint pose is the
// instance's present one either way.
Matrix44* CCast::GetJointMatrix(Matrix44* out, std::int32_t part, std::int32_t joint, bool other) const {
    if (!ValidPart(part) || m_pParts[part].instance == nullptr) {
        *out = kIdentityMatrix;
        return out;
    }
    const CastParts& p = m_pParts[part];
    const int side = ((p.flags & kCastPartBuffer) != 0 ? 1 : 0) ^ (other ? 1 : 0);
    Matrix44 j;
    p.instance->GetJointMatrix(&j, joint);
    MatrixMultiply(out, j, p.world[side]);
    return out;
}

Matrix44* CCast::GetJointMatrixRot(Matrix44* out, std::int32_t part, std::int32_t joint,
                                   const Vector4* angles) const {
    if (!ValidPart(part) || m_pParts[part].instance == nullptr) {
        *out = kIdentityMatrix;
        return out;
    }
    const CastParts& p = m_pParts[part];
    Matrix44 world = p.world[(p.flags & kCastPartBuffer) != 0 ? 1 : 0];
    if (angles != nullptr) {
        MatrixMulEulerRotation(&world, world, *angles);
    }
    Matrix44 j;
    p.instance->GetJointMatrix(&j, joint);
    MatrixMultiply(out, j, world);
    return out;
}

Matrix44* CCast::GetJointModelMatrix(Matrix44* out, std::int32_t part, std::int32_t joint) const {
    if (!ValidPart(part) || m_pParts[part].instance == nullptr) {
        *out = kIdentityMatrix;
        return out;
    }
    m_pParts[part].instance->GetJointMatrix(out, joint);
    return out;
}

// Identity stands for no scale, so a caller can multiply by the result without testing for a bad
// part or joint first.
Matrix44* CCast::GetJointScaleMatrix(Matrix44* out, std::int32_t part, std::int32_t joint) const {
    *out = kIdentityMatrix;
    if (ValidPart(part)) {
        const CastParts& p = m_pParts[part];
        if (p.jointScale != nullptr && p.model != nullptr && joint >= 0 &&
            static_cast<std::uint32_t>(joint) < p.model->GetJointCount()) {
            *out = p.jointScale[joint];
        }
    }
    return out;
}

// Stores the scale, then raises the joint's override flag on the instance. scale.w is dropped, as
// Diagonal puts 1 there. UpdateMatrix reads the same matrix when it places attached parts.
void CCast::SetPartsJointScale(std::int32_t part, std::int32_t joint, const Vector4& scale) {
    if (!ValidPart(part)) {
        return;
    }
    CastParts& p = m_pParts[part];
    if (p.jointScale == nullptr || p.model == nullptr || joint < 0 ||
        static_cast<std::uint32_t>(joint) >= p.model->GetJointCount()) {
        return;
    }
    p.jointScale[joint] = Diagonal(scale.x, scale.y, scale.z);
    SetPartsJointScaleFlag(part, joint, 1);
}

void CCast::SetPartsJointScaleFlag(std::int32_t part, std::int32_t joint, std::uint8_t flag) {
    if (ValidPart(part) && m_pParts[part].instance != nullptr) {
        m_pParts[part].instance->SetOverrideFlag(joint, flag);
    }
}

// The result points into the instance's own array and is not a copy, so it must not be kept beyond
// the instance.
const Matrix44* CCast::GetPartsDrawJoint(std::int32_t part, std::int32_t joint) const {
    const CPhyGex2Instance* instance = ValidPart(part) ? m_pParts[part].instance : nullptr;
    if (instance == nullptr || instance->GetDrawMatrices() == nullptr || joint < 0 ||
        static_cast<std::uint32_t>(joint) >= instance->GetJointCount()) {
        return nullptr;
    }
    return instance->GetDrawMatrices() + joint;
}

// The root motion getters differ only in the tracker method they pass in. A part with no movable
// joint or no tracker gives a zero vector.
Vector4* CCast::RootMotionQuery(Vector4* out, std::int32_t part,
                                void (Vyxlib::CRuvMovable::*query)(Vector4*) const) const {
    *out = Vector4{};
    const CEVRuvMovable* tracker =
        ValidPart(part) && m_pParts[part].movableJoint >= 0 ? m_pParts[part].rootMotion : nullptr;
    if (tracker != nullptr) {
        (tracker->*query)(out);
    }
    return out;
}

Vector4* CCast::GetRootMotionPos(Vector4* out, std::int32_t part) const {
    return RootMotionQuery(out, part, &Vyxlib::CRuvMovable::GetPosition);
}

Vector4* CCast::GetRootMotionRot(Vector4* out, std::int32_t part) const {
    return RootMotionQuery(out, part, &Vyxlib::CRuvMovable::GetHeading);
}

Vector4* CCast::GetRootMotionPosDelta(Vector4* out, std::int32_t part) const {
    return RootMotionQuery(out, part, &Vyxlib::CRuvMovable::GetPositionDelta);
}

Vector4* CCast::GetRootMotionRotDelta(Vector4* out, std::int32_t part) const {
    return RootMotionQuery(out, part, &Vyxlib::CRuvMovable::GetHeadingDelta);
}

void CCast::SetJointMatrix(std::int32_t part, std::int32_t joint, const Matrix44& matrix) {
    if (ValidPart(part) && joint >= 0 && m_pParts[part].instance != nullptr) {
        m_pParts[part].instance->SetJointMatrix(matrix, joint);
    }
}

// Sets a joint relative to its part, then rebuilds the joints below it, depth first, from their
// motion matrices, so they keep their pose relative to it. Without motion matrices only the joint
// itself changes.
void CCast::SetJointMatrixTree(std::int32_t part, std::int32_t joint, const Matrix44& matrix) {
    if (!ValidPart(part) || joint < 0) {
        return;
    }
    SetJointMatrix(part, joint, matrix);
    const CastParts& p = m_pParts[part];
    if (p.model == nullptr || p.instance == nullptr || p.instance->m_MotionMatrices == nullptr) {
        return;
    }
    Matrix44 parent;
    p.instance->GetJointMatrix(&parent, joint);
    const Vyxlib::Gex2Joint* joints = p.model->GetJoints();
    // One index runs over both the model's joint list and the instance's matrices, so the smaller
    // count is the bound.
    const auto count =
        static_cast<std::int32_t>(std::min(p.model->GetJointCount(), p.instance->GetJointCount()));
    // Children follow their parents in the joint list (as the joint evaluation needs), which also
    // keeps a self-parent or a cycle in the data from recursing without end.
    for (std::int32_t j = joint + 1; joints != nullptr && j < count; ++j) {
        if (joints[j].m_Parent != joint) {
            continue;
        }
        Matrix44 local = p.instance->m_MotionMatrices[j];
        AddToTranslation(local, joints[j].m_Offset);
        Matrix44 n;
        MatrixMultiply(&n, local, parent);
        // Undoes the parent's scale on the child's three axis rows: a parent length of 2 gives a
        // factor of 0.5. Row 3 is unchanged, so the child still sits where the scaled parent puts
        // it. A length of 0 counts as 1 to avoid a division by zero.
        if (joints[j].m_ScaleCompensate != 0) {
            Vector4 s = MatrixGetScale(parent);
            const float lengths[3] = {s.x, s.y, s.z};
            Matrix44 inverse = kIdentityMatrix;
            for (int r = 0; r < 3; ++r) {
                inverse.m[r][r] = 1.0f / (lengths[r] == 0.0f ? 1.0f : lengths[r]);
            }
            MatrixMultiply(&n, inverse, n);
        }
        SetJointMatrixTree(part, j, n);
    }
}

// Fills the cullMask of visible parts, where 1 means culled and 0 in view. It reads the current
// part matrices, so they must be up to date. A skipped part keeps its earlier mask and culled
// flag.
void CCast::UpdateObjMask(const Vyxlib::CCamera* camera) {
    if (m_uObjMaskMode < 2 || camera == nullptr) {
        return;
    }
    // The draw-side set, which ClipBox tests against too.
    const float nearClip = camera->GetNear(true);
    const float farClip = camera->GetFar(true);
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if (p.model == nullptr || p.cullMask == nullptr || (p.flags & kCastPartVisible) == 0) {
            continue;
        }
        const Matrix44& w = p.world[(p.flags & kCastPartBuffer) != 0 ? 1 : 0];
        const auto meshes = static_cast<std::int32_t>(p.model->GetObjectCount());
        for (std::int32_t m = 0; m < meshes; ++m) {
            // The mesh counts as culled until the box test clears it, so one for which ObjectBox
            // fails stays at 1.
            p.cullMask[m] = 1;
            Vector4 lo;
            Vector4 hi;
            if (!ObjectBox(p.model, m, &lo, &hi)) {
                continue;
            }
            // The centre is a point and carries w 1; the half extent is a length and carries w 0.
            // A box from 2 to 6 on x gives 4 and 2.
            const Vector4 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f, 1.0f};
            const Vector4 half{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f, 0.0f};
            if (IsBoxVisible({w, centre, half, nearClip, farClip}, *camera)) {
                p.cullMask[m] = 0;
            }
        }
        p.culled = 1;
    }
}

bool CCast::IsBoxVisible(const CastBoxRecord& box, const Vyxlib::CCamera& camera) {
    return camera.ClipBox(box.m_Matrix, box.m_Centre, box.m_HalfExtent, box.m_Near, box.m_Far, nullptr) == 0;
}

void CCast::SetMeshVisible(std::int32_t part, std::int32_t mesh, bool visible) {
    if (!ValidPart(part)) {
        return;
    }
    CastParts& p = m_pParts[part];
    if (p.objMask == nullptr || p.model == nullptr || mesh < 0 ||
        mesh >= static_cast<std::int32_t>(p.model->GetObjectCount())) {
        return;
    }
    // The masks hold 1 for hidden, so the argument is inverted, and both are written so that they
    // agree on this mesh.
    p.objMask[mesh] = p.baseMask[mesh] = visible ? 0 : 1;
}

void CCast::SetMeshDepthOffset(std::int32_t part, std::int32_t mesh, float value) {
    if (!ValidPart(part)) {
        return;
    }
    CastParts& p = m_pParts[part];
    if (p.meshDepth == nullptr || p.model == nullptr || mesh < 0 ||
        mesh >= static_cast<std::int32_t>(p.model->GetObjectCount())) {
        return;
    }
    // A fifth of the argument is stored: 10 becomes 2.
    p.meshDepth[mesh] = value / 5.0f;
}

// The texture is looked up during this call. If the file is not built yet, the entry keeps its ids
// with a null texture, so call this after the build.
void CCast::SetTexData(std::int32_t part, std::int32_t entry, std::int32_t fileId, std::int32_t index,
                       std::int32_t slot) {
    if (!ValidPart(part)) {
        return;
    }
    CastParts& p = m_pParts[part];
    if (p.texSwaps == nullptr || entry < 0 || entry >= p.texSwapCount) {
        return;
    }
    Vyxlib::CTextureBase* texture = nullptr;
    if (fileId >= 0 && CResManager::IsBuilt(fileId)) {
        texture = CResManager::GetTexture(fileId, index);
    }
    p.texSwaps[entry] = {fileId, index, slot, texture};
}

// An entry with -1 in its ids and a null texture is an empty one; the array and its count stay as
// they are.
void CCast::ResetTexData(std::int32_t part) {
    if (!ValidPart(part) || m_pParts[part].texSwaps == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < m_pParts[part].texSwapCount; ++i) {
        m_pParts[part].texSwaps[i] = {-1, -1, -1, nullptr};
    }
}

void CCast::ResetTexDataAll() {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        ResetTexData(i);
    }
}

void CCast::ResetTexDataEntry(std::int32_t part, std::int32_t entry) {
    if (ValidPart(part) && m_pParts[part].texSwaps != nullptr && entry >= 0 &&
        entry < m_pParts[part].texSwapCount) {
        m_pParts[part].texSwaps[entry] = {-1, -1, -1, nullptr};
    }
}

void CCast::SetPartsTexture(std::int32_t part, Vyxlib::CTextureBase* texture) {
    if (ValidPart(part)) {
        m_pParts[part].texture = texture;
    }
}

void CCast::SetPartsColorIndex(std::int32_t part, std::int16_t hairColor, std::int16_t variant) {
    if (ValidPart(part)) {
        m_pParts[part].hairColor = hairColor;
        m_pParts[part].colorVariant = variant;
    }
}

// Gives the box of one mesh in world space. The result is true even when the mesh has no box, and
// both corners are then zero.
bool CCast::CalcMeshBoundingBox(Vector4* boxMin, Vector4* boxMax, std::int32_t part,
                                std::int32_t mesh) const {
    Vector4 lo;
    Vector4 hi;
    if (!ValidPart(part) || !ObjectBox(m_pParts[part].model, mesh, &lo, &hi)) {
        *boxMin = *boxMax = Vector4{};
        return true;
    }
    const CastParts& p = m_pParts[part];
    const Matrix44& w = p.world[(p.flags & kCastPartBuffer) != 0 ? 1 : 0];
    // All eight corners: the box of a rotated part must hold the whole rotated box.
    StartBox(boxMin, boxMax);
    // The bits of k pick the corner: k = 5 is 1 + 4, so it takes hi.x, lo.y and hi.z. Grow gets
    // the corner as both ends of a box without size.
    for (int k = 0; k < 8; ++k) {
        float c[4];
        matrix_detail::CombineRows(c, (k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y,
                                   (k & 4) != 0 ? hi.z : lo.z, 1.0f, w);
        const Vector4 v{c[0], c[1], c[2], c[3]};
        Grow(boxMin, boxMax, v, v);
    }
    return true;
}

// Joins the meshes with a shadow material in a visible part that casts a shadow. On false the box
// is still inside out.
bool CCast::CalcPartsShadowBox(Vector4* boxMin, Vector4* boxMax, std::int32_t part) const {
    StartBox(boxMin, boxMax);
    if (!ValidPart(part)) {
        return false;
    }
    const CastParts& p = m_pParts[part];
    if (p.model == nullptr || (p.flags & kCastPartVisible) == 0 || !CastsShadow(p)) {
        return false;
    }
    bool any = false;
    const auto meshes = static_cast<std::int32_t>(p.model->GetObjectCount());
    for (std::int32_t m = 0; m < meshes; ++m) {
        if (!HasShadowMaterial(p.model, m)) {
            continue;
        }
        Vector4 lo;
        Vector4 hi;
        CalcMeshBoundingBox(&lo, &hi, part, m);
        // A mesh that measures 1000 or more along a world axis is left out, so it cannot stretch
        // the joined box; 999 still counts.
        if (hi.x - lo.x < 1000.0f && hi.y - lo.y < 1000.0f && hi.z - lo.z < 1000.0f) {
            Grow(boxMin, boxMax, lo, hi);
            any = true;
        }
    }
    return any;
}

bool CCast::JoinPartBoxes(Vector4* boxMin, Vector4* boxMax, PartBox partBox) const {
    StartBox(boxMin, boxMax);
    bool any = false;
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        Vector4 lo;
        Vector4 hi;
        if ((this->*partBox)(&lo, &hi, i)) {
            Grow(boxMin, boxMax, lo, hi);
            any = true;
        }
    }
    return any;
}

// Covers shadow casters only. CalcBoundingBox takes the created parts whether visible or not, and
// sets no size limit.
bool CCast::GetBoundingBox(Vector4* boxMin, Vector4* boxMax) const {
    return JoinPartBoxes(boxMin, boxMax, &CCast::CalcPartsShadowBox);
}

bool CCast::CalcPartsBoundingBox(Vector4* boxMin, Vector4* boxMax, std::int32_t part) const {
    StartBox(boxMin, boxMax);
    if (!IsPartsCreated(part) || m_pParts[part].model == nullptr) {
        return false;
    }
    const auto meshes = static_cast<std::int32_t>(m_pParts[part].model->GetObjectCount());
    for (std::int32_t m = 0; m < meshes; ++m) {
        Vector4 lo;
        Vector4 hi;
        CalcMeshBoundingBox(&lo, &hi, part, m);
        Grow(boxMin, boxMax, lo, hi);
    }
    return meshes > 0;
}

bool CCast::CalcBoundingBox(Vector4* boxMin, Vector4* boxMax) const {
    return JoinPartBoxes(boxMin, boxMax, &CCast::CalcPartsBoundingBox);
}

// From a count of 0, two visible calls store the matrices, and the third returns false and stores
// nothing. A call out of view sets the count back to 0, but leaves a negative count alone; that
// one rises by 1 with each visible call.
bool CCast::StorePrevMatrix() {
    if (IsDrawSideVisible()) {
        if (m_iPrevMatrixCount >= 2) {
            return false;
        }
        ++m_iPrevMatrixCount;
        StorePartsMatrix();
        return true;
    }
    if (m_iPrevMatrixCount >= 0) {
        m_iPrevMatrixCount = 0;
    }
    return true;
}

void CCast::StorePartsMatrix() {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        StorePartsMatrixOne(i);
    }
}

void CCast::StorePartsMatrixOne(std::int32_t part) {
    if (!IsPartsCreated(part) || m_pParts[part].prevMatrix == nullptr) {
        return;
    }
    CastParts& p = m_pParts[part];
    // Takes the side that is not current, the opposite choice from GetPartsMatrix, so what is kept
    // is not the matrix UpdateMatrix writes under the same flag.
    p.prevMatrix->m_World = p.world[(p.flags & kCastPartBuffer) != 0 ? 0 : 1];
    const Matrix44* drawn = p.instance->GetDrawMatrices();
    if (p.prevMatrix->m_Joints != nullptr && drawn != nullptr && p.model != nullptr) {
        // The smaller count keeps the copy within the joints that both the model and the instance
        // have.
        const std::uint32_t n = std::min(p.model->GetJointCount(), p.instance->GetJointCount());
        std::memcpy(static_cast<void*>(p.prevMatrix->m_Joints), drawn, sizeof(Matrix44) * n);
    }
}

// Lets the next two visible StorePrevMatrix calls store again. A negative count is left alone and
// reported as false.
bool CCast::RestartPrevMatrix() {
    if (m_iPrevMatrixCount < 0) {
        return false;
    }
    m_iPrevMatrixCount = 0;
    return true;
}
