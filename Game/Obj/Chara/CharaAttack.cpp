// The attack step and the attack hits of the fighting character: buffered combo input, pushes, the
// hits of the current attack record on their motion frames, the live hits kept on the body, the hold
// windows and the slope blend.

#include "Game/Obj/Chara/ActCharacter.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Physics/PhysicsForce.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace actvec;
using platform::os::DebugPrint;

namespace {

// Turns a record's shake code into a strength. Code 65536 scales with damage (150 gives 10,
// anything from 225 up gives 15), the next five codes pick fixed strengths, and any other number
// is the strength itself. Floats near 65536 lie further apart than 0.001, so for these codes the
// tolerance amounts to an exact match.
float ShakeOf(float code, float damage) {
    constexpr struct {
        float code;
        float value;
    } kCodes[] = {{65537.0f, 1.0f}, {65538.0f, 2.0f}, {65539.0f, 4.0f}, {65540.0f, 6.0f}, {65541.0f, 14.0f}};
    if (std::abs(code - 65536.0f) < 0.001f) {
        return std::min(damage / 15.0f, 15.0f);
    }
    for (const auto& c : kCodes) {
        if (std::abs(code - c.code) < 0.001f) {
            return c.value;
        }
    }
    return std::abs(code) < 0.001f ? 0.0f : code;
}

// Code 1 derives the time from damage, a third of it up to 48, so 60 damage gives 20. Codes 2 to 6
// pick from the table, and 0 or a code outside it gives 0. The table's slot 1 is just a filler
// that keeps the codes usable as indices.
float TimeOf(std::int32_t code, float damage) {
    constexpr float kTimes[] = {0.0f, 0.0f, 3.0f, 6.0f, 12.0f, 24.0f, 48.0f};
    if (code == 1) {
        return std::min(damage / 3.0f, 48.0f);
    }
    return code >= 0 && code <= 6 ? kTimes[code] : 0.0f;
}

// Turns a vector from the character's space into the world about the vertical axis. Local forward
// (0, 0, 1) becomes (sin yaw, 0, cos yaw), so a yaw of 90 degrees points it along +x. The height
// passes through and w is 0, as for a direction.
Vector4 TurnByYaw(float x, float y, float z, float yaw) {
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return {x * c + z * s, y, -x * s + z * c, 0.0f};
}

// Triangular numbers in integers.
std::int64_t Tri(std::int64_t k) {
    return k * (k + 1) / 2;
}

} // namespace

// The same number means different things by kind: 9 gives class 6 for a script action and 12 for
// any other kind. Class 20 comes from script actions 38, 40 and 42 when throws is set, and
// CreateAttackHit then strips the hit's reaction, guard damage and stun damage. Numbers not listed
// fall to class 0.
std::int32_t AttackReactClass(std::int32_t kind, std::int32_t number, bool throws) {
    if (kind == kActScript) {
        switch (number) {
        case 8:
            return 5;
        case 9:
            return 6;
        case 10:
            return 7;
        case 38:
        case 40:
        case 42:
            return throws ? 20 : 0;
        default:
            return 0;
        }
    }
    switch (number) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 8;
    case 5:
        return 9;
    case 9:
        return 12;
    case 10:
        return 13;
    default:
        return 0;
    }
}

// Frame test that also works on the step where a looping motion wraps. With a loop from 0 to 40, a
// previous frame of 38 and a current one of 2, it accepts 38 up to 40 and 0 up to 2. The current
// frame itself is left out there, because the following step starts from it. Without a wrap the
// plain ReachedFrame decides.
bool CActCharacter::ReachedLoopFrame(float frame) const {
    const float prev = m_motFramePrev;
    const float now = m_motFrame;
    if (m_motSpeed > 0.0f && now < prev) {
        // Wrapped forward across the loop.
        return (frame >= prev && frame < m_motEndFrame) || (frame >= m_motStartFrame && frame < now);
    }
    if (m_motSpeed < 0.0f && now > prev) {
        return (frame >= prev && frame < m_motStartFrame) || (frame >= m_motEndFrame && frame < now);
    }
    return ReachedFrame(frame);
}

// Runs one step of the current attack. Combo input comes first, so an attack started by it has its
// pushes, hits and shots tested in this same step. Hits are created before UpdateAttackHitShape,
// which then moves old and new ones alike to the body's present place.
void CActCharacter::UpdateAttack() {
    if (m_pAttack == nullptr) {
        return;
    }
    UpdateComboInput();
    ComboRequest request;
    // Besides the buffered phases, two more lookups can start an attack: key 7 while standing on
    // the ground, and key 6 once an attack's motion has ended. The second is tried when the first
    // finds nothing.
    if (IsMoveState(kGroundStand) && SearchComboAttack(7, &request)) {
        StartAttack(request.situation, request.row, request.column);
    } else if (IsMotionEnded() && m_actKind == kActAttack && SearchComboAttack(6, &request)) {
        StartAttack(request.situation, request.row, request.column);
    }
    // StartAttack may have run by now, so the pointer is tested again: the impulse, phase and shot
    // steps dereference it without a test of their own.
    if (m_pAttack == nullptr) {
        return;
    }
    UpdateAttackImpulse();
    UpdateAttackPhase();
    UpdateAttackHitShape();
    UpdateAttackPost();
}

// Looks for a follow-up attack in up to two phases, where -1 means the phase is not in use. The
// first phase has priority and the first match starts its attack, so at most one attack begins per
// call. Returns true when one was started.
bool CActCharacter::UpdateComboInput() {
    if (m_atkPhase == -1 && m_atkPhase2 == -1) {
        return false;
    }
    ComboRequest request;
    const std::int32_t first = m_atkPhase;
    const std::int32_t second = m_atkPhase2;
    // Once the action has run for 6 units of time, phase 23 skips the timing record below and
    // searches both phases at once. Before that it goes through the normal gate like the others.
    if ((first == 23 || second == 23) && m_actTime >= 6.0f) {
        for (const std::int32_t kind : {first, second}) {
            if (kind != -1 && SearchComboAttack(kind, &request)) {
                StartAttack(request.situation, request.row, request.column);
                return true;
            }
        }
        return false;
    }
    sAtkTiming timing;
    // Timing record 0 holds the input back until its combo frame. An attack with no timing records
    // has no gate, while one whose record cannot be read accepts no input.
    if (m_pAttack != nullptr && CountAttackList(*m_pAttack, kAtkListTiming) > 0) {
        if (!ReadTiming(*m_pAttack, 0, &timing) || m_motFrame < timing.comboFrame) {
            return false;
        }
    }
    if (first != -1 && SearchComboAttack(first, &request)) {
        if (first == 12 || first == 13) {
            RequestCharaEffect("com_charge00", 2, 1.0f, false);
        }
        StartAttack(request.situation, request.row, request.column);
        return true;
    }
    if (second != -1 && SearchComboAttack(second, &request)) {
        StartAttack(request.situation, request.row, request.column);
        return true;
    }
    return false;
}

// Applies the attack's pushes as the motion passes their frames. ReachedLoopFrame is used so that
// a push near the ends of a looping motion is not lost on the wrap. Push values count in steps of
// 0.005, so 200 becomes a velocity of 1, turned to where the character faces, and damping is held
// to at most 0.9.
void CActCharacter::UpdateAttackImpulse() {
    const std::uint32_t count = CountAttackList(*m_pAttack, kAtkListImpulse);
    for (std::uint32_t i = 0; i < count; ++i) {
        sAtkPush push;
        if (!ReadAtkPush(*m_pAttack, i, &push) || !IsCondition(push.cond) || !ReachedLoopFrame(push.frame)) {
            continue;
        }
        const Vector4 v = TurnByYaw(push.push[0] * 0.005f, push.push[1] * 0.005f, push.push[2] * 0.005f, m_vRot.y);
        SetPushVelocity(v, std::min(push.damping, 0.9f));
    }
}

// Spawns the hits of every hit record whose condition holds. A record describes a series: count
// hits, the first at its first frame and the rest interval frames apart. The scan does not stop at
// a match, so a long step that passes several of those frames makes several hits.
void CActCharacter::UpdateAttackPhase() {
    const std::uint32_t count = CountAttackList(*m_pAttack, kAtkListHit);
    for (std::uint32_t r = 0; r < count; ++r) {
        sAtkHit hit;
        if (!ReadAtkHit(*m_pAttack, r, &hit) || hit.count <= 0 || !IsCondition(hit.cond) ||
            static_cast<float>(hit.first) > m_motFrame) {
            continue;
        }
        // A last frame of 0 or less means the hits share the span up to the motion's end.
        const float last = hit.last > 0 ? static_cast<float>(hit.last) : m_motEndFrame;
        for (std::int32_t i = 0; i < hit.count; ++i) {
            const float frame = static_cast<float>(hit.first + i * hit.interval);
            if (!ReachedFrame(frame)) {
                continue;
            }
            // Each hit lives for an equal share of the span, less what the motion has already run
            // past its frame. With first 10, last 29 and count 2 the share is 20 / 2 = 10; if the
            // motion stands at 10.5 when frame 10 is reached, 9.5 remain.
            float life = (last + 1.0f - static_cast<float>(hit.first)) / static_cast<float>(hit.count) + frame -
                         m_motFrame;
            // The life so far is in motion frames, and dividing by the speed turns it into time:
            // 9.5 at double speed is 4.75. A stopped, nearly stopped or reversed motion skips
            // this, which also avoids dividing by zero. The caller's floor of 1 keeps a late hit
            // from being born dead.
            if (m_motSpeed >= 0.01f) {
                life /= m_motSpeed;
            }
            CreateAttackHit(static_cast<std::int32_t>(r), std::max(life, 1.0f), GetAttackRate());
        }
    }
}

// Moves a live hit to its joint on the body. A missing joint, an unnamed one or joint 0 falls back
// to the character's centre, so the hit has a position in every case. Called once when the hit is
// tracked and again on each update while it lives.
void CActCharacter::PlaceHit(CharaLiveHit& live) {
    const sAtkShape& shape = live.shape;
    const auto anchor = [&](std::int32_t attach, std::int32_t joint, Vector4* out) {
        const char* name = GetCombatJointName(joint);
        if (attach == 0 && joint != 0 && name != nullptr) {
            const std::int32_t index = GetJointIndexByName(GetBodyPart(), name);
            if (index >= 0) {
                Matrix44 m;
                // The translation row of the joint's matrix is its position.
                GetJointMatrix(&m, GetBodyPart(), index, false);
                *out = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
                return true;
            }
        }
        if (attach <= 0) {
            GetCenterPos(out);
            return true;
        }
        // Attached parts come with the weapons; until then the centre holds them.
        GetCenterPos(out);
        return false;
    };
    Vector4 centre;
    anchor(shape.attachA, shape.jointA, &centre);
    const Vector4 offset = TurnByYaw(shape.pointA[0] * 0.01f, shape.pointA[1] * 0.01f, shape.pointA[2] * 0.01f,
                                     m_vRot.y);
    // A capsule keeps its two end points, relative to this centre, in the shape that
    // CreateAttackHit fills. Adding the first point here as well would count it twice. The other
    // shapes have no such points, so their offset moves the centre instead.
    const bool capsule = shape.kind == 2 || shape.kind == 7;
    if (!capsule) {
        centre = Add3(centre, offset);
    }
    // The sum of the body's velocities over one frame time carries the hit ahead by one step, so
    // that it does not trail a moving character.
    Vector4 lead{};
    for (const Vector4& v : m_vVel) {
        lead = Add3(lead, v);
    }
    centre = Add3(centre, Scale3(lead, m_fFrameTime));
    centre.w = 1.0f;
    live.hit->SetPos(centre);
    Vector4 rot = m_vRot;
    // Kinds 1 and 6 are the cylinder shapes; their angle in degrees is added to the character's
    // yaw, while CreateAttackHit stores the same angle in radians in the shape.
    if (shape.kind == 1 || shape.kind == 6) {
        rot.y += static_cast<float>(shape.angle) * kPi / 180.0f;
    }
    live.hit->SetRot(rot);
}

// Drops the hits that have ended and moves the rest with the body. The live count lets the loop
// stop as soon as no tracked hit is left. Without a sink nothing can be confirmed as live, so all
// entries are dropped.
void CActCharacter::UpdateAttackHitShape() {
    IAtkHitSink* sink = GetAtkHitSink();
    for (CharaLiveHit& live : m_atkHit) {
        if (m_atkHitLive <= 0) {
            break;
        }
        if (live.hit == nullptr) {
            continue;
        }
        // An ended hit's object is free for another character's job: only the pool may look at it.
        if (sink == nullptr || !sink->IsLive(live.index, live.serial) || live.hit->GetLife() <= 0.0f) {
            // Emptying the slot and lowering the count belong together: the count must equal the
            // number of slots in use, since it ends this loop early and sets the limit in
            // CreateAttackHit.
            live = {};
            --m_atkHitLive;
            continue;
        }
        PlaceHit(live);
    }
}

// Fires the attack's shot records on their frames. A shot with a negative first or last hit index
// refers to no hits and is passed over.
void CActCharacter::UpdateAttackPost() {
    const std::uint32_t count = CountAttackList(*m_pAttack, kAtkListShot);
    for (std::uint32_t r = 0; r < count; ++r) {
        sAtkShot shot;
        if (ReadAtkShot(*m_pAttack, r, &shot) && IsCondition(shot.cond) && ReachedFrame(shot.frame) &&
            shot.hitFirst >= 0 && shot.hitLast >= 0) {
            ShootAttack(static_cast<std::int32_t>(r), GetAttackRate());
        }
    }
}

// Loads the heat gains that later hits will carry: CreateAttackHit copies m_heatGain into each hit
// it builds, so an event affects the hits made after it and not those already live. If several
// events fall in one step, the last in the list wins. Both ends of the frame range are included,
// so an event on the boundary can match in two steps, which writes the same values again.
void CActCharacter::UpdateHitParamEvent() {
    if (m_pAttack == nullptr) {
        return;
    }
    const std::uint32_t count = CountAttackList(*m_pAttack, kAtkListHeat);
    for (std::uint32_t i = 0; i < count; ++i) {
        sAtkHeatEvent e;
        if (ReadAtkHeatEvent(*m_pAttack, i, &e) && IsCondition(e.cond) && e.frame >= m_motFramePrev &&
            e.frame <= m_motFrame) {
            std::copy(std::begin(e.gain), std::end(e.gain), std::begin(m_heatGain));
        }
    }
}

// Builds one hit from a hit record and its shape record, hands it to the sink, adds a matching
// physics force and tracks the hit on the body. Everything that can refuse the hit is tested
// before the force is added, so a refused hit leaves nothing behind. The rate scales the record's
// damage.
void CActCharacter::CreateAttackHit(std::int32_t record, float life, float rate) {
    sAtkHit h;
    // The index is raised to 0 before the read, because a negative record cast to unsigned would
    // be a huge index; the last test then rejects the negative record.
    if (m_pAttack == nullptr || !ReadAtkHit(*m_pAttack, static_cast<std::uint32_t>(std::max(record, 0)), &h) ||
        record < 0) {
        return;
    }
    // A negative shape index means shape 0. The index must lie within the record's own limit,
    // which is inclusive, as well as inside the shape list.
    const std::int32_t shapeIndex = std::max(h.shape, 0);
    sAtkShape shape;
    if (shapeIndex > h.shapeLimit ||
        static_cast<std::uint32_t>(shapeIndex) >= CountAttackList(*m_pAttack, kAtkListShape) ||
        !ReadAtkShape(*m_pAttack, static_cast<std::uint32_t>(shapeIndex), &shape)) {
        return;
    }
    if (m_atkHitLive >= kCharaLiveHitCount) {
        // An untracked hit would stay where it was made, at the origin: none is made.
        return;
    }
    // Damage and guard damage use the scaled value, stun damage the unscaled one. A record of 20
    // at rate 1.5 gives 30, 30 and 20. The two flags work in the same direction: a non-zero
    // guardCrush or stun replaces its value with 99999.
    const float base = static_cast<float>(h.damage);
    const float d = rate * base;
    AtkHitParam a;
    a.m_pOwner = this;
    a.m_team = static_cast<std::uint32_t>(GetTeam());
    // Position and rotation stay zero here; TrackHit places the hit as soon as it exists.
    a.m_pos = {};
    a.m_rot = {};
    a.m_life = life;
    a.m_damage = d;
    a.m_baseDamage = base;
    a.m_guardDamage = h.guardCrush != 0 ? 99999.0f : d;
    a.m_stunDamage = h.stun == 0 ? base : 99999.0f;
    a.m_hitKind = 1;
    a.m_reaction = static_cast<std::int32_t>(h.reaction);
    a.m_bOwnerDir = h.ownerDir != 0 ? 1 : 0;
    // Marks hits of the final record in the list. If that record makes a series, every hit of the
    // series carries the mark.
    a.m_bLastHit = record == static_cast<std::int32_t>(CountAttackList(*m_pAttack, kAtkListHit)) - 1 ? 1 : 0;
    a.m_knockBack = {h.knockBack[0] * 0.005f, h.knockBack[1] * 0.005f, h.knockBack[2] * 0.005f, 0.0f};
    a.m_decay = h.decay;
    // Shake and times take the scaled damage, so their damage-driven codes grow with the attack
    // rate.
    a.m_ownerShake = a.m_targetShake = ShakeOf(h.shake, d);
    a.m_hitStop = h.hitStop;
    a.m_effectId = h.effect;
    std::memcpy(a.m_seName, h.se, sizeof(a.m_seName));
    a.m_timeA = TimeOf(h.timeA, d);
    a.m_timeB = TimeOf(h.timeB, d);
    a.m_bounce = h.bounce;
    a.m_bBlow = h.blow != 0 ? 1 : 0;
    a.m_blowVelocity = {h.blowVelocity[0] * 0.005f, h.blowVelocity[1] * 0.005f, h.blowVelocity[2] * 0.005f, 0.0f};
    a.m_blowGravity = h.blowGravity;
    a.m_bNonLethal = 0;
    a.m_guardWindow = m_pCharaParam != nullptr ? static_cast<float>(m_pCharaParam->word[9]) : 0.0f;
    std::copy(std::begin(m_heatGain), std::end(m_heatGain), std::begin(a.m_heatGain));
    // Sizes are in hundredths, so 150 becomes 1.5. The meaning of d depends on the kind: a sphere
    // uses d[0] from sizeA, a cylinder takes sizeB first, then sizeA and the angle in radians, and
    // a capsule takes sizeA followed by its two points in d[1] to d[3] and d[4] to d[6].
    switch (shape.kind) {
    case 0:
    case 5:
        a.m_shape.kind = HIT_SHAPE_SPHERE;
        a.m_shape.d[0] = shape.sizeA * 0.01f;
        break;
    case 1:
    case 6:
        a.m_shape.kind = HIT_SHAPE_CYLINDER;
        a.m_shape.d[0] = shape.sizeB * 0.01f;
        a.m_shape.d[1] = shape.sizeA * 0.01f;
        a.m_shape.d[2] = static_cast<float>(shape.angle) * kTwoPi / 360.0f;
        break;
    case 2:
    case 7:
        a.m_shape.kind = HIT_SHAPE_CAPSULE;
        a.m_shape.d[0] = shape.sizeA * 0.01f;
        for (int k = 0; k < 3; ++k) {
            a.m_shape.d[1 + k] = shape.pointA[k] * 0.01f;
            a.m_shape.d[4 + k] = shape.pointB[k] * 0.01f;
        }
        break;
    default:
        break;
    }
    // Attribute 8 adds an elemental-style value in one of six slots: its first parameter picks the
    // slot, and the other two combine as hundreds plus remainder, so 2 and 50 store 250. An index
    // outside 0 to 5 is ignored.
    if ((m_attrFlags & (1u << 8)) != 0 && m_pAttrParam[8] != nullptr) {
        const auto index = static_cast<std::int32_t>(m_pAttrParam[8][0]);
        if (index >= 0 && index < 6) {
            a.m_attr[index] = m_pAttrParam[8][1] * 100.0f + m_pAttrParam[8][2];
        }
    }
    // The class depends on the running action and not on the record. It is set after the damage
    // fields because class 20 overrides what the record put there.
    a.m_reactClass = AttackReactClass(m_actKind, m_actNo, true);
    if (a.m_reactClass == 20) {
        a.m_reaction = -1;
        a.m_guardDamage = a.m_stunDamage = 0.0f;
    }
    // With skill 6 unlocked, a pad-driven character's hits of classes 1, 3 and 9 get the full stun
    // value. These classes come from action numbers 1, 3 and 5 of the non-script kinds.
    if (IsPadBrain() && CGameCom::IsSkillUnlocked(6) &&
        (a.m_reactClass == 1 || a.m_reactClass == 3 || a.m_reactClass == 9)) {
        a.m_stunDamage = 99999.0f;
    }
    IAtkHitSink* sink = GetAtkHitSink();
    if (sink == nullptr) {
        return;
    }
    // A negative index means the hit was not created; returning here keeps the force from
    // appearing without it.
    const std::int32_t index = RegistAttackHit(a);
    if (index < 0) {
        return;
    }
    // The hit also sends a stream force through the physics world. It starts half the character's
    // height above its position and leans along the knock-back, with 1 added forward so that it
    // has length even for a weak push. Strength follows the scaled damage and the swing is three
    // quarters of it: 30 damage swings by 22.5.
    PhysicsForceParam force;
    force.m_kind = kForceStream;
    force.m_lifeMode = 1;
    const float half = GetHeightValue() * 0.5f;
    force.m_start = {m_vPos.x, m_vPos.y + half, m_vPos.z, 1.0f};
    const Vector4& k = a.m_knockBack;
    Vector4 along = Dot3(k, k) <= 1e-12f ? Vector4{0.0f, half, 1.0f, 0.0f}
                                        : TurnByYaw(k.x, half + k.y, k.z + 1.0f, m_vRot.y);
    if (Dot3(k, k) <= 1e-12f) {
        along = {0.0f, half, 1.0f, 0.0f};
    }
    force.m_end = Add3(force.m_start, along);
    force.m_end.w = 1.0f;
    force.m_radius = shape.sizeA * 0.01f;
    force.m_strength = d;
    force.m_nearScale = 1.0f;
    force.m_farScale = 1.0f;
    force.m_swing = d * 0.75f;
    force.m_swingPeriod = 5.0f;
    force.m_pulsePeriod = 0.0f;
    force.m_life = 30.0f;
    force.m_owner = GetCastId();
    AddPhysicsForce(force);
    // The object is looked up by the index just returned, and without one there is nothing to
    // track.
    if (CAtkHitObj* object = sink->Get(index)) {
        TrackHit(object, index, record, shape);
    }
}

// Stores the hit in the first free slot, where a null hit pointer marks a slot as free. The caller
// has already compared the live count with the limit, so a slot is open as long as the count is
// kept in step. The cast id saved as serial lets IsLive tell this hit from a later one that reuses
// the same index.
void CActCharacter::TrackHit(CAtkHitObj* hit, std::int32_t index, std::int32_t record, const sAtkShape& shape) {
    for (CharaLiveHit& live : m_atkHit) {
        if (live.hit == nullptr) {
            live.hit = hit;
            live.index = index;
            live.serial = hit->GetCastId();
            live.record = record;
            live.shape = shape;
            ++m_atkHitLive;
            // The hit was created at the origin, so it is placed now instead of waiting for the
            // next update.
            PlaceHit(live);
            return;
        }
    }
}

// Returns the index the sink gives the hit, or -1 when there is no sink. CreateAttackHit takes any
// negative value as a failure.
std::int32_t CActCharacter::RegistAttackHit(AtkHitParam& param) {
    IAtkHitSink* sink = GetAtkHitSink();
    return sink != nullptr ? sink->Create(param) : -1;
}

// Fills the common part of a spherical blow around the body's centre; the caller adds damage,
// reaction and knock-back. The position is set here because such a hit is not tracked on the body
// and nothing here moves it later. The radius is in world units, not in the hundredths of the
// attack records.
AtkHitParam CActCharacter::BlowHitAround(float radius) {
    AtkHitParam a;
    a.m_pOwner = this;
    a.m_team = static_cast<std::uint32_t>(GetTeam());
    GetCenterPos(&a.m_pos);
    a.m_rot = m_vRot;
    a.m_life = 6.0f;
    a.m_guardDamage = a.m_stunDamage = 99999.0f;
    a.m_hitKind = 1;
    a.m_bOwnerDir = 1;
    a.m_ownerShake = a.m_targetShake = 30.0f;
    a.m_effectId = CalcStrCrc("com_hit_blow_large");
    a.m_timeA = a.m_timeB = 24.0f;
    a.m_blowGravity = 0.98f;
    a.m_shape.kind = HIT_SHAPE_SPHERE;
    a.m_shape.d[0] = radius;
    return a;
}

// Creates a blast that deals no damage of its own but carries full guard and stun values and a
// large amount in attribute slot 5. With skill 1 unlocked a pad-driven character's blast uses
// reaction 7 and throws the target up and away; otherwise it barely pushes.
void CActCharacter::CreateBlastHit() {
    AtkHitParam a = BlowHitAround(3.0f);
    a.m_damage = 0.0f;
    a.m_baseDamage = 0.0f;
    a.m_decay = 0.9f;
    a.m_attr[5] = 9999.0f;
    a.m_bNonLethal = 1;
    a.m_reactClass = 14;
    if (IsPadBrain() && CGameCom::IsSkillUnlocked(1)) {
        a.m_reaction = 7;
        a.m_knockBack = {0.0f, 0.6f, 1.0f, 0.0f};
    } else {
        a.m_reaction = 12;
        a.m_knockBack = {0.0f, 0.0f, 0.01f, 0.0f};
    }
    RegistAttackHit(a);
    // A tenth of the maximum heat, cut to a whole number: 1234 gives 123. It is granted whether or
    // not the hit could be created.
    AddHeat(static_cast<std::int32_t>(0.1f * static_cast<float>(GetHeatMax())));
}

// Creates a hit for a special move, with the sound and the blow or slash effect taken from the row
// at index. The closing hit has base damage 30 and earlier ones 10, each multiplied by attack
// power: a power of 12 gives 360 and 120. Hits before the last are flagged non-lethal, so the
// finish is left to the last one.
void CActCharacter::CreateSpecialHit(bool last, std::int32_t index) {
    struct Row {
        const char* cue;
        bool blow;
    };
    static constexpr Row kRows[] = {
        {"act_zangeki1", false},     {"act_zangeki2", false}, {"attack_2", true},          {"attack_1", true},
        {"attack_1", true},          {"act_zangeki2", false}, {"act_zangeki3", false},     {"act_zangeki1", false},
        {"attack_1", true},          {"attack_2", true},      {"attack_1", true},          {"act_zangeki3", false},
        {"attack_3", true},          {"act_zangeki3", false}, {"act14_bucket_hit", false}, {"act_zangeki2", false},
        {"act_zangeki1", false},     {"attack_1", true},      {"act_zangeki1", false},     {"act_hit_bullet1", false},
        {"attack_3", true},          {"act_hit_bullet1", false}, {"attack_2", true},       {"attack_3", true},
        {"act24_water_hit", false},  {"attack_1", false},     {"attack_1", false},         {"attack_1", false},
        {"attack_1", false},         {"attack_1", false},     {"attack_1", false},         {"attack_1", false},
        {"attack_1", false},         {"attack_1", false},     {"attack_1", false},
    };
    // The index is tested before the table is read, and a row outside it makes no hit and leaves a
    // log line.
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kRows))) {
        DebugPrint("CActCharacter: special hit row %d is outside its table\n", index);
        return;
    }
    AtkHitParam a;
    a.m_pOwner = this;
    a.m_team = static_cast<std::uint32_t>(GetTeam());
    a.m_pos = m_vPos;
    a.m_rot = {};
    a.m_life = 5.0f;
    a.m_baseDamage = last ? 30.0f : 10.0f;
    a.m_damage = static_cast<float>(GetAttackPower()) * a.m_baseDamage;
    a.m_guardDamage = a.m_stunDamage = 99999.0f;
    a.m_hitKind = 1;
    a.m_reaction = 3;
    a.m_bLastHit = last ? 1 : 0;
    a.m_knockBack = {0.0f, 0.1f, 0.3f, 0.0f};
    a.m_decay = 0.95f;
    std::snprintf(a.m_seName, sizeof(a.m_seName), "%s", kRows[index].cue);
    a.m_effectId = CalcStrCrc(kRows[index].blow ? "com_hit_blow_small" : "com_hit_slash_small");
    a.m_shape.kind = HIT_SHAPE_SPHERE;
    a.m_shape.d[0] = 4.0f;
    a.m_bNonLethal = last ? 0 : 1;
    a.m_reactClass = 16;
    a.m_blowGravity = 0.98f;
    if (IAtkHitSink* sink = GetAtkHitSink()) {
        sink->Create(a);
    }
}

// Mixes the slope motions according to how the character faces on the ground. Returns 1, leaving
// the weights untouched, when the facing direction points steeply down; otherwise stores three
// weights, passes them to the body motion and returns 0.
std::int32_t CActCharacter::SetSlopeBlend() {
    const Vector4 n = m_groundNormal;
    // Rodrigues: v turned about the unit axis u by a.
    const auto turn = [](const Vector4& v, const Vector4& u, float a) {
        const float c = std::cos(a);
        const float sn = std::sin(a);
        const Vector4 cross{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, 0.0f};
        return Add3(Add3(Scale3(v, c), Scale3(cross, sn)), Scale3(u, Dot3(u, v) * (1.0f - c)));
    };
    // Starts from forward and turns it by the yaw about the ground normal. The turn needs a unit
    // axis, hence the division by the length, and a zero normal is skipped so as not to divide by
    // zero.
    Vector4 v{0.0f, 0.0f, 1.0f, 0.0f};
    const float nLength = std::sqrt(Dot3(n, n));
    if (nLength > 0.0f) {
        v = turn(v, Scale3(n, 1.0f / nLength), m_vRot.y);
    }
    // The second axis is horizontal and at right angles to the normal. On level ground its length
    // is 0 and the tilt is skipped, leaving forward flat, with a height and side of 0 and
    // therefore weights of 100, 0 and 0.
    const Vector4 axis{-n.z, 0.0f, n.x, 0.0f};
    const float axisLength = std::sqrt(Dot3(axis, axis));
    if (axisLength > 0.0f) {
        v = turn(v, Scale3(axis, 1.0f / axisLength), n.y * kPi * 0.5f - kPi * 0.5f);
    }
    const float f = v.y;
    // How far the facing runs along the horizontal axis across the slope; its sign chooses which
    // of the two slope motions gets weight.
    const float side = -n.z * v.x + n.x * v.z;
    if (f < -0.8f) {
        return 1;
    }
    std::int32_t* w = m_slopeWeight;
    // Facing downward gives the whole weight to one slope motion and none to the plain one.
    if (f < 0.0f) {
        w[0] = 0;
        w[1] = side > 0.0f ? 100 : 0;
        w[2] = side > 0.0f ? 0 : 100;
    } else {
        // Otherwise the side value splits the weight: 0.6 gives about 40 to the plain motion and
        // 60 to one slope motion. Both casts cut off fractions, so the sum can be 99: 0.255 gives
        // 74 and 25.
        const auto tilt = static_cast<std::int32_t>(100.0f * std::abs(side));
        w[0] = static_cast<std::int32_t>(100.0f - 100.0f * std::abs(side));
        w[1] = side > 0.0f ? tilt : 0;
        w[2] = side > 0.0f ? 0 : tilt;
    }
    // The weights mix the body motion with its two slope motions (the category's first two actions).
    if (CastParts* body = GetPartsRecord(GetBodyPart()); body != nullptr && body->motion != nullptr) {
        body->motion->SetMainWeight(static_cast<std::uint32_t>(w[0]));
        body->motion->SetBlendWeight(0, static_cast<std::uint32_t>(w[1]));
        body->motion->SetBlendWeight(1, static_cast<std::uint32_t>(w[2]));
    }
    return 0;
}

// Returns the hold length of the first record whose condition holds, in list order and not by
// earliest frame. The value 99999 stands for no hold.
float CActCharacter::GetFirstHoldFrame() const {
    if (m_pAttack == nullptr) {
        return 99999.0f;
    }
    const std::uint32_t count = CountAttackList(*m_pAttack, kAtkListHold);
    for (std::uint32_t i = 0; i < count; ++i) {
        sAtkHold hold;
        if (ReadAtkHold(*m_pAttack, i, &hold) && IsCondition(hold.cond)) {
            return hold.length;
        }
    }
    return 99999.0f;
}

// Tells whether the motion is in a hold window whose condition holds, and through started whether
// that window opens around this step. The first matching record decides. The optional flag is
// cleared first, so the caller can read it after any return.
bool CActCharacter::IsInHoldWindow(bool* started) const {
    if (started != nullptr) {
        *started = false;
    }
    if (m_pAttack == nullptr) {
        return false;
    }
    const float c = m_motFrame;
    const float p = m_motFramePrev;
    const float x = c + m_fFrameTime;
    const std::uint32_t count = CountAttackList(*m_pAttack, kAtkListHold);
    for (std::uint32_t i = 0; i < count; ++i) {
        sAtkHold h;
        if (!ReadAtkHold(*m_pAttack, i, &h) || !IsCondition(h.cond)) {
            continue;
        }
        // A negative end leaves the window open. For a closed one, the current frame or the next
        // may lie inside it, with one extra frame allowed at the end. The last test catches a
        // window jumped over in one step: start and end 10, previous frame 8, current frame 12.
        const bool open = h.end < 0.0f;
        if ((c >= h.start && (c <= h.end + 1.0f || open)) || (x >= h.start && (x <= h.end + 1.0f || open)) ||
            (h.start >= p && c > h.end + 1.0f)) {
            if (started != nullptr) {
                *started = h.start >= p && x >= h.start;
            }
            return true;
        }
    }
    return false;
}

// Maps a record's input code to the slot, 0 or 1, that indexes the hold timers and charge flags.
// Code 4 depends on the charge kind: 2, 10, 12 and 14 use slot 0 and the rest slot 1. Without
// charge data the kind counts as 0, which gives slot 1.
std::int32_t CActCharacter::HoldInputOf(std::uint32_t input) const {
    switch (input) {
    case 3:
        return 1;
    case 4: {
        const std::uint32_t k = m_pChargeInfo != nullptr ? m_pChargeInfo->kind : 0;
        return k == 2 || k == 10 || k == 12 || k == 14 ? 0 : 1;
    }
    default:
        return 0;
    }
}

// Returns the frame the motion should stand at while a button is held, or a negative value when
// the hold does not steer the motion. The first record whose condition holds supplies the window,
// and its input picks the timer.
float CActCharacter::GetHoldFrame() const {
    if (m_pAttack == nullptr || m_pChargeInfo == nullptr) {
        return -1.0f;
    }
    const std::uint32_t count = CountAttackList(*m_pAttack, kAtkListHold);
    sAtkHold h;
    bool found = false;
    // The loop ends on the first match, so h still contains that record afterwards.
    for (std::uint32_t i = 0; i < count && !found; ++i) {
        found = ReadAtkHold(*m_pAttack, i, &h) && IsCondition(h.cond);
    }
    if (!found) {
        return -1.0f;
    }
    const std::int32_t input = HoldInputOf(h.input);
    // The timers may not have counted yet on the step of the press. In that case the command bit
    // is accepted in their place, but only if the window starts on this very step.
    const bool held = m_holdTime[input] >= 0.1f || m_holdTime2[input] > 0.1f;
    if (!held) {
        const std::uint32_t bit = input == 0 ? kCmdHold0 : kCmdHold1;
        bool started = false;
        if ((m_cmdMask & bit) == 0 || !IsInHoldWindow(&started) || !started) {
            return -1.0f;
        }
    }
    const float e = h.end < 0.0f ? m_motFrame : h.end;
    // Once the slot's charge flag is set the curve no longer applies: a record with release 0
    // gives its end frame, any other gives -1.
    if (m_bHoldCharge[input] != 0) {
        return h.release == 0 ? h.end : -1.0f;
    }
    // The triangular number of the hold length, cut to an integer, scales the curve so that it
    // reaches 1 when the whole length has been held.
    const auto n2 = static_cast<std::int64_t>((h.length + 1.0f) * h.length * 0.5f);
    if (n2 <= 0) {
        // A hold shorter than one unit has no curve: the motion goes to the end frame.
        return e;
    }
    // The curve is the squared triangular number of the held time over that of the length, with a
    // straight blend between whole units, so it starts slowly and speeds up. For length 4 the
    // divisor is 10 * 10 = 100; holding 2 gives 3 * 3 / 100 = 0.09, and 2.5 lies halfway to 0.36,
    // at 0.225. With frames 10 to 30 these give 11.8 and 14.5.
    const float t = m_holdTime[input];
    const auto n = static_cast<std::int64_t>(t);
    const auto tn = static_cast<double>(Tri(n) * Tri(n));
    const auto tn1 = static_cast<double>(Tri(n + 1) * Tri(n + 1));
    const double curve = (tn + (tn1 - tn) * static_cast<double>(t - static_cast<float>(n))) /
                         static_cast<double>(n2 * n2);
    const float frame = h.start + (e - h.start) * static_cast<float>(curve);
    // Holding past the full length pushes the curve above 1, so the result is capped at the end
    // frame.
    return std::min(frame, e);
}

// Returns the value of the first hold record that uses the given input slot. Unlike GetHoldFrame,
// it passes over records that match by condition but belong to the other slot. No match gives 0.
float CActCharacter::GetHoldValue(std::int32_t input) const {
    if (m_pAttack == nullptr || m_pChargeInfo == nullptr) {
        return 0.0f;
    }
    const std::uint32_t count = CountAttackList(*m_pAttack, kAtkListHold);
    for (std::uint32_t i = 0; i < count; ++i) {
        sAtkHold h;
        if (ReadAtkHold(*m_pAttack, i, &h) && IsCondition(h.cond) &&
            (h.input == 2 ? 0 : HoldInputOf(h.input)) == input) {
            return static_cast<float>(h.value);
        }
    }
    return 0.0f;
}

// Turns the motion's camera records into outbox requests for a pad-driven character: timed camera
// works, look-at points and shakes. It reads the camera's mode but changes nothing on the camera;
// FlushCameraWork and FlushCameraShake apply the posted entries.
void CActCharacter::UpdateCameraWork() {
    if (!IsPadBrain() || m_pMotionAction == nullptr) {
        return;
    }
    // The control's mode is set at its start only: read here from the job, it does not move.
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    const std::int32_t mode = control != nullptr ? control->m_iMode : 0;
    // Collects one bit per kind of work active in this step. Compared with the bits kept from
    // earlier, it shows which works have just begun and which have ended.
    std::uint32_t bits = 0;
    const std::uint32_t works = CountMotionList(*m_pMotionAction, kMotListCameraWork);
    for (std::uint32_t i = 0; i < works; ++i) {
        sMotionCameraWork e;
        if (!ReadMotionCameraWork(*m_pMotionAction, i, &e) || e.kind < 0 || e.kind > 3 ||
            !IsStyleCondition(e.cond)) {
            continue;
        }
        const float start = std::max(e.start, 0.0f);
        const float end = e.end < 0.0f ? m_motEndFrame : e.end;
        if (m_motFrame < start || m_motFrame > end) {
            continue;
        }
        const std::uint32_t bit = 1u << e.kind;
        // A work is posted when its kind was active neither before nor earlier in this pass, so of
        // two overlapping records of one kind the first is sent. Kinds 0 to 2 may start anywhere
        // inside their window, while kind 3 needs its start frame and camera mode 0.
        if ((m_cameraWorkBits & bit) == 0 && (bits & bit) == 0) {
            if (e.kind != 3 || (ReachedFrame(start) && mode == 0)) {
                PostCameraWork(e, false);
            }
            // The hold time is kept until the work ends, when it becomes the blend of the end
            // request.
            m_cameraWorkTime[e.kind] = e.hold > 0.0f ? e.hold : 1.0f;
        }
        bits |= bit;
    }
    // Kinds 0 to 2 get an end request when their bit disappears; kind 3 has none. If kind 1 was
    // active and now only kind 2 is, kind 1 is ended and the stored bits go from 2 to 4. While the
    // camera's mode is 3 the stored bits stay as they are and the end requests wait.
    if (bits != m_cameraWorkBits && mode != 3) {
        for (std::int32_t k = 0; k < 3; ++k) {
            if ((m_cameraWorkBits & (1u << k)) != 0 && (bits & (1u << k)) == 0) {
                sMotionCameraWork ended;
                ended.kind = k;
                ended.blend = m_cameraWorkTime[k];
                PostCameraWork(ended, true);
            }
        }
        m_cameraWorkBits = bits;
    }
    const std::uint32_t looks = CountMotionList(*m_pMotionAction, kMotListLookAtCamera);
    for (std::uint32_t i = 0; i < looks; ++i) {
        sMotionLookAtCamera e;
        if (!ReadMotionLookAtCamera(*m_pMotionAction, i, &e) || !ReachedFrame(e.frame) ||
            !IsStyleCondition(e.cond)) {
            continue;
        }
        CharaOutboxEntry look;
        // Both points must be found, since a look-at with one of them missing has no direction.
        // The entry's general fields are reused: at and rot hold the two points, strength the
        // frames in and range the frames out, as FlushCameraWork reads them back.
        if (!MotionJointPoint(e.partA, e.jointA, e.offsetA, &look.at) ||
            !MotionJointPoint(e.partB, e.jointB, e.offsetB, &look.rot)) {
            continue;
        }
        look.kind = CharaOutboxEntry::kCameraLookAt;
        look.strength = e.inFrames;
        look.time = e.hold;
        look.range = e.outFrames;
        look.value = e.noFieldTest;
        PostRequest(look);
    }
    const std::uint32_t count = CountMotionList(*m_pMotionAction, kMotListShake);
    for (std::uint32_t i = 0; i < count; ++i) {
        sMotionShake e;
        if (ReadMotionShake(*m_pMotionAction, i, &e) && e.frame >= 0.0f && IsStyleCondition(e.cond) &&
            ReachedFrame(e.frame)) {
            CharaOutboxEntry shake;
            shake.kind = CharaOutboxEntry::kCameraShake;
            // Strength is stored in tenths: 25 becomes 2.5.
            shake.strength = static_cast<float>(e.strength) * 0.1f;
            shake.time = 30.0f;
            PostRequest(shake);
        }
    }
}

// The counterpart of the shake in UpdateCameraWork for characters that are not pad-driven. The
// request carries a position and a range so that FlushCameraShake can weaken it with distance.
// Strength and range are in hundredths: 25 and 500 become 0.25 and 5.
void CActCharacter::UpdateRemoteShake() {
    if (IsPadBrain() || m_pMotionAction == nullptr) {
        return;
    }
    const std::uint32_t count = CountMotionList(*m_pMotionAction, kMotListRemoteShake);
    for (std::uint32_t i = 0; i < count; ++i) {
        sMotionRemoteShake e;
        if (!ReadMotionRemoteShake(*m_pMotionAction, i, &e) || e.frame < 0.0f || !IsStyleCondition(e.cond) ||
            !ReachedFrame(e.frame)) {
            continue;
        }
        if (e.range <= 0) {
            // A range of 0 would divide the distance by it: no shake.
            continue;
        }
        CharaOutboxEntry shake;
        shake.kind = CharaOutboxEntry::kRemoteShake;
        shake.strength = static_cast<float>(e.strength) * 0.01f;
        shake.time = e.time;
        shake.range = static_cast<float>(e.range) * 0.01f;
        // The shake comes from the named hit part if the character uses hit parts and the index is
        // valid, and from its centre otherwise.
        if (UseHitParts() && e.hitPart >= 0 && e.hitPart < CountHitParts()) {
            GetHitPartPos(&shake.at, e.hitPart);
        } else {
            GetCenterPos(&shake.at);
        }
        PostRequest(shake);
    }
}

// Applies a posted shake or target change to the active camera, or does nothing without one. Any
// kind other than these first two is handled as a shake with a distance.
void CActCharacter::FlushCameraShake(const CharaOutboxEntry& entry) {
    CCameraCtrl* camera = CCameraCtrl::GetActive();
    if (camera == nullptr) {
        return;
    }
    if (entry.kind == CharaOutboxEntry::kCameraShake) {
        camera->RequestShake(entry.strength, entry.time);
        return;
    }
    if (entry.kind == CharaOutboxEntry::kCameraTarget) {
        camera->SetTarget(entry.target);
        if (entry.value == CharaOutboxEntry::kCameraTargetBehind) {
            camera->GetBackCamera().Reset();
        }
        return;
    }
    // The player's camera follows the local player: the shake fades with its distance.
    if (camera->m_pTarget == nullptr || !(entry.range > 0.0f)) {
        return;
    }
    Vector4 centre;
    camera->m_pTarget->GetCenterPos(&centre);
    const Vector4 d = Sub3(centre, entry.at);
    // The fade is linear: at distance 2 with range 5, 0.6 of the strength is left. From the range
    // outward the strength is 0.
    const float r = std::clamp(std::sqrt(Dot3(d, d)) / entry.range, 0.0f, 1.0f);
    camera->RequestShake2(entry.strength * (1.0f - r), entry.time);
}

// Packs a camera work into the general fields of an outbox entry. The kind goes into value, raised
// by kCameraWorkEnd for an end request, the mode into range and the two switches into rot.
// FlushCameraWork unpacks the same layout, so the two must change together. A blend of 0 or less
// becomes 1.
void CActCharacter::PostCameraWork(const sMotionCameraWork& work, bool end) {
    CharaOutboxEntry entry;
    entry.kind = CharaOutboxEntry::kCameraWork;
    entry.value = work.kind + (end ? CharaOutboxEntry::kCameraWorkEnd : 0);
    entry.range = static_cast<float>(work.mode);
    // Kind 2 reads its first value in hundredths, the others take it as it is.
    entry.strength = work.kind == 2 ? work.value[0] * 0.01f : work.value[0];
    entry.time = work.blend > 0.0f ? work.blend : 1.0f;
    entry.at = {work.value[0] * 0.01f, work.value[1] * 0.01f, work.value[2] * 0.01f, 0.0f};
    entry.rot = {static_cast<float>(work.switchA), static_cast<float>(work.switchB), 0.0f, 0.0f};
    PostRequest(entry);
}

// Finds a world point at an offset from a joint. Codes 1 to 8 name a part and any other code means
// the body. The offset is in hundredths and turns with the character's yaw, not with the joint.
// Returns false with the output untouched when the joint does not exist.
bool CActCharacter::MotionJointPoint(std::int32_t code, const char* joint, const float (&offset)[3],
                                     Vector4* out) const {
    const std::int32_t part = code >= 1 && code <= 8 ? code : GetBodyPart();
    const std::int32_t index = GetJointIndexByName(part, joint);
    if (index < 0) {
        return false;
    }
    Matrix44 m;
    GetJointMatrix(&m, part, index, false);
    const Vector4 turned =
        TurnByYaw({offset[0] * 0.01f, offset[1] * 0.01f, offset[2] * 0.01f, 0.0f}, m_vRot.y);
    *out = {m.m[3][0] + turned.x, m.m[3][1] + turned.y, m.m[3][2] + turned.z, 1.0f};
    return true;
}

// Applies the entries packed by PostCameraWork and the look-at requests. The look-at is handled
// before the switch because its value is a flag and not a work kind. Each end case undoes the
// start case of the same kind.
void CActCharacter::FlushCameraWork(const CharaOutboxEntry& entry) {
    CCameraCtrl* camera = CCameraCtrl::GetActive();
    if (camera == nullptr) {
        return;
    }
    if (entry.kind == CharaOutboxEntry::kCameraLookAt) {
        camera->m_BackCamera.SetLookAt(entry.at, entry.rot, entry.strength, entry.range, entry.time,
                                       entry.value != 0);
        return;
    }
    const bool turnYaw = entry.rot.x != 0.0f;
    const bool turnPitch = entry.rot.y != 0.0f;
    switch (entry.value) {
    case 0:
        camera->SetImpact(static_cast<std::int32_t>(entry.range), entry.strength);
        break;
    case 1:
        camera->StartViewOffset(static_cast<std::uint32_t>(entry.range), entry.at, turnYaw, turnPitch,
                                entry.time);
        break;
    case 2:
        camera->StartParamBlend(entry.strength, entry.time);
        break;
    case 3:
        camera->m_BackCamera.StartAutoTurn(turnYaw, turnPitch, nullptr);
        break;
    case CharaOutboxEntry::kCameraWorkEnd + 0:
        camera->ReleaseImpact();
        break;
    case CharaOutboxEntry::kCameraWorkEnd + 1:
        camera->StartViewBlend(entry.time);
        break;
    case CharaOutboxEntry::kCameraWorkEnd + 2:
        camera->EndParamBlend(entry.time);
        break;
    default:
        break;
    }
}

// Applies one event camera request. Origin and target are set before the stream or the play camera
// is asked for, so the new camera starts from them. A stream takes priority if both are requested.
// Effects are handled apart from the camera: a negative show leaves them alone, 0 hides them and a
// positive value shows them.
void CActCharacter::FlushEventCamera(const CharaOutboxEntry& entry) {
    const CharaOutboxEntry::EventCamera& r = entry.camera;
    if (CCameraCtrl* camera = CCameraCtrl::GetActive()) {
        if (r.setOrigin != 0) {
            camera->m_StreamCamera.m_vOrigin = entry.at;
        }
        if (r.setTarget != 0) {
            camera->SetTarget(static_cast<const CActCast*>(entry.target));
        }
        if (r.stream != 0) {
            camera->RequestStream(r.kaz, r.syncMotion != 0, r.trackCast != 0);
        } else if (r.playCamera != 0) {
            camera->RequestDefaultCamera(r.keepView != 0);
        }
    }
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects != nullptr && r.show >= 0) {
        effects->SetShow(r.show != 0);
    }
}

void CActCharacter::PostEventCamera(const CharaOutboxEntry::EventCamera& request, const CActCast* target,
                                   const Vector4& origin) {
    CharaOutboxEntry entry;
    entry.kind = CharaOutboxEntry::kEventCamera;
    entry.camera = request;
    // The entry's pointer is not const, so the const is cast away to store it; FlushEventCamera
    // puts it back before use.
    entry.target = const_cast<CActCast*>(target);
    entry.at = origin;
    PostRequest(entry);
}

// Requests the normal play camera with a new target. Nothing changes until FlushEventCamera
// handles the entry, and show follows the rule there, with a negative value leaving the effects as
// they are.
void CActCharacter::RequestPlayCamera(const CActCast* target, bool keepView, std::int8_t show) {
    CharaOutboxEntry::EventCamera request;
    request.setTarget = 1;
    request.playCamera = 1;
    request.keepView = keepView ? 1 : 0;
    request.show = show;
    PostEventCamera(request, target, {});
}

Vector4 CActCharacter::GetBodyObjectOrigin() const {
    // The stream is placed by the cast's world matrix: the body's root object as the motion moved it,
    // in the cast's own space (zero without a body model).
    Matrix44 root;
    GetJointModelMatrix(&root, GetBodyPart(), 0);
    return {root.m[3][0], root.m[3][1], root.m[3][2], 0.0f};
}

// Finds the camera motion that belongs to the current motion, together with its two frame windows.
// Both the character's own set and the common set must have a record for the motion, even though
// the camera comes from one of them. On failure the windows are not written.
bool CActCharacter::FindRecordCamera(const Vyxlib::CKaz** kaz, float windowA[2], float windowB[2]) const {
    const bool own = m_pMotionSet != nullptr && HasMotionRecord(*m_pMotionSet, m_motionIndex, true);
    const bool common = m_pMotionSetCmn != nullptr && HasMotionRecord(*m_pMotionSetCmn, m_motionIndex, true);
    if (!own || !common) {
        return false;
    }
    sEventCamera record;
    ReadEventCamera(*m_pMotionSet, m_motionIndex, &record);
    std::int32_t file = m_motionResId;
    std::int32_t index = file >= 0 && record.camera[0] != '\0' ? CResManager::GetKazIndex(file, record.camera) : -1;
    if (index < 0) {
        // The common record replaces the own one entirely, so the windows below come from the same
        // set as the camera.
        ReadEventCamera(*m_pMotionSetCmn, m_motionIndex, &record);
        file = m_motionResIdCmn;
        index = file >= 0 && record.camera[0] != '\0' ? CResManager::GetKazIndex(file, record.camera) : -1;
    }
    *kaz = index >= 0 ? CResManager::GetKaz(file, index) : nullptr;
    if (*kaz == nullptr) {
        return false;
    }
    const float length = static_cast<float>((*kaz)->GetFrameCount());
    windowA[0] = record.windowA[0];
    // A negative window end stands for the whole camera: a window of 10 and -1 on a camera of 120
    // frames becomes 10 to 120.
    windowA[1] = record.windowA[1] < 0.0f ? length : record.windowA[1];
    windowB[0] = record.windowB[0];
    windowB[1] = record.windowB[1] < 0.0f ? length : record.windowB[1];
    return true;
}

void CActCharacter::PostEventCameraTarget() {
    // The camera follows the local player again, or what it rides.
    CActCharacter* local = GetLocalPlayerChara();
    const CActCast* followed = local != nullptr && local->GetRideCast() != nullptr ? local->GetRideCast() : local;
    CharaOutboxEntry::EventCamera target;
    target.setTarget = 1;
    PostEventCamera(target, followed, {});
}

// Applies a posted turn of the back camera, or places a character. For the turn, value 1 starts
// the automatic turn without a given goal, and any other value passes the entry's point and time
// along.
void CActCharacter::FlushStagePlacement(const CharaOutboxEntry& entry) {
    if (entry.kind == CharaOutboxEntry::kBackCameraTurn) {
        if (CCameraCtrl* camera = CCameraCtrl::GetActive(); camera != nullptr && entry.value == 1) {
            camera->m_BackCamera.StartAutoTurn(true, true, nullptr);
        } else if (camera != nullptr) {
            camera->m_BackCamera.StartAutoTurnTo(true, true, entry.at, entry.time);
        }
        return;
    }
    // Posted only with the local player's character.
    if (auto* player = static_cast<CActCharacter*>(entry.target)) {
        player->SetPos(entry.at);
        player->SetRot(entry.rot);
        player->SetAction(kActStand, 0);
    }
}

// Hands the entry to the side-view camera. The general fields are reused here: strength is the
// width, time the smallest scale and range the largest, so the code that posts such an entry must
// fill them in that sense.
void CActCharacter::FlushSideCamera(const CharaOutboxEntry& entry) {
    if (CCameraCtrl* camera = CCameraCtrl::GetActive()) {
        CHorizontalCamera& side = camera->m_HorizontalCamera;
        side.SetPartner(entry.target);
        side.SetSideOffset(entry.at);
        side.SetWidth(entry.strength);
        side.SetMinScale(entry.time);
        side.SetMaxScale(entry.range);
    }
}

// Switches the transformation on or off at the motion's event frames, for character ids 0, 5, 10
// and 15. Kind 0 ends it and clears its time, and any other kind starts it with 1200.
void CActCharacter::UpdateTransformEvent() {
    if ((m_charaId != 0 && m_charaId != 5 && m_charaId != 10 && m_charaId != 15) || m_pMotionAction == nullptr) {
        return;
    }
    const std::uint32_t count = CountMotionList(*m_pMotionAction, kMotListTransform);
    for (std::uint32_t i = 0; i < count; ++i) {
        sMotionTransformEvent e;
        if (!ReadMotionTransformEvent(*m_pMotionAction, i, &e) || !IsStyleCondition(e.cond) ||
            e.frame < m_motFramePrev || e.frame > m_motFrame) {
            continue;
        }
        if (e.kind == 0) {
            // Both frame bounds are inclusive, so an event can match in two steps in a row.
            // Testing the present state first keeps the second match from switching again or
            // refilling the time.
            if (IsTransform()) {
                SetTransform(false);
                m_transformTime = 0.0f;
            }
        } else if (!IsTransform()) {
            SetTransform(true);
            m_transformTime = 1200.0f;
        }
    }
}
