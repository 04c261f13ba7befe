/*
 * Eases a character's head toward a look target and points its eyes at one. InitHeadActValues
 * fills an array of ten floats that the caller keeps. Step then runs as a callback for a part: it
 * finds the wanted direction in the head's own axes, moves the current values a fraction toward
 * it, and writes the turned pose back to the "head" joint. CHeadTurn holds only the poses and two
 * flags, so BeginUpdate has to run before the parts do, or the values stop advancing. The
 * remaining functions pick the nearest visible target and hand the eyes to a CBoneLookAt.
 */
#include "Game/Obj/Chara/HeadTurn.h"

#include "Game/Global/HeadActTable.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

#include <cmath>
#include <cstring>

using namespace actvec;

namespace {

// Limits smaller than this in magnitude count as zero; when all four do, Step leaves the head
// alone.
constexpr float kTiny = 0.000001f;

// The bone look-at's angle limits (degrees).
constexpr float kEyeLimitAPos = 6.0f;
constexpr float kEyeLimitANeg = 6.0f;
constexpr float kEyeLimitB = 4.5f;

bool IsLookable(const CActCast* cast) {
    // A null cast takes OBJ_TYPE_NONE, which has to stay outside the accepted types: the vitality
    // read after the type test relies on it.
    const std::int32_t type = cast != nullptr ? cast->GetObjType() : OBJ_TYPE_NONE;
    return ((type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED) &&
           cast->GetVitality() > 0.0f;
}

// Multiplies a row vector by the upper 3x3 only. The translation row is left out, because v is a
// direction and not a point.
Vector4 RotateInto(const Matrix44& m, const Vector4& v) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], 0.0f};
}

bool IsFiniteVector(const Vector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The upper limit wins when the two cross.
float Limit(float v, float lo, float hi) {
    return v > hi ? hi : v < lo ? lo : v;
}

} // namespace

bool InitHeadActValues(float* h, std::int32_t charaId, float limitScale) {
    for (int i = 0; i < 10; ++i) {
        h[i] = 0.0f;
    }
    // Set before the table is read, so a character without a row keeps zero limits, and Step
    // returns at its first test.
    h[kHeadFollow] = 1.0f;
    HeadActRow row;
    if (!ReadResidentHeadActRow(charaId, &row)) {
        return false;
    }
    // The limits bound components of a direction, not degrees: a row value of 40 with a limitScale
    // of 0.01 allows 0.4.
    h[kHeadMinX] = static_cast<float>(row.minX) * limitScale;
    h[kHeadMaxX] = static_cast<float>(row.maxX) * limitScale;
    h[kHeadMaxY] = static_cast<float>(row.maxY) * limitScale;
    h[kHeadMinY] = static_cast<float>(row.minY) * limitScale;
    // Cones are kept as cosines so that Step can compare them with local.z directly: 60 degrees is
    // stored as 0.5.
    h[kHeadConePos] = std::cos(static_cast<float>(row.conePositive) * kPi / 180.0f);
    h[kHeadConeNeg] = std::cos(static_cast<float>(row.coneNegative) * kPi / 180.0f);
    // No follow frames (or fewer than none) jump at once.
    h[kHeadFollow] = row.followFrames > 0 ? 1.0f / static_cast<float>(row.followFrames) : 1.0f;
    // The table holds hundredths, so 250 becomes a range of 2.5.
    h[kHeadRange] = static_cast<float>(row.range) * 0.01f;
    return true;
}

void CHeadTurn::Step(CActCharacter& chara, float* h, std::int32_t part, LookTarget target) {
    if (std::fabs(h[kHeadMinX]) < kTiny && std::fabs(h[kHeadMaxX]) < kTiny && std::fabs(h[kHeadMaxY]) < kTiny &&
        std::fabs(h[kHeadMinY]) < kTiny) {
        return;
    }
    const std::int32_t joint = chara.IsPartsCreated(part) ? chara.GetJointIndexByName(part, "head") : -1;
    CPhyGex2Instance* instance = joint >= 0 ? chara.GetPartsInstance(part) : nullptr;
    if (instance == nullptr) {
        return;
    }
    // The callback runs after every part's model update: the head keeps the pose its own part's update
    // left, so the turn is put on that pose each run, never on the last turn.
    Matrix44 pose;
    instance->GetJointMatrix(&pose, joint);
    // A joint that reads back exactly as m_matrix still carries the turn written last time, so the
    // kept m_pose stays the base. Any other value is a fresh pose from the model update. Without
    // this test the turn would pile up from run to run.
    if (m_set == 0 || std::memcmp(&pose, &m_matrix, sizeof pose) != 0) {
        m_pose = pose;
    }
    // The first part to get here advances the values; later parts in the same update only apply
    // them.
    if (m_advanced == 0) {
        m_advanced = 1;
        float wantX = 0.0f;
        float wantY = 0.0f;
        CastPlace place;
        // With no target, or no readable place for it, both wanted values stay 0 and the head
        // eases back to straight ahead.
        if (const CActCharacter* other = target(chara, h[kHeadRange]);
            other != nullptr && ReadHandOverPlace(*other, &place)) {
            const CastParts* record = chara.GetPartsRecord(part);
            Matrix44 head;
            MatrixMultiply(&head, m_pose, record->world[(record->flags & kCastPartBuffer) != 0 ? 1 : 0]);
            const Vector4 at{head.m[3][0], head.m[3][1], head.m[3][2], 1.0f};
            const Vector4 d = Unit3(Sub3(place.pos, at));
            if (!IsFiniteVector(d)) {
                return;
            }
            Matrix44 inverse;
            Vector4 determinant;
            MatrixInverse(&inverse, determinant, head);
            // The inverse brings the world direction into the head's axes, where z points ahead.
            // Normalising again removes any scale the matrix carried.
            const Vector4 local = Unit3(RotateInto(inverse, d));
            // The sign of x picks the side's cone. With a 45 degree negative cone (0.707), a local
            // direction of (-0.6, 0, 0.8) passes, since 0.8 is above 0.707, and wantX becomes
            // -0.6.
            const float cone = local.x < 0.0f ? h[kHeadConeNeg] : h[kHeadConePos];
            if (IsFiniteVector(local) && local.z > cone) {
                wantX = local.x;
                wantY = local.y;
            }
        }
        // Covers a fixed share of the remaining way: with 4 follow frames the factor is 0.25, so
        // from 0 toward 0.4 the value goes 0.1, then 0.175.
        h[kHeadCurX] += (wantX - h[kHeadCurX]) * h[kHeadFollow];
        h[kHeadCurX] = Limit(h[kHeadCurX], h[kHeadMinX], h[kHeadMaxX]);
        h[kHeadCurY] += (wantY - h[kHeadCurY]) * h[kHeadFollow];
        h[kHeadCurY] = Limit(h[kHeadCurY], h[kHeadMinY], h[kHeadMaxY]);
    }
    // With z fixed at 1 the forward axis can never be parallel to the up vector, so the cross
    // product below never collapses. A current x of 0.5 turns the head about 26.6 degrees.
    const Vector4 f = Unit3({h[kHeadCurX], h[kHeadCurY], 1.0f, 0.0f});
    const Vector4 r = Unit3(Cross3({0.0f, 1.0f, 0.0f, 0.0f}, f));
    const Vector4 u = Unit3(Cross3(f, r));
    Matrix44 look = kIdentityMatrix;
    const Vector4 rows[3] = {r, u, f};
    for (int i = 0; i < 3; ++i) {
        look.m[i][0] = rows[i].x;
        look.m[i][1] = rows[i].y;
        look.m[i][2] = rows[i].z;
    }
    // The look matrix stands on the left, so the turn happens in the head's own axes before its
    // pose places it. Current values of 0 give an identity look and leave the pose as it was.
    MatrixMultiply(&m_matrix, look, m_pose);
    chara.SetJointMatrix(part, joint, m_matrix);
    m_set = 1;
}

bool GetHeadJointPosition(const CActCharacter& chara, std::int32_t part, Vector4* out) {
    const std::int32_t joint = chara.IsPartsCreated(part) ? chara.GetJointIndexByName(part, "head") : -1;
    // `out` is written on this path too, so a caller may use the position whatever the result.
    if (joint < 0) {
        *out = chara.m_vPos;
        return false;
    }
    Matrix44 m;
    chara.GetJointMatrix(&m, part, joint, false);
    *out = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    return true;
}

bool IsLookHiddenByStage(const Vector4& from, const Vector4& to) {
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    TouchHit hit;
    // Without an active field nothing can block the view.
    return field != nullptr && field->CheckLineHit(from, to, &hit, CFieldCtrl::kAllKinds, false);
}

CActCharacter* FindNearestLookable(const CActCharacter& self, const Vector4& head, float range) {
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    if (registry == nullptr) {
        return nullptr;
    }
    const std::int32_t slot = registry->SearchNonObjTeam(self.GetTeam());
    if (slot < 0) {
        return nullptr;
    }
    CActCharacter* nearest = nullptr;
    // Distances are compared squared, so a range of 5 starts the search at 25.
    float best = range * range;
    for (std::uint32_t i = 0; i < registry->GetSearchNum(slot); ++i) {
        CActCast* cast = registry->GetSearchCast(slot, i);
        if (cast == &self || !IsLookable(cast)) {
            continue;
        }
        // A cast of a character's type need not be a character (a stand or a prop of that team).
        auto* other = dynamic_cast<CActCharacter*>(cast);
        // Its own job may be moving it (a dance step, a formation warp): where it stood at the hand-over.
        CastPlace place;
        if (other == nullptr || !ReadHandOverPlace(*other, &place)) {
            continue;
        }
        const float distance = LengthSq3(Sub3(place.pos, head));
        // The distance is tested first, so the stage line check runs only for a cast that would
        // become the nearest. At equal distance the earlier one stays.
        if (distance < best && !IsLookHiddenByStage(head, place.pos)) {
            best = distance;
            nearest = other;
        }
    }
    return nearest;
}

void SetupEyeLookAt(CBoneLookAt& lookAt, CActCharacter& chara, std::int32_t headPart, std::int32_t eyePart,
                    const CActCharacter* target) {
    // An active look-at is left untouched, its target included; later changes go through
    // StepEyeLookAt.
    if (lookAt.IsActive()) {
        return;
    }
    lookAt.Init();
    lookAt.m_mode = 0;
    lookAt.m_pCast = &chara;
    lookAt.m_refPart = headPart;
    lookAt.m_refJoint = chara.IsPartsCreated(headPart) ? chara.GetJointIndexByName(headPart, "head") : -1;
    lookAt.m_bonePart = eyePart;
    const bool hasEyes = chara.IsPartsCreated(eyePart);
    lookAt.m_bone[0].joint = hasEyes ? chara.GetJointIndexByName(eyePart, "eye_R") : -1;
    lookAt.m_bone[1].joint = hasEyes ? chara.GetJointIndexByName(eyePart, "eye_L") : -1;
    lookAt.m_limitAPos = kEyeLimitAPos;
    lookAt.m_limitANeg = kEyeLimitANeg;
    lookAt.m_limitB = kEyeLimitB;
    lookAt.m_pTarget = target;
}

void StepEyeLookAt(CBoneLookAt& lookAt, const CActCharacter* target) {
    if (target == lookAt.m_pTarget) {
        return;
    }
    lookAt.m_pTarget = target;
    // Reached only when the target changes, so Apply runs once on losing it and not on every call.
    if (target == nullptr) {
        lookAt.Apply();
    }
}
