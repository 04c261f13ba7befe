// Target choice and the brain's geometric helpers.

#include "Game/Obj/Brain/BrainAI.h"

#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Chara/ActCharacter.h"

#include <cfloat>
#include <cmath>

using namespace actvec;

namespace {

// The first four classes are bounded by m_Dist[0] to m_Dist[3]; the fifth takes whatever lies
// beyond them.
constexpr std::int32_t kTargetClasses = 5;
constexpr std::int32_t kTargetPerClass = 20;

// One ranked candidate. An index of -1 marks a free slot, so the first one ends the list; the
// weight stays 0 until FindTarget has picked a class.
struct TargetEntry {
    float dist = FLT_MAX;
    std::int32_t index = -1;
    std::int32_t weight = 0;
    std::uint8_t chara = 0;
};

// Keeps the class list in ascending distance; one farther than all 20 present entries is dropped.
void InsertSorted(TargetEntry (&list)[kTargetPerClass], float dist, std::int32_t index, std::uint8_t chara) {
    std::int32_t at = 0;
    // Passing over equal distances keeps candidates at the same distance in scene order.
    while (at < kTargetPerClass && list[at].index >= 0 && list[at].dist <= dist) {
        ++at;
    }
    if (at >= kTargetPerClass) {
        return;
    }
    // Shifting from the back moves each entry before it is overwritten; in a full list the
    // farthest one falls off.
    for (std::int32_t k = kTargetPerClass - 1; k > at; --k) {
        list[k] = list[k - 1];
    }
    list[at] = {dist, index, 0, chara};
}

bool IsCharaObjType(std::int32_t type) {
    return (type >= 1 && type <= 4) || type == 11;
}

// The bearing of `to` seen from `from`: atan2 of the horizontal difference in degrees, in [0, 360).
float Bearing(const Vector4& from, const Vector4& to) {
    // With x as the first argument, 0 degrees points along +z and 90 along +x. A target straight
    // along -x gives -90, which becomes 270.
    float a = std::atan2(to.x - from.x, to.z - from.z) * (180.0f / 3.14159265f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // Adding 360 to a tiny negative angle can round to exactly 360, which has to fold back to 0 to
    // stay inside the range.
    return a >= 360.0f ? 0.0f : a;
}

// Half the angle within which a stroll side counts as crossing the camera's line to the target.
constexpr float kCameraLineHalf = 45.0f;

bool IsFinite(const Vector4& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The local offset (x, 0, z) in the leader's frame, turned by its yaw and added to its position.
Vector4 PlaceFromLocal(const Vector4& local, const Vector4& leaderPos, float yaw, Vector4* out) {
    // The caller gets the offset before rotation and translation, and may pass null if it only
    // needs the world position.
    if (out != nullptr) {
        *out = local;
    }
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    // At yaw 0 local +z is world +z; at a quarter turn local (0, 0, 1) becomes world +x. The
    // height is the leader's, and local.y is not used.
    return {leaderPos.x + local.x * c + local.z * s, leaderPos.y, leaderPos.z - local.x * s + local.z * c, 1.0f};
}

// Row r and column c of place n in rows of first, first + 2, first + 4, ... places.
void RowColumn(std::int32_t n, std::int32_t first, std::int32_t* row, std::int32_t* column) {
    // With first = 1, place 5 loses 1 and then 3, which leaves row 2, column 1. A negative n would
    // come out as a negative column, so the callers clamp it to 0.
    std::int32_t r = 0;
    std::int32_t width = first;
    while (n >= width) {
        n -= width;
        ++r;
        width += 2;
    }
    *row = r;
    *column = n;
}

} // namespace

// Sorts the opponents into distance classes, then makes a weighted draw within the nearest class
// that has anyone in it. Without a scene or a body it returns null and leaves *lock unwritten.
CActCast* CBrainAI::FindTarget(std::uint8_t* lock) {
    if (m_pScene == nullptr || m_pSelf == nullptr) {
        return nullptr;
    }
    *lock = 1;
    TargetEntry table[kTargetClasses][kTargetPerClass];
    const Vector4 self = SelfPos();
    const std::int32_t team = m_pSelf->GetTeam();
    float nearestChara = FLT_MAX;
    float nearestObject = FLT_MAX;
    std::int32_t nearestCharaIndex = -1;
    std::int32_t nearestObjectIndex = -1;
    std::int32_t decoy = -1;
    const bool reduced = GetPlayWork().reducedEnemy != 0;
    for (std::int32_t i = 0; i < m_pScene->GetCount(); ++i) {
        const BrainCastView& v = m_pScene->Get(i);
        // A NaN position would give a NaN distance, which fails the threshold and sorting
        // comparisons and would so land at the front of the farthest class.
        if (v.cast == m_pSelf || v.active == 0 || v.team == team || !IsFinite(v.pos) || v.vitality <= 0.0f ||
            v.team == -1 || v.targetable == 0) {
            continue;
        }
        float d = Length3(Sub3(v.pos, self));
        if (IsCharaObjType(v.objType)) {
            if (reduced && v.riding != 0) {
                continue;
            }
            // Taken before the distance is halved below, so the fallback target goes by true
            // distance; on a tie the later scene entry wins.
            if (d <= nearestChara) {
                nearestChara = d;
                nearestCharaIndex = i;
            }
            // With fewer enemies the player bodies' brains keep to each other.
            if (reduced && m_CharaId < 70 && v.charaId >= 0 && v.charaId < 70) {
                // Only the ranking sees the halved value: a body 10 away is classed and sorted as
                // if it were 5 away.
                d *= 0.5f;
            }
            // A target exactly at a threshold belongs to the nearer class.
            std::int32_t c = 4;
            for (std::int32_t k = 0; k < 4; ++k) {
                if (d <= m_Dist[k]) {
                    c = k;
                    break;
                }
            }
            InsertSorted(table[c], d, i, 1);
        } else if (v.objType == 6 || v.objType == 7) {
            // Such an object is not ranked itself. Its index is kept so that it can take its
            // holder's place in the list, and the last one found counts.
            if (v.kindWord == 70) {
                decoy = i;
                continue;
            }
            if (d <= nearestObject) {
                nearestObject = d;
                nearestObjectIndex = i;
            }
            std::int32_t c = 4;
            for (std::int32_t k = 0; k < 4; ++k) {
                if (d <= m_Dist[k]) {
                    c = k;
                    break;
                }
            }
            InsertSorted(table[c], d, i, 0);
        }
    }
    // If all classes are empty this stays on the last one, whose empty list leaves the sum at 0.
    std::int32_t use = kTargetClasses - 1;
    for (std::int32_t c = 0; c < kTargetClasses; ++c) {
        if (table[c][0].index >= 0) {
            use = c;
            break;
        }
    }
    TargetEntry(&list)[kTargetPerClass] = table[use];
    const CActCast* decoyHolder = decoy >= 0 ? m_pScene->GetDecoyHolder() : nullptr;
    std::uint32_t sum = 0;
    for (std::int32_t j = 0; j < kTargetPerClass && list[j].index >= 0; ++j) {
        // The 20 places weigh from 200 down to 10, so even the last candidate can be drawn.
        const std::int32_t base = 200 - 10 * j;
        if (list[j].chara == 0) {
            list[j].weight = base;
        } else if (decoyHolder != nullptr && m_pScene->Get(list[j].index).cast == decoyHolder) {
            // The decoy draws the blows meant for the one who holds it.
            list[j] = {list[j].dist, decoy, base + 200, 0};
        } else {
            // Characters get a small bonus over objects: in first place a character weighs 220 and
            // an object 200.
            list[j].weight = base + 20;
        }
        sum += static_cast<std::uint32_t>(list[j].weight);
    }
    // An empty list has to skip the draw, since the sum is its divisor.
    if (sum > 0) {
        // Signed, because the subtraction may go below zero. With weights 220 and 190 the draw is
        // 0 to 409: 1 to 220 picks the first entry, 221 to 409 the second, and 0 skips the loop
        // for the fallback.
        std::int64_t r = Draw() % sum;
        for (std::int32_t j = 0; j < kTargetPerClass && list[j].index >= 0 && r > 0; ++j) {
            r -= list[j].weight;
            if (r <= 0) {
                return m_pScene->Get(list[j].index).cast;
            }
        }
    }
    // A character is preferred here at whatever distance, even if an object is closer. With no
    // candidates both indices are still -1 and the result is null.
    if (nearestCharaIndex >= 0) {
        return m_pScene->Get(nearestCharaIndex).cast;
    }
    return nearestObjectIndex >= 0 ? m_pScene->Get(nearestObjectIndex).cast : nullptr;
}

// Keeps three pointers in step: m_pTarget is what the brain acts on, m_pTargetCast the drawn cast,
// and m_pTargetChara that cast as a character or null. A forced target changes only the first, a
// sub target all three.
void CBrainAI::SelectTarget() {
    std::uint8_t lock = 0;
    CActCast* t = FindTarget(&lock);
    const BrainCastView* view = m_pScene != nullptr ? m_pScene->Find(t) : nullptr;
    CActCast* lockTarget = nullptr;
    CActCharacter* chara = nullptr;
    CActCast* target = nullptr;
    if (view != nullptr && view->active != 0) {
        target = lockTarget = t;
        // In the gimmick state, or with a gimmick requested, the cast is still targeted but is not
        // offered as a character.
        if (IsCharaObjType(view->objType) && m_State != AI_STATE_GIMMICK && !m_pSelf->IsGimmickRequest()) {
            chara = view->chara;
        }
    }
    if (m_pSelf != nullptr && m_pSelf->GetForcedTargetTime() > 0.0f) {
        target = m_pSelf->GetForcedTarget();
        // The view must follow the forced target, or the position taken below would be that of the
        // drawn one.
        view = m_pScene != nullptr ? m_pScene->Find(target) : nullptr;
    }
    if (target != nullptr) {
        // Choosing the same target again keeps the lost-sight time running, while m_TargetTime
        // restarts on each successful choice.
        if (target != m_pTarget) {
            m_LostSightTime = 0.0f;
        }
        m_TargetTime = 0.0f;
        m_pTarget = target;
        m_pTargetCast = lockTarget;
        m_pTargetChara = chara;
        // In these states and move modes the goal position, move vector and distance are left as
        // they are, although the target pointers have already changed.
        if (!(m_State >= 11 && m_State <= 19) && m_State != AI_STATE_GIMMICK && m_MoveMode <= 17) {
            // A target with its smoke flag set does not update the goal, so the brain keeps
            // heading for the last stored position.
            if (view != nullptr && view->smoke == 0) {
                m_TargetPos = view->pos;
            }
            m_ToGoal = Sub3(m_TargetPos, SelfPos());
            m_MoveVec = Unit3(m_ToGoal);
            // Horizontal distance only, whereas m_ToGoal and m_MoveVec keep the height difference.
            m_TargetDist = std::sqrt(m_ToGoal.x * m_ToGoal.x + m_ToGoal.z * m_ToGoal.z);
        }
    } else {
        m_pTarget = nullptr;
        m_pTargetCast = lockTarget;
        m_pTargetChara = chara;
    }
    // Applied last, so a sub target wins over both the drawn and the forced target. The cast to
    // CActCharacter rests on the object type test.
    if (m_pSubTarget != nullptr) {
        m_pTarget = m_pTargetCast = m_pSubTarget;
        m_pTargetChara = IsCharaObjType(m_pSubTarget->GetObjType()) ? static_cast<CActCharacter*>(m_pSubTarget)
                                                                     : nullptr;
    }
}

void CBrainAI::UpdateSight(float frameTime) {
    if (m_pSelf == nullptr || m_pTargetCast == nullptr) {
        return;
    }
    const BrainCastView* view = TargetView();
    if (view == nullptr) {
        return;
    }
    // One clear check wipes the whole count, so m_LostSightTime measures unbroken blockage.
    if (IsPathClear(SelfPos(), view->pos)) {
        m_LostSightTime = 0.0f;
    } else {
        m_LostSightTime += frameTime;
    }
}

bool CBrainAI::IsStyleA() const {
    return m_pSelf != nullptr && (m_pSelf->GetStyle() == 1 || m_pSelf->GetStyle() == 2);
}

bool CBrainAI::IsStyleB() const {
    return m_pSelf != nullptr && (m_pSelf->GetStyle() == 3 || m_pSelf->GetStyle() == 4);
}

bool CBrainAI::IsNearHome(float distance) const {
    return m_pSelf != nullptr && Length3(Sub3(SelfPos(), m_HomePos)) <= distance;
}

// Not the plain negation of IsNearHome: without a body both return false.
bool CBrainAI::IsFarFromHome(float distance) const {
    return m_pSelf != nullptr && Length3(Sub3(SelfPos(), m_HomePos)) > distance;
}

// A wedge ahead of the leader with its tip at place 0, 4.8 in front; rows of 1, 3, 5 places widen
// back towards the leader. Place 5 is row 2, column 1, so x = 0.6 - 1.2 = -0.6 and z = 4.8 - 1.6 =
// 3.2.
Vector4 CBrainAI::GetFormationPosA(std::int32_t place, const Vector4& leaderPos, float leaderYaw, Vector4* local) {
    std::int32_t r = 0;
    std::int32_t c = 0;
    RowColumn(place < 0 ? 0 : place, 1, &r, &c);
    const Vector4 offset{0.6f * static_cast<float>(c) - 0.6f * static_cast<float>(r), 0.0f,
                         4.8f - 0.8f * static_cast<float>(r), 0.0f};
    return PlaceFromLocal(offset, leaderPos, leaderYaw, local);
}

// The rows behind the leader hold 3, 5, 7 places. Place 4 is column 1 of the second row, so x =
// 0.6 - 1.2 = -0.6 and z = -1.6 - 1.2 = -2.8.
Vector4 CBrainAI::GetFormationPosB(std::int32_t place, const Vector4& leaderPos, float leaderYaw, Vector4* local) {
    std::int32_t r = 0;
    std::int32_t c = 0;
    RowColumn(place < 0 ? 0 : place, 3, &r, &c);
    // Row r holds 2r + 1 places only when counted from 1; the x formula needs that to centre the
    // row on the leader.
    ++r; // rows are numbered from 1 behind the leader
    const Vector4 offset{0.6f * static_cast<float>(c) - 0.6f * static_cast<float>(r), 0.0f,
                         -0.8f * static_cast<float>(r) - 1.2f, 0.0f};
    return PlaceFromLocal(offset, leaderPos, leaderYaw, local);
}

Vector4 CBrainAI::GetFormationPosLine(std::int32_t place, const Vector4& leaderPos, float leaderYaw,
                                      Vector4* local) {
    const std::int32_t n = place < 0 ? 0 : place;
    // Places pair up through the integer division: 0 and 1 stand at +0.85 and -0.85, 2 and 3 at
    // +1.45 and -1.45, level with the leader.
    const float x = 0.6f * static_cast<float>((n + 2) / 2) + 0.25f;
    const Vector4 offset{(n % 2) == 0 ? x : -x, 0.0f, 0.0f, 0.0f};
    return PlaceFromLocal(offset, leaderPos, leaderYaw, local);
}

Vector4 CBrainAI::GetFormationPos(std::int32_t which, std::int32_t place, const Vector4& leaderPos, float leaderYaw,
                                  Vector4* local) {
    switch (which) {
    case 0: return GetFormationPosA(place, leaderPos, leaderYaw, local);
    case 1: return GetFormationPosB(place, leaderPos, leaderYaw, local);
    default: return GetFormationPosLine(place, leaderPos, leaderYaw, local);
    }
}

// A non-null result also proves that m_pScene is set, which the callers rely on when they look up
// the target.
const BrainCameraView* CBrainAI::CameraView() const {
    if (m_pScene == nullptr || m_pScene->GetCamera().valid == 0) {
        return nullptr;
    }
    return &m_pScene->GetCamera();
}

Vector4 CBrainAI::StrollSidePoint(std::int32_t side) const {
    const Vector4 pos = SelfPos();
    if (m_pSelf == nullptr || side == 2) {
        return pos;
    }
    Vector4 rot;
    m_pSelf->GetRot(&rot);
    // The guard rate serves as the sideways step. At yaw 0 and a rate of 2, side 1 is 2 towards -x
    // and side 3 is 2 towards +x; side 2 means staying put.
    const float w = side == 1 ? -m_pSelf->GetGuardRate() : m_pSelf->GetGuardRate();
    return {pos.x + w * std::cos(rot.y), pos.y, pos.z - w * std::sin(rot.y), 1.0f};
}

bool CBrainAI::IsOnCameraLine(const Vector4& point) const {
    const BrainCameraView* camera = CameraView();
    if (camera == nullptr || m_pTarget == nullptr) {
        return false;
    }
    const BrainCastView* target = m_pScene->Find(m_pTarget);
    // A target the scene does not list is taken to be at the last stored position.
    const Vector4 at = target != nullptr ? target->pos : m_TargetPos;
    return IsAngleInRange(Bearing(point, at), Bearing(camera->eye, at), kCameraLineHalf);
}

bool CBrainAI::IsInCameraView() const {
    const BrainCameraView* camera = CameraView();
    if (camera == nullptr || m_pSelf == nullptr) {
        return false;
    }
    const float r = 0.6f * m_pSelf->GetHitRadius(0);
    const Vector4 pos = SelfPos();
    const float dx = pos.x - camera->eye.x;
    const float dz = pos.z - camera->eye.z;
    // With the eye almost directly above or inside the body, the body counts as out of view
    // whatever the direction.
    if (dx * dx + dz * dz < r * r) {
        return false;
    }
    Vector4 centre;
    m_pSelf->GetCenterPos(&centre);
    // A dot product of 0.8 accepts directions up to about 37 degrees off the camera's axis.
    return Dot3(Unit3(Sub3(centre, camera->eye)), Unit3(Sub3(camera->target, camera->eye))) >= 0.8f;
}

// Adjusts the side only while the camera follows the target character; otherwise the side comes
// back unchanged and m_bWaited is not touched.
std::int32_t CBrainAI::ChooseStrollSide(std::int32_t side) {
    const BrainCameraView* camera = CameraView();
    if (camera == nullptr || m_pTargetChara == nullptr || camera->followed != m_pTargetChara ||
        m_pTarget == nullptr) {
        return side;
    }
    const BrainCastView* target = m_pScene->Find(m_pTarget);
    const Vector4 at = target != nullptr ? target->pos : m_TargetPos;
    const float a = Bearing(camera->eye, at);
    const float c = Bearing(SelfPos(), at);
    if (std::fabs(a - c) < kCameraLineHalf) {
        m_bWaited = 1;
        // Standing still would keep the body on the line, so side 2 becomes 1 or 3 at even odds; a
        // side already chosen is kept.
        if (side == 2) {
            side = Draw() % 100u < 50u ? 1 : 3;
        }
        return side;
    }
    if (side != 1 && side != 3) {
        return side;
    }
    m_bWaited = 0;
    if (!IsOnCameraLine(StrollSidePoint(side))) {
        return side;
    }
    m_bWaited = 1;
    const float left = LengthSq3(Sub3(StrollSidePoint(1), camera->eye));
    const float right = LengthSq3(Sub3(StrollSidePoint(3), camera->eye));
    // Takes the side whose point is farther from the camera, with ties going to 3; this may be the
    // side that was asked for. Squared lengths suffice for the comparison.
    return right < left ? 1 : 3;
}

// Signed angle from +z, negative for negative x, linear in the normalised z rather than a true
// arc: z = 0.5 gives 45, z = -0.5 gives 135 and z = -1 gives 180. Values of z within 0.1 of zero
// snap to 90.
float CBrainAI::GetDirAngle(const Vector4& v) {
    const Vector4 n = Unit3(v);
    float angle = 0.0f;
    if (std::fabs(n.z) < 0.1f) {
        angle = 90.0f;
    } else if (n.z > 0.0f) {
        angle = (1.0f - n.z) * 90.0f;
    } else {
        angle = 90.0f - 90.0f * n.z;
    }
    return v.x < 0.0f ? -angle : angle;
}

bool CBrainAI::IsAngleInRange(float angle, float centre, float half) {
    if (centre - half < 0.0f) {
        angle -= 360.0f;
    }
    return centre - half <= angle && angle <= centre + half;
}
