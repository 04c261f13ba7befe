/*
 * Runs a rideable enemy that is hostile, waiting or mounted, and that borrows its rider's brain
 * and team while mounted. Mounts, dismounts and rider poses are recorded under a lock during
 * updates; Sync takes them on the main thread, applies them and then seats the rider. The weapon
 * plays as a blend layer over the body motion, and inherited attack, effect and sound steps serve
 * it by having frames, records or slots swapped in and out. An expired ride time or a fatal loss
 * starts the self-destruction, which ends in a dismount and then the release.
 */
#include "Game/Obj/Zako/Ride.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/ActCast/CastCamera.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/BulletSink.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr float kPiF = 3.14159265f;
// The rider's stand numbers: seated, and thrown by the self-destruction.
constexpr std::int32_t kRiderSeatPose = 5;
constexpr std::int32_t kRiderBlastPose = 24;
constexpr std::int32_t kRiderWalkPose = 6;
constexpr std::int32_t kRiderDashPose = 7;  // 7..10 for the dashes (1, 0..3)
constexpr std::int32_t kRiderJumpPose = 11; // 11..15 for the jumps (6, 0..4)
constexpr std::int32_t kRiderFirePose = 17;
constexpr std::int32_t kRiderWeaponPose = 18; // 18..22 for the weapon motions "zk19_atk_02".."zk19_atk_06"
constexpr float kShotLift = 0.15f;
constexpr std::int32_t kHoverNumber = 2;
// Radians, negative upward: a target straight overhead has direction y 1 and gives -pi/2, while
// downward aim stops at the smaller upper limit.
constexpr float kAimPitchLow = -kPi * 0.5f;
constexpr float kAimPitchHigh = 0.8975979f;
constexpr float kAimReach = 100.0f;
constexpr float kRideWarnFrames = 300.0f;
constexpr std::uint32_t kRiderFlag = 2;
constexpr const char* kSmokeNames[3] = {"zako_19_damage00", "zako_19_damage01", "zako_19_damage02"};
// The ride's own sounds, "zk20_act_c_05000" + index.
constexpr std::int32_t kSoundMount = 0;
constexpr std::int32_t kSoundWarnA = 2;
constexpr std::int32_t kSoundWarnB = 3;
constexpr std::int32_t kSoundBlast = 6;
constexpr std::int32_t kSubSelfDestruct = 5;
constexpr std::int32_t kSelfDestructRecord = 11;
// The upper body: the weapon layer owns these joints of the body part, the body motion the rest.
constexpr std::int32_t kSubLayerFirstJoint = 4;
// Inclusive, so the layer owns nine joints (4 to 12) and PlayWithSubLayer lists the other 14 of
// the 23.
constexpr std::int32_t kSubLayerLastJoint = 12;
constexpr std::int32_t kBodyJointCount = 23;

// Takes off or adds whole turns until the angle lies in -180 to 180: 350 becomes -10, and both end
// values stay as they are.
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
    // Avoids dividing by a zero maximum; such a ride shows no smoke.
    if (maxVitality <= 0.0f) {
        return 0;
    }
    // Truncation makes quarter steps: 75% vitality gives 4 - 4 = 0, 50% gives 4 - 3 = 1, 25% gives
    // 2, and anything below that gives 3. Full vitality gives -1, which the clamp lifts to 0.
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
    m_rideTime = m_weaponCooldown = m_lookYaw = m_lookYawPrev = m_hoverTime = 0.0f;
    m_moveState = 0;
    m_localMoveDir = {};
    m_wasTransformed = m_isFirePose = 0;
    m_netRecord = {};
    m_pNetRecord = nullptr;
    m_aimPitch = 0.0f;
    m_aimOn = m_aimSet = 0;
    m_isNetMode6 = 0;
    // This merely forgets the rider. Handing back its brain, flags and ride link is the work of
    // ApplyDismount, which Release runs while someone is aboard.
    m_pRider = m_pLastRider = nullptr;
    m_riderFlags = 0;
    m_isRidden = m_isWeaponFired = m_isDestroyed = 0;
    m_damageEffect = -1;
    m_damageLevel = 0;
    m_savedTeam = 0;
    m_rideWarnings = 0;
    m_rideParam = {};
    std::fill(std::begin(m_subEffectHandle), std::end(m_subEffectHandle), -1);
    m_subEffectCount = 0;
    m_subEffectSlot.fill(-1);
    for (SustainedEffect& entry : m_subLoopEffect) {
        entry = SustainedEffect{};
    }
    m_subLoopEffectNum = 0;
    std::fill(std::begin(m_subSeHandle), std::end(m_subSeHandle), -1);
    std::fill(std::begin(m_subSeSlot), std::end(m_subSeSlot), static_cast<std::int16_t>(-1));
    m_subSeCount = 0;
    m_subVoiceHandle = -1;
    m_subVoiceMode = 0;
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
    // ResetData leaves these three weapon-layer members alone, so a ride taken into use again
    // drops the previous layer here.
    m_pSubAttack = nullptr;
    m_pSubMotAct = nullptr;
    m_subLayerOn = 0;
    // Read at each activation; the hover time, ride time, rise limits and weapon cool-downs used
    // below come from this copy.
    m_rideParam = CActionCtrl::GetRideParam();
    m_isRidden = m_isDestroyed = 0;
    m_pRider = m_pLastRider = nullptr;
    SetLockOnTarget(nullptr);
    // Offline play keeps no network record.
    m_pNetRecord = nullptr;
    m_isNetMode6 = 0;
    m_rideState = kRideHostile;
}

void CActRide::StartIdleAction(std::int32_t style) {
    SetTransform(false);
    if (style == 5) {
        SetMoveState(kRideWaitPose);
        m_rideState = kRideWaiting;
    } else {
        SetMoveState(kRideHostilePose);
        m_rideState = kRideHostile;
    }
}

// Turns a move number into an action. Dashes are walk actions started with the transform flag on,
// so move 4 becomes walk number 3 and RiderPoseFor picks rider pose 10. Poses are damage actions,
// so move 5 becomes number 57.
void CActRide::SetMoveState(std::int32_t move) {
    if (move >= kRideDashForward && move <= 4) {
        SetTransform(true);
        SetAction(kActMove, move - 1);
        // The flag is needed during SetAction alone, where the rider's pose and the motion are
        // chosen.
        SetTransform(false);
    } else if (move >= 5 && move <= kRideHostilePose) {
        SetTransform(false);
        SetAction(kActDamage, 52 + move);
    }
    // Only the waiting sway loops: a dash plays the walk's motion once and ends with it.
    const bool loop = move == kRideWaitPose;
    SetAnimLoopAll(loop);
    m_bodyLoop = loop ? 1 : 0;
    m_bodyMotionReq.bLoop = m_bodyLoop;
    // Has to come after SetAction, which clears m_moveState to 0; set earlier, the dash would not
    // be recognised as one.
    m_moveState = move;
}

std::int32_t CActRide::GetRiderNumber() {
    // A pose asked this frame is the rider's from the next sync walk on.
    Vyxlib::CMutexGuard guard(m_requestLock);
    // Needs a rider: with no pose pending, m_pRider is dereferenced without a check.
    return m_riderPose >= 0 ? m_riderPose : m_pRider->GetActNo();
}

std::int32_t CActRide::RiderPoseFor(std::int32_t kind, std::int32_t number, std::int32_t current) const {
    // Starting from the current pose means an action with no pose of its own asks for no change.
    std::int32_t r = current;
    if (kind == kActStand) {
        r = kRiderSeatPose;
    } else if (kind == kActMove) {
        if (IsTransform()) {
            if (number >= 0 && number <= 3) {
                r = kRiderDashPose + number;
            }
        } else if (m_actKind != kActMove) {
            // SetAction calls this before the base changes m_actKind, so the walking pose is taken
            // on entry from another action and not when one walk number follows another.
            r = kRiderWalkPose;
        }
    } else if (kind == kActJump && number >= 0 && number <= 4) {
        r = kRiderJumpPose + number;
    }
    return r;
}

void CActRide::RequestRiderPose(std::int32_t pose) {
    Vyxlib::CMutexGuard guard(m_requestLock);
    // The blast's throw outlasts any pose asked after it.
    if (m_riderPose != kRiderBlastPose) {
        m_riderPose = pose;
    }
}

void CActRide::SetAction(std::int32_t kind, std::int32_t number) {
    m_moveState = 0;
    // Once destruction has begun, damage numbers 57 to 59 are the only actions still let through.
    if (m_isDestroyed != 0 && !(kind == kActDamage && number >= 57 && number <= 59)) {
        return;
    }
    m_wasTransformed = IsTransform() ? 1 : 0;
    if (m_pRider != nullptr) {
        const std::int32_t current = GetRiderNumber();
        std::int32_t r = RiderPoseFor(kind, number, current);
        if (r != current) {
            // While the rider is firing, seat and walk poses are dropped so the firing pose stays.
            // A dash or jump pose, such as 7 or 11, ends the firing and is requested.
            if (m_isFirePose != 0) {
                if (r == kRiderSeatPose || r == kRiderWalkPose) {
                    r = -1; // still firing
                } else if (r != kRiderFirePose) {
                    m_isFirePose = 0;
                }
            }
            if (r >= 0) {
                RequestRiderPose(r);
            }
        }
    }
    // Last, because the pose choice above compares the new action with the one still running.
    CActZako::SetAction(kind, number);
}

void CActRide::CommandMove(const Vector4& direction) {
    if (!IsPadDriven()) {
        CActZako::CommandMove(direction);
        return;
    }
    // The ride faces its aim; the stick only moves it.
    m_cmdMask |= kCmdMove;
    m_cmdDir = direction;
    // Stored relative to the ride's facing by taking its yaw off; GetActionMoveVector returns it
    // scaled while walking.
    m_localMoveDir = actvec::TurnByYaw(direction, -m_vRot.y);
}

bool CActRide::CommandStep() {
    m_cmdMask |= kCmdStep;
    if (!IsEnableAction(kActStep, 0)) {
        return false;
    }
    const Vector4 facing{std::sin(m_vRot.y), 0.0f, std::cos(m_vRot.y), 0.0f};
    const Vector4 d = m_cmdDir;
    // For a unit stick direction, a dot above 0.5 is within 60 degrees of the facing and one below
    // -0.5 is within 60 degrees of the back.
    const float dot = facing.x * d.x + facing.z * d.z;
    std::int32_t move = kRideDashForward;
    if ((m_cmdMask & kCmdMove) != 0 && dot <= 0.5f) {
        if (dot < -0.5f) {
            move = kRideDashBack;
        } else {
            // The sign of the cross product picks the side: at yaw 0 the facing is (0, 1) in x and
            // z, so a stick toward +x gives 1 and move 2, and toward -x gives move 4.
            move = facing.z * d.x - facing.x * d.z > 0.0f ? 2 : 4;
        }
    }
    SetMoveState(move);
    return true;
}

bool CActRide::CommandJump(bool) {
    m_cmdMask |= kCmdJump;
    if (m_isDestroyed != 0) {
        return false;
    }
    if (IsMoveState(kGroundStand)) {
        if (m_actKind == kActJump) {
            return false;
        }
        // Seconds become frames at 60 per second, so 2 gives 120. The budget is set on take-off
        // and spent in UpdateActionState while the jump command is held in the hover.
        m_hoverTime = static_cast<float>(std::max(m_rideParam.hoverSeconds, 0)) * 60.0f;
        SetAction(kActJump, 0);
        return true;
    }
    // In the air, thrust needs an action number of at least 2 and some hover time left.
    if (m_actNo < kHoverNumber || m_hoverTime <= 0.0f) {
        return false;
    }
    if (!IsAction(kActJump, kHoverNumber)) {
        SetAction(kActJump, kHoverNumber);
    }
    // Tested before adding, so the rise can pass the limit by at most one frame's thrust.
    if (m_vVel[1].y < m_rideParam.riseSpeedMax) {
        m_vVel[1].y += m_fFrameTime * m_rideParam.hoverThrust;
    }
    return true;
}

bool CActRide::IsEnableAction(std::int32_t kind, std::int32_t number) const {
    if (m_isDestroyed != 0) {
        return false;
    }
    if (IsDashing()) {
        // A dash can be followed by another step from 30 frames before its loop frame: with a loop
        // frame of 90, from frame 60 on. Nothing else interrupts it here.
        return kind == kActStep && m_motFrame >= m_motLoopFrame - 30.0f;
    }
    // With no move state set, one walk number may replace a different one, and a step needs ground
    // underfoot. Other cases are left to the base rule.
    if (m_moveState == 0) {
        if (kind == kActMove && m_actKind == kActMove) {
            return number != m_actNo;
        }
        if (kind == kActStep) {
            return IsMoveState(kGroundStand);
        }
    }
    return CActZako::IsEnableAction(kind, number);
}

Vector4 CActRide::GetActionMoveVector(float walk, float run, float third4, float dash, float fourth,
                                      bool* frameScaled) const {
    if (IsPadDriven()) {
        if (IsDashing()) {
            // The dash's own root movement, per frame.
            *frameScaled = true;
            Vector4 d;
            GetRootMotionPosDelta(&d, GetBodyPart());
            return d;
        }
        if (m_actKind == kActMove) {
            *frameScaled = false;
            // Last frame's stick (this frame's comes after the move step): let go, the walk stops.
            const Vector4& prev = m_cmdDirPrev;
            // The length of last frame's stick, capped at 1: (0.3, 0.4) gives 0.5 and a released
            // stick gives 0.
            const float held = std::min(std::sqrt(prev.x * prev.x + prev.z * prev.z), 1.0f);
            return actvec::Scale3(m_localMoveDir, (m_actNo == 0 ? walk : run) * held);
        }
    }
    return CActZako::GetActionMoveVector(walk, run, third4, dash, fourth, frameScaled);
}

void CActRide::UpdateTurn() {
    if (IsPadDriven()) {
        // Overwrites the commanded yaw before the inherited turn reads it, so a pad-driven ride
        // turns toward its aim and not toward the stick.
        m_cmdYaw.y = m_lookYaw;
    }
    CActZako::UpdateTurn();
}

void CActRide::SetCostumeVariant(std::int32_t variant) {
    // Values outside 1 to 4 fall back to 0, which keeps the kind valid as an index for the
    // cool-downs and for attack records 2 to 6.
    m_rideKind = variant >= 1 && variant <= 4 ? variant : 0;
    CActZako::SetCostumeVariant(variant);
}

void CActRide::ResetWaitingPose() {
    SetAction(kActStand, 0);
    StartIdleAction(5);
    // Sets the value directly, because AddVitality ignores changes once StartIdleAction(5) has
    // made the ride waiting.
    SetVitality(GetMaxVitality());
}

bool CActRide::IsEnemy(const CActCast* other) const {
    return m_rideState == kRideHostile && IsOtherTeam(other);
}

bool CActRide::CanBeTargetedBy(const CActCast* other) const {
    // A mounted ride can be targeted by other teams although IsEnemy is false for it; a waiting
    // one is neither enemy nor target.
    return IsEnemy(other) || (m_rideState == kRideMounted && IsOtherTeam(other));
}

bool CActRide::IsHitImmune(const CAtkHitObj* hit) const {
    if (m_isDestroyed != 0) {
        return true;
    }
    // While waiting, hits from the key team alone go on to the base test, and even those cost no
    // vitality because AddVitality returns early in that state.
    if (m_rideState == kRideWaiting && static_cast<std::int32_t>(hit->GetParam().m_team) != kRideKeyTeam) {
        return true;
    }
    return CActZako::IsHitImmune(hit);
}

void CActRide::SetBrain(CBrainBase* brain) {
    CActZako::SetBrain(brain);
}

// Records the wish for the next Sync. There is a single request slot, so a Dismount before that
// Sync replaces the Mount.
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
    // An earlier rider is put off first, which gives back its brain and restores the ride's saved
    // team before either is saved or replaced again.
    if (m_pRider != nullptr) {
        m_rideState = kRideWaiting;
        ApplyDismount();
    }
    if (rider->IsPadBrain()) {
        rider->SetLockOnTarget(nullptr);
        SetLockOnTarget(nullptr);
        FollowWithCameras(this, true);
    }
    // The brain must be taken before ClearBrain empties the rider.
    SetBrain(rider->GetActiveBrain());
    rider->ClearBrain();
    rider->SetRide(this);
    m_pRider = rider;
    // Saved before kRiderFlag is added, so that restoring the word at dismount also removes the
    // flag.
    m_riderFlags = rider->GetFlags();
    rider->AddFlags(kRiderFlag);
    // The ride's own team is remembered before it takes the rider's; ApplyDismount puts it back.
    m_savedTeam = GetTeam();
    SetTeam(rider->GetTeam());
    // Counted in frames: 30 seconds gives 1800, and UpdateTimer warns when 300 are left.
    m_rideTime = static_cast<float>(m_rideParam.rideSeconds) * 60.0f;
    PlayRideSound(kSoundMount);
    // The ride's next action step leaves the waiting pose and makes it mounted.
    m_isRidden = 1;
    m_isDestroyed = 0;
}

void CActRide::FollowWithCameras(CActCharacter* chara, bool behind) {
    // The update worker hands the play cameras over after the next round.
    CharaOutboxEntry entry;
    entry.kind = CharaOutboxEntry::kCameraTarget;
    entry.target = chara;
    entry.value = behind ? CharaOutboxEntry::kCameraTargetBehind : 0;
    PostRequest(entry);
}

void CActRide::ApplyDismount() {
    if (m_pRider != nullptr) {
        CActCharacter* rider = m_pRider;
        // Asked while the ride still holds the rider's brain; after ClearBrain the answer would no
        // longer tell whether a pad drove it.
        if (IsPadBrain()) {
            FollowWithCameras(rider, false);
        }
        rider->SetBrainPtr(m_pBrain);
        ClearBrain();
        // A rider already in a damage action keeps it; otherwise it leaves with a jump action.
        if (rider->GetActKind() != kActDamage) {
            rider->SetAction(kActJump, 10);
        }
        // Writes back the whole word saved at mounting, so flag changes made during the ride do
        // not last.
        rider->SetFlags(m_riderFlags);
        rider->SetRide(nullptr);
        m_pLastRider = rider;
        m_pRider = nullptr;
        m_isRidden = 0;
        SetTeam(m_savedTeam);
        // A hostile ride stays hostile; only the mounted state falls back to waiting.
        if (m_rideState == kRideMounted) {
            m_rideState = kRideWaiting;
        }
    }
    StopSmoke();
}

void CActRide::Release() {
    if (!IsActive()) {
        return;
    }
    // Done before the base release so the rider has its brain, flags and free movement back while
    // the ride is still active.
    if (m_pRider != nullptr) {
        ApplyDismount();
    }
    CActZako::Release();
}

void CActRide::StopSmoke() {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr && m_damageEffect >= 0) {
        effects->StopEffect(m_damageEffect, false);
    }
    m_damageEffect = -1;
    // Back to level 0, so UpdateDamageSmoke may start smoke again at the first level the vitality
    // calls for.
    m_damageLevel = 0;
}

// Starts the blast once; the flag set at the end makes later calls return. UpdateAttack finishes
// the sequence when the motion is over.
void CActRide::SelfDestruct() {
    if (m_isDestroyed != 0) {
        return;
    }
    StopSubLayer();
    SetAttackData(kSelfDestructRecord, 0);
    // The blast's team lasts until ApplyDismount restores the saved one.
    SetTeam(kRideBlastTeam);
    {
        Vyxlib::CMutexGuard guard(m_requestLock);
        // Written directly, so the throw replaces a pose already pending, while RequestRiderPose
        // keeps later ones from replacing the throw.
        m_riderPose = kRiderBlastPose;
    }
    PlayRideSound(kSoundBlast);
    StopSmoke();
    // From here on hits are ignored, vitality stands still, commands are refused and SetAction
    // lets through just the three pose numbers.
    m_isDestroyed = 1;
}

void CActRide::RequestGetOff() {
    if (m_isDestroyed == 0) {
        // The first request to get off goes through the self-destruction; a request made once that
        // is under way dismounts at the next Sync.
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
    // Allowed from the seated poses too, but not during a body attack; in that case the refusal
    // further down answers.
    if (kind == kRideSelfDestruct && m_actKind != kActAttack) {
        return StartSubAttack(kSubSelfDestruct);
    }
    if (kind == kRideWeaponAttack && m_actKind != kActAttack && m_weaponCooldown <= 0.0f) {
        // The kind picks both the cool-down and the record: kind 2 uses coolDown[2], and
        // StartSubAttack(-1) turns it into record 4. UpdateTimer counts the cool-down down by the
        // frame time.
        const std::int32_t k = std::clamp(m_rideKind, 0, 4);
        m_weaponCooldown = static_cast<float>(m_rideParam.coolDown[k]);
        StartSubAttack(-1);
        return true;
    }
    // A body attack cannot begin while the weapon layer plays, and weapon or self-destruct
    // requests that failed their conditions above end here.
    if (IsSubLayerRunning() || kind == kRideWeaponAttack || kind == kRideSelfDestruct) {
        return false;
    }
    if (!CActZako::CommandAttack(kind)) {
        return false;
    }
    // The layer is no longer running at this point, but its flag may still be set; this ends its
    // leftover effects and sounds.
    StopSubLayer();
    return true;
}

// Plays the weapon's motion as a layer on the body motion. The inherited play routine works on the
// body's own members, so these are saved, the weapon motion is played and captured as a request,
// the body is played again with that layer, and the members are put back.
bool CActRide::StartSubAttack(std::int32_t kind) {
    if (kind == kSubSelfDestruct) {
        SelfDestruct();
        return true;
    }
    const std::int32_t k = kind < 0 ? m_rideKind : kind;
    // Kinds 0 to 4 map to records 2 to 6; other values use record 0.
    const std::int32_t index = k >= 0 && k <= 4 ? 2 + k : 0;
    m_isWeaponFired = 1;
    // The rider takes its firing pose once per attack.
    if (m_pRider != nullptr && m_isFirePose == 0 && GetRiderNumber() != kRiderFirePose) {
        RequestRiderPose(kRiderFirePose);
    }
    m_isFirePose = m_pRider != nullptr ? 1 : 0;
    const sAttackData* record = GetAttackRecord(m_pActData, index);
    const std::int32_t body = GetBodyPart();
    if (record == nullptr || !ValidPart(body) || m_pParts[body].motion == nullptr) {
        return false;
    }
    m_pSubAttack = record;
    // Taken before the weapon motion is played, since that play overwrites animPlay.
    if (m_bodyMotionReq.pMotion == nullptr) {
        m_bodyMotionReq = m_pParts[body].animPlay;
    }
    // The body motion runs on: its frames and bookkeeping survive the weapon motion's play.
    const sAnimVarRecord* motionAction = m_pMotionAction;
    const sAttackData* attack = m_pAttack;
    const float frame = m_motFrame;
    const float framePrev = m_motFramePrev;
    const float start = m_motStartFrame;
    const float loop = m_motLoopFrame;
    const float end = m_motEndFrame;
    const float speed = m_motSpeed;
    const std::uint8_t bodyLoop = m_bodyLoop;
    const std::int32_t motionIndex = m_motionIndex;
    m_isSubAttackStarting = 1;
    m_pAttack = record;
    // Names CActCharacter on purpose: this class's override would store the weapon motion as the
    // body request and lose the motion to return to.
    const bool played = CActCharacter::PlayAttackMotion(record);
    m_isSubAttackStarting = 0;
    m_pSubMotAct = m_pMotionAction;
    m_pMotionAction = motionAction;
    m_pAttack = attack;
    if (played) {
        // animPlay now describes the weapon motion, which becomes the layer; the next call plays
        // the body request beneath it.
        m_subMotionReq = m_pParts[body].animPlay;
        PlayWithSubLayer(m_bodyMotionReq, m_subMotionReq.fStart);
        m_subAttackFrame = m_subAttackPrevFrame = m_subMotionReq.fStart;
        m_subLayerOn = 1;
    }
    // Playing the body again would restart it, so it is returned to the frame it had before the
    // shot.
    SetAnimFrameAll(frame);
    m_motFramePrev = framePrev;
    m_motStartFrame = start;
    m_motLoopFrame = loop;
    m_motEndFrame = end;
    m_motSpeed = speed;
    m_bodyLoop = bodyLoop;
    m_motionIndex = motionIndex;
    if (played) {
        // Follows SetAnimFrameAll so that the layer begins at the weapon's own start frame,
        // whatever frame the body is on.
        SetBlendFrame(body, 0, m_subMotionReq.fStart);
    }
    return played;
}

void CActRide::PlayWithSubLayer(const CastAnimPlay& base, float layerFrame) {
    const std::int32_t body = GetBodyPart();
    if (base.pMotion == nullptr || m_subMotionReq.pMotion == nullptr) {
        return;
    }
    // A copy is changed, so the stored body request stays free of the layer and can be used again
    // as a base.
    CastAnimPlay play = base;
    play.pBlend1 = m_subMotionReq.pMotion;
    play.fBlend1Rate = 1.0f;
    play.fBlend1Start = m_subMotionReq.fStart;
    play.fBlend1End = m_subMotionReq.fEnd;
    play.bBlend1Loop = m_subMotionReq.bLoop;
    play.pBlend2 = nullptr;
    PlayCharaAnim(body, play, false);
    CBlendRuvInstance* motion = m_pParts[body].motion;
    std::int32_t lower[kBodyJointCount];
    std::int32_t n = 0;
    for (std::int32_t j = 0; j < kBodyJointCount; ++j) {
        if (j < kSubLayerFirstJoint || j > kSubLayerLastJoint) {
            lower[n++] = j;
        }
    }
    // Takes the joints outside 4 to 12 away from the layer, leaving them to the body motion.
    motion->DisableBlendChannels(0, lower, n);
    // Lets the weapon go on from its own frame when the body motion beneath it is replaced.
    motion->SetBlendFrame(1, layerFrame);
}

bool CActRide::IsSubLayerRunning() const {
    const std::int32_t body = GetBodyPart();
    // The flag alone is not enough, as it can outlast the motion: a blend must exist and not have
    // reached its end. Update clears the flag afterwards.
    return m_subLayerOn != 0 && ValidPart(body) && m_pParts[body].motion != nullptr &&
           m_pParts[body].motion->GetBlendCount() > 1 && !m_pParts[body].motion->IsBlendEnd(0);
}

void CActRide::StopSubLayer() {
    const std::int32_t body = GetBodyPart();
    if (m_subLayerOn != 0 && ValidPart(body) && m_pParts[body].motion != nullptr) {
        m_pParts[body].motion->SetBlendWeight(0, 0);
    }
    // Tested apart from the motion, so effects and sounds are ended even if the body part has
    // gone.
    if (m_subLayerOn != 0) {
        EndWeaponEvents();
    }
    m_subLayerOn = 0;
}

void CActRide::KeepBodyRequest() {
    const std::int32_t body = GetBodyPart();
    if (!ValidPart(body) || m_pParts[body].motion == nullptr) {
        return;
    }
    // Keeps what the body is playing, stripped of its blend, as the base for the next
    // PlayWithSubLayer.
    m_bodyMotionReq = m_pParts[body].animPlay;
    m_bodyMotionReq.pBlend1 = nullptr;
    m_bodyMotionReq.fBlend1Rate = 0.0f;
}

void CActRide::PlayActionMotion(std::int32_t kind, std::int32_t number, bool preferCommon) {
    const bool running = IsSubLayerRunning();
    // Read before the base call, because the new motion replaces the one whose layer frame is
    // wanted.
    const float layerFrame = running ? GetBlendFrame(GetBodyPart(), 0) : 0.0f;
    CActZako::PlayActionMotion(kind, number, preferCommon);
    KeepBodyRequest();
    if (running) {
        const float frame = m_motFrame;
        PlayWithSubLayer(m_bodyMotionReq, layerFrame);
        // Playing with the layer is a second start of the same motion; the frame chosen by the
        // first is kept.
        m_motFrame = frame;
    }
}

bool CActRide::PlayAttackMotion(const sAttackData* attack) {
    const bool running = IsSubLayerRunning();
    const float layerFrame = running ? GetBlendFrame(GetBodyPart(), 0) : 0.0f;
    const bool played = CActZako::PlayAttackMotion(attack);
    KeepBodyRequest();
    if (running && played) {
        // Puts the weapon layer back over the new body attack at the frame it had reached.
        PlayWithSubLayer(m_bodyMotionReq, layerFrame);
    }
    return played;
}

// Runs an inherited attack step for the weapon while its layer plays, otherwise for the body
// attack if there is one. With the body at frame 40 and the weapon at 5, the step sees the
// weapon's record at frame 5, and 40 returns afterwards. What the step writes to these three
// members is discarded.
template <typename Step> void CActRide::RunAttackStep(Step step) {
    if (!IsSubLayerRunning()) {
        if (m_pAttack != nullptr) {
            step();
        }
        return;
    }
    if (m_pSubAttack == nullptr) {
        return;
    }
    const sAttackData* attack = m_pAttack;
    const float frame = m_motFrame;
    const float framePrev = m_motFramePrev;
    m_pAttack = m_pSubAttack;
    m_motFrame = m_subAttackFrame;
    m_motFramePrev = m_subAttackPrevFrame;
    step();
    m_pAttack = attack;
    m_motFrame = frame;
    m_motFramePrev = framePrev;
}

void CActRide::UpdateAttackPhase() {
    RunAttackStep([this] { CActZako::UpdateAttackPhase(); });
}

void CActRide::UpdateAttackHitShape() {
    // The character's step ends the spent hits; the weapon's live ones then sit round the ride's
    // centre, turned to its aim.
    RunAttackStep([this] { CActZako::UpdateAttackHitShape(); });
    if (!IsSubLayerRunning() || m_pSubAttack == nullptr) {
        return;
    }
    Vector4 centre;
    GetCenterPos(&centre);
    Vector4 aim{};
    // The aim comes from the locked target first, then the network record, then the pad player's
    // view. A zero vector means unaimed, and the ride's own rotation is used.
    if (const CActCharacter* target = GetAimTarget()) {
        Vector4 at;
        target->GetCenterPos(&at);
        aim = actvec::Unit3(actvec::Sub3(at, centre));
    } else if (m_pNetRecord != nullptr && m_pNetRecord->state != 0) {
        aim = m_pNetRecord->aimFlag == 1 ? m_pNetRecord->aimDir : aim;
    } else if (IsPadDriven() && m_aimViewSet != 0) {
        aim = m_aimView;
    }
    const bool aimed = aim.x != 0.0f || aim.y != 0.0f || aim.z != 0.0f;
    // Kind 1 under pad control takes the look yaw of the previous update, which UpdateLookYaw
    // keeps for this.
    const float yaw = m_rideKind == 1 && IsPadDriven() ? m_lookYawPrev : m_vRot.y;
    Vector4 lead{};
    // The sum of the velocities times the frame time is this frame's movement; adding it keeps the
    // hits from trailing behind a moving ride.
    for (const Vector4& v : m_vVel) {
        lead = actvec::Add3(lead, v);
    }
    lead = actvec::Scale3(lead, m_fFrameTime);
    for (CharaLiveHit& live : m_atkHit) {
        if (live.hit == nullptr) {
            continue;
        }
        const sAtkShape& shape = live.shape;
        Vector4 pos;
        Vector4 rot = m_vRot;
        if (shape.kind == 2 || shape.kind == 7) {
            // A capsule's two ends hang from the ride's position raised by half its height.
            pos = {m_vPos.x, m_vPos.y + GetHeightValue() * 0.5f, m_vPos.z, 1.0f};
            if (aimed) {
                // An aim straight up gives a pitch of -pi/2, and an aim along +x gives a heading
                // of pi/2.
                rot = {-kPi * 0.5f * aim.y, std::atan2(aim.x, aim.z), 0.0f, 0.0f};
            }
        } else {
            // Shape points are in hundredths, so 150 becomes 1.5, and they turn with the yaw
            // around the centre.
            const Vector4 offset = actvec::TurnByYaw(
                {shape.pointA[0] * 0.01f, shape.pointA[1] * 0.01f, shape.pointA[2] * 0.01f, 0.0f}, yaw);
            pos = actvec::Add3(centre, offset);
            rot.y = yaw;
        }
        pos = actvec::Add3(pos, lead);
        pos.w = 1.0f;
        if (shape.kind == 1 || shape.kind == 6) {
            // Converts the shape's angle from degrees: 90 adds pi/2 to the heading.
            rot.y += static_cast<float>(shape.angle) * kPi / 180.0f;
        }
        live.hit->SetPos(pos);
        live.hit->SetRot(rot);
    }
}

void CActRide::UpdateAttackPost() {
    RunAttackStep([this] { CActZako::UpdateAttackPost(); });
}

void CActRide::Damage(CActCast* other) {
    // The hit's guard loss comes off the largest float, which the gauge step clamps to the maximum.
    m_guardGauge = std::numeric_limits<float>::max();
    CActZako::Damage(other);
}

void CActRide::AddVitality(float v) {
    if (m_isDestroyed != 0 || m_rideState == kRideWaiting) {
        return;
    }
    // With 10 vitality a change of -10 goes to the base, while -11 starts the self-destruction and
    // leaves the vitality as it was.
    if (GetVitality() < -v) {
        SelfDestruct();
        return;
    }
    CActZako::AddVitality(v);
}

void CActRide::BeginFrame() {
    CActZako::BeginFrame();
    m_isWeaponFired = 0;
}

void CActRide::StartAttack(std::int32_t kind, std::int32_t row, std::int32_t column) {
    if (IsPadDriven()) {
        // Snaps to the aim before the attack is set up, so it starts in the look direction and not
        // part way through a turn.
        m_vRot.y = m_lookYaw;
    }
    CActZako::StartAttack(kind, row, column);
    sMotionRecord record;
    // Without a rider there is no pose to choose. The ride's own motion set is searched before the
    // common one.
    const bool found = m_pRider != nullptr && m_motionIndex >= 0 &&
                       ((m_pMotionSet != nullptr && ReadMotionRecord(*m_pMotionSet, m_motionIndex, false, &record)) ||
                        (m_pMotionSetCmn != nullptr && ReadMotionRecord(*m_pMotionSetCmn, m_motionIndex, false, &record)));
    if (!found) {
        return;
    }
    for (std::int32_t k = 0; k < 5; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "zk19_atk_0%d", 2 + k);
        if (std::strncmp(record.part[0].motion, name, sizeof record.part[0].motion) == 0) {
            // The motion's number selects the pose: "zk19_atk_04" matches at k = 2 and gives pose
            // 20.
            RequestRiderPose(kRiderWeaponPose + k);
            return;
        }
    }
}

void CActRide::UpdateAttack() {
    if (m_pAttack != nullptr) {
        CActZako::UpdateAttack();
        return;
    }
    // With no body attack the inherited step is not run, so the weapon's phase, hit shape and post
    // steps are driven from here.
    if (IsSubLayerRunning()) {
        UpdateAttackPhase();
        UpdateAttackHitShape();
        UpdateAttackPost();
        return;
    }
    // The end of the destruction takes two passes: once the motion is over the rider's dismount is
    // requested, and after Sync has cleared the rider a later update releases the ride.
    if (m_isDestroyed == 0) {
        return;
    }
    if (!IsMotionEnded() || !IsActive()) {
        return;
    }
    if (m_pRider != nullptr) {
        Dismount();
        return;
    }
    Release();
}

void CActRide::UpdateLookYaw(const Vyxlib::CCamera* camera) {
    m_lookYawPrev = m_lookYaw;
    // The upper body is not turned during damage and attack actions, yet the yaw and pitch below
    // are still followed through an attack.
    m_aimOn = m_pRider != nullptr && m_actKind != kActDamage && m_actKind != kActAttack ? 1 : 0;
    if (m_pRider == nullptr || m_actKind == kActDamage) {
        return;
    }
    // The shoulders aim from two thirds of the ride's height.
    const Vector4 origin{m_vPos.x, m_vPos.y + GetHeightValue() * 2.0f / 3.0f, m_vPos.z, 1.0f};
    const auto pitchTo = [this, &origin](const Vector4& point) {
        const Vector4 d = actvec::Unit3(actvec::Sub3(point, origin));
        if (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f) {
            // Scales the direction's height to an angle: y 0.5 gives -pi/4, and y -1 would give
            // pi/2 but is held at the upper limit.
            m_aimPitch = std::clamp(-kPi * 0.5f * d.y, kAimPitchLow, kAimPitchHigh);
        }
    };
    const CActCharacter* target = GetLockOnTarget();
    if (target == nullptr) {
        m_aimViewSet = 0;
        if (camera != nullptr && IsPadDriven()) {
            Vector4 eye;
            Vector4 at;
            camera->GetEye(&eye, false);
            camera->GetTarget(&at, false);
            // A view pointing almost straight up or down has no usable heading, so the last yaw is
            // kept.
            if ((at.x - eye.x) * (at.x - eye.x) + (at.z - eye.z) * (at.z - eye.z) > 1e-12f) {
                m_lookYaw = std::atan2(at.x - eye.x, at.z - eye.z);
            }
            const Vector4 view = actvec::Unit3(actvec::Sub3(at, eye));
            m_aimView = view;
            m_aimViewSet = 1;
            // Aims at a point 100 along the view from the eye, so the shoulders point to where the
            // camera looks although they sit elsewhere.
            pitchTo(actvec::Add3(eye, actvec::Scale3(view, kAimReach)));
        }
        return;
    }
    // A locked target of a type not aimed at leaves yaw and pitch as they were.
    if (GetAimTarget() == nullptr) {
        return;
    }
    Vector4 centre;
    target->GetCenterPos(&centre);
    const float dx = centre.x - m_vPos.x;
    const float dz = centre.z - m_vPos.z;
    if (dx * dx + dz * dz > 1e-12f) {
        m_lookYaw = std::atan2(dx, dz);
    }
    pitchTo(centre);
}

const CActCharacter* CActRide::GetAimTarget() const {
    const CActCharacter* target = GetLockOnTarget();
    if (target == nullptr) {
        return nullptr;
    }
    const std::int32_t type = target->GetObjType();
    // Relies on the enum's order: the types from OBJ_TYPE_PLAYER to OBJ_TYPE_CHARA4 count as one
    // range, and OBJ_TYPE_COUNTED, the ride's own type, is added.
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED ? target : nullptr;
}

std::int32_t CActRide::RegistAttackHit(AtkHitParam& param) {
    // Hits count as the rider's while the ride is intact; once destruction has begun the ride is
    // no longer replaced as owner.
    if (m_pRider != nullptr && m_isDestroyed == 0) {
        param.m_pOwner = m_pRider;
    }
    return CActZako::RegistAttackHit(param);
}

void CActRide::GetShotLaunch(const sAtkShot& shot, Vector4* pos, Vector4* dir) const {
    CActZako::GetShotLaunch(shot, pos, dir);
    if (const CActCharacter* target = GetAimTarget()) {
        Vector4 centre;
        target->GetCenterPos(&centre);
        *dir = actvec::Unit3(actvec::Sub3(centre, *pos));
        return;
    }
    // A locked target that cannot be aimed at keeps the base direction and does not fall through
    // to the camera view.
    if (GetLockOnTarget() != nullptr) {
        return;
    }
    if (m_pNetRecord != nullptr && m_pNetRecord->state != 0) {
        if (m_pNetRecord->aimFlag == 1) {
            *dir = m_pNetRecord->aimDir;
        }
        return;
    }
    if (IsPadDriven() && m_aimViewSet != 0) {
        Vector4 view = m_aimView;
        // Added before normalising: a level view (0, 0, 1) becomes (0, 0.15, 1), about 8.5 degrees
        // upward.
        view.y += kShotLift;
        *dir = actvec::Unit3(view);
    }
}

void CActRide::UpdateHeadAct() {
    CActZako::UpdateHeadAct();
    if (m_aimOn == 0) {
        return;
    }
    const std::int32_t part = GetBodyPart();
    const std::int32_t thorax = IsPartsCreated(part) ? GetJointIndexByName(part, "thorax") : -1;
    CPhyGex2Instance* instance = thorax >= 0 ? GetPartsInstance(part) : nullptr;
    if (instance == nullptr) {
        return;
    }
    // The callback runs after every part's model update; a pose still carrying this update's turn is
    // left as it is.
    const std::int32_t shoulderR = GetJointIndexByName(part, "shoulder_R");
    Matrix44 pose;
    instance->GetJointMatrix(&pose, thorax);
    Matrix44 shoulderPose = kIdentityMatrix;
    if (shoulderR >= 0) {
        instance->GetJointMatrix(&shoulderPose, shoulderR);
    }
    // Both poses still equal to those stored at the end mean the turn is already in them; applying
    // it again would double it.
    if (m_aimSet != 0 && std::memcmp(&pose, &m_aimThorax, sizeof pose) == 0 &&
        std::memcmp(&shoulderPose, &m_aimShoulder, sizeof shoulderPose) == 0) {
        return;
    }
    Matrix44 turned;
    MakeAxisAngleMatrix(&turned, pose, Vector4{0.0f, 1.0f, 0.0f, 0.0f}, WrapAngle(m_lookYaw - m_vRot.y));
    // Only the rotation changes; the joint's position row is copied back so the thorax stays in
    // place.
    std::memcpy(turned.m[3], pose.m[3], sizeof pose.m[3]);
    SetJointMatrixTree(part, thorax, turned);
    for (const char* name : {"shoulder_R", "shoulder_L"}) {
        const std::int32_t joint = GetJointIndexByName(part, name);
        if (joint < 0) {
            continue;
        }
        Matrix44 shoulder;
        // Read after the thorax tree has been turned, so the pitch is added on top of the yaw.
        instance->GetJointMatrix(&shoulder, joint);
        Matrix44 pitch;
        MakeAxisRotationMatrix(&pitch, Vector4{1.0f, 0.0f, 0.0f, 0.0f}, m_aimPitch);
        Matrix44 pitched;
        MatrixMultiply(&pitched, pitch, shoulder); // about the joint's own x
        SetJointMatrixTree(part, joint, pitched);
    }
    // The finished poses are read back for the comparison at the next call.
    instance->GetJointMatrix(&m_aimThorax, thorax);
    m_aimShoulder = kIdentityMatrix;
    if (shoulderR >= 0) {
        instance->GetJointMatrix(&m_aimShoulder, shoulderR);
    }
    m_aimSet = 1;
}

void CActRide::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    m_isWeaponFired = 0;
    // Ahead of the base update, whose turn and hit steps read the look yaw and the aim.
    UpdateLookYaw(camera);
    const bool wasRunning = IsSubLayerRunning();
    CActZako::Update(flags, dt, camera);
    const bool running = IsSubLayerRunning();
    // Moved on after the base update, so the next one sees this pair as the weapon's previous and
    // current frame. Without a layer the body's frame is followed.
    m_subAttackPrevFrame = m_subAttackFrame;
    m_subAttackFrame = running ? GetBlendFrame(GetBodyPart(), 0) : m_motFrame;
    // True when the weapon motion ran out or was stopped during this update; its effects and
    // sounds end here.
    if (wasRunning && !running) {
        EndWeaponEvents();
        m_subLayerOn = 0;
    }
}

void CActRide::UpdateBrain() {
    // A waiting ride thinks nothing; hostile or mounted, its brain (the rider's, once mounted) does.
    if ((m_pNetRecord == nullptr || m_pNetRecord->state == 0) &&
        (m_rideState == kRideHostile || m_rideState == kRideMounted)) {
        CActZako::UpdateBrain();
    }
}

void CActRide::UpdateActionState() {
    if (m_pNetRecord != nullptr && m_pNetRecord->state != 0) {
        return;
    }
    // A dash waits for its motion to end, then stands if there is ground and otherwise goes to
    // jump number 3.
    if (IsDashing()) {
        if (IsMotionEnded()) {
            if (IsMoveState(kGroundStand)) {
                SetAction(kActStand, 0);
            } else {
                SetAction(kActJump, 3);
            }
        }
        return;
    }
    if (m_rideState == kRideWaiting && m_actKind == kActDamage) {
        // Mounting in two stages: Sync sets the rider, and here the ride leaves waiting pose 58
        // for 59 and counts as mounted.
        if (m_pRider != nullptr && m_actNo == 58) {
            m_rideState = kRideMounted;
            SetAction(kActDamage, 59);
            return;
        }
    } else if (m_rideState != kRideHostile && m_actKind == kActStand) {
        // A ride left standing without a rider goes back to the waiting pose.
        if (m_pRider == nullptr) {
            m_rideState = kRideWaiting;
            SetAction(kActDamage, 58);
            return;
        }
        // Seats a rider in another pose, unless it is firing on a mounted ride. A pose already
        // pending is kept.
        if (m_pRider->GetActNo() != kRiderSeatPose && (m_rideState != kRideMounted || m_isFirePose == 0)) {
            Vyxlib::CMutexGuard guard(m_requestLock);
            m_riderPose = m_riderPose < 0 ? kRiderSeatPose : m_riderPose;
        }
    }
    if (IsAction(kActJump, kHoverNumber) && (m_cmdMask & kCmdJump) != 0) {
        m_hoverTime -= m_fFrameTime;
        if (IsMotionEnded()) {
            // Repeats the hover motion while jump is held. Returning here keeps the inherited step
            // from acting on the ended motion.
            SetAnimFrameAll(m_motStartFrame);
            return;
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
        // Taken and cleared under one lock, so a request is applied once, and the calls into the
        // rider below run without holding it.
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
    // After the mount or dismount, so the pose goes to the rider now aboard and is dropped if
    // there is none.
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
    // Only the heading is taken from the seat, from its z axis; the rider's other two angles stay
    // as they were.
    rot.y = std::atan2(seat.m[2][0], seat.m[2][2]);
    m_pRider->SetRot(rot);
}

float CActRide::GetTurnFactor() const {
    if (m_rideState == kRideHostile) {
        return 1.0f;
    }
    const float d = std::fabs(WrapDegrees((m_vRot.y - m_lookYaw) * 180.0f / kPiF));
    // A standing ride does not turn until the aim is at least 45 degrees off.
    if (m_actKind == kActStand && d < 45.0f) {
        return 0.0f;
    }
    // Grows with the angle and is then squared: 0 degrees gives 0.0225, 45 gives 0.25 and 90 gives
    // 0.7225.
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
    // Comparing the time before and after the step fires the warning on the crossing alone, such
    // as 300.5 to 299.5.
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
    UpdateDamageSmoke();
    UpdateWeaponEffects();
}

void CActRide::UpdateDamageSmoke() {
    const std::int32_t level = RideSmokeLevel(GetVitality(), GetMaxVitality());
    // Smoke thickens but does not thin when vitality returns. Past this test the level is at least
    // 1, so level - 1 is a valid name index.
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

void CActRide::UpdateWeaponEffects() {
    if (!IsSubLayerRunning() || m_pSubMotAct == nullptr) {
        return;
    }
    Vector4 eye = m_vPos;
    Vector4 target;
    if (const ICastCamera* camera = GetCastCamera(); camera == nullptr || !camera->GetCurrentView(&eye, &target)) {
        // Without a camera view the ride's own position stands in for the eye.
        eye = m_vPos;
    }
    const float frame = m_motFrame;
    const float prev = m_motFramePrev;
    m_motFrame = m_subAttackFrame;
    m_motFramePrev = m_subAttackPrevFrame;
    // The inherited effect step works on the body's slots, so the weapon's are swapped in for the
    // call; the second swap must follow or the two sets stay exchanged.
    SwapWeaponEffectSlots();
    UpdateAttachEffects(*m_pSubMotAct, m_motFrame < m_motFramePrev, eye);
    SwapWeaponEffectSlots();
    m_motFrame = frame;
    m_motFramePrev = prev;
}

void CActRide::SwapWeaponEffectSlots() {
    std::swap(m_effectHandle, m_subEffectHandle);
    std::swap(m_effectCount, m_subEffectCount);
    std::swap(m_effectSlot, m_subEffectSlot);
    std::swap(m_loopEffect2, m_subLoopEffect);
    std::swap(m_loopEffect2Num, m_subLoopEffectNum);
}

void CActRide::UpdateMoveMotion() {
    CActZako::UpdateMoveMotion();
    if (IsSubLayerRunning() && m_pSubMotAct != nullptr) {
        UpdateWeaponSounds();
    }
    // Mode 1 is set by EndWeaponEvents, so a weapon voice still held is stopped here once the
    // weapon has ended.
    if (m_subVoiceHandle >= 0 && m_subVoiceMode == 1) {
        CDefSound::StopSound(m_subVoiceHandle);
        m_subVoiceHandle = -1;
    }
}

void CActRide::UpdateWeaponSounds() {
    const float frame = m_subAttackFrame;
    const float prev = m_subAttackPrevFrame;
    const bool wrapped = frame < prev;
    const MotionSoundTrack track{m_subSeSlot, m_subSeHandle, &m_subSeCount, &m_subVoiceHandle, &m_subVoiceMode,
                                 nullptr};
    const std::uint32_t count = std::min<std::uint32_t>(CountMotionList(*m_pSubMotAct, kMotListSound),
                                                        kCharaSeEventCount);
    for (std::uint32_t i = 0; i < count; ++i) {
        sMotionSound e;
        // The weapon's sounds have no footstep variants and no voice events of their own.
        if (!ReadMotionSound(*m_pSubMotAct, i, &e) || !IsStyleCondition(e.style) || !IsFlagCondition(e.flag) ||
            e.frame == -3.0f || e.frame > frame || StepTrackedSound(e, i, frame, wrapped, track) || prev > e.frame) {
            continue;
        }
        const SoundId id = CriLib::CSound::GetSoundId(e.cue);
        if (id >= 0) {
            StartMotionSound(e, i, id, m_vPos, track);
        }
    }
}

void CActRide::EndWeaponEvents() {
    // LeaveMotionEffects acts on the inherited slots, so the swap makes it end the weapon's
    // effects and leave the body's running.
    SwapWeaponEffectSlots();
    LeaveMotionEffects();
    SwapWeaponEffectSlots();
    for (std::int16_t& slot : m_subSeSlot) {
        if (slot >= 0) {
            CDefSound::StopSound(m_subSeHandle[slot]);
            m_subSeHandle[slot] = -1;
            slot = -1;
        }
    }
    m_subSeCount = 0;
    m_subVoiceMode = 1;
}

void CActRide::PlayRideSound(std::int32_t index) {
    char cue[24];
    // Index 2 gives "zk20_act_c_05002"; the clamp keeps the number within 5000 to 5007.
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
    // Single shots are dropped once the live count reaches the limit.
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
