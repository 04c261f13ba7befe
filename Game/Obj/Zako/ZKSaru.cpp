/*
 * Runs an enemy that clings to a wall, with the base class's transformed flag as the clinging
 * state. StartIdleAction raises that flag for one style, SearchWall probes four sides, and Settle
 * places the body on the wall, or StayOnGround drops the flag when no place is found. From then on
 * the overrides ask IsHanging before they defer to CActZako. The crowd pointer is stored with
 * release and loaded with acquire, because it is published from outside the enemy.
 */
#include "Game/Obj/Zako/ZKSaru.h"

#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/Zako/ZakoCrowd.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<IZakoCrowd*> g_crowd{nullptr};

constexpr std::uint32_t kFlagFell = 1;
constexpr std::uint32_t kFlagLeft = 4;
constexpr std::uint32_t kFlagGrounded = 0x20;
constexpr float kCrowdReach = 2.2f;
constexpr float kCandidateReach = 4.0f;
constexpr std::int32_t kRings = 9;

std::int32_t CountNear(std::int32_t id, const Vector4& at, float radius) {
    const IZakoCrowd* crowd = g_crowd.load(std::memory_order_acquire);
    return crowd != nullptr ? crowd->CountKindNear(id, at, radius) : 0;
}

float YawOf(const Vector4& normal) {
    return std::atan2(normal.x, normal.z);
}

} // namespace

void SetZakoCrowd(IZakoCrowd* crowd) {
    g_crowd.store(crowd, std::memory_order_release);
}

IZakoCrowd* GetZakoCrowd() {
    return g_crowd.load(std::memory_order_acquire);
}

void RegisterZKSaruPoolKind() {
    RegisterZakoClassPool<CActZKSaru>(kCastPoolZakoSaru);
}

CActZKSaru::CActZKSaru() {
    CActZKSaru::ResetData();
}

std::int32_t CActZKSaru::ResetData() {
    m_wallTime = 0.0f;
    return CActZako::ResetData();
}

bool CActZKSaru::Probe(const Vector4& start, const Vector4& end, TouchHit* hit) {
    return ProbeLine(m_TouchChk, start, end, hit);
}

void CActZKSaru::StayOnGround() {
    SetTransformReady(false);
    SetTransform(false);
    SetAction(kActStand, 0);
}

void CActZKSaru::Settle(const Vector4& point, const Vector4& normal) {
    // The point is the wall contact at mid-body, so the position goes half a height lower: a
    // contact at y 3 with a height of 2 gives y 2.
    SetPos({point.x, point.y - m_fHeight * 0.5f, point.z, 1.0f});
    SetRotation({0.0f, YawOf(normal), 0.0f, 0.0f});
    ClearFlags(kFlagGrounded);
    m_zakoFlags |= kZakoIgnoreHits | kZakoInert;
    m_wallTime = kWallFrames;
    SetAction(kActStand, 3);
}

bool CActZKSaru::FindFreePlace(const Vector4& wallPoint, const Vector4& normal, Vector4* place) {
    const float radius = GetHitRadius(-1);
    // Along the wall: its horizontal direction across the normal, and up.
    const Vector4 side{normal.z, 0.0f, -normal.x, 0.0f};
    // Each ring lies one hit diameter further out. With a radius of 1, ring 1 tries (1, 1), (-1,
    // 1), (2, 0), (-2, 0) and (0, 2), as sideways and up. No candidate lies below the contact, and
    // nearer rings win.
    for (std::int32_t ring = 1; ring <= kRings; ++ring) {
        const float s = static_cast<float>(ring) * 2.0f * radius;
        const float candidates[5][2] = {{s * 0.5f, s * 0.5f}, {-s * 0.5f, s * 0.5f}, {s, 0.0f}, {-s, 0.0f}, {0.0f, s}};
        for (const auto& c : candidates) {
            const Vector4 at{wallPoint.x + side.x * c[0], wallPoint.y + c[1], wallPoint.z + side.z * c[0], 1.0f};
            TouchHit blocked;
            // A candidate fails when something blocks the straight line from the contact to it, or
            // when one of the same kind is within four radii.
            if (Probe(wallPoint, at, &blocked) || CountNear(m_charaId, at, kCandidateReach * radius) > 0) {
                continue;
            }
            *place = at;
            return true;
        }
    }
    return false;
}

bool CActZKSaru::SearchWall() {
    const Vector4 origin{m_vPos.x, m_vPos.y + m_fHeight * 0.5f, m_vPos.z, 1.0f};
    const float c = std::cos(m_vRot.y);
    const float s = std::sin(m_vRot.y);
    const Vector4 forward{s, 0.0f, c, 0.0f};
    const Vector4 right{c, 0.0f, -s, 0.0f};
    const Vector4 directions[4] = {forward, {-forward.x, 0.0f, -forward.z, 0.0f}, right, {-right.x, 0.0f, -right.z, 0.0f}};
    bool found = false;
    TouchHit nearest;
    float best = 0.0f;
    for (const Vector4& d : directions) {
        const Vector4 end{origin.x + d.x * kProbeLength, origin.y, origin.z + d.z * kProbeLength, 1.0f};
        TouchHit hit;
        if (!Probe(origin, end, &hit)) {
            continue;
        }
        const float dx = hit.point.x - origin.x;
        const float dy = hit.point.y - origin.y;
        const float dz = hit.point.z - origin.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (!found || d2 < best) {
            found = true;
            best = d2;
            nearest = hit;
        }
    }
    if (!found) {
        return false;
    }
    Vector4 place = nearest.point;
    // A count of 0 or 1 keeps the nearest contact. From 2 on another place on that wall is needed,
    // and without one the whole search fails, even if a farther wall was also hit.
    if (CountNear(m_charaId, nearest.point, kCrowdReach * GetHitRadius(-1)) >= 2 &&
        !FindFreePlace(nearest.point, nearest.normal, &place)) {
        return false;
    }
    Settle(place, nearest.normal);
    return true;
}

void CActZKSaru::StartIdleAction(std::int32_t style) {
    if (style != 3 && style != 5) {
        CActZako::StartIdleAction(0);
        return;
    }
    if (style == 3) {
        SetTransformReady(true);
        SetTransform(true);
        if (HasParts()) {
            m_role.UpdatePartsVisible();
        }
    }
    // Style 3 has raised the flag by now, so the stand action that Settle starts is already judged
    // as hanging. Style 5 searches with the flag as it stands.
    if (!SearchWall()) {
        StayOnGround();
    }
}

void CActZKSaru::LeaveWall() {
    ClearFlags(kFlagFell);
    AddFlags(kFlagLeft);
    m_zakoFlags = 0;
    SetAction(kActStand, 3);
}

void CActZKSaru::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    if (IsHanging()) {
        ClearInputVectors();
        ClearVelocityAll();
        ClearFlags(kFlagGrounded);
        if (m_actKind == kActDamage || m_actKind == kActDead) {
            // Struck or knocked down: it falls.
            SetTransformReady(false);
            SetTransform(false);
            AddFlags(kFlagGrounded | kFlagFell);
            ClearFlags(kFlagLeft);
            m_zakoFlags &= ~(kZakoIgnoreHits | kZakoInert);
        }
    }
    // Asked again because the block above may have just ended the hang. A struck enemy must not
    // time out here as well, since LeaveWall would replace its damage action with a stand.
    if (IsHanging() && m_wallTime > 0.0f) {
        m_wallTime -= dt;
        if (m_wallTime <= 0.0f) {
            m_wallTime = 0.0f;
            LeaveWall();
        }
    }
    if (IsHanging()) {
        m_vVel[3] = {};
    }
    CActZako::Update(flags, dt, camera);
}

void CActZKSaru::SetAction(std::int32_t kind, std::int32_t number) {
    if (IsHanging() && kind == kActStand && number == 0) {
        number = 2; // the wall idle
    }
    CActZako::SetAction(kind, number);
}

bool CActZKSaru::IsEnableAction(std::int32_t kind, std::int32_t number) const {
    if (IsHanging() && kind != kActStand && kind != kActAttack && kind != kActDamage && kind != kActDead &&
        kind != kActTaunt && kind != kActKachidoki) {
        return false;
    }
    return CActZako::IsEnableAction(kind, number);
}

std::uint32_t CActZKSaru::MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                        std::uint32_t mask, std::int32_t* floorAttribute) {
    // Once it has left the wall, or while it is struck, the plain collision runs with kMoveMask in
    // place of the caller's mask, and nothing presses it back.
    if (!IsHanging() || IsFlag(kFlagLeft) || m_actKind == kActDamage) {
        return CActZako::MoveCollision(target, vertical, contact, unused, kMoveMask, floorAttribute);
    }
    const std::uint32_t bits = CActZako::MoveCollision(target, vertical, contact, unused, mask, floorAttribute);
    // Pressed back onto the wall behind it.
    const Vector4 origin{m_vPos.x, m_vPos.y + m_fHeight * 0.5f, m_vPos.z, 1.0f};
    const Vector4 back{-std::sin(m_vRot.y), 0.0f, -std::cos(m_vRot.y), 0.0f};
    const Vector4 end{origin.x + back.x * kProbeLength, origin.y, origin.z + back.z * kProbeLength, 1.0f};
    TouchHit hit;
    const bool wall = Probe(origin, end, &hit) && hit.t > 0.0f;
    if (wall) {
        SetPos({hit.point.x, hit.point.y - m_fHeight * 0.5f, hit.point.z, 1.0f});
        SetRotation({0.0f, YawOf(hit.normal), 0.0f, 0.0f});
    }
    // Without a wall behind it and with kMoveNone reported, the hang ends early. Zeroing the timer
    // keeps Update from calling LeaveWall a second time.
    if ((bits & kMoveNone) != 0 && !wall) {
        LeaveWall();
        m_wallTime = 0.0f;
    }
    return bits;
}

void CActZKSaru::SetGroundState(std::int32_t state) {
    CActZako::SetGroundState(IsHanging() && (state == 1 || state == 2) ? 0 : state);
}

void CActZKSaru::UpdateGravity() {
    if (IsHanging() || (m_zakoFlags & kZakoInert) != 0) {
        return;
    }
    CActZako::UpdateGravity();
}

void CActZKSaru::UpdateTurn() {
    if (IsHanging()) {
        return;
    }
    CActZako::UpdateTurn();
}
