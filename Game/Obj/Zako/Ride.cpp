#include "Game/Obj/Zako/Ride.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/BulletSink.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"
#include "Game/Sound/CriSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPiF = 3.14159265f;
// The rider's stand numbers: seated, and thrown by the self-destruction.
constexpr std::int32_t kRiderSeatPose = 5;
constexpr std::int32_t kRiderBlastPose = 24;
constexpr float kRideWarnFrames = 300.0f;
constexpr std::uint32_t kRiderFlag = 2;
constexpr const char* kSmokeNames[3] = {"zako_19_damage00", "zako_19_damage01", "zako_19_damage02"};
// The ride's own sounds, "zk20_act_c_05000" + index.
constexpr std::int32_t kSoundMount = 0;
constexpr std::int32_t kSoundWarnA = 2;
constexpr std::int32_t kSoundWarnB = 3;
constexpr std::int32_t kSoundBlast = 6;

float WrapDegrees(float d) {
    while (d > 180.0f) {
        d -= 360.0f;
    }
    while (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

} // namespace

void RegisterRidePoolKind() {
    RegisterZakoClassPool<CActRide>(kCastPoolRide);
}

std::int32_t RideSmokeLevel(float vitality, float maxVitality) {
    if (maxVitality <= 0.0f) {
        return 0;
    }
    const auto level = 4 - static_cast<std::int32_t>(std::trunc(4.0f * vitality / maxVitality + 1.0f));
    // Below 0 vitality the formula passes 3; there is no smoke past the thickest.
    return std::clamp(level, 0, 3);
}

CActRide::CActRide() {
    CActRide::ResetData();
}

std::int32_t CActRide::ResetData() {
    CActZako::ResetData();
    m_rideState = kRideHostile;
    m_rideKind = 0;
    m_rideTime = m_weaponCooldown = m_lookYaw = 0.0f;
    m_moveState = 0;
    m_pRider = m_pLastRider = nullptr;
    m_riderFlags = 0;
    m_isRidden = m_isWeaponFired = m_isDestroyed = 0;
    m_damageEffect = -1;
    m_damageLevel = 0;
    m_savedTeam = 0;
    m_rideWarnings = 0;
    m_rideParam = {};
    {
        Vyxlib::CMutexGuard guard(m_requestLock);
        m_request = Request::kNone;
        m_pRequestRider = nullptr;
        m_riderPose = -1;
    }
    SetObjType(OBJ_TYPE_COUNTED);
    SetHitSphere(1.5f);
    return 0;
}

void CActRide::Activate() {
    CActZako::Activate();
    SetHeightValue(3.0f);
    m_damageEffect = -1;
    m_damageLevel = 0;
    m_rideParam = CActionCtrl::GetRideParam();
    m_isRidden = m_isDestroyed = 0;
    m_pRider = m_pLastRider = nullptr;
    SetLockOnTarget(nullptr);
    m_rideState = kRideHostile;
}

void CActRide::StartIdleAction(std::int32_t style) {
    SetTransform(false);
    if (style == 5) {
        SetAction(kActDamage, 58);
        m_moveState = 6;
        m_rideState = kRideWaiting;
    } else {
        SetAction(kActDamage, 59);
        m_moveState = 7;
        m_rideState = kRideHostile;
    }
}

void CActRide::SetCostumeVariant(std::int32_t variant) {
    m_rideKind = variant >= 1 && variant <= 4 ? variant : 0;
    CActZako::SetCostumeVariant(variant);
}

void CActRide::ResetWaitingPose() {
    SetAction(kActStand, 0);
    StartIdleAction(5);
    SetVitality(GetMaxVitality());
}

bool CActRide::IsEnemy(const CActCast* other) const {
    return m_rideState == kRideHostile && IsOtherTeam(other);
}

bool CActRide::CanBeTargetedBy(const CActCast* other) const {
    return IsEnemy(other) || (m_rideState == kRideMounted && IsOtherTeam(other));
}

bool CActRide::IsHitImmune(const CAtkHitObj* hit) const {
    if (m_isDestroyed != 0) {
        return true;
    }
    if (m_rideState == kRideWaiting && static_cast<std::int32_t>(hit->GetParam().m_team) != kRideKeyTeam) {
        return true;
    }
    return CActZako::IsHitImmune(hit);
}

void CActRide::SetBrain(CBrainBase* brain) {
    CActZako::SetBrain(brain);
}

void CActRide::Mount(CActCharacter* rider) {
    Vyxlib::CMutexGuard guard(m_requestLock);
    m_request = Request::kMount;
    m_pRequestRider = rider;
}

void CActRide::Dismount() {
    Vyxlib::CMutexGuard guard(m_requestLock);
    m_request = Request::kDismount;
    m_pRequestRider = nullptr;
}

void CActRide::ApplyMount(CActCharacter* rider) {
    if (rider == nullptr) {
        return;
    }
    if (m_pRider != nullptr) {
        m_rideState = kRideWaiting;
        ApplyDismount();
    }
    if (rider->IsPadBrain()) {
        rider->SetLockOnTarget(nullptr);
        SetLockOnTarget(nullptr);
    }
    SetBrain(rider->GetActiveBrain());
    rider->ClearBrain();
    rider->SetRide(this);
    m_pRider = rider;
    m_riderFlags = rider->GetFlags();
    rider->AddFlags(kRiderFlag);
    m_savedTeam = GetTeam();
    SetTeam(rider->GetTeam());
    m_rideTime = static_cast<float>(m_rideParam.rideSeconds) * 60.0f;
    PlayRideSound(kSoundMount);
    // The ride's next action step leaves the waiting pose and makes it mounted.
    m_isRidden = 1;
    m_isDestroyed = 0;
}

void CActRide::ApplyDismount() {
    if (m_pRider != nullptr) {
        CActCharacter* rider = m_pRider;
        rider->SetBrainPtr(m_pBrain);
        ClearBrain();
        if (rider->GetActKind() != kActDamage) {
            rider->SetAction(kActJump, 10);
        }
        rider->SetFlags(m_riderFlags);
        rider->SetRide(nullptr);
        m_pLastRider = rider;
        m_pRider = nullptr;
        m_isRidden = 0;
        SetTeam(m_savedTeam);
        if (m_rideState == kRideMounted) {
            m_rideState = kRideWaiting;
        }
    }
    StopSmoke();
}

void CActRide::StopSmoke() {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr && m_damageEffect >= 0) {
        effects->StopEffect(m_damageEffect, false);
    }
    m_damageEffect = -1;
    m_damageLevel = 0;
}

void CActRide::SelfDestruct() {
    if (m_isDestroyed != 0) {
        return;
    }
    SetAttackData(11, 0);
    SetTeam(kRideBlastTeam);
    {
        Vyxlib::CMutexGuard guard(m_requestLock);
        m_riderPose = kRiderBlastPose;
    }
    PlayRideSound(kSoundBlast);
    StopSmoke();
    m_isDestroyed = 1;
}

void CActRide::RequestGetOff() {
    if (m_isDestroyed == 0) {
        CommandAttack(kRideSelfDestruct);
    } else {
        Dismount();
    }
}

bool CActRide::CommandAttack(std::int32_t kind) {
    if (m_actKind == kActDamage && m_rideState != kRideHostile && kind != kRideSelfDestruct) {
        // The waiting and mounted poses are category 13; only the ride's own attacks start from them.
        if (kind != kRideWeaponAttack) {
            return false;
        }
    }
    if (kind == kRideSelfDestruct && m_actKind != kActAttack) {
        SelfDestruct();
        return true;
    }
    if (kind == kRideWeaponAttack && m_actKind != kActAttack) {
        if (m_weaponCooldown > 0.0f) {
            return false;
        }
        const std::int32_t k = std::clamp(m_rideKind, 0, 4);
        m_weaponCooldown = static_cast<float>(m_rideParam.coolDown[k]);
        m_isWeaponFired = 1;
        return true;
    }
    if (kind == kRideWeaponAttack || kind == kRideSelfDestruct) {
        return false;
    }
    return CActZako::CommandAttack(kind);
}

void CActRide::UpdateLookYaw() {
    const CActCharacter* target = GetLockOnTarget();
    if (m_pRider == nullptr || target == nullptr) {
        return;
    }
    const std::int32_t type = target->GetObjType();
    if (!((type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED)) {
        return;
    }
    Vector4 centre;
    target->GetCenterPos(&centre);
    const float dx = centre.x - m_vPos.x;
    const float dz = centre.z - m_vPos.z;
    if (dx * dx + dz * dz > 1e-12f) {
        m_lookYaw = std::atan2(dx, dz);
    }
}

void CActRide::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    m_isWeaponFired = 0;
    UpdateLookYaw();
    CActZako::Update(flags, dt, camera);
}

void CActRide::UpdateBrain() {
    // A waiting ride thinks nothing; hostile or mounted, its brain (the rider's, once mounted) does.
    if (m_rideState == kRideHostile || m_rideState == kRideMounted) {
        CActZako::UpdateBrain();
    }
}

void CActRide::UpdateActionState() {
    if (m_rideState == kRideWaiting && m_actKind == kActDamage) {
        if (m_pRider != nullptr && m_actNo == 58) {
            m_rideState = kRideMounted;
            SetAction(kActDamage, 59);
            return;
        }
    } else if (m_rideState != kRideHostile && m_actKind == kActStand) {
        if (m_pRider == nullptr) {
            m_rideState = kRideWaiting;
            SetAction(kActDamage, 58);
            return;
        }
        if (m_pRider->GetActNo() != kRiderSeatPose) {
            Vyxlib::CMutexGuard guard(m_requestLock);
            m_riderPose = m_riderPose < 0 ? kRiderSeatPose : m_riderPose;
        }
    }
    CActZako::UpdateActionState();
}

void CActRide::Sync() {
    // Main thread, in the sync walk: the requests of this frame reach the rider.
    Request request;
    CActCharacter* rider = nullptr;
    std::int32_t pose = -1;
    {
        Vyxlib::CMutexGuard guard(m_requestLock);
        request = m_request;
        rider = m_pRequestRider;
        pose = m_riderPose;
        m_request = Request::kNone;
        m_pRequestRider = nullptr;
        m_riderPose = -1;
    }
    if (request == Request::kMount) {
        ApplyMount(rider);
    } else if (request == Request::kDismount) {
        ApplyDismount();
    }
    if (pose >= 0 && m_pRider != nullptr) {
        m_pRider->SetAction(kActStand, pose);
    }
    SeatRider();
    CActZako::Sync();
}

Matrix44 CActRide::GetSeatMatrix() const {
    Matrix44 seat;
    const std::int32_t part = GetBodyPart();
    const std::int32_t joint = IsPartsCreated(part) ? GetJointIndexByName(part, "thorax") : -1;
    if (joint >= 0) {
        GetJointMatrix(&seat, part, joint, false);
        return seat;
    }
    // A body without the joint seats its rider at the ride's own place and facing.
    CalcWorldMatrix(&seat, nullptr);
    return seat;
}

void CActRide::SeatRider() {
    // Main thread: the rider runs after its ride, so the ride may place it here.
    if (m_pRider == nullptr) {
        return;
    }
    const Matrix44 seat = GetSeatMatrix();
    m_pRider->SetPos(Vector4{seat.m[3][0], seat.m[3][1], seat.m[3][2], 1.0f});
    Vector4 rot = m_pRider->m_vRot;
    rot.y = std::atan2(seat.m[2][0], seat.m[2][2]);
    m_pRider->SetRot(rot);
}

float CActRide::GetTurnFactor() const {
    if (m_rideState == kRideHostile) {
        return 1.0f;
    }
    const float d = std::fabs(WrapDegrees((m_vRot.y - m_lookYaw) * 180.0f / kPiF));
    if (m_actKind == kActStand && d < 45.0f) {
        return 0.0f;
    }
    const float f = (1.0f - d / 45.0f) * 0.15f + (d / 45.0f) * 0.5f;
    return f * f;
}

void CActRide::UpdateTimer() {
    CActZako::UpdateTimer();
    const float step = m_fFrameTime;
    m_weaponCooldown -= step;
    const float before = m_rideTime;
    m_rideTime -= step;
    // The ridden flag changes only in the sync walk: other characters' jobs read it meanwhile.
    const bool ridden = m_pRider != nullptr;
    if (before > kRideWarnFrames && m_rideTime <= kRideWarnFrames && ridden) {
        ++m_rideWarnings;
        PlayRideSound(Rand() % 2 == 0 ? kSoundWarnA : kSoundWarnB);
    }
    if (ridden && m_rideTime <= 0.0f) {
        SelfDestruct();
    }
}

void CActRide::UpdateEffect() {
    CActZako::UpdateEffect();
    const std::int32_t level = RideSmokeLevel(GetVitality(), GetMaxVitality());
    if (level <= m_damageLevel || m_isDestroyed != 0) {
        return;
    }
    EffectRequest request;
    std::snprintf(request.name, sizeof request.name, "%s", kSmokeNames[level - 1]);
    InitEffectParam(&request, 1);
    request.owner = this;
    request.part = GetBodyPart();
    request.loop = 1;
    m_damageEffect = CreateEffect(request);
    // A full effect controller still takes the level, so it is not tried again.
    m_damageLevel = level;
}

void CActRide::PlayRideSound(std::int32_t index) {
    char cue[24];
    std::snprintf(cue, sizeof cue, "zk20_act_c_%05d", 5000 + std::clamp(index, 0, 7));
    // A sound set without the cue plays nothing.
    if (const SoundId id = CriLib::CSound::GetSoundId(cue); id >= 0) {
        PlaySeOnce(id, 0, &m_vPos);
    }
}

CActCast* CActRide::GetShotOwner() {
    // While ridden the rider is credited with the ride's shots.
    return m_pRider != nullptr ? static_cast<CActCast*>(m_pRider) : this;
}

void CActRide::ShootBullet(const BulletParam& shot, const BulletImpactParam* impact) {
    IBulletSink* sink = GetBulletSink();
    if (sink != nullptr && sink->CountLive() < kBulletLimit) {
        sink->Shoot(shot, GetShotOwner(), impact);
    }
}

void CActRide::ShootBulletMulti(const BulletParam* shots, const BulletImpactParam* impact, std::int32_t count) {
    // Volleys are not capped.
    if (IBulletSink* sink = GetBulletSink()) {
        sink->ShootAt(shots, count, GetShotOwner(), impact);
    }
}
