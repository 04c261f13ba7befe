/*
 * Runs a dancer that holds a place at a shared dance spot until the spot is disturbed.
 * StartIdleAction with style 5 reserves the place and poses the dancer; any other style leaves it
 * an ordinary enemy. Dancing is the transform state, so nearly every override tests IsDancing
 * first and falls back to CActZako. The dancer in slot 0 publishes its frame and action through
 * the spot table, and later arrivals read that frame to start near it. A hit only marks the spot
 * as interrupted, and each dancer then releases its own place in its next Update.
 */
#include "Game/Obj/Zako/FestivalZako.h"

#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Brain/ZakoBrain.h"
#include "Game/Obj/Zako/ZakoDanceSpots.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"

#include <atomic>
#include <cmath>

namespace {

// Borrowed pointer, never deleted here. The release store paired with the acquire load lets a job
// that sees the pointer also see the table contents written before it was set. Null is a normal
// state, and users here test for it.
std::atomic<IZakoDanceSpots*> g_danceSpots{nullptr};

constexpr float kPiF = 3.14159265f;
constexpr float kLeaderStartFrame = 15.0f;
constexpr std::int32_t kSoloAttack = 20;
constexpr std::int32_t kRingAttack = 19;
constexpr std::uint32_t kDancingFlag = 4;

float YawTo(const Vector4& from, const Vector4& to) {
    return std::atan2(to.x - from.x, to.z - from.z);
}

// Brings an angle into -pi..pi by whole turns, so 1.5 pi becomes -0.5 pi; both end values stay as
// they are.
float WrapPi(float a) {
    while (a > kPiF) {
        a -= 2.0f * kPiF;
    }
    while (a < -kPiF) {
        a += 2.0f * kPiF;
    }
    return a;
}

} // namespace

void SetZakoDanceSpots(IZakoDanceSpots* spots) {
    g_danceSpots.store(spots, std::memory_order_release);
}

IZakoDanceSpots* GetZakoDanceSpots() {
    return g_danceSpots.load(std::memory_order_acquire);
}

void RegisterFestivalZakoPoolKind() {
    RegisterZakoClassPool<CActFestivalZako>(kCastPoolFesZako);
}

CActFestivalZako::CActFestivalZako() {
    // A virtual call in a constructor never reaches a more derived class, so the qualified name
    // says plainly which reset runs.
    CActFestivalZako::ResetData();
}

std::int32_t CActFestivalZako::ResetData() {
    CActZako::ResetData();
    m_danceCount = 0;
    m_spotIndex = -1;
    m_ringCentre = {};
    m_ringSlot = -1;
    m_isSoloDancer = 0;
    m_ringRadius = 0.0f;
    m_lastFrameTime = 1.0f;
    return 0;
}

float CActFestivalZako::RingYaw(const Vector4& from, const Vector4& centre, float radius) {
    const float dx = from.x - centre.x;
    const float dz = from.z - centre.z;
    const float d2 = dx * dx + dz * dz;
    const float r2 = radius * radius;
    // Steers back onto the ring by comparing squared distances. On the ring the turn is 90
    // degrees, along the tangent. With radius 5 and distance 3, a = 0.25 * 16 = 4, so the yaw is
    // 94 degrees off the centre and leads outward. Outside, the fixed -3.1 gives 86.9 degrees,
    // which leads slightly inward.
    const float a = d2 <= r2 ? 0.25f * std::fabs(std::trunc(d2 - r2)) : -3.1f;
    return WrapPi(YawTo(from, centre)) - (a + 90.0f) * kPiF / 180.0f;
}

void CActFestivalZako::StartDancing() {
    SetTransformReady(true);
    SetTransform(true);
    AddFlags(kDancingFlag);
    if (HasParts()) {
        m_role.UpdatePartsVisible();
    }
    m_danceCount = 0;
    m_isSoloDancer = 0;
    // The brain stays off while dancing, since UpdateActionState picks the dance's actions itself;
    // EndDance must turn it on again.
    SetBrainEnable(false);
}

void CActFestivalZako::EndDance() {
    SetTransformReady(false);
    SetTransform(false);
    ClearFlags(kDancingFlag);
    SetBrainEnable(true);
    // Forgets the spot without releasing it, so a caller that still holds a place must call
    // Release first. The ring slot, centre and radius keep their old values, which the steps here
    // use only while IsDancing holds.
    m_spotIndex = -1;
}

void CActFestivalZako::StartIdleAction(std::int32_t style) {
    CActZako::StartIdleAction(style);
    m_spotIndex = -1;
    if (style != 5) {
        return;
    }
    StartDancing();
    IZakoDanceSpots* spots = GetZakoDanceSpots();
    // A solo dancer reserves no spot: m_spotIndex stays -1, and Update watches for a near target
    // instead of the spot's state.
    if (spots != nullptr && spots->GetTemplateKind() == kDanceTemplateSolo) {
        m_isSoloDancer = 1;
        CommandAttack(kSoloAttack);
        SetPos(spots->GetTemplatePosition());
        return;
    }
    const ZakoDanceGrant grant = spots != nullptr ? spots->Reserve(m_vPos) : ZakoDanceGrant{};
    if (grant.index < 0) {
        EndDance(); // no spot: it fights
        return;
    }
    m_spotIndex = grant.index;
    m_ringCentre = grant.centre;
    m_ringSlot = grant.slot;
    m_ringRadius = grant.radius;
    SetPos(grant.position);
    if (m_ringSlot >= 0) {
        // Must follow SetPos, because the yaw is taken from the granted position. A quarter turn
        // off the centre sets the dancer along the ring.
        SetRotation({0.0f, YawTo(m_vPos, m_ringCentre) - kPiF * 0.5f, 0.0f, 0.0f});
    }
    if (grant.kind != kDanceSpotDances) {
        CommandAttack(kRingAttack);
        return;
    }
    SetAction(kActStand, 1);
    // Slot 0 leads: it writes its start frame at once, so that a dancer arriving before its first
    // Update already finds a frame to follow.
    if (m_ringSlot == 0) {
        SetAnimFrame(GetBodyPart(), kLeaderStartFrame);
        spots->WriteLeader(m_spotIndex, kLeaderStartFrame, m_actKind, m_actNo);
        return;
    }
    ZakoDanceSpot spot;
    const float leader = spots->Read(m_spotIndex, &spot) ? spot.leaderFrame : kLeaderStartFrame;
    // Spreads the followers around the leader by -15 to just under +15 frames. A remainder of 500
    // gives 0.5 * 30 - 15 = 0, and 999 gives 14.97.
    const float offset = static_cast<float>(Rand() % 1000u) * 0.001f * 30.0f - 15.0f;
    SetAnimFrame(GetBodyPart(), leader + offset);
}

void CActFestivalZako::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    if (IsDancing()) {
        // Kept for UpdateActionState, which gets no frame time of its own.
        m_lastFrameTime = dt;
        if (m_isSoloDancer != 0) {
            auto* brain = dynamic_cast<IZakoBrain*>(m_pLinkObject);
            if (brain != nullptr && brain->CheckNear()) {
                EndDance();
                m_isSoloDancer = 0;
                SetAction(kActStand, 0);
                // The target data is refreshed before GetTarget, so that the facing and the attack
                // rest on the present situation and not on that from before the dance.
                brain->UpdateTargetInfo(1.0f);
                brain->UpdateSituation();
                if (const CActCast* target = brain->GetTarget()) {
                    SetRotation({0.0f, YawTo(m_vPos, target->m_vPos), 0.0f, 0.0f});
                }
                brain->StartFestivalAttack();
            } else if (m_pAttack == nullptr || IsMotionEnded()) {
                // An attack whose motion has ended is still set, so the dancer goes back to
                // standing before it commands the same attack again.
                if (m_pAttack != nullptr) {
                    SetAction(kActStand, 0);
                }
                CommandAttack(kSoloAttack);
            }
        } else {
            IZakoDanceSpots* spots = GetZakoDanceSpots();
            ZakoDanceSpot spot;
            if (spots == nullptr || m_spotIndex < 0 || !spots->Read(m_spotIndex, &spot) || spot.active == 0) {
                EndDance();
            } else if (spot.interrupted != 0) {
                // Release comes before EndDance, which clears the index it needs. With the index
                // at -1, a later Disappear does not release the place twice.
                spots->Release(m_spotIndex);
                EndDance();
            } else if (m_ringSlot == 0) {
                spots->WriteLeader(m_spotIndex, m_motFrame, m_actKind, m_actNo);
            }
        }
    }
    CActZako::Update(flags, dt, camera);
}

void CActFestivalZako::UpdateTurn() {
    IZakoDanceSpots* spots = GetZakoDanceSpots();
    ZakoDanceSpot spot;
    if (!IsDancing() || m_ringSlot < 0 || spots == nullptr || !spots->Read(m_spotIndex, &spot)) {
        CActZako::UpdateTurn();
        return;
    }
    // The spot's ring may be halved, but the dancer's own radius is added in full: a ring of 4
    // with an own radius of 0.5 gives 4.5, or 2.5 when halved.
    const float radius = (spot.halved != 0 ? spot.ringRadius * 0.5f : spot.ringRadius) + m_ringRadius;
    // A spot radius of 0 or less turns no ring: the dancer faces the centre's side as it stands.
    const float yaw = radius > 0.0f ? RingYaw(m_vPos, m_ringCentre, radius) : m_vRot.y;
    m_cmdYaw = {0.0f, yaw, 0.0f, 0.0f};
    SetRot(m_cmdYaw);
}

// The dance cycle is stand motion 1 once, then the walk twice, then standing again. Jumps get only
// their landing steps here, and other kinds, such as a solo dancer's attack, take the common path.
void CActFestivalZako::UpdateActionState() {
    if (!IsDancing()) {
        CActZako::UpdateActionState();
        return;
    }
    const bool grounded = IsMoveState(kGroundStand);
    if (m_actKind == kActStand) {
        if (m_actNo != 1) {
            SetAction(kActStand, 1);
        } else if (IsMotionEnded()) {
            SetAction(kActMove, 0);
        }
    } else if (m_actKind == kActMove) {
        // Looks one and a half frame times ahead, to change action before the motion wraps. With a
        // frame time of 1 and a loop frame of 60, the change comes from frame 58.5 on.
        if (m_motFrame + 1.5f * m_lastFrameTime >= m_motLoopFrame) {
            // The first pass raises the count to 1 and restarts the walk; the second reaches 2,
            // clears the count and returns to standing.
            if (++m_danceCount >= 2) {
                m_danceCount = 0;
                SetAction(kActStand, 1);
            } else {
                SetAction(kActMove, m_actNo);
            }
        }
    } else if (m_actKind == kActJump) {
        if (grounded && m_actNo == 2) {
            SetAction(kActJump, 4);
        } else if (grounded && (m_actNo == 5 || m_actNo == 8 || m_actNo == 9)) {
            SetAction(kActJump, 7);
        }
    } else {
        CActZako::UpdateActionState();
    }
}

void CActFestivalZako::Damage(CActCast* other) {
    IZakoDanceSpots* spots = GetZakoDanceSpots();
    if (IsDancing() && other != nullptr && other->GetObjType() == OBJ_TYPE_ATKHIT && spots != nullptr &&
        m_spotIndex >= 0) {
        ZakoDanceSpot spot;
        // Only the first hit interrupts the spot. The struck dancer stays in the dance state here
        // and leaves it in Update, like the others. The damage itself is passed on in either case.
        if (spots->Read(m_spotIndex, &spot) && spot.active != 0 && spot.interrupted == 0) {
            spots->Interrupt(m_spotIndex);
        }
    }
    CActZako::Damage(other);
}

void CActFestivalZako::Disappear(bool flag) {
    if (IZakoDanceSpots* spots = GetZakoDanceSpots(); spots != nullptr && m_spotIndex >= 0) {
        spots->Release(m_spotIndex);
    }
    m_spotIndex = -1;
    CActZako::Disappear(flag);
}

bool CActFestivalZako::IsPartsAnimSkipped(std::int32_t part) const {
    // The dancers stay in step off screen.
    return !IsDancing() && CActZako::IsPartsAnimSkipped(part);
}

void CActFestivalZako::UpdateMoveVelocity() {
    if (!IsDancing() || m_actKind != kActMove) {
        CActZako::UpdateMoveVelocity();
        return;
    }
    // A walking dancer follows its dance's own steps: the body's root movement, half again as long.
    Vector4 step;
    GetRootMotionPosDelta(&step, GetBodyPart());
    const Vector4 move = actvec::TurnByYaw(actvec::Scale3(step, 1.5f), m_vRot.y);
    // The limit applies to the squared length, so steps of up to a millionth of a unit are
    // dropped. Larger ones move the position directly, without setting a velocity.
    if (actvec::LengthSq3(move) > 1.0e-12f) {
        SetPos(actvec::Add3(m_vPos, move));
    }
}
