// The camera control's lock-on searches over the cast registry's list of the frame: the best-scored
// candidate in front of the followed character, and the next candidate to either side on screen. They
// run inside the update jobs while each candidate's own job changes it, so they judge a candidate by the
// registry's hand-over copy (active, type, vitality, centre); hit parts move only in the sync walk.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

// Also the distance scale of Search's score, which stays 25 even when the longer reach applies.
constexpr float kReach = 25.0f;
constexpr float kReachTall = 50.0f;
// Size of the candidate array on SelectTarget's stack; candidates past it are dropped in list
// order.
constexpr std::int32_t kSelectMax = 128;

bool IsCharaType(std::int32_t type) {
    return IsCameraCharaType(type);
}

using HandOverView = CActCastThreadCtrl::HandOverView;

// Vitality comes from the hand-over copy, not from the cast. Without the lockOnEnabled service no
// cast is accepted, so both searches come back empty.
bool AcceptsLockOn(const CActCast& cast, const HandOverView& view) {
    const CameraTargetServices& services = GetCameraTargetServices();
    return view.vitality > 0.0f && services.lockOnEnabled != nullptr && services.lockOnEnabled(cast);
}

std::int32_t CharaIdOf(const CActCast* cast) {
    return CameraCharaId(cast);
}

bool HasNaN(const Vector4& v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

float Distance(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A hit part's position, or the copy's centre for the whole cast.
Vector4 LockOnPos(const CActCast& cast, const HandOverView& view, std::int32_t part) {
    // The centre stands in only for casts without hit parts. A cast with hit parts asked for part
    // -1 goes to GetHitPos, which is how SelectTarget places such a current target.
    if (part < 0 && !cast.UseHitParts()) {
        return view.centre;
    }
    Vector4 p;
    cast.GetHitPos(&p, part);
    return p;
}

// Calls f(part) for the whole cast (-1) or for each of its hit parts that may be locked on.
template <typename F> void ForEachLockPart(const CActCast& cast, F&& f) {
    if (!cast.UseHitParts()) {
        f(-1);
        return;
    }
    // When no part is selectable f is not called at all, so the cast drops out of the search.
    for (std::int32_t i = 0; i < kActHitPartCount; ++i) {
        if (cast.IsHitPartSelectable(i)) {
            f(i);
        }
    }
}

// Clip-space x of a point through the draw side's view-projection; false behind the eye.
bool Project(const Matrix44& m, const Vector4& p, float* x, float* y) {
    // Row-vector product with the translation in row 3; z is left out because callers test only
    // the screen position.
    const float cx = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float cy = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float cw = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    // Leaves x and y untouched on failure, which SelectTarget relies on for its default reference
    // point, and keeps the division below from a zero divisor.
    if (cw <= 0.0f) {
        return false;
    }
    *x = cx / cw;
    *y = cy / cw;
    return true;
}

Vector4 Flat(const Vector4& v) {
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    // A purely vertical direction gives the zero vector; its dot product of 0 then fails any
    // positive cone limit in SelectTarget.
    return length > 0.0f ? Vector4{v.x / length, 0.0f, v.z / length, 0.0f} : Vector4{};
}

} // namespace

CActCast* CCameraCtrl::SearchTarget(bool flag, std::int32_t* part) {
    // A negative id switches the character filter off.
    return Search(flag, -1, part);
}

CActCast* CCameraCtrl::SearchNextTarget(std::int32_t charaId, std::int32_t* part) {
    return Search(false, charaId, part);
}

CActCast* CCameraCtrl::Search(bool flag, std::int32_t charaOnly, std::int32_t* part) {
    const CActCast* self = m_pTargetAct;
    // On this and the other null returns *part is left as it was.
    if (m_pRequestCamera == nullptr || self == nullptr || m_pCastRegistry == nullptr) {
        return nullptr;
    }
    const std::int32_t slot = m_pCastRegistry->SearchNonObjTeam(self->GetTeam());
    Vector4 angles, eye, centre;
    m_pRequestCamera->GetDirection(&angles, false);
    m_pRequestCamera->GetEye(&eye, false);
    self->GetCenterPos(&centre);
    // Flat forward from the yaw: angle 0 looks along +z. The direction to a candidate keeps its
    // height, so one far above or below scores lower even when straight ahead.
    const Vector4 forward{std::sin(angles.y), 0.0f, std::cos(angles.y), 0.0f};
    const float reach = self->GetObjType() == OBJ_TYPE_COUNTED ? kReachTall : kReach;

    CActCast* best = nullptr;
    std::int32_t bestPart = -1;
    std::int32_t bestType = 0;
    float bestScore = 0.0f;
    const std::uint32_t count = m_pCastRegistry->GetSearchNum(slot);
    for (std::uint32_t i = 0; i < count; ++i) {
        CActCast* cast = m_pCastRegistry->GetSearchCast(slot, i);
        const HandOverView* view = m_pCastRegistry->GetSearchView(slot, i);
        if (cast == nullptr || view == nullptr || !AcceptsLockOn(*cast, *view)) {
            continue;
        }
        const std::int32_t type = view->objType;
        if (charaOnly >= 0 && (!IsCharaType(type) || CharaIdOf(cast) != charaOnly)) {
            continue;
        }
        ForEachLockPart(*cast, [&](std::int32_t hitPart) {
            const Vector4 p = LockOnPos(*cast, *view, hitPart);
            if (HasNaN(p) || view->vitality <= 0.0f || view->active == 0 ||
                (flag && (type == OBJ_TYPE_CHARA2 || type == OBJ_TYPE_CHARA3)) || !IsCharaType(type)) {
                return;
            }
            // Reach is measured from the camera's eye, whereas the score below uses the distance
            // from the followed character's centre.
            if (CharaIdOf(cast) != kCameraUnlimitedChara && Distance(p, eye) > reach) {
                return;
            }
            const float d = Distance(centre, p);
            // A candidate exactly on the centre would divide by zero; with length 1 its direction
            // is zero and the facing term adds nothing.
            const float length = d > 0.0f ? d : 1.0f;
            const Vector4 toward{(p.x - centre.x) / length, (p.y - centre.y) / length,
                                 (p.z - centre.z) / length, 0.0f};
            // Nearness and facing weigh the same. At 5 units straight ahead this is 1600 + 2000 -
            // 400 = 3200; at 5 units directly behind it is 1600 - 2000 - 400 = -800.
            float score = 2000.0f * (1.0f - d / kReach) +
                          2000.0f * (forward.x * toward.x + forward.y * toward.y + forward.z * toward.z) -
                          400.0f;
            // Lifts players over the rest: one 25 units directly behind gets 7600, while other
            // types reach 3600 at most.
            if (type == OBJ_TYPE_PLAYER) {
                score += 10000.0f;
            }
            // The floor keeps a badly placed candidate eligible, since bestScore starts at 0.
            // Among several at the floor the first in the list wins, because the comparison is
            // strict.
            score = std::max(score, 1.0f);
            if (score > bestScore) {
                bestScore = score;
                best = cast;
                bestPart = hitPart;
                bestType = type;
            }
        });
    }
    if (best == nullptr) {
        return nullptr;
    }
    if (part != nullptr) {
        *part = bestPart;
    }
    return IsCharaType(bestType) ? best : nullptr;
}

CActCast* CCameraCtrl::SelectTarget(bool right, const CActCast* current, bool flag, std::int32_t* part) {
    (void)flag; // types 2 and 3 stay candidates either way
    const CActCast* self = m_pTargetAct;
    if (m_pCamera == nullptr || self == nullptr || m_pCastRegistry == nullptr) {
        return nullptr;
    }
    const float reach = self->GetObjType() == OBJ_TYPE_COUNTED ? kReachTall : kReach;
    // Lifts the reach for all candidates when the current target has this id; Search decides it
    // for each candidate instead.
    const bool unlimited = CharaIdOf(current) == kCameraUnlimitedChara;
    Vector4 eye, target;
    m_pCamera->GetEye(&eye, false);
    m_pCamera->GetTarget(&target, false);
    const Vector4 forward = Flat({target.x - eye.x, 0.0f, target.z - eye.z, 0.0f});
    // Lowest cosine accepted between the flat view direction and a candidate. A field of view of
    // pi/3 gives 0.667, about 48 degrees to either side; a wider one lets in more.
    const float cone = 1.0f - m_pCamera->GetFov() / kPi;
    Matrix44 viewProj;
    m_pCamera->GetViewProjMatrix(&viewProj, true);

    struct Entry {
        CActCast* cast;
        float x;
        std::int32_t part;
    };
    Entry entries[kSelectMax];
    std::int32_t entryCount = 0;
    const std::int32_t slot = m_pCastRegistry->SearchNonObjTeam(self->GetTeam());
    const std::uint32_t count = m_pCastRegistry->GetSearchNum(slot);
    for (std::uint32_t i = 0; i < count && entryCount < kSelectMax; ++i) {
        CActCast* cast = m_pCastRegistry->GetSearchCast(slot, i);
        const HandOverView* view = m_pCastRegistry->GetSearchView(slot, i);
        // The current cast is skipped only when it has no hit parts, so the player can move from
        // one part to another on the same target.
        if (cast == nullptr || view == nullptr || !AcceptsLockOn(*cast, *view) || view->objType < OBJ_TYPE_PLAYER ||
            view->objType > OBJ_TYPE_CHARA4 || (cast == current && !cast->UseHitParts())) {
            continue;
        }
        ForEachLockPart(*cast, [&](std::int32_t hitPart) {
            // Repeated inside the callback because one cast can add several parts after the loop's
            // own test has passed.
            if (entryCount >= kSelectMax) {
                return;
            }
            const Vector4 p = LockOnPos(*cast, *view, hitPart);
            if (!unlimited && Distance(p, eye) > reach) {
                return;
            }
            const Vector4 dir = Flat({p.x - eye.x, 0.0f, p.z - eye.z, 0.0f});
            if (forward.x * dir.x + forward.z * dir.z < cone) {
                return;
            }
            float x = 0.0f, y = 0.0f;
            if (!Project(viewProj, p, &x, &y) || x < -1.0f || x > 1.0f || y < -1.0f || y > 1.0f) {
                return;
            }
            entries[entryCount++] = {cast, x, hitPart};
        });
    }
    if (entryCount == 0) {
        return nullptr;
    }

    // The screen centre is the reference when there is no current target or it lies behind the
    // eye.
    float cx = 0.0f, cy = 0.0f;
    // A current target without a hand-over copy is asked for its position directly in the branch
    // below.
    const HandOverView* currentView = current != nullptr ? m_pCastRegistry->FindHandOverView(current) : nullptr;
    if (currentView != nullptr) {
        Project(viewProj, LockOnPos(*current, *currentView, -1), &cx, &cy);
    } else if (current != nullptr) {
        Vector4 p;
        Project(viewProj, *current->GetHitPos(&p, -1), &cx, &cy);
    }
    const Entry* near = nullptr; // nearest on the asked side
    const Entry* wrap = nullptr; // farthest on the other side
    for (std::int32_t i = 0; i < entryCount; ++i) {
        const Entry& e = entries[i];
        // Mirrored for the left so that a positive dx means the asked side. To the right of 0.2,
        // candidates at 0.5, 0.9 and -0.7 give 0.3, 0.7 and -0.9: 0.5 is chosen, and without the
        // two on the right the choice wraps to -0.7.
        const float dx = right ? e.x - cx : cx - e.x;
        if (dx > 0.0f) {
            if (near == nullptr || dx < (right ? near->x - cx : cx - near->x)) {
                near = &e;
            }
        } else if (dx < 0.0f) {
            if (wrap == nullptr || dx < (right ? wrap->x - cx : cx - wrap->x)) {
                wrap = &e;
            }
        }
    }
    const Entry* chosen = near != nullptr ? near : wrap;
    const CActCast* choice = current;
    // Nothing is chosen only if all entries sit exactly at the reference x; the current target and
    // its current part are then handed back.
    if (chosen != nullptr) {
        choice = chosen->cast;
        if (part != nullptr) {
            *part = chosen->part;
        }
    } else if (part != nullptr) {
        *part = current != nullptr ? current->GetCurHitPart() : -1;
    }
    return choice != nullptr && IsCharaType(choice->GetObjType()) ? const_cast<CActCast*>(choice) : nullptr;
}

Matrix44* CCameraCtrl::LookMatrix(Matrix44* out, const Vector4& from, const Vector4& to) {
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float lengthSq = dx * dx + dy * dy + dz * dz;
    // Compares the squared length, so points closer than about 0.032 units count as meeting; this
    // also keeps the divisions below from a zero length.
    if (lengthSq < 0.001f) {
        *out = kIdentityMatrix;
        return out;
    }
    const float length = std::sqrt(lengthSq);
    // A level target gives pitch 0 and one straight up gives -pi/2; a target along +x gives yaw
    // pi/2.
    const Vector4 angles{-kPi / 2.0f * (dy / length), std::atan2(dx / length, dz / length), 0.0f, 0.0f};
    return MatrixRotationEuler(out, angles);
}
