// The player's head turn toward its look target and its eye look-at record. Everything here runs on the
// character's cast update job.
#include "Game/Global/HeadActTable.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

#include <cmath>
#include <cstring>

using namespace actvec;

namespace {

// Head-act values of m_headAct.
enum : int { kCurX, kCurY, kMinX, kMaxX, kMaxY, kMinY, kConePos, kConeNeg, kFollow, kRange };

// The player's table limits are fractions of a turn.
constexpr float kPlayerHeadActScale = 1.0f / 360.0f;
constexpr float kTiny = 0.000001f;

// The bone look-at's angle limits (degrees).
constexpr float kEyeLimitAPos = 6.0f;
constexpr float kEyeLimitANeg = 6.0f;
constexpr float kEyeLimitB = 4.5f;

bool IsLookable(const CActCast* cast) {
    const std::int32_t type = cast != nullptr ? cast->GetObjType() : OBJ_TYPE_NONE;
    return ((type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED) &&
           cast->GetVitality() > 0.0f;
}

// True when the stage stands between the two points.
bool IsHiddenByStage(const Vector4& from, const Vector4& to) {
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    TouchHit hit;
    return field != nullptr && field->CheckLineHit(from, to, &hit, CFieldCtrl::kAllKinds, false);
}

Vector4 RotateInto(const Matrix44& m, const Vector4& v) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], 0.0f};
}

bool IsFiniteVector(const Vector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void CActPlayable::InitHeadAct() {
    float* h = m_headAct;
    for (int i = 0; i < 10; ++i) {
        h[i] = 0.0f;
    }
    h[kFollow] = 1.0f;
    m_HeadTurnAdvanced = 0;
    m_HeadTurnSet = 0;
    HeadActRow row;
    if (!ReadResidentHeadActRow(m_charaId, &row)) {
        return;
    }
    h[kMinX] = static_cast<float>(row.minX) * kPlayerHeadActScale;
    h[kMaxX] = static_cast<float>(row.maxX) * kPlayerHeadActScale;
    h[kMaxY] = static_cast<float>(row.maxY) * kPlayerHeadActScale;
    h[kMinY] = static_cast<float>(row.minY) * kPlayerHeadActScale;
    h[kConePos] = std::cos(static_cast<float>(row.conePositive) * kPi / 180.0f);
    h[kConeNeg] = std::cos(static_cast<float>(row.coneNegative) * kPi / 180.0f);
    // No follow frames (or fewer than none) jump at once.
    h[kFollow] = row.followFrames > 0 ? 1.0f / static_cast<float>(row.followFrames) : 1.0f;
    h[kRange] = static_cast<float>(row.range) * 0.01f;
}

void CActPlayable::UpdateAnim(float dt) {
    // The head turn advances once in this update, however many parts run the callback.
    m_HeadTurnAdvanced = 0;
    CActCharacter::UpdateAnim(dt);
}

bool CActPlayable::GetHeadPosition(Vector4* out) const {
    const std::int32_t part = m_Role.GetBodyPart();
    const std::int32_t joint = IsPartsCreated(part) ? GetJointIndexByName(part, "head") : -1;
    if (joint < 0) {
        *out = m_vPos;
        return false;
    }
    Matrix44 m;
    GetJointMatrix(&m, part, joint, false);
    *out = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    return true;
}

void CActPlayable::UpdateHeadAct() {
    float* h = m_headAct;
    if (std::fabs(h[kMinX]) < kTiny && std::fabs(h[kMaxX]) < kTiny && std::fabs(h[kMaxY]) < kTiny &&
        std::fabs(h[kMinY]) < kTiny) {
        return;
    }
    const std::int32_t part = m_Role.GetBodyPart();
    const std::int32_t joint = IsPartsCreated(part) ? GetJointIndexByName(part, "head") : -1;
    CPhyGex2Instance* instance = joint >= 0 ? GetPartsInstance(part) : nullptr;
    if (instance == nullptr) {
        return;
    }
    // The callback runs after every part's model update: the head keeps the pose its own part's update
    // left, so the turn is put on that pose each run, never on the last turn.
    Matrix44 pose;
    instance->GetJointMatrix(&pose, joint);
    if (m_HeadTurnSet == 0 || std::memcmp(&pose, &m_HeadTurnMatrix, sizeof pose) != 0) {
        m_HeadTurnPose = pose;
    }
    if (m_HeadTurnAdvanced == 0) {
        m_HeadTurnAdvanced = 1;
        float wantX = 0.0f;
        float wantY = 0.0f;
        if (const CActCharacter* target = GetLookTarget(h[kRange]); target != nullptr) {
            const CastParts* record = GetPartsRecord(part);
            Matrix44 head;
            MatrixMultiply(&head, m_HeadTurnPose, record->world[(record->flags & kCastPartBuffer) != 0 ? 1 : 0]);
            const Vector4 at{head.m[3][0], head.m[3][1], head.m[3][2], 1.0f};
            const Vector4 d = Unit3(Sub3(target->m_vPos, at));
            if (!IsFiniteVector(d)) {
                return;
            }
            Matrix44 inverse;
            Vector4 determinant;
            MatrixInverse(&inverse, determinant, head);
            const Vector4 local = Unit3(RotateInto(inverse, d));
            const float cone = local.x < 0.0f ? h[kConeNeg] : h[kConePos];
            if (IsFiniteVector(local) && local.z > cone) {
                wantX = local.x;
                wantY = local.y;
            }
        }
        h[kCurX] += (wantX - h[kCurX]) * h[kFollow];
        h[kCurX] = h[kCurX] > h[kMaxX] ? h[kMaxX] : h[kCurX] < h[kMinX] ? h[kMinX] : h[kCurX];
        h[kCurY] += (wantY - h[kCurY]) * h[kFollow];
        h[kCurY] = h[kCurY] > h[kMaxY] ? h[kMaxY] : h[kCurY] < h[kMinY] ? h[kMinY] : h[kCurY];
    }
    const Vector4 f = Unit3({h[kCurX], h[kCurY], 1.0f, 0.0f});
    const Vector4 r = Unit3(Cross3({0.0f, 1.0f, 0.0f, 0.0f}, f));
    const Vector4 u = Unit3(Cross3(f, r));
    Matrix44 look = kIdentityMatrix;
    const Vector4 rows[3] = {r, u, f};
    for (int i = 0; i < 3; ++i) {
        look.m[i][0] = rows[i].x;
        look.m[i][1] = rows[i].y;
        look.m[i][2] = rows[i].z;
    }
    MatrixMultiply(&m_HeadTurnMatrix, look, m_HeadTurnPose);
    SetJointMatrix(part, joint, m_HeadTurnMatrix);
    m_HeadTurnSet = 1;
}

void CActPlayable::InitEyeLookAt() {
    if (m_lookAt.IsActive()) {
        return;
    }
    m_lookAt.Init();
    const std::int32_t head = m_Role.GetBodyPart();
    const std::int32_t eyes = GetFacePart();
    m_lookAt.m_mode = 0;
    m_lookAt.m_pCast = this;
    m_lookAt.m_refPart = head;
    m_lookAt.m_refJoint = IsPartsCreated(head) ? GetJointIndexByName(head, "head") : -1;
    m_lookAt.m_bonePart = eyes;
    const bool hasEyes = IsPartsCreated(eyes);
    m_lookAt.m_bone[0].joint = hasEyes ? GetJointIndexByName(eyes, "eye_R") : -1;
    m_lookAt.m_bone[1].joint = hasEyes ? GetJointIndexByName(eyes, "eye_L") : -1;
    m_lookAt.m_limitAPos = kEyeLimitAPos;
    m_lookAt.m_limitANeg = kEyeLimitANeg;
    m_lookAt.m_limitB = kEyeLimitB;
    m_lookAt.m_pTarget = GetLookTarget(m_headAct[kRange]);
}

void CActPlayable::UpdateEyeLookAt() {
    const CActCharacter* target = GetLookTarget(m_headAct[kRange]);
    if (target == m_lookAt.m_pTarget) {
        return;
    }
    m_lookAt.m_pTarget = target;
    if (target == nullptr) {
        m_lookAt.Apply();
    }
}

CActCharacter* CActPlayable::GetLookTarget(float range) const {
    return IsPadBrain() ? GetLookTargetPad(range) : GetLookTargetAI(range);
}

CActCharacter* CActPlayable::GetLookTargetPad(float range) const {
    if (m_hishouTime > 0.0f) {
        return dynamic_cast<CActCharacter*>(m_pHishouTarget);
    }
    if (m_pLockOnTarget != nullptr) {
        return m_pLockOnTarget;
    }
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    if (registry == nullptr) {
        return nullptr;
    }
    const std::int32_t slot = registry->SearchNonObjTeam(GetTeam());
    if (slot < 0) {
        return nullptr;
    }
    Vector4 head;
    GetHeadPosition(&head);
    CActCharacter* nearest = nullptr;
    float best = range * range;
    for (std::uint32_t i = 0; i < registry->GetSearchNum(slot); ++i) {
        CActCast* cast = registry->GetSearchCast(slot, i);
        if (cast == this || !IsLookable(cast)) {
            continue;
        }
        // A cast of a character's type need not be a character (a stand or a prop of that team).
        auto* other = dynamic_cast<CActCharacter*>(cast);
        const float distance = other != nullptr ? LengthSq3(Sub3(other->m_vPos, head)) : best;
        if (distance < best && !IsHiddenByStage(head, other->m_vPos)) {
            best = distance;
            nearest = other;
        }
    }
    return nearest;
}

CActCharacter* CActPlayable::GetLookTargetAI(float range) const {
    CActCharacter* target = m_pLockOnTarget;
    if (target == nullptr || !(target->GetVitality() > 0.0f)) {
        return nullptr;
    }
    Vector4 head;
    GetHeadPosition(&head);
    if (IsHiddenByStage(head, target->m_vPos) || IsHiddenByStage(target->m_vPos, head)) {
        return nullptr;
    }
    return LengthSq3(Sub3(target->m_vPos, head)) <= range * range ? target : nullptr;
}
