/*
 * Flies one pooled projectile from its start to its burst or end. Start copies the shot block into
 * flight state and creates a travelling hit, kept by handle in m_Hit; each frame Update ages,
 * slows and steers the bullet and sets m_vNextPos, then UpdateMove carries it there against the
 * field and drags the hit along. Field contact, a struck foe or spent life fires the sub-shots and
 * then either marks the bullet dead or calls Explode, which swaps the travelling hit for the
 * blast's and sets m_state to 1. Sync finally takes a dead bullet out of play.
 */
#include "Game/Obj/Attack/Bullet.h"

#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Attack/BulletCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/System/Random.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace actvec;

namespace {

constexpr float kFullDamage = 99999.0f;
constexpr float kTinyLength = 1e-12f;

// The hit fields a shot and a blast share by name.
template <class Block>
AtkHitParam HitFrom(const Block& b, CActCast* owner, std::int32_t team, const Vector4& pos, const Vector4& rot) {
    // Life, shape and sound name are not set here: a shot and a blast differ in them, so Start and
    // Explode fill them in afterwards.
    AtkHitParam a;
    InitAtkHitParam(&a);
    a.m_pOwner = owner;
    a.m_team = static_cast<std::uint32_t>(team);
    a.m_pos = pos;
    a.m_rot = rot;
    a.m_damage = b.m_damage;
    a.m_baseDamage = b.m_stagger;
    a.m_guardDamage = b.m_bFullArmour != 0 ? kFullDamage : b.m_damage;
    a.m_stunDamage = b.m_bFullGuard != 0 ? kFullDamage : b.m_stagger;
    a.m_hitKind = static_cast<std::uint32_t>(b.m_hitCount);
    a.m_reaction = b.m_reaction;
    a.m_bOwnerDir = b.m_bOwnerDir;
    a.m_flag2 = b.m_bSeize;
    // Half of the block's push goes into the hit: a component of 8 becomes 4.
    a.m_knockBack = Scale3(b.m_knockBack, 0.5f);
    a.m_decay = b.m_decay;
    a.m_effectId = b.m_hitEffect;
    a.m_reactClass = static_cast<std::int32_t>(b.m_attribute);
    a.m_guardBreak = b.m_guardBreak;
    for (int i = 0; i < 3; ++i) {
        a.m_heatGain[i] = static_cast<std::uint32_t>(b.m_heat[i]);
    }
    return a;
}

float Rand100() {
    return static_cast<float>(Vyxlib::StageRand() % 201 - 100) / 100.0f;
}

} // namespace

void InitBulletParam(BulletShotParam* param) {
    *param = BulletShotParam{};
}

void InitThrowBulletParam(BulletShotParam* param) {
    *param = BulletShotParam{};
    // Start brings the direction to unit length, so without spread this is plain +x and the speed
    // alone sets the pace.
    param->m_dir = {1.5707964f, 0.0f, 0.0f, 0.0f};
    param->m_speed = 40.0f;
    param->m_slowStart = 0.0f;
    param->m_bExplodes = 1;
    // A cone above zero also makes Start switch homing on.
    param->m_homingCone = 60.0f;
    param->m_attribute = 15;
}

// Values from 65536 to 65541 are codes, the rest pass through as they are. 65536 derives the stop
// from the stagger, capped at 15: stagger 90 gives 6, stagger 300 gives 15 instead of 20. The next
// five pick from the table, so 65539 gives 4. Comparing with == works because a float holds whole
// numbers of this size exactly.
float ResolveHitStopCode(float code, float stagger) {
    constexpr float kFrames[] = {1.0f, 2.0f, 4.0f, 6.0f, 14.0f};
    if (code == 65536.0f) {
        return std::min(stagger / 15.0f, 15.0f);
    }
    for (int i = 0; i < 5; ++i) {
        if (code == 65537.0f + static_cast<float>(i)) {
            return kFrames[i];
        }
    }
    return code;
}

// Leaves m_pPool alone: the link to the pool has to outlast a reset, since FireSubShots and Sync
// use it during the next flight.
void CBullet::ClearBullet() {
    m_iKind = 0;
    m_hEffect = -1;
    m_bLive = m_bExplodes = m_bSlows = m_bLevelFlight = m_bGravityOn = m_bHoming = m_bSpinning = 0;
    m_bHasBlast = m_bDead = m_bMissed = m_bTouchedFoe = m_bContact = 0;
    m_bEndsOnField = m_bEndsOnCast = 1;
    m_state = 0;
    m_vVelocity = m_vSpin = m_vSpinSpeed = m_vPrevPos = {};
    m_fLife = m_fSpeed = m_fSlowStart = m_fHomingTurn = m_fHomingCone = 0.0f;
    m_fSlowFactor = 1.0f;
    m_fDamage = m_fStagger = m_fGuardBreak = m_fLinger = 0.0f;
    m_uAttribute = 0;
    std::fill(std::begin(m_iHeat), std::end(m_iHeat), 0);
    m_iCasterTeam = 0;
    m_Blast = BulletBlastParam{};
    m_pSubShots = nullptr;
    m_iSubShotCount = 0;
    m_pCaster = m_pTarget = nullptr;
    m_Hit = {};
    m_Contact = {};
}

std::int32_t CBullet::ResetData() {
    ClearBullet();
    return CActCast::ResetData();
}

void CBullet::Exit() {
    // The hit is ended first, while m_Hit still names it; ClearBullet wipes the handle.
    if (CAtkHitCtrl* hits = CAtkHitCtrl::GetActive()) {
        hits->Remove(m_Hit);
    }
    CActCast::Exit();
    ClearBullet();
}

void CBullet::SetMoveFlags(bool gravity, bool homing) {
    m_bGravityOn = gravity ? 1 : 0;
    m_bHoming = homing ? 1 : 0;
}

void CBullet::BindField() {
    CFieldCtrl* field = CFieldCtrl::GetActive();
    if (field == nullptr) {
        // Without a field the touch data is cleared, so a reused bullet does not keep the field of
        // its last flight.
        SetTouchData(nullptr, nullptr, nullptr);
    } else if (field->IsVirtual()) {
        SetTouchDataAlt(field->GetVirtualCollision());
    } else {
        SetTouchData(field->GetCollision0(), field->GetCollision1(), field->GetCollision2());
    }
}

void CBullet::StartEffect(EffectId id, bool attached) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (id == 0 || effects == nullptr) {
        return;
    }
    EffectRequest request;
    InitEffectParam(&request, attached ? 1u : 0u);
    request.id = id;
    request.position[0] = m_vPos.x;
    request.position[1] = m_vPos.y;
    request.position[2] = m_vPos.z;
    if (attached) {
        request.owner = this;
        request.follow = 1;
        request.positionOnly = 1;
    }
    // At the limit no effect is made and m_hEffect keeps its value, which is -1 after ClearBullet.
    if (effects->GetLiveCount() < CEffectCtrl::kMaxEffects) {
        m_hEffect = effects->CreateEffect(request);
    }
}

void CBullet::TakeFlight(const BulletShotParam& shot) {
    m_bLive = 1;
    m_bDead = 0;
    m_state = 0;
    m_bExplodes = shot.m_bExplodes;
    m_bEndsOnField = shot.m_bEndsOnField;
    m_bEndsOnCast = shot.m_bEndsOnCast;
    m_fSpeed = shot.m_speed;
    m_fSlowFactor = shot.m_slowFactor;
    m_fSlowStart = shot.m_slowStart;
    m_fLife = shot.m_life;
    m_fHomingTurn = shot.m_homingTurn;
    m_fHomingCone = shot.m_homingCone;
    // Two choices packed in one number: 0 ends on the field, 1 does so under gravity, 2 bounces, 3
    // bounces under gravity. OnFieldHit tells the pairs apart by m_iKind <= 1.
    m_iKind = (shot.m_bEndsOnField != 0 ? 0 : 2) + (shot.m_bGravity != 0 ? 1 : 0);
}

void CBullet::StepFrameTime(float dt) {
    m_fPrevFrameTime = m_fFrameTime;
    // The fraction carries over, so whole frames are not lost: two steps of 1.5 give counts of 1
    // and 2. The count comes from the full dt, while m_fFrameTime is capped.
    const float t = dt + m_fFrameFrac;
    m_fFrameTime = std::min(dt, kFrameTimeMax);
    m_iFrameCount = static_cast<std::int32_t>(t);
    m_fFrameFrac = t - static_cast<float>(m_iFrameCount);
}

void CBullet::Start(const BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast) {
    // The object is reused, so whatever the last flight left must go before the new values come
    // in.
    ResetData();
    // No parts: the creation only enables the cast.
    CreateCast(CastCreate{}, nullptr, 0);
    TakeFlight(shot);
    m_bSlows = shot.m_bSlows;
    m_fDamage = shot.m_damage;
    m_fStagger = shot.m_stagger;
    m_uAttribute = shot.m_attribute;
    m_bLevelFlight = shot.m_bLevelFlight;
    m_fGuardBreak = shot.m_guardBreak;
    std::copy(std::begin(shot.m_heat), std::end(shot.m_heat), std::begin(m_iHeat));
    if (blast != nullptr) {
        // The blast is copied, so the caller's block may go after the call, and Explode can change
        // this copy.
        m_Blast = *blast;
        m_Blast.m_hitStop = ResolveHitStopCode(blast->m_hitStop, blast->m_stagger);
        m_bHasBlast = 1;
    }
    m_pCaster = caster;
    // The team is kept as a value of its own, 0 without a caster; the later foe tests read it
    // instead of asking the caster.
    m_iCasterTeam = caster != nullptr ? caster->GetTeam() : 0;
    m_fLinger = 0.5f;
    Vector4 dir = shot.m_dir;
    if (shot.m_spread > 0.0f) {
        // Spread counts in hundredths of a degree, turned to radians: 300 gives k of about 0.052.
        // The offsets go in before the direction is made unit length, so they change the heading
        // and not the speed.
        const float k = shot.m_spread * kPi / 180.0f * 0.01f;
        dir.x += Rand100() * k;
        dir.y += Rand100() * k;
        dir.z += Rand100() * k;
    }
    m_vVelocity = Scale3(Unit3(dir), m_fSpeed);
    m_vSpin = {0.0f, 0.0f, shot.m_effectRoll, 0.0f};
    m_vSpinSpeed = {shot.m_effectSpin[0], shot.m_effectSpin[1], shot.m_effectSpin[2], 0.0f};
    m_bSpinning = LengthSq3(m_vSpinSpeed) != 0.0f ? 1 : 0;
    SetPos(shot.m_pos);
    m_vPrevPos = m_vPos;
    SetHitSphere(shot.m_radius);
    // The sphere sits on the flight point, where the travelling hit is.
    SetHeightValue(0.0f);
    SetTeam(m_iCasterTeam);
    m_iObjType = OBJ_TYPE_BULLET;
    SetFlags(kFlags);
    SetMoveFlags(shot.m_bGravity != 0, shot.m_homingCone > 0.0f);
    // Must come before the hit is built, which takes its rotation from m_vRot.
    DirToRot();
    // With a hit count of 0 no travelling hit exists; m_Hit stays invalid and PlaceHit finds
    // nothing to move.
    if (shot.m_hitCount > 0) {
        if (CAtkHitCtrl* hits = CAtkHitCtrl::GetActive()) {
            AtkHitParam a = HitFrom(shot, caster, m_iCasterTeam, m_vPos, m_vRot);
            a.m_life = shot.m_life;
            std::copy(std::begin(shot.m_attr), std::end(shot.m_attr), std::begin(a.m_attr));
            std::memcpy(a.m_seName, shot.m_seName, sizeof(a.m_seName));
            // A capsule, because PlaceHit stretches it back over each frame's path.
            a.m_shape.kind = HIT_SHAPE_CAPSULE;
            a.m_shape.d[0] = shot.m_radius;
            m_Hit = hits->CreateHandle(a);
        }
    }
    BindField();
    StartEffect(shot.m_effect, true);
    m_pSubShots = nullptr;
    m_iSubShotCount = 0;
}

// The records are set after Start because Start clears them. The array itself is not copied: it
// must stay valid until the sub-shots are fired or Sync gives the run back.
void CBullet::StartWithSubShots(const BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast,
                                const BulletSubShot* subShots, std::int32_t count) {
    Start(shot, caster, blast);
    if (subShots != nullptr && count >= 1) {
        m_pSubShots = subShots;
        m_iSubShotCount = count;
    }
}

void CBullet::Update(std::uint32_t, float dt, const Vyxlib::CCamera*) {
    StepFrameTime(dt);
    // The order matters: the linger countdown runs for a live bullet with time passing, not during
    // a pause. Setting the target to the current position keeps the bullet in place.
    if (!m_bLive || dt <= 0.0f || UpdateLinger()) {
        m_vNextPos = m_vPos;
        return;
    }
    const float step = m_fFrameTime;
    // Runs before the target is computed, so this frame's slowing, falling and steering already
    // count, and a burst, which zeroes the velocity, leaves the target where the bullet is.
    UpdateLife(step);
    m_vNextPos = AddScaled(m_vPos, m_vVelocity, step);
    UpdateCell(m_vNextPos);
    if (m_bSpinning != 0) {
        m_vSpin = Add3(m_vSpin, Scale3(m_vSpinSpeed, step));
    }
    DirToRot();
}

void CBullet::UpdateLife(float dt) {
    if (m_fLife <= 0.0f || m_bDead != 0) {
        return;
    }
    m_fLife -= dt;
    if (m_bSlows != 0 && m_fLife <= m_fSlowStart) {
        // Applied once per whole frame, so long steps slow as much as short ones: speed 40 with
        // factor 0.9 over two frames gives 32.4.
        for (std::int32_t i = 0; i < m_iFrameCount; ++i) {
            m_fSpeed *= m_fSlowFactor;
        }
        m_vVelocity = Scale3(Unit3(m_vVelocity), m_fSpeed);
    }
    // Level flight falls too: it follows the floor, where MoveCollision takes the vertical speed
    // away again.
    if (m_bGravityOn != 0 || m_bLevelFlight != 0) {
        UpdateGround();
    }
    // The search runs while there is no target; one found is kept until Steer drops it.
    if (m_bHoming != 0 && (m_pTarget != nullptr || SearchTarget())) {
        Steer(dt);
    }
    if (m_fLife <= 0.0f) {
        // Fired ahead of the burst, which zeroes the velocity that gives the sub-shots their
        // heading.
        FireSubShots();
        if (m_bExplodes != 0) {
            m_bMissed = m_bTouchedFoe == 0 ? 1 : 0;
            Explode(nullptr);
        } else {
            SetDead();
        }
    }
}

void CBullet::UpdateGround() {
    // kFallMax is the lower bound gravity pulls towards; a bullet already falling faster is left
    // as it is, not braked.
    if (m_vVelocity.y > kFallMax) {
        m_vVelocity.y = std::max(m_vVelocity.y - kFallStep * m_fFrameTime, kFallMax);
    }
    DirToRot();
}

void CBullet::DirToRot() {
    const Vector4 n = Unit3(m_vVelocity);
    // Without a velocity there is no heading, so the last rotation stays.
    if (LengthSq3(n) == 0.0f) {
        return;
    }
    // Pitch grows in proportion to n.y and is not its arcsine: 0.5 gives -pi/4, straight up gives
    // -pi/2. Yaw is 0 along +z and pi/2 along +x.
    const float pitch = m_bLevelFlight != 0 ? 0.0f : -n.y * kPi * 0.5f;
    SetRot({pitch, std::atan2(n.x, n.z), 0.0f, 0.0f});
}

bool CBullet::SearchTarget() {
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    if (registry == nullptr || m_fHomingCone <= 0.0f) {
        return false;
    }
    // The distance the bullet can still fly at its present speed: speed 2 with 60 of life left
    // reaches 120.
    const float reach = m_fSpeed * m_fLife;
    if (reach <= 0.0f) {
        return false;
    }
    const Vector4 dir = Unit3(m_vVelocity);
    float best = -1.0e30f;
    CActCast* found = nullptr;
    // The previous frame's registered casts with their hand-over copies: the candidates move on their
    // own jobs meanwhile.
    for (std::int32_t i = 0; i < registry->GetPrevCount(); ++i) {
        CActCast* cast = registry->GetPrevSearchCast(i);
        const auto* view = &registry->GetHandOverView(i);
        if (cast == nullptr || view->team == m_iCasterTeam || view->active == 0 || view->drawable == 0 ||
            view->objType < OBJ_TYPE_PLAYER || view->objType > OBJ_TYPE_CHARA4) {
            continue;
        }
        const Vector4 to = Sub3(view->pos, m_vPos);
        const float d2 = LengthSq3(to);
        // The finite test is needed because a NaN distance would pass the comparison with the
        // reach.
        if (!std::isfinite(d2) || d2 > reach * reach) {
            continue;
        }
        // Rounding can push the product just past 1, where acos gives NaN. A target on the bullet
        // itself has no direction and counts as dead ahead.
        const float cosine = d2 > kTinyLength ? std::clamp(Dot3(Unit3(to), dir), -1.0f, 1.0f) : 1.0f;
        const float angle = std::acos(cosine);
        if (angle > m_fHomingCone) {
            continue;
        }
        // Nearness and aim give up to 30 each: half the reach away scores 22.5 and half the cone
        // off scores 15, together 37.5. On equal scores the later cast wins.
        const float score = (30.0f - 30.0f * d2 / (reach * reach)) + (30.0f - 30.0f * angle / m_fHomingCone);
        if (score >= best) {
            best = score;
            found = cast;
        }
    }
    m_pTarget = found;
    return found != nullptr;
}

void CBullet::Steer(float dt) {
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    const auto* view = registry != nullptr ? registry->FindHandOverView(m_pTarget) : nullptr;
    // A target that has left the hand-over list or gone inactive is dropped; the bullet flies
    // straight on and UpdateLife searches again next time.
    if (view == nullptr || view->active == 0) {
        m_pTarget = nullptr;
        return;
    }
    const Vector4 to = Unit3(Sub3(view->centre, m_vPos));
    // Adds a share of the direction to the target to the present one: heading +z with the target
    // towards +x and a share of 0.1 turns it by about 5.7 degrees.
    m_vVelocity = Scale3(Add3(Unit3(m_vVelocity), Scale3(to, m_fHomingTurn * dt)), m_fSpeed);
    DirToRot();
}

bool CBullet::UpdateLinger() {
    if (m_fLife > 0.0f) {
        return false;
    }
    // Counts by calls and not by dt. After a burst the start value is the blast radius, so a
    // radius of 3 lasts about 15 calls.
    m_fLinger -= m_state == 1 ? 0.2f : 0.05f;
    if (m_fLinger <= 0.0f) {
        SetDead();
    }
    return true;
}

bool CBullet::CheckFallOut() {
    if (m_vPos.y < kFallFloor) {
        SetDead();
        return true;
    }
    return false;
}

void CBullet::PlaceHit() {
    CAtkHitCtrl* hits = CAtkHitCtrl::GetActive();
    CAtkHitObj* hit = hits != nullptr ? hits->Resolve(m_Hit) : nullptr;
    if (hit == nullptr) {
        return;
    }
    hit->SetRot(m_vRot);
    // After a burst m_Hit names the blast's sphere, which has no capsule ends to set.
    if (hit->GetShapeKind() == HIT_SHAPE_CAPSULE) {
        // The capsule's second end at the previous position in the bullet's own frame: the hit covers
        // the whole path of the frame.
        const Vector4 back = Sub3(m_vPrevPos, m_vPos);
        const float c = std::cos(m_vRot.y);
        const float s = std::sin(m_vRot.y);
        hit->SetCapsuleOffsetA({});
        // Undoes the yaw, since the offsets are in the hit's own frame: flying along +x (yaw pi/2)
        // with the previous position 2 behind, back is (-2, 0, 0) and the offset becomes (0, 0,
        // -2).
        hit->SetCapsuleOffsetB({back.x * c - back.z * s, back.y, back.x * s + back.z * c, 0.0f});
    }
    hit->SetPos(m_vPos);
}

void CBullet::UpdateMove() {
    if (m_bLive == 0) {
        return;
    }
    // Saved before the move: PlaceHit spans the capsule from here to the new position.
    m_vPrevPos = m_vPos;
    // A bullet that died in this round's hit step still makes its move: its hit follows it to where
    // it touched and meets the target in the next frame.
    if (m_state == 0) {
        Vector4 target = m_vNextPos;
        Vector4 vertical{};
        TouchHit contact;
        MoveCollision(target, &vertical, &contact, 0, kMoveMask, nullptr);
    }
    CheckFallOut();
    PlaceHit();
}

std::uint32_t CBullet::MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                     std::uint32_t mask, std::int32_t* floorAttribute) {
    if (m_state == 1 || m_bLive == 0) {
        return kMoveNone;
    }
    // A dead bullet goes straight to its target without a field test, so it cannot end a second
    // time on the way.
    if (m_bDead != 0) {
        SetPos(target);
        return kMoveNone;
    }
    TouchHit local;
    TouchHit* hit = contact != nullptr ? contact : &local;
    const std::uint32_t bits = CActCast::MoveCollision(target, vertical, hit, unused, mask, floorAttribute);
    // With kMoveNone among the bits the position is set here, so the bullet still advances.
    if ((bits & kMoveNone) != 0) {
        SetPos(target);
        return bits;
    }
    // Standing contact counts while the bullet moves down; one rising from the floor is not ended
    // by it.
    const bool touched = (bits & (kMoveWall | kMoveCeiling)) != 0 || ((bits & kMoveStand) != 0 && m_vVelocity.y < 0.0f);
    if (!touched) {
        return bits;
    }
    // Floor or ceiling alone does not end level flight: it loses its vertical speed and slides on.
    // A wall does count.
    if (m_bLevelFlight != 0 && (bits & kMoveWall) == 0) {
        m_vVelocity.y = 0.0f;
        return bits;
    }
    // Set before OnFieldHit, because Explode reads m_bMissed when it decides the force of the
    // blast.
    if (hit->attribute < 0 && m_bTouchedFoe == 0) {
        m_bMissed = 1;
    }
    OnFieldHit(*hit);
    return bits;
}

void CBullet::OnFieldHit(const TouchHit& contact) {
    if (m_iKind <= 1) {
        const bool wasExploded = m_state == 1;
        FireSubShots();
        if (m_bExplodes != 0) {
            Explode(&contact);
        } else if (m_iKind == 0 || !wasExploded) {
            SetDead();
        }
        return;
    }
    const Vector4 n = Unit3(contact.normal);
    // Mirrors the velocity at the surface and keeps its speed: (3, -4, 0) on a floor with normal
    // (0, 1, 0) becomes (3, 4, 0).
    m_vVelocity = Sub3(m_vVelocity, Scale3(n, 2.0f * Dot3(m_vVelocity, n)));
    DirToRot();
}

void CBullet::EndOnContact(const TouchHit* contact) {
    FireSubShots();
    if (m_bExplodes != 0) {
        Explode(contact);
    } else {
        SetDead();
    }
}

// Ignores contacts once the life is spent or the burst has happened. A foe is noted even when it
// does not end the bullet, so that a later burst is not taken for a miss.
void CBullet::Damage(CActCast* other) {
    if (other == nullptr || m_fLife <= 0.0f || m_state == 1 || m_bLive == 0) {
        return;
    }
    const bool foe = other->GetTeam() != m_iCasterTeam;
    if (foe) {
        m_bTouchedFoe = 1;
    }
    // Object types from OBJ_TYPE_FIELD to OBJ_TYPE_BULLET do not stop the bullet, nor does the
    // caster's own team.
    if ((other->m_iObjType < OBJ_TYPE_FIELD || other->m_iObjType > OBJ_TYPE_BULLET) && m_bEndsOnCast != 0 && foe) {
        EndOnContact(nullptr);
    }
}

void CBullet::AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) {
    if (m_pCaster != nullptr) {
        // The caster hears of the hit first; Damage may then burst or end the bullet.
        m_pCaster->AcceptHit(hit, target, targetWasAlive);
    }
    if (target != nullptr) {
        Damage(target);
    }
}

void CBullet::FireSubShots() {
    if (m_pSubShots == nullptr || m_iSubShotCount < 1 || m_pPool == nullptr) {
        return;
    }
    const BulletSubShot* records = m_pSubShots;
    const std::int32_t count = m_iSubShotCount;
    // Cleared before shooting, so the run is fired once even if several endings call this.
    m_pSubShots = nullptr;
    m_iSubShotCount = 0;
    const float yaw = std::atan2(m_vVelocity.x, m_vVelocity.z);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    // The records are written for a bullet heading +z and turned by its yaw alone: with the bullet
    // flying along +x, (0, 0, 1) becomes (1, 0, 0). Climb or dive is not passed on.
    const auto turn = [&](const Vector4& v) { return Vector4{v.x * c + v.z * s, v.y, -v.x * s + v.z * c, 0.0f}; };
    for (std::int32_t i = 0; i < count; ++i) {
        // With the pool full the remaining records are dropped.
        if (m_pPool->CountLive() >= CBulletCtrl::kBulletNum) {
            break;
        }
        // Works on a copy, as the record belongs to the pool's run and must keep its relative
        // direction and offset.
        BulletShotParam shot = records[i].shot;
        shot.m_dir = turn(shot.m_dir);
        const Vector4 offset = turn(shot.m_pos);
        shot.m_pos = {m_vPos.x + offset.x, m_vPos.y + offset.y, m_vPos.z + offset.z, 1.0f};
        m_pPool->Shoot(shot, m_pCaster, records[i].hasBlast != 0 ? &records[i].blast : nullptr);
    }
}

void CBullet::Explode(const TouchHit* contact) {
    // Lets the burst happen once: m_state and m_bExplodes both change below.
    if (m_bExplodes == 0 || m_state == 1) {
        return;
    }
    CAtkHitCtrl* hits = CAtkHitCtrl::GetActive();
    if (CAtkHitObj* hit = hits != nullptr ? hits->Resolve(m_Hit) : nullptr) {
        hit->SetPos(m_vPos);
        // The travelling hit gets a short remaining life here because m_Hit is overwritten below,
        // after which this bullet can no longer reach it.
        hit->SetLife(1.0f);
    }
    m_state = 1;
    m_bExplodes = 0;
    SetHitSphere(0.0f);
    m_fLinger = m_Blast.m_radius;
    if (m_Blast.m_bAlignToSurface != 0 && contact != nullptr) {
        const Vector4 n = Unit3(contact->normal);
        // Tilts the burst's upright axis onto the surface normal: a floor (0, 1, 0) gives pitch 0,
        // a wall pi/2, a ceiling pi. The rotation is set before the hit is built, which copies it.
        SetRot({std::asin(std::clamp(-n.y, -1.0f, 1.0f)) + kPi * 0.5f, std::atan2(n.x, n.z), 0.0f, 0.0f});
    } else {
        SetRot({});
    }
    BulletBlastParam& b = m_Blast;
    // Character 18's missed plain shot of attribute 7 bursts with the shot's own force.
    const auto* chara = dynamic_cast<const CActCharacter*>(m_pCaster);
    if (m_bMissed != 0 && m_iKind == 0 && b.m_damage == 0.0f && m_uAttribute == 7 && chara != nullptr &&
        chara->GetCharaId() == 18) {
        b.m_damage = m_fDamage;
        b.m_stagger = m_fStagger;
    }
    AtkHitParam a = HitFrom(b, m_pCaster, m_iCasterTeam, m_vPos, m_vRot);
    a.m_life = b.m_life;
    a.m_bLastHit = b.m_flag;
    a.m_hitStop = b.m_hitStop;
    // The index picks one of six entries; a value outside 0 to 5 adds no status and must not reach
    // the array.
    if (b.m_statusIndex >= 0 && b.m_statusIndex < 6) {
        a.m_attr[b.m_statusIndex] = 100.0f;
    }
    a.m_ownerShake = a.m_targetShake = b.m_shake;
    a.m_shape.kind = HIT_SHAPE_SPHERE;
    a.m_shape.d[0] = b.m_radius;
    // From here the handle names the blast, so PlaceHit and Sync act on that hit. Without a hit
    // pool it is made invalid.
    m_Hit = hits != nullptr ? hits->CreateHandle(a) : AtkHitHandle{};
    m_vVelocity = {};
    m_hEffect = -1;
    StartEffect(b.m_effect, false);
    // One byte longer than the name field, so a name that fills it is still terminated.
    char cue[sizeof(b.m_seName) + 1] = {};
    std::memcpy(cue, b.m_seName, sizeof(b.m_seName));
    if (cue[0] != '\0') {
        const SoundId id = CriLib::CSound::GetSoundId(cue);
        if (id >= 0) {
            const CriLib::SoundVector at{m_vPos.x, m_vPos.y, m_vPos.z};
            CriLib::CSound::Play3D(id, &at, nullptr, 0, 1.0f, 0, 0, 0, 0);
        }
    }
}

void CBullet::Sync() {
    CActCast::Sync();
    // Endings elsewhere leave the bullet in place for the rest of the round; it is taken out here,
    // and clearing m_bLive makes this happen once.
    if (m_bLive == 0 || m_bDead == 0) {
        return;
    }
    m_bLive = 0;
    SetActive(0);
    m_fLife = 0.0f;
    m_vVelocity = {};
    SetHitSphere(0.0f);
    if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr && m_hEffect >= 0) {
        effects->StopEffect(m_hEffect, false);
    }
    m_hEffect = -1;
    if (CAtkHitCtrl* hits = CAtkHitCtrl::GetActive()) {
        if (CAtkHitObj* hit = hits->Resolve(m_Hit)) {
            // Life 0 takes part in one more frame's hit tests, no more.
            hit->SetPos(m_vPos);
            hit->CutLife(0.0f);
        }
    }
    // Dropped so that a later Exit does not act on a hit this bullet has already let go.
    m_Hit = {};
    // The records go back as the bullet goes inactive, not when the pool's walk next reaches it.
    if (m_pPool != nullptr) {
        m_pPool->ReleaseRun(this);
    }
}
