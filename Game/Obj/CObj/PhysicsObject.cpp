/*
 * Moves field objects that can be hit, launched, rolled and pushed, and makes the attacks they
 * deal. A behaviour from a fixed pool holds the numbers of one record and is shared by the objects
 * of that id, so anything that differs per object lives in CPhysicsObject. HitReaction and Damage
 * pass hits and touches to the behaviour, which changes the velocity, strikes, or leaves one
 * pending push. GetFrameMove turns velocity into a step, MoveCollision carries it out and answers
 * contacts, and Sync turns the parts by the gathered orientation. RegisterPhysicsBehaviors has to
 * run before the parameter file is read.
 */
#include "Game/Obj/CObj/PhysicsObject.h"

#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/CObj/ObjectAttack.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Quaternion.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace actvec;

namespace {

// One pool entry holds each kind of behaviour; the factory picks the one its record asks for.
struct BehaviorSlot {
    CPhysicsObjectBehavior plain;
    CBlastBehavior blast;
    CVanishBehavior vanish;
};
// Static storage, so the pointers kept by the parameter tables and by the objects stay valid as
// long as the program runs.
BehaviorSlot g_behaviors[CGimmickParameter::kBehaviorMax];

// Kind 4 gets the blast, 6 the vanishing one, any other kind the plain one. A second load refills
// the same entry, so an object already holding the pointer sees the new numbers.
CPhysicsObjectBehavior* MakeBehavior(std::int32_t slot, std::int32_t kind, const GimmickParamRecord& record) {
    if (slot < 0 || slot >= CGimmickParameter::kBehaviorMax) {
        return nullptr;
    }
    BehaviorSlot& s = g_behaviors[slot];
    CPhysicsObjectBehavior* behavior =
        kind == 4 ? &s.blast : (kind == 6 ? static_cast<CPhysicsObjectBehavior*>(&s.vanish) : &s.plain);
    behavior->InitFromRecord(kind, record);
    return behavior;
}

// The share of speed kept on a bounce: class 2 keeps 0.8. A class outside the table gives 0, no
// bounce.
float RestitutionOf(std::int32_t bounceClass) {
    static constexpr float kTable[4] = {1.0f, 0.89f, 0.8f, 0.625f};
    return bounceClass >= 0 && bounceClass < 4 ? kTable[bounceClass] : 0.0f;
}

// How strongly this body moves another one it runs into; ResolvePush uses half of it as the blend
// weight.
float PushClassOf(std::int32_t push) {
    static constexpr float kTable[4] = {0.001f, 0.25f, 0.75f, 1.0f};
    return push >= 0 && push < 4 ? kTable[push] : 0.0f;
}

} // namespace

void RegisterPhysicsBehaviors() {
    CGimmickParameter::RegisterBehaviorFactory(&MakeBehavior);
}

// The axis has to be of unit length, or the result is no pure rotation. An angle of 0 gives the
// identity.
Vector4 QuaternionAxisAngle(const Vector4& axis, float angle) {
    const float s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

Vector4 QuaternionMultiply(const Vector4& a, const Vector4& b) {
    // b after a: the Hamilton product b * a.
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

// Turns the record's small steps into speeds. A launchRise of 2 gives 0.54 upwards, a launchPush
// of 3 gives 0.05 + 0.1425 = 0.1925 forwards, and a knockBack of 2 gives (32 + 12) * 0.01 = 0.44.
void CPhysicsObjectBehavior::InitFromRecord(std::int32_t kind, const GimmickParamRecord& record) {
    m_kind = kind;
    m_launch = {0.0f, 0.27f * static_cast<float>(record.launchRise),
                0.05f + 0.0475f * static_cast<float>(record.launchPush), 1.0f};
    m_damage = record.attackDamage;
    m_threshold = record.vitality;
    m_blastRadius = record.blastRadius;
    m_size = record.size[0];
    m_status = record.status;
    m_reaction = record.reaction;
    m_knockBack = (16.0f * static_cast<float>(record.knockBack) + 12.0f) * 0.01f;
    m_bounceClass = record.bounceClass;
    m_pushClass = record.launchPush;
}

// Vitality serves as a damage meter that starts at 99999. With a threshold of 50, a vitality of
// 99940 means 59 taken and the object is set off. A threshold below 0 is met before any hit.
bool CPhysicsObjectBehavior::IsSetOff(const CPhysicsObject& object) const {
    return object.GetMaxVitality() - object.GetVitality() >= m_threshold;
}

// Runs inside SetupByParam, before the hit sphere is made from the size set here.
void CPhysicsObjectBehavior::Setup(CPhysicsObject& object) {
    object.SetSize(m_size);
    object.SetRestitution(RestitutionOf(m_bounceClass));
    object.SetGroundDamping(0.99f);
    object.SetPushClass(PushClassOf(m_pushClass));
    object.SetFlags(4);
}

// Launches the object the way the attacker faces; angle 0 points along +z. The forward push adds
// up over several hits, while the upward speed is replaced, so the rise does not stack.
void CPhysicsObjectBehavior::OnDamage(CPhysicsObject& object, const Vector4& attackerRot) {
    if (!IsSetOff(object)) {
        return;
    }
    Vector4 v = object.GetObjVelocity();
    const float a = attackerRot.y;
    v.x += m_launch.z * std::sin(a);
    v.z += m_launch.z * std::cos(a);
    if (m_launch.y > 0.0f) {
        object.SetVerticalSpeed(m_launch.y);
    }
    v.w = 0.0f;
    // Caps what repeated hits can add up to: a push of 0.1925 stops at 0.693.
    const float limit = 3.6f * m_launch.z;
    const float length = Length3(v);
    if (length > limit && length > 0.0f) {
        v = Scale3(v, limit / length);
    }
    object.SetObjVelocity(v);
    // Puts the meter back to just over the threshold: with 50 it becomes 99999 - 51. The object
    // stays set off, the strict tests of the blast and vanish behaviours pass as well, and hits do
    // not add up until it breaks.
    object.SetVitality(object.GetMaxVitality() - (std::max(m_threshold, 0.0f) + 1.0f));
}

// Either the object strikes the other or the other pushes it. It strikes when it flies fast
// enough, moves towards the other and has not just hit it; otherwise a character walking into it
// leaves a push for ResolvePush.
void CPhysicsObjectBehavior::OnTouch(CPhysicsObject& object, CActCast& other) {
    if (!IsSetOff(object)) {
        return;
    }
    Vector4 pos, otherPos;
    object.GetPos(&pos);
    other.GetPos(&otherPos);
    const Vector4 ahead = Sub3(otherPos, pos);
    const Vector4& v = object.GetObjVelocity();
    if (object.IsLaunchedFast() && object.MayStrike(other) && Dot3(ahead, v) > 0.0f) {
        MakeAttack(object, other);
        object.RecordStrike(other);
        return;
    }
    // Another breakable can be struck but never pushes.
    if (other.GetObjType() == OBJ_TYPE_BREAK) {
        return;
    }
    CPhysicsObject::PushState& push = object.Push();
    // One push is kept at a time; later touches are ignored until ResolvePush has used it.
    if (push.pushed != 0) {
        return;
    }
    Vector4 previous;
    other.GetPrevPos(&previous);
    push.position = otherPos;
    // Two casts at the same place have no direction between them. The zero normal makes the
    // product below 0, so no push is noted.
    push.normal = LengthSq3(Sub3(pos, otherPos)) > 0.0f ? Unit3(Sub3(pos, otherPos)) : Vector4{};
    push.velocity = Sub3(otherPos, previous);
    push.size = 0.0f;
    // Counts only while the other moves towards the object; standing beside it or walking away
    // does nothing.
    push.pushed = Dot3(push.velocity, push.normal) > 0.0f ? 1 : 0;
}

void CPhysicsObjectBehavior::FillAttack(AtkHitParam& a, float life, float damping) const {
    a.m_life = life;
    a.m_damage = a.m_baseDamage = m_damage;
    a.m_reaction = m_reaction;
    a.m_knockBack = {0.0f, 0.0f, m_knockBack, 0.0f};
    a.m_decay = damping;
    // The status is an index into the attributes; a value outside 0 to 5 means the attack carries
    // none.
    if (m_status >= 0 && m_status < 6) {
        a.m_attr[m_status] = 100.0f;
    }
}

void CPhysicsObjectBehavior::MakeAttack(CPhysicsObject& object, CActCast& other) {
    Vector4 centre;
    other.GetCenterPos(&centre);
    const Vector4& v = object.GetObjVelocity();
    const Vector4 dir = LengthSq3(v) > 0.0f ? Unit3(v) : Vector4{};
    // Placed 0.01 short of the target's centre against the flight, so the sphere of radius 0.05
    // set below still covers the centre.
    Vector4 at = AddScaled(centre, dir, -0.01f);
    at.w = 1.0f;
    // A target on team 0 is hit by team 11, any other target by team 0.
    AtkHitParam a = ObjectAttackParam(&object, other.GetTeam() == 0 ? 11 : 0, at,
                                      Vector4{0.0f, object.GetHeading(), 0.0f, 0.0f});
    FillAttack(a, 1.0f, 0.88f);
    const char* cue = m_pushClass <= 1 ? "attack_3" : (m_pushClass == 2 ? "attack_2" : "attack_1");
    std::snprintf(a.m_seName, sizeof(a.m_seName), "%s", cue);
    a.m_shape.d[0] = 0.05f;
    a.m_hitKind = object.GetObjectId() == 107 ? 1 : 17;
    CreateObjectAttack(a);
}

// The damage must exceed the threshold, not just reach it; OnDamage leaves it one above. The
// active test keeps an object that is already gone from blasting again.
void CBlastBehavior::Blast(CPhysicsObject& object) {
    if (object.GetMaxVitality() - object.GetVitality() <= m_threshold || !object.IsObjActive()) {
        return;
    }
    Vector4 pos, rot;
    object.GetPos(&pos);
    object.GetRot(&rot);
    AtkHitParam a = ObjectAttackParam(&object, -1, pos, rot);
    FillAttack(a, 6.0f, 0.75f);
    a.m_shape.d[0] = m_blastRadius;
    CreateObjectAttack(a);
    object.PlayEffect(CGimmickParameter::GetBreakEffect(object.GetObjectId()));
    ObjectPlayCue(object, CGimmickParameter::GetBreakSound(object.GetObjectId()));
    object.Deactivate();
}

// Waits until the object has nearly stopped, at a speed of 0.01 or less (0.0001 squared), then
// drains a tenth of full vitality per frame, so it is gone after about ten. CPhysicsObject::Update
// removes it at 0. MoveCollision calls this only on a contact, so nothing drains in mid-air.
void CVanishBehavior::OnUpdate(CPhysicsObject& object) {
    if (object.GetMaxVitality() - object.GetVitality() <= m_threshold ||
        LengthSq3(object.GetObjVelocity()) > 0.0001f) {
        return;
    }
    object.SetVitality(object.GetVitality() - object.GetMaxVitality() * 0.1f * object.GetFrameTime());
}

std::int32_t CPhysicsObject::ResetData() {
    const std::int32_t result = CBreakableObject::ResetData();
    // Only the pointer is dropped; the pool keeps the behaviour.
    m_behavior = nullptr;
    m_push = PushState{};
    return result;
}

// Needs the object id and the position in place, since it looks up the record by the one and
// starts m_lastPos from the other.
void CPhysicsObject::SetupByParam() {
    m_behavior = CGimmickParameter::GetBehavior(m_objectId);
    if (m_behavior == nullptr) {
        // Without a behaviour the object stands inert.
        platform::os::DebugPrint("CPhysicsObject::SetupByParam: object id %d has no physics record\n",
                                 m_objectId);
    }
    m_velocity = {0.0f, 0.0f, 0.0f, 1.0f};
    m_heading = 0.0f;
    m_ring[0] = m_ring[1] = StrikeEntry{};
    m_ringIndex = 0;
    m_orientation = m_rollStep = {0.0f, 0.0f, 0.0f, 1.0f};
    m_push = PushState{};
    m_lastPos = m_vPos;
    if (m_behavior != nullptr) {
        m_behavior->Setup(*this);
    }
    // The record's own vitality is not used here; it is the threshold in the behaviour, measured
    // against this large fixed start value.
    m_fMaxVitality = m_fVitality = 99999.0f;
    m_breakable = 1;
    // The size is a diameter: 2 gives a hit radius of 1.
    SetHitSphere(m_size * 0.5f);
    SetTeam(-1);
    SetObjType(OBJ_TYPE_PHYSICS);
    const GimmickParamRecord* record = GetParam();
    if (record != nullptr) {
        SetHeightValue(record->size[1]);
    }
}

bool CPhysicsObject::HitReaction(EffectId, const Vector4& attackerRot) {
    if (m_behavior != nullptr) {
        m_behavior->OnDamage(*this, attackerRot);
    }
    ObjectPlayCue(*this, CGimmickParameter::GetHitSound(m_objectId));
    return false;
}

void CPhysicsObject::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    // Taken before the base class runs, because CollisionResponse measures the rolled distance
    // from here.
    m_lastPos = m_vPos;
    CBreakableObject::Update(flags, dt, camera);
    if (m_fVitality <= 0.0f && m_active != 0) {
        Deactivate();
    }
}

// Const by signature only: a call also advances the rolling and ages the strike timers, so a
// second call in the same frame would count both twice.
Vector4* CPhysicsObject::GetFrameMove(Vector4* out) const {
    auto* self = const_cast<CPhysicsObject*>(this);
    if (m_physicsEnabled == 0 || m_behavior == nullptr) {
        *out = {};
        return out;
    }
    Vector4 forces;
    CActCast::GetFrameMove(&forces);
    Vector4 d = AddScaled(forces, m_velocity, m_fFrameTime);
    const Vector4 fast = Add3(d, Scale3(Add3(m_vVel[0], m_vVel[1]), 1.0f));
    const float push = 0.625f * m_behavior->GetPushSpeed();
    // Fast means more than 0.625 of the launch push, compared in squares to save the root. A push
    // speed of 0.2 sets the limit at 0.125.
    self->m_launchedFast = LengthSq3(fast) > push * push ? 1 : 0;
    // A step longer than 20 units is cut to 20 (the velocity with it).
    const float lengthSq = LengthSq3(d);
    if (lengthSq > 400.0f) {
        // A step of 25 units gives 20 / 25 = 0.8.
        const float k = 20.0f / std::sqrt(lengthSq);
        self->m_velocity = Scale3(m_velocity, k);
        self->m_velocity.w = 1.0f;
        d = Scale3(d, k);
    }
    // Rolling shows: a quaternion product, not the pairwise one that leaves identity.
    self->m_orientation = QuaternionMultiply(m_orientation, m_rollStep);
    // Repeated products drift away from unit length, which would scale the model as well as turn
    // it.
    const float n = std::sqrt(m_orientation.x * m_orientation.x + m_orientation.y * m_orientation.y +
                              m_orientation.z * m_orientation.z + m_orientation.w * m_orientation.w);
    if (n > 0.0f) {
        self->m_orientation = {m_orientation.x / n, m_orientation.y / n, m_orientation.z / n,
                               m_orientation.w / n};
    }
    // The timers simply run on below 0; MayStrike asks whether they are above it.
    for (StrikeEntry& entry : self->m_ring) {
        entry.timer -= m_fFrameTime;
    }
    *out = d;
    return out;
}

// Compares cast ids instead of pointers, so an entry never has to look at a cast that may be gone.
bool CPhysicsObject::MayStrike(const CActCast& other) const {
    for (const StrikeEntry& entry : m_ring) {
        if (entry.serial == other.GetCastId() && entry.timer > 0.0f) {
            return false;
        }
    }
    return true;
}

// Two entries used in turn, the index flipping between 0 and 1. A third target overwrites the
// oldest entry, and that first one may then be struck again before its time is up.
void CPhysicsObject::RecordStrike(const CActCast& other) {
    m_ring[m_ringIndex] = {other.GetCastId(), kHitRingTime};
    m_ringIndex ^= 1u;
}

void CPhysicsObject::Damage(CActCast* other) {
    CBreakableObject::Damage(other);
    if (other == nullptr || m_behavior == nullptr || m_active == 0) {
        return;
    }
    const std::int32_t type = other->GetObjType();
    // A range test over the enum, so it depends on the character types standing together between
    // these two.
    if ((type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_BREAK) {
        m_behavior->OnTouch(*this, *other);
        return;
    }
    if (type == OBJ_TYPE_PHYSICS && m_push.pushed == 0) {
        // The cast relies on the type set in SetupByParam, so no other class may carry
        // OBJ_TYPE_PHYSICS.
        auto* body = static_cast<CPhysicsObject*>(other);
        Vector4 otherPos;
        body->GetPos(&otherPos);
        m_push.size = body->m_size;
        m_push.position = otherPos;
        // The vertical speed is kept apart from m_velocity, so both are joined here for the push.
        m_push.velocity = {body->m_velocity.x, body->GetVerticalSpeed(), body->m_velocity.z, 0.0f};
        m_push.normal = LengthSq3(Sub3(m_vPos, otherPos)) > 0.0f ? Unit3(Sub3(m_vPos, otherPos)) : Vector4{};
        m_push.pushClass = body->m_pushClass;
        m_push.pushed = 1;
    }
}

// Moves level only, in up to two legs: to the first surface, then along it. Three parallel probes,
// at the centre and at both edges, find the nearest hit. The returned bits are 1 for a floor, 2
// for a wall and 4 for a ceiling.
std::uint32_t CPhysicsObject::Sweep(const Vector4& target, Vector4* end, Vector4* normal) {
    const float r = GetHitRadius(0);
    Vector4 m = Sub3(target, m_vPos);
    m.y = 0.0f;
    Vector4 start = m_vPos;
    *end = Add3(m_vPos, m);
    if (LengthSq3(m) <= 1e-07f) {
        return 0;
    }
    std::uint32_t flags = 0;
    float remaining = Length3(m);
    Vector4 dir = Unit3(m);
    for (int pass = 0; pass < 2 && remaining > 0.001f; ++pass) {
        const Vector4 side = Cross3(dir, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
        const Vector4 side1 = LengthSq3(side) > 0.0f ? Unit3(side) : Vector4{};
        // The probes reach one radius further than the move, because the centre has to stop that
        // far from the surface. With 2 left, a radius of 0.5 and a hit at 1.5, the object covers
        // 1.
        float best = remaining + r;
        bool found = false;
        TouchHit bestHit;
        for (const float k : {-r, 0.0f, r}) {
            const Vector4 a = AddScaled(start, side1, k);
            const Vector4 b = AddScaled(a, dir, remaining + r);
            TouchHit hit;
            // A surface facing along the move is seen from behind; skipping it lets an object that
            // got inside come out again.
            if (!ProbeLine(m_TouchChk, a, b, &hit) || Dot3(hit.normal, dir) > 0.0f) {
                continue;
            }
            const float distance = Length3(Sub3(hit.point, a));
            if (distance < best) {
                best = distance;
                bestHit = hit;
                found = true;
            }
        }
        if (!found) {
            *end = AddScaled(start, dir, remaining);
            break;
        }
        // Never negative: an object already closer than its radius stays where it is.
        const float covered = std::max(0.0f, best - r);
        *end = AddScaled(start, dir, covered);
        *normal = bestHit.normal;
        // A normal with y above 0.5 belongs to a slope of less than 60 degrees and counts as
        // floor.
        flags |= bestHit.normal.y > 0.5f ? 1u : (bestHit.normal.y < -0.5f ? 4u : 2u);
        remaining -= covered;
        const float nm = Dot3(bestHit.normal, dir);
        if (nm < 0.0f) {
            // The more head-on the hit, the less is left for sliding: -1 leaves nothing, -0.3
            // leaves 0.7 of the rest.
            remaining *= 1.0f + nm;
        }
        start = *end;
        // Takes out the part that goes into the surface, leaving the direction along it.
        Vector4 slide = AddScaled(dir, bestHit.normal, -nm);
        slide.y = 0.0f;
        if (LengthSq3(slide) <= 0.0f) {
            break;
        }
        dir = Unit3(slide);
    }
    end->w = 1.0f;
    return flags;
}

// The order matters: level sweep, vertical probe at its end, then the position, the push, and last
// the contact response, which so works on the velocity the push has left.
std::uint32_t CPhysicsObject::MoveCollision(Vector4& target, Vector4* vertical, TouchHit*, std::uint8_t,
                                            std::uint32_t, std::int32_t*) {
    if (m_active == 0) {
        return 0;
    }
    m_vMoveStart = m_vPos;
    Vector4 normal{0.0f, 1.0f, 0.0f, 0.0f};
    Vector4 end;
    std::uint32_t flags = Sweep(target, &end, &normal);
    // The vertical move: a floor under it, or a ceiling above.
    const float dy = vertical != nullptr ? vertical->y : target.y - m_vPos.y;
    if (dy != 0.0f || IsMoveState(kGroundStand)) {
        const float reach = std::max(std::fabs(dy), 0.05f);
        // When falling, the probe starts 0.5 higher, so a floor the object has sunk into slightly
        // is still found. It reaches at least 0.05 down, even for a fall of 0.02.
        const Vector4 from{end.x, end.y + (dy < 0.0f ? 0.5f : 0.0f), end.z, 1.0f};
        const Vector4 to{end.x, end.y + (dy < 0.0f ? -reach : dy + 0.001f), end.z, 1.0f};
        TouchHit hit;
        if (ProbeLine(m_TouchChk, from, to, &hit)) {
            flags |= hit.normal.y > 0.5f ? 1u : (hit.normal.y < -0.5f ? 4u : 2u);
            if (hit.normal.y > 0.5f) {
                normal = hit.normal;
                end.y = hit.point.y;
            } else {
                // Hitting a ceiling or wall cancels the vertical move of this frame.
                end.y = m_vPos.y;
            }
        } else {
            end.y += dy;
        }
    }
    end.w = 1.0f;
    SetPos(end);
    ResolvePush();
    if (flags != 0) {
        CollisionResponse(flags, normal);
        if (m_behavior != nullptr) {
            m_behavior->OnUpdate(*this);
        }
    }
    // At rest the last heading is kept, as atan2 of two zeros would turn the object to 0.
    if (LengthSq3(Vector4{m_velocity.x, 0.0f, m_velocity.z, 0.0f}) > 0.0f) {
        m_heading = std::atan2(m_velocity.x, m_velocity.z);
    }
    if (m_active != 0) {
        MoveObstacle();
    }
    return flags;
}

// Blends the object's own motion with the pusher's, weighted by k, half the push class. At rest,
// pushed at 0.2 with class 1, k is 0.5 and the object leaves at 0.1.
void CPhysicsObject::ResolvePush() {
    if (m_push.pushed == 0) {
        return;
    }
    const Vector4 u{m_velocity.x, GetVerticalSpeed(), m_velocity.z, 0.0f};
    const Vector4& p = m_push.velocity;
    const Vector4& n = m_push.normal;
    const float k = m_push.pushClass * 0.5f;
    const float lu = Length3(u);
    const float lp = Length3(p);
    const float speed = (1.0f - k) * lu + k * lp;
    Vector4 dir{};
    if (lp > 0.0f) {
        // Contact normal and pusher's motion together give the direction; the length is discarded
        // below, where speed is applied to the unit vector.
        dir = Scale3(AddScaled(n, p, k), k * lp);
    }
    if (lu > 0.0f) {
        dir = AddScaled(dir, u, (1.0f - k) * (1.0f - k) * lu);
    }
    if (LengthSq3(dir) > 0.0f) {
        const Vector4 v = Scale3(Unit3(dir), speed);
        SetVerticalSpeed(v.y);
        m_velocity = {v.x, 0.0f, v.z, 1.0f};
    }
    // Sets the bodies touching, half of each size apart: sizes 1 and 1 give a distance of 1. The
    // height is left alone.
    Vector4 at = AddScaled(m_push.position, n, (m_size + m_push.size) * 0.5f);
    at.y = m_vPos.y;
    at.w = 1.0f;
    SetPos(at);
    m_push.pushed = 0;
}

// Answers one contact per call, a wall before a floor before a ceiling.
std::uint32_t CPhysicsObject::CollisionResponse(std::uint32_t flags, const Vector4& n) {
    if ((flags & 2) != 0) {
        // Mirrors the velocity at the wall: 0.4 along x against a normal of -1 in x becomes -0.4,
        // and a restitution of 0.625 leaves -0.25.
        const float d = Dot3(m_velocity, n);
        Vector4 v = Scale3(AddScaled(m_velocity, n, -2.0f * d), m_restitution);
        m_velocity = {v.x, 0.0f, v.z, 1.0f};
        return 2;
    }
    if ((flags & 1) != 0) {
        const float ft = m_fFrameTime;
        // On a level floor n.x and n.z are 0 and only the damping acts; on a slope they add a pull
        // downhill.
        m_velocity = {m_velocity.x * m_groundDamping + n.x * 0.02f * ft, m_velocity.y * m_groundDamping,
                      m_velocity.z * m_groundDamping + n.z * 0.02f * ft, 1.0f};
        // Landing at -0.4 on level ground with a restitution of 0.8 gives a bounce of 0.32.
        SetVerticalSpeed(-(GetVerticalSpeed() * m_restitution) + (n.y - 1.0f) * 0.02f * ft);
        // The distance really covered, not the velocity, so an object held by a wall does not
        // roll.
        const Vector4 d{m_vPos.x - m_lastPos.x, 0.0f, m_vPos.z - m_lastPos.z, 0.0f};
        if (LengthSq3(d) >= 1e-10f && m_size > 0.0f) {
            const Vector4 axis = Unit3(Cross3(d, Vector4{0.0f, 1.0f, 0.0f, 0.0f}));
            // Moving along +z gives the axis -x, and the negative angle makes it a turn about +x.
            // A step of 0.1 at size 1 turns it by 0.1 radians. Without a further contact the last
            // step goes on, so the object keeps spinning in the air.
            m_rollStep = QuaternionAxisAngle(axis, -Length3(d) / m_size);
        } else {
            m_rollStep = {0.0f, 0.0f, 0.0f, 1.0f};
        }
        return 1;
    }
    if ((flags & 4) != 0) {
        m_velocity.y = 0.0f;
        return 4;
    }
    return 0;
}

// Turns the part matrices in place before the base class syncs them.
void CPhysicsObject::Sync() {
    const Matrix44 rotation = MatrixFromQuaternion(m_orientation);
    const float lift = m_size * 0.5f;
    for (std::int32_t part = 0; part < GetPartsNum(); ++part) {
        Matrix44* m = GetPartsMatrix(part);
        if (m == nullptr) {
            continue;
        }
        // About the pivot raised along the part's up axis: T(-p) R T(p), then the part matrix.
        Matrix44 pivot = rotation;
        const Vector4 p{0.0f, lift, 0.0f, 0.0f};
        Vector4 rp;
        TransformCoordW(&rp, rotation, Vector4{p.x, p.y, p.z, 1.0f});
        // What the rotation moved the pivot by is added back, so the pivot itself stays still.
        pivot.m[3][0] = p.x - rp.x;
        pivot.m[3][1] = p.y - rp.y;
        pivot.m[3][2] = p.z - rp.z;
        Matrix44 out;
        MatrixMultiply(&out, pivot, *m);
        *m = out;
    }
    CActCast::Sync();
}

void CPhysicsObject::DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                               const Vyxlib::CCamera*) {
    if (m_active != 0) {
        DrawParts(0, camera, camera2, nullptr);
    }
}
