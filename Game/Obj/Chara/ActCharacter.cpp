/*
 * Keeps the state a fighting character has beyond its cast: reset and start, the frame clock of
 * the body motion, sounds and effects, parameters, the conditions attacks are chosen by, and the
 * commands given to it. A command asks whether an action is enabled and then starts it through
 * SetAction or an attack. Work that touches other casts, the camera or the HUD is posted to an
 * outbox and carried out later by FlushOutbox. Sync copies what drawing reads, so the draw methods
 * see the update's changes only after it.
 */
#include "Game/Obj/Chara/ActCharacter.h"

#include "Game/Obj/ActCast/ActCastManager.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

using namespace actvec;
using platform::os::DebugPrint;

namespace {

constexpr float kTiny = 0.000001f;
// Mixed into a character's random stream at Activate, so a new seed reaches a character only when
// it is activated again.
std::uint32_t g_stageSeed = 0x9E3779B9u;

// Bodies for which CommandMoveStart, CommandAction2 and CommandJump refuse to act.
bool IsSpecialBody(std::int32_t id) {
    return id == 41 || (id >= 94 && id <= 96);
}

// Rank of a style statistic by the thresholds 1000, 5000, 10000, 20000, 40000.
std::int32_t RankOf(std::uint32_t points) {
    constexpr std::uint32_t kThresholds[] = {1000, 5000, 10000, 20000, 40000};
    std::int32_t rank = 0;
    // Counts the thresholds reached, so 12000 points pass 1000, 5000 and 10000 and give rank 3; a
    // value equal to a threshold counts as reached.
    for (const std::uint32_t t : kThresholds) {
        if (points >= t) {
            ++rank;
        }
    }
    return rank;
}

// Relaxed access gives a reader a whole value but orders no other memory, so nothing else may be
// published through this flag.
std::atomic<bool> g_noIdleVariation{false};

} // namespace

void SetNoIdleVariation(bool on) {
    g_noIdleVariation.store(on, std::memory_order_relaxed);
}

bool IsNoIdleVariation() {
    return g_noIdleVariation.load(std::memory_order_relaxed);
}

// Sets the two fields ResetCharaFields carries over instead of clearing, so the first reset
// already finds values in them.
CActCharacter::CActCharacter() {
    m_appearKind = 0;
    m_bDefaultAppear = 1;
}

CActCharacter::~CActCharacter() = default;

// The base goes first and the callback last, so InstallHeadActCallback works on fields that are
// already back at their defaults.
std::int32_t CActCharacter::ResetData() {
    CActCast::ResetData();
    ResetCharaFields();
    InstallHeadActCallback();
    return 0;
}

void CActCharacter::ResetCharaFields() {
    // The appearance survives a reset; everything else of the character's block starts again.
    const std::uint32_t appear = m_appearKind;
    const std::uint8_t defaultAppear = m_bDefaultAppear;
    // Assigns only the CActCharacterFields part of the object; members outside that block are
    // untouched by this line. The two appearance values must be saved before it and put back after
    // it.
    static_cast<CActCharacterFields&>(*this) = CActCharacterFields{};
    m_appearKind = appear;
    m_bDefaultAppear = defaultAppear;
    m_pActionTable = GetCommonActionTable();
    m_pActionEnableTable = GetCommonActionParamTable();
    // -1 marks an empty handle. 0 counts as a live one wherever handles are tested with >= 0, so a
    // zero fill would not do.
    std::fill(std::begin(m_effectHandle), std::end(m_effectHandle), -1);
    std::fill(std::begin(m_attachEffectHandle), std::end(m_attachEffectHandle), -1);
    std::fill(std::begin(m_seHandle), std::end(m_seHandle), -1);
    m_outboxCount = 0;
    m_pCharaParamOwn = nullptr;
    m_charaParam = {};
    m_levelRow = {};
    m_fHeight = 1.6f;
    m_fWeight = 60.0f;
}

// Puts the state of one life back to its start: full vitality, no heat, no status times, empty
// handles. The handles are overwritten here without stopping what they name, so a character that
// is used again must have ended its sounds and effects before this call.
void CActCharacter::Activate() {
    SetVitality(GetMaxVitality());
    m_bUpdate = m_bDraw = 1;
    m_bGravity = 1;
    ClearVelocityAll();
    SetupHitParts();
    m_attackRate = m_attackRate2 = m_attackRate3 = 1.0f;
    m_heatGauge = 0.0f;
    m_heatStock = 0;
    m_heat = 0;
    std::fill(std::begin(m_statusTime), std::end(m_statusTime), 0.0f);
    std::fill(std::begin(m_statusDamage), std::end(m_statusDamage), 0.0f);
    std::fill(std::begin(m_effectHandle), std::end(m_effectHandle), -1);
    std::fill(std::begin(m_seHandle), std::end(m_seHandle), -1);
    m_effectCount = 0;
    m_voiceHandle = -1;
    m_stunSeHandle = -1;
    m_voiceRecord = -1;
    // Takes the normal from the base's vector, except during kActWall, when GetUserVector hands
    // back m_groundNormal itself and nothing changes.
    GetUserVector(&m_groundNormal);
    SetBattleStyle(0);
    m_atkPhase = m_atkPhase2 = -1;
    m_speedRate = 1.0f;
    m_activeTime = 0.0f;
    m_groundAttr = -1;
    m_lookAtPos = {};
    ClearInputVectors();
    m_hishouTime = -1.0f;
    m_bSnap = 0;
    // A negative result, for a body without such a joint, is raised to 0, so m_headJoint can be
    // used as an index without a further test.
    m_headJoint = std::max(0, GetJointIndexByName(GetBodyPart(), "head"));
    m_drawEffect = m_drawEffectDraw = -1;
    m_markerEffect = -1;
    m_guardKeepTime = 0.0f;
    m_pForcedTarget = nullptr;
    m_forcedTargetTime = 0.0f;
    LoadAttachEffects();
    InitLean();
    InitHeadAct();
    InitEyeLookAt();
    // Each character draws from its own stream, so parallel jobs never share one.
    m_randState = (g_stageSeed ^ (TakeStageStream() * 0x9E3779B9u + 0x7F4A7C15u)) | 1u;
}

void CActCharacter::Exit() {
    // With these pointers null the parameter getters return their fallbacks, such as an attack
    // power of 1, instead of reading the records.
    m_pCharaParam = nullptr;
    m_pLevelParam = nullptr;
    if (m_pBrain != nullptr) {
        m_pBrain->Release();
    }
    StopSounds();
    // The sway pool outlives pooled characters: the entries leave with their owner.
    ReleasePhysicsAttach(this);
    m_lookAt.Init();
    CActCast::Exit();
}

// The jolts go in before the base update and the remaining steps come after it, so those steps
// work on what the base update has left.
void CActCharacter::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    ApplyHitJolts();
    CActCast::Update(flags, dt, camera);
    if (m_fFrameTime <= kTiny || dt <= kTiny) {
        // A paused character: frame-crossing tests see no movement.
        m_motFramePrev = m_motFrame;
        m_motFrame = BodyFrame();
    }
    UpdateVanishEscape();
    PublishHishouState();
    UpdateCombo();
    UpdateTrailVitality();
}

void CActCharacter::UpdateLogic() {
    // The old frame is saved before the new one is read: together the two fields span the frames
    // passed since the last call, for example 12 to 14.
    m_motFramePrev = m_motFrame;
    m_motFrame = BodyFrame();
    // A stopped action, as PlayAnimStop leaves it, still gets its frame pair moved on; only the
    // action's own step is left out.
    if (m_bActionStop == 0) {
        UpdateAction();
    }
}

// Asks the body part's animation while it has a motion, and otherwise m_bodyClock, which
// UpdateAnim moves by hand for that case.
float CActCharacter::BodyFrame() const {
    const std::int32_t body = GetBodyPart();
    return HasBodyMotion() ? GetAnimFrame(body) : m_bodyClock;
}

bool CActCharacter::HasBodyMotion() const {
    const CastAnimPlay* play = GetPartsAnimPlay(GetBodyPart());
    return play != nullptr && play->pMotion != nullptr;
}

// Works out the time the motions advance by, which a held attack or state 3 changes, and passes it
// to the base. The body's own clock has to use the same adjusted time, so both changes come before
// it.
void CActCharacter::UpdateAnim(float dt) {
    float t = dt;
    if (m_actKind == kActAttack && GetHoldFrame() >= 0.0f && t > kTiny) {
        // Stops the body on the hold frame; a motion at speed 0 holds where it is.
        t = m_motSpeed > kTiny ? (GetHoldFrame() - m_motFrame) / m_motSpeed : 0.0f;
        // A body already past its hold frame would get a negative time and run backwards.
        t = std::max(t, 0.0f);
    }
    // The zero time still goes through CCast::UpdateAnim, so the base runs its step without moving
    // any motion on.
    if (IsState(3)) {
        t = 0.0f;
    }
    // Without a body motion the body's frame is kept here (casts without parts).
    if (!HasBodyMotion()) {
        const float end = m_motLoopFrame;
        m_bodyClock += t * m_motSpeed;
        // The remainder keeps the overshoot of a loop: with start 10 and end 40, a clock at 43
        // goes to 10 + fmod(33, 30) = 13. Asking for end above start keeps the divisor of fmod
        // from being zero.
        if (m_bodyLoop != 0 && end > m_motStartFrame && m_bodyClock >= end) {
            m_bodyClock = m_motStartFrame + std::fmod(m_bodyClock - m_motStartFrame, end - m_motStartFrame);
        } else if (m_bodyLoop == 0 && m_bodyClock > end) {
            m_bodyClock = end;
        }
    }
    CCast::UpdateAnim(t);
}

// Tells whether a part may go without animation because it is not shown. Attribute bit 16, a
// scripted action and m_bAnimAlways each overrule that for all parts.
bool CActCharacter::IsPartsAnimSkipped(std::int32_t part) const {
    if ((m_attrFlags & (1u << 16)) != 0 || m_actKind == kActScript || m_bAnimAlways != 0) {
        return false;
    }
    const CastParts* record = GetPartsRecord(part);
    // A part without a record is reported as not skipped, which leaves the decision to the
    // caller's normal path.
    if (record == nullptr) {
        return false;
    }
    const std::uint8_t flags = record->flags;
    if (m_bVisible != 0 && (flags & kCastPartVisible) != 0) {
        return false;
    }
    // Even an unseen part keeps animating when one of these flags is set; dropping the test would
    // stall a part flagged for root motion while it is hidden.
    return (flags & (kCastPartAnimAlways | kCastPartRootMotion)) == 0;
}

Vector4* CActCharacter::GetUserVector(Vector4* out) const {
    if (m_actKind == kActWall) {
        *out = m_groundNormal;
        return out;
    }
    return CActCast::GetUserVector(out);
}

// Gathers the handles the character holds and moves them between groups in one call. Handles below
// 0 are empty slots and are left out, so n may be far below the array's size.
void CActCharacter::MoveEffectGroup(std::int32_t from, std::int32_t to) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return;
    }
    // The size is the sum of the takes below: the plain handles, two sets of loop effects, the
    // attached ones, 12 for six pairs of status effects and 1 for the marker. A further take needs
    // the sum raised, because the lambda does not test n.
    std::array<EffectHandle, kCharaEffectCount + 2 * kCharaLoopEffects + kCharaAttachEffectCount + 12 + 1>
        held{};
    std::int32_t n = 0;
    const auto take = [&](EffectHandle h) {
        if (h >= 0) {
            held[static_cast<std::size_t>(n++)] = h;
        }
    };
    // The smaller of count and array size is used, so the walk stays inside m_effectHandle
    // whatever the count says.
    for (std::int32_t i = 0; i < std::min(m_effectCount, kCharaEffectCount); ++i) {
        take(m_effectHandle[i]);
    }
    for (std::int32_t i = 0; i < kCharaLoopEffects; ++i) {
        take(m_loopEffect[i]);
        take(m_loopEffect2[i].handle);
    }
    for (const EffectHandle h : m_attachEffectHandle) {
        take(h);
    }
    for (std::int32_t i = 0; i < 6; ++i) {
        take(m_statusEffect[i]);
        take(m_statusScreenEffect[i]);
    }
    take(m_markerEffect);
    effects->MoveGroup(held.data(), n, from, to);
}

// During kActWall the base matrix is tilted so that the character's up direction follows
// m_groundNormal. In other actions a ride's seat comes first, and the base matrix serves when
// there is no ride or it gives no seat.
Matrix44* CActCharacter::GetWorldMatrix(Matrix44* out, const Vector4* scale) const {
    if (m_actKind != kActWall) {
        // A rider sits on its ride's seat, whatever its own place says.
        if (m_pRide != nullptr && m_pRide->GetRiderSeat(out)) {
            return out;
        }
        return CActCast::GetWorldMatrix(out, scale);
    }
    CActCast::GetWorldMatrix(out, scale);
    const Vector4 n = m_groundNormal;
    const float length = Length3(n);
    // Written as a negated test so that a NaN length also leaves the untilted matrix.
    if (!(length > 1e-3f)) {
        return out;
    }
    // The clamp keeps rounding from pushing the value outside the range acos accepts, where the
    // result would be NaN.
    const float cosine = std::clamp(n.y / length, -1.0f, 1.0f);
    Vector4 axis = Cross3({0.0f, 1.0f, 0.0f, 0.0f}, n);
    // Up and normal are parallel here, so their cross product gives no usable axis. A positive
    // cosine means the body already stands along the normal.
    if (LengthSq3(axis) < 1e-12f) {
        if (cosine > 0.0f) {
            return out;
        }
        axis = {1.0f, 0.0f, 0.0f, 0.0f}; // upside down: any horizontal axis turns up onto it
    }
    // The position is taken out before the turn and put back afterwards; otherwise the tilt would
    // also swing the character around the world origin.
    const float position[3] = {out->m[3][0], out->m[3][1], out->m[3][2]};
    out->m[3][0] = out->m[3][1] = out->m[3][2] = 0.0f;
    // For a normal of (1, 0, 0) the cosine is 0, so the turn is a quarter circle about an axis
    // along z.
    MakeAxisAngleMatrix(out, *out, axis, std::acos(cosine));
    out->m[3][0] = position[0];
    out->m[3][1] = position[1];
    out->m[3][2] = position[2];
    return out;
}

// Only the four m_vVel channels are scaled by the frame time: channels that sum to 3, a frame time
// of 2 and an m_newVelocity of 0.5 on one axis give 6.5 there.
Vector4* CActCharacter::GetFrameMove(Vector4* out) const {
    // The move channel is already this update's displacement (the move-velocity step scales it).
    const Vector4 rest = Add3(Add3(m_vVel[0], m_vVel[1]), Add3(m_vVel[2], m_vVel[3]));
    *out = Add3(m_newVelocity, Scale3(rest, m_fFrameTime));
    return out;
}

void CActCharacter::Sync() {
    // The draw methods and the gauge read the Draw copies, so they keep one consistent value while
    // the update goes on changing the originals.
    m_attrFlagsDraw = m_attrFlags;
    m_drawEffectDraw = m_drawEffect;
    SyncKachidokiColor();
    // Without frame time only the base's part is left out; the copies above and the gauge below
    // still follow a paused character.
    if (m_fFrameTime > 0.0f) {
        CActCast::Sync();
    }
    ShowVitalityGauge(1);
}

void CActCharacter::ShowVitalityGauge(std::int32_t kind) {
    // The first test is a range, so it depends on the order of the object types: one inserted
    // between OBJ_TYPE_PLAYER and OBJ_TYPE_CHARA4 would get a gauge as well.
    const bool fighter = (m_iObjType >= OBJ_TYPE_PLAYER && m_iObjType <= OBJ_TYPE_CHARA4) ||
                         m_iObjType == OBJ_TYPE_COUNTED;
    const PlayWork& play = GetPlayWork();
    if (!fighter || play.enemyGauges == 0 || !HasActionHud() || !IsDrawable() ||
        (m_attrFlagsDraw & (1u << 16)) != 0 || (play.onlineMode != 0 && m_bHideName != 0) ||
        (play.finalBattle != 0 && DrawsOwnGauge())) {
        return;
    }
    Matrix44 head;
    GetJointMatrixRot(&head, GetBodyPart(), m_headJoint, nullptr);
    // Row 3 of the joint matrix holds its position, which anchors the gauge at the head, or at
    // joint 0 where Activate found no head.
    GetActionHud().ShowCharaGauge(*this, kind, Vector4{head.m[3][0], head.m[3][1], head.m[3][2], 1.0f});
}

void CActCharacter::DrawPrePass(std::int32_t pass, const Vyxlib::CCamera* camera) {
    // Only the value 0 hides the character; the -1 that Activate and StopEffects set counts as
    // drawn. DrawExtra and DrawShadow use the same test, so all three passes vanish together.
    if (m_drawEffectDraw != 0) {
        CActCast::DrawPrePass(pass, camera);
    }
}

void CActCharacter::DrawExtra(const Vyxlib::CCamera* camera) {
    if (m_drawEffectDraw != 0) {
        CActCast::DrawExtra(camera);
    }
}

void CActCharacter::DrawShadow(const Vyxlib::CCamera* camera, std::int32_t pass) {
    if (m_drawEffectDraw != 0) {
        CActCast::DrawShadow(camera, pass);
    }
}

void CActCharacter::ClearVelocityAll() {
    CActCast::ClearVelocityAll();
}

std::uint32_t CActCharacter::GetFlags() const {
    std::uint32_t flags = CActCast::GetFlags();
    // Worked out at each call from the running action, so nothing has to clear the bit when the
    // attack ends.
    if (IsAction(kActAttack, 10)) {
        flags |= 4u;
    }
    return flags;
}

// Passes only when every bit of the mask is set, so an empty mask passes.
bool CActCharacter::IsFlag(std::uint32_t mask) const {
    if ((m_attrFlags & 2u) != 0 || (m_actKind == kActScript && (m_actNo < 8 || m_actNo > 10))) {
        // Here the real flags are ignored: bit 2 counts as set and the others as clear, so a mask
        // of 2 passes and a mask of 6 fails. Scripted actions 8 to 10 are exempt and use the real
        // flags.
        return (mask & ~2u) == 0;
    }
    return (GetFlags() & mask) == mask;
}

void CActCharacter::SetAnimFrame(std::int32_t part, float frame) {
    if (part == GetBodyPart()) {
        // The smaller frame is kept so that a jump never leaves a reversed range: from 50 to 10
        // the pair becomes 10 and 10, from 10 to 50 it becomes 10 and 50.
        m_motFramePrev = std::min(m_motFrame, frame);
        m_motFrame = frame;
        m_bodyClock = frame;
    }
    CCast::SetAnimFrame(part, frame);
}

// Moves the body's bookkeeping as SetAnimFrame does for the body part, since the base call sets
// the frame of all parts at once.
void CActCharacter::SetAnimFrameAll(float frame) {
    m_motFramePrev = std::min(m_motFrame, frame);
    m_motFrame = frame;
    m_bodyClock = frame;
    CCast::SetAnimFrameAll(frame);
}

void CActCharacter::PlayCharaAnim(std::int32_t part, const CastAnimPlay& request, bool forced) {
    CastAnimPlay play = request;
    // A request at speed 0 is raised to 1 once the character has been active for a while. A motion
    // that has to stand still must therefore be forced or be started before any active time has
    // passed.
    if (!forced && play.fSpeed <= kTiny && m_activeTime > kTiny) {
        play.fSpeed = 1.0f;
    }
    CCast::PlayAnim(part, play);
    // The fields below describe the body's motion alone, so another part's motion must not
    // overwrite them.
    if (part != GetBodyPart()) {
        return;
    }
    const float length = play.pMotion != nullptr ? static_cast<float>(play.pMotion->GetFrameCount()) : play.fEnd;
    // Both frames begin equal, so a motion started at frame 20 does not count frames 0 to 20 as
    // crossed.
    m_motFrame = m_motFramePrev = m_bodyClock = play.fStart;
    m_motEndFrame = length;
    m_motStartFrame = play.fStart;
    // A negative end stands for the whole motion: a motion of 60 frames requested with end -1 gets
    // its loop frame at 60.
    m_motLoopFrame = play.fEnd < 0.0f ? length : play.fEnd;
    m_motSpeed = play.fSpeed;
    m_bodyLoop = play.bLoop;
}

void CActCharacter::PlayAnimStop(std::int32_t part, const CastAnimPlay& play, std::uint8_t argument) {
    PlayCharaAnim(part, play, false);
    // Set after the motion has started; from then on UpdateLogic leaves UpdateAction out for as
    // long as this stays set.
    m_bActionStop = 1;
    m_actionStopArg = argument;
}

void CActCharacter::ClearInputVectors() {
    m_newVelocity = {};
    m_smoothVelocity = {};
}

// The number -1 matches every number of the kind.
bool CActCharacter::IsAction(std::int32_t kind, std::int32_t number) const {
    return m_actKind == kind && (number == -1 || m_actNo == number);
}

// Picks the numbers of kActDamage that count as lying down. A character without vitality does not
// qualify, whatever its action.
bool CActCharacter::IsDamageDown() const {
    constexpr std::int32_t kDown[] = {10, 15, 19, 24, 29, 33, 37, 42, 45, 50, 53, 55};
    return GetVitality() > 0.0f && m_actKind == kActDamage &&
           std::find(std::begin(kDown), std::end(kDown), m_actNo) != std::end(kDown);
}

bool CActCharacter::IsDamageStagger() const {
    return GetVitality() > 0.0f && m_actKind == kActDamage && (m_actNo == 8 || m_actNo == 9);
}

// The one walk behind pausing and resuming, so both reach the same handles. Slots below 0 are
// passed over and the result of op is dropped.
void CActCharacter::ForEachOwnSound(std::int32_t (*op)(SoundHandle)) const {
    for (const SoundHandle handle : m_seHandle) {
        if (handle >= 0) {
            op(handle);
        }
    }
    if (m_voiceHandle >= 0) {
        op(m_voiceHandle);
    }
}

void CActCharacter::PauseSounds() {
    ForEachOwnSound(&CriLib::CSound::PauseHandle);
}

void CActCharacter::ResumeSounds() {
    ForEachOwnSound(&CriLib::CSound::ResumeHandle);
}

void CActCharacter::StopSounds() {
    // Each live playback is resumed before it stops, so a paused one ends as a playing one does.
    for (SoundHandle& handle : m_seHandle) {
        if (handle >= 0) {
            CriLib::CSound::ResumeHandle(handle);
            CDefSound::StopSound(handle);
        }
        // The slot is emptied so that a later PauseSounds or ResumeSounds does not use the handle
        // of an ended playback.
        handle = -1;
    }
    ForgetMotionSounds(false);
    if (m_voiceHandle >= 0) {
        CriLib::CSound::ResumeHandle(m_voiceHandle);
        CDefSound::StopSound(m_voiceHandle);
    }
    m_voiceHandle = -1;
}

// Unlike StopSounds, this does not resume a playback before stopping it, and it stops sounds and
// voice only where IsPlaySound reports them as playing. The handles are forgotten either way, and
// the stun sound is ended here too.
void CActCharacter::StopSoundsSoft() {
    for (SoundHandle& handle : m_seHandle) {
        if (handle >= 0 && CDefSound::IsPlaySound(handle)) {
            CDefSound::StopSound(handle);
        }
        handle = -1;
    }
    ForgetMotionSounds(false);
    if (m_voiceHandle >= 0 && CDefSound::IsPlaySound(m_voiceHandle)) {
        CDefSound::StopSound(m_voiceHandle);
    }
    m_voiceHandle = -1;
    if (m_stunSeHandle >= 0) {
        CDefSound::StopSound(m_stunSeHandle);
    }
    m_stunSeHandle = -1;
}

void CActCharacter::StopEffects() {
    std::fill(std::begin(m_effectHandle), std::end(m_effectHandle), -1);
    m_effectCount = 0;
    StopCharaEffect(m_markerEffect, true);
    m_markerEffect = -1;
    // Takes back a 0 that hid the character; it is drawn again after the next Sync copies the
    // value.
    m_drawEffect = -1;
}

// While the character rides another one, the ride's brain is the answer, even if that is null. A
// ride that is no CActCharacter leaves the rider's own brain in charge.
CBrainBase* CActCharacter::GetActiveBrain() const {
    if (m_pRide != nullptr && m_pRide->IsChara()) {
        if (const auto* ride = dynamic_cast<const CActCharacter*>(m_pRide)) {
            return ride->m_pBrain;
        }
    }
    return m_pBrain;
}

bool CActCharacter::IsBrainActive() const {
    return m_pBrain != nullptr && GetVitality() > 0.0f && m_actKind != kActDead;
}

// Looks at the character's own brain; GetActiveBrainKind is the one that follows a ride.
bool CActCharacter::IsPadBrain() const {
    return m_pBrain != nullptr && m_pBrain->GetKind() == kBrainKindPad;
}

std::int32_t CActCharacter::GetActiveBrainKind() const {
    const CBrainBase* brain = GetActiveBrain();
    return brain != nullptr ? brain->GetKind() : -1;
}

void CActCharacter::SetBrainEnable(bool on) {
    if (m_pBrain != nullptr) {
        m_pBrain->SetEnable(on);
    }
}

void CActCharacter::SetRotation(const Vector4& rotation) {
    SetRot(rotation);
    // Brought in step with the new rotation, since otherwise the direction of the last move
    // command would still stand.
    m_cmdYaw = rotation;
}

std::int32_t CActCharacter::SetCharaId(std::int32_t id) {
    m_charaId = id;
    m_charaIdWork = id;
    m_voiceRecord = -1;
    m_voiceCounter = 0;
    return 0;
}

// Folds style 2 into 1 and style 4 into 3; 0, 1 and 3 stand for themselves.
std::int32_t CActCharacter::GetBaseStyle() const {
    return m_battleStyle == 2 ? 1 : m_battleStyle == 4 ? 3 : m_battleStyle;
}

void CActCharacter::SetBattleStyle(std::int32_t style) {
    m_battleStyle = std::clamp(style, 0, 4);
}

// Copies the records, so the caller's need not outlive the call, and points at the copies. A null
// record clears its pointer, and the getters then use their fallbacks even though the old copy
// stays in memory.
void CActCharacter::SetCharaParam(const sCharaParamSub* sub, const sLevelRow* row) {
    if (sub != nullptr) {
        m_charaParam = *sub;
    }
    if (row != nullptr) {
        m_levelRow = *row;
    }
    m_pCharaParam = sub != nullptr ? &m_charaParam : nullptr;
    m_pLevelParam = row != nullptr ? &m_levelRow : nullptr;
}

// The level's value times the character's factor, cut toward zero: 121 at 1.25 is 151.25 and gives
// 151. Both records are needed; without either one the power is 1, not 0.
std::int32_t CActCharacter::GetAttackPower() const {
    return m_pLevelParam == nullptr || m_pCharaParam == nullptr
               ? 1
               : static_cast<std::int32_t>(m_pLevelParam->word[1] * m_pCharaParam->Float(6));
}

std::int32_t CActCharacter::GetDefencePower() const {
    return m_pLevelParam == nullptr || m_pCharaParam == nullptr
               ? 1
               : static_cast<std::int32_t>(m_pLevelParam->word[2] * m_pCharaParam->Float(7));
}

std::int32_t CActCharacter::GetParam3() const {
    return m_pLevelParam == nullptr || m_pCharaParam == nullptr
               ? 1
               : static_cast<std::int32_t>(m_pLevelParam->word[3] * m_pCharaParam->Float(8));
}

std::int32_t CActCharacter::GetParam4() const {
    return m_pLevelParam == nullptr ? 0 : m_pLevelParam->word[4];
}

std::int32_t CActCharacter::GetParamWord4() const {
    return m_pCharaParam == nullptr ? 0 : m_pCharaParam->word[4];
}

std::uint32_t CActCharacter::GetParamFlags() const {
    return m_pCharaParam == nullptr ? 0 : m_pCharaParam->Flags();
}

float CActCharacter::GetGuardRate() const {
    // The factor 0.01 makes the stored value a percentage: 50 at a speed rate of 1 gives 0.5.
    return m_pCharaParam == nullptr ? 0.0f : m_pCharaParam->Float(9) * m_speedRate * 0.01f;
}

// Without a positive maximum the rate is 0, which also avoids the division; IsFlagCondition then
// treats the character as being at low life.
float CActCharacter::GetLifeRate() const {
    const float max = GetMaxVitality();
    return max > 0.0f ? GetVitality() / max : 0.0f;
}

// Keeps bit and time together: a status switched on with no positive time is switched off instead,
// so this method never leaves a bit set without time to run.
void CActCharacter::SetStateBit(std::int32_t status, bool on, float time) {
    if (status < 0 || status >= kCharaStatusCount) {
        return;
    }
    if (on && time > 0.0f) {
        m_stateBits |= 1u << status;
        m_statusTime[status] = time;
    } else {
        m_stateBits &= ~(1u << status);
        m_statusTime[status] = 0.0f;
    }
}

bool CActCharacter::IsStyleCondition(std::uint32_t code) const {
    const std::int32_t s = m_battleStyle;
    switch (code) {
    case 0:
        return true;
    case 1:
    case 4:
    case 7:
        return s == 0;
    case 2:
    case 8:
        return s == 1 || s == 2;
    case 3:
    case 15:
        return s == 3 || s == 4;
    case 5:
    case 14:
        return s == 2;
    case 6:
    case 21:
        return s == 4;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        // Codes 9 to 13 ask for ranks 0 to 4: with 12000 points the rank is 3, so code 12 holds
        // and code 9 fails. Codes 16 to 20 do the same for style 3 and its own statistic.
        return s == 1 && RankOf(m_styleStat1) == static_cast<std::int32_t>(code) - 9;
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
        return s == 3 && RankOf(m_styleStat2) == static_cast<std::int32_t>(code) - 16;
    // An unknown code fails here, whereas IsFlagCondition lets unknown codes pass.
    default:
        return false;
    }
}

bool CActCharacter::IsFlagCondition(std::uint32_t code) const {
    const float rate = GetLifeRate();
    switch (code) {
    case 1:
        return !IsComboFinished();
    case 2:
        return IsComboFinished();
    case 3:
        return m_bHoldCharge[0] != 0 || m_bHoldCharge[1] != 0;
    case 4:
        return m_bHoldCharge[0] == 0 && m_bHoldCharge[1] == 0;
    case 10:
        return IsVitalityFull();
    // The life codes overlap: a rate of 0.2 satisfies 12, 13 and 14 at once, so the order in which
    // a caller tries its entries matters.
    case 11:
        return rate >= 0.75f;
    case 12:
        return rate < 0.75f;
    case 13:
        return rate < 0.5f;
    case 14:
        return rate < 0.25f;
    case 15:
        return m_holdTime2[0] > 0.0f || m_holdTime2[1] > 0.0f;
    case 17:
        return false;
    default:
        return true;
    }
}

// The damaged case is decided before the air case, so a damaged character in the air still uses
// the codes of the first switch. In the air without damage no code holds; on the ground an
// unlisted code passes.
bool CActCharacter::IsReactCondition(std::uint32_t code, bool damaged, bool air) const {
    if (damaged) {
        switch (code) {
        case 13:
            return IsDamageDown();
        case 14:
            return m_actKind == kActWall || IsDamageStagger();
        case 15:
            return IsAction(kActAction2, 1) || m_actKind == kActStep;
        default:
            return false;
        }
    }
    if (air) {
        return false;
    }
    switch (code) {
    case 1:
        return m_battleStyle == 2 || m_battleStyle == 4;
    // Codes 2 and 3 split on the hishou stock, but during the kachidoki mode both hold, so the
    // stock then excludes neither.
    case 2:
        return m_hishouStock > 0 || IsKachidokiMode();
    case 3:
        return m_hishouStock <= 0 || IsKachidokiMode();
    case 21:
    case 22:
    case 23:
        // Codes 21, 22 and 23 become secret arts 0, 1 and 2.
        return CanStartSecretArt(static_cast<std::int32_t>(code) - 21);
    case 24:
        return IsAutoSpecial();
    default:
        return true;
    }
}

// Installs the character's motion and attack tables and lists the attacks that have an entry in
// the action table. The tables are kept by address, and the list points into actData, so they must
// live as long as the character uses them.
void CActCharacter::SetActionData(const CAnimInfo* motionSet, const CAnimInfo* motionSetCmn,
                                  const sActionTable* actData, const CAIData* aiData) {
    m_pMotionSet = motionSet;
    m_pMotionSetCmn = motionSetCmn;
    m_pActData = actData;
    m_pAIData = aiData;
    // These may still point into the previous tables, so they are dropped together with them.
    m_pMotionAction = nullptr;
    m_pNextAttack = nullptr;
    m_pChargeInfo = nullptr;
    m_pAttack = nullptr;
    m_atkPhase = -1;
    m_voiceRecord = -1;
    m_voiceCounter = 0;
    if (m_pBrain != nullptr) {
        m_pBrain->SetAIData(aiData, m_level, actData);
    }
    // Emptied before the early return, so that a null actData leaves no entry pointing into the
    // old attacks.
    m_cmdAttackNum = 0;
    if (actData == nullptr || m_pActionTable == nullptr) {
        return;
    }
    for (std::uint32_t a = 0; a < actData->attackCount && m_cmdAttackNum < kCharaCmdAttackCount; ++a) {
        sAtkCommandKey key;
        if (!ReadCommandKey(actData->attacks[a], &key)) {
            continue;
        }
        // A key of kind 2 looks for the motion 150 higher: 12 is sought as 162.
        const std::uint32_t motion = key.motion + (key.kind == 2 ? 150u : 0u);
        bool found = false;
        // The first action with this motion wins; found ends both loops, so an attack gets one
        // entry at most and an attack without a match gets none.
        for (std::int32_t c = 0; c < kActionKindCount && !found; ++c) {
            for (std::uint32_t n = 0; n < m_pActionTable->count[c] && !found; ++n) {
                if (m_pActionTable->list[c][n].motion == motion) {
                    m_cmdAttack[m_cmdAttackNum++] = {c, static_cast<std::int32_t>(n),
                                                     static_cast<std::uint8_t>(key.kind == 1 ? 1 : 0),
                                                     &actData->attacks[a]};
                    found = true;
                }
            }
        }
    }
}

void CActCharacter::SetMotionResources(std::int32_t own, std::int32_t common, std::int32_t visAnim) {
    m_motionResId = own;
    m_motionResIdCmn = common;
    m_visAnimResId = visAnim;
}

const Vyxlib::CRuv* CActCharacter::FindResourceName(const char* name, bool common) const {
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    const std::int32_t file = common ? m_motionResIdCmn : m_motionResId;
    if (file < 0) {
        return nullptr;
    }
    const std::int32_t index = CResManager::GetRuvIndex(file, name);
    // The index is tested at both ends before use, so a name the resource does not hold gives
    // null.
    if (index < 0 || index >= CResManager::GetRuvNum(file)) {
        return nullptr;
    }
    return CResManager::GetRuv(file, index);
}

std::uint32_t CActCharacter::Rand() {
    // xorshift32: allocation-free and private to the character.
    std::uint32_t x = m_randState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_randState = x;
    return x;
}

void CActCharacter::SetStageSeed(std::uint32_t seed) {
    g_stageSeed = seed;
}

CharaOutboxEntry* CActCharacter::ClaimOutbox(const char* who) {
    // The atomic add hands each caller a slot of its own, so several jobs can post without a lock.
    // The entry is filled only after it is claimed, so FlushOutbox must not run while posting is
    // still going on.
    const std::int32_t slot = m_outboxCount.fetch_add(1);
    if (slot >= kCharaOutboxSize) {
        // Gives the number back, since refused claims would otherwise keep pushing the count
        // further past the array.
        m_outboxCount.fetch_sub(1);
        DebugPrint("CActCharacter::%s: the outbox of %d is full\n", who, m_charaId);
        return nullptr;
    }
    return &m_outbox[slot];
}

// Only notes the hit part; the target is written in FlushOutbox, so it must stay alive until then.
// When the outbox is full, the request is dropped after the log line.
void CActCharacter::PostHitPart(CActCast* target, std::int32_t hitPart) {
    if (target == nullptr) {
        return;
    }
    if (CharaOutboxEntry* entry = ClaimOutbox("PostHitPart")) {
        *entry = {};
        entry->kind = CharaOutboxEntry::kSetHitPart;
        entry->target = target;
        entry->value = hitPart;
    }
}

void CActCharacter::PostRequest(const CharaOutboxEntry& entry) {
    if (CharaOutboxEntry* claimed = ClaimOutbox("PostRequest")) {
        *claimed = entry;
    }
}

// Carries out the entries in the order their slots were claimed. The count is read once and reset
// at the end, so a handler must not post to this outbox: its entry would be discarded by the
// reset.
void CActCharacter::FlushOutbox() {
    const std::int32_t count = GetOutboxCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const CharaOutboxEntry& entry = m_outbox[i];
        if (entry.kind == CharaOutboxEntry::kSetHitPart && entry.target != nullptr) {
            entry.target->SetCurHitPart(entry.value);
        } else if (entry.kind == CharaOutboxEntry::kCameraShake || entry.kind == CharaOutboxEntry::kRemoteShake ||
                   entry.kind == CharaOutboxEntry::kCameraTarget) {
            FlushCameraShake(entry);
        } else if (entry.kind == CharaOutboxEntry::kCameraWork ||
                   entry.kind == CharaOutboxEntry::kCameraLookAt) {
            FlushCameraWork(entry);
        } else if (entry.kind == CharaOutboxEntry::kLeftObject) {
            FlushLeftObject(entry);
        } else if (entry.kind == CharaOutboxEntry::kVoice) {
            PlayVoice(entry.value);
        } else if (entry.kind == CharaOutboxEntry::kEventCamera) {
            FlushEventCamera(entry);
        } else if (entry.kind == CharaOutboxEntry::kSideCamera) {
            FlushSideCamera(entry);
        } else if (entry.kind == CharaOutboxEntry::kBackCameraTurn ||
                   entry.kind == CharaOutboxEntry::kPlacePlayer) {
            FlushStagePlacement(entry);
        } else if (entry.kind == CharaOutboxEntry::kRefereeJoin) {
            FlushRefereeJoin(entry.target);
        } else if (entry.kind == CharaOutboxEntry::kTutorial) {
            if (HasActionHud()) {
                GetActionHud().MarkBattleTutorial(entry.value);
            }
        } else if (entry.kind == CharaOutboxEntry::kGimmickRequest) {
            // The cast also gives null for a null target, so such an entry is passed over.
            if (auto* gimmick = dynamic_cast<CActCharacter*>(entry.target)) {
                gimmick->SetGimmickRequest(true);
            }
        }
        // Clearing the entry keeps no pointer to a target that may be gone before the slot is used
        // again.
        m_outbox[i] = {};
    }
    m_outboxCount = 0;
}

bool CActCharacter::HasActionMotion(std::int32_t kind, std::int32_t number) const {
    const sActionDesc* desc = m_pActionTable != nullptr ? m_pActionTable->Find(kind, number) : nullptr;
    if (desc == nullptr) {
        // Without a description only an attack can pass, and only when the table holds no attack
        // list at all; one missing number in an existing list fails.
        return kind == kActAttack && (m_pActionTable == nullptr || m_pActionTable->list[kind] == nullptr);
    }
    std::int32_t motion = static_cast<std::int32_t>(desc->motion);
    // The mapping has to come before the lookups, because a transformed character is asked for a
    // different motion index.
    if (IsTransform()) {
        motion = MapMotionIndex(motion);
    }
    const bool scripted = kind == kActScript;
    if (m_pMotionSet != nullptr && HasMotionRecord(*m_pMotionSet, motion, scripted)) {
        return true;
    }
    // The common set is the fallback, tried only when the character's own set has no record.
    return m_pMotionSetCmn != nullptr && HasMotionRecord(*m_pMotionSetCmn, motion, scripted);
}

std::int32_t CActCharacter::MapMotionIndex(std::int32_t motion) const {
    return GetTransformMotion(motion);
}

float CActCharacter::GetMoveSpeed() const {
    // Height is left out, so rising or falling adds nothing to the speed.
    return std::sqrt(m_smoothVelocity.x * m_smoothVelocity.x + m_smoothVelocity.z * m_smoothVelocity.z);
}

Vector4 CActCharacter::GetMoveVelocity() const {
    return m_newVelocity;
}

Vector4 CActCharacter::GetActionMoveVector(float walk, float run, float, float dash, float, bool* frameScaled) const {
    *frameScaled = false;
    // Forward in character space at the action's speed; the brain's direction of the last frame (this
    // frame's commands come after the move step) gives its share.
    const float length = std::min(std::sqrt(m_cmdDirPrev.x * m_cmdDirPrev.x + m_cmdDirPrev.z * m_cmdDirPrev.z), 1.0f);
    switch (m_actKind) {
    case kActMove:
        // The direction's length is capped at 1, so a diagonal (1, 1) is no faster than a straight
        // push; a length of 0.5 at a run speed of 8 gives 4.
        return {0.0f, 0.0f, (m_actNo == 0 ? walk : run) * length, 0.0f};
    case kActJump:
    case kActAirStep:
        return {0.0f, 0.0f, walk * length, 0.0f};
    case kActStep:
        // A step goes at its full speed however short the direction was.
        return {0.0f, 0.0f, dash, 0.0f};
    default:
        return {};
    }
}

// Commands.

void CActCharacter::CommandMove(const Vector4& direction) {
    m_cmdMask |= kCmdMove;
    m_cmdDir = direction;
    // During hishou or a hit stop the direction is still stored, but the facing is kept. A
    // direction near zero has no usable angle and would turn the character to yaw 0.
    if (m_hishouTime <= 0.0f && m_hitStopTime <= 0.0f &&
        (direction.x * direction.x + direction.z * direction.z) > kTiny) {
        // With x as the first argument, yaw 0 points along +z, and a direction of (1, 0, 0) gives
        // about 1.57.
        m_cmdYaw.y = std::atan2(direction.x, direction.z);
    }
}

bool CActCharacter::CommandMoveStart() {
    // Recorded before any test, so a refused command still shows as given; the other commands that
    // set a bit do the same.
    m_cmdMask |= kCmdMoveStart;
    if (IsSpecialBody(m_charaId) || !IsEnableAction(kActMove, 0)) {
        return false;
    }
    SetAction(kActMove, 0);
    return true;
}

bool CActCharacter::CommandAction2() {
    m_cmdMask |= kCmdAction2;
    if (IsSpecialBody(m_charaId)) {
        return false;
    }
    const std::int32_t kind = IsMoveState(kGroundSecond) ? kActWall : kActAction2;
    // The comparison with the running kind keeps a repeated command from starting the same action
    // over.
    if (IsEnableAction(kind, 0) && m_actKind != kind) {
        SetAction(kind, 0);
        return true;
    }
    return false;
}

// Shares the mask bit and the enable test for number 0 with CommandAction2, but starts number 3
// and makes no exception for special bodies or kGroundSecond.
bool CActCharacter::CommandAction2B() {
    m_cmdMask |= kCmdAction2;
    if (IsEnableAction(kActAction2, 0) && m_actKind != kActAction2) {
        SetAction(kActAction2, 3);
        return true;
    }
    return false;
}

// Only a character with a pad brain reports a step; the HUD itself is touched in FlushOutbox.
void CActCharacter::PostTutorialStep(std::int32_t kind) {
    if (IsPadBrain()) {
        CharaOutboxEntry entry;
        entry.kind = CharaOutboxEntry::kTutorial;
        entry.value = kind;
        PostRequest(entry);
    }
}

// The order of the tests is the priority: a combo attack for input 23 comes before a step, and
// recovery is tried only when no step is enabled. In the air the method decides between attack and
// air step and never reaches the ground cases.
bool CActCharacter::CommandStep() {
    m_cmdMask |= kCmdStep;
    if (IsMoveState(kGroundStand) && IsEnableAction(kActStep, 0)) {
        PostTutorialStep(3);
    }
    if (SearchComboAttack(23, nullptr)) {
        return CommandAttack(23);
    }
    if (IsMoveState(kGroundAir)) {
        if (!IsEnableAction(kActAirStep, 0)) {
            return false;
        }
        if (m_bDodgeLock != 0) {
            // Without a next attack CommandAttack skips its cancel window and searches for a fresh
            // attack at once.
            m_pNextAttack = nullptr;
            return CommandAttack(23);
        }
        SetAction(kActAirStep, 0);
        // Uses the count before it is raised: the first air step waits 0, the second 25, the third
        // 50.
        m_dodgeWaitTime = static_cast<float>(m_dodgeCount) * 25.0f;
        ++m_dodgeCount;
        return true;
    }
    if (IsEnableAction(kActStep, 0)) {
        if (m_bStepLock != 0) {
            return CommandAttack(23);
        }
        SetAction(kActStep, 0);
        AddRecordCount(4);
        return true;
    }
    if (IsEnableAction(kActRecover, 0) && HasActionMotion(kActRecover, 1)) {
        SetAction(kActRecover, 1);
        return true;
    }
    return false;
}

// Tries a jump, then a recovery, then an attack out of a running jump, and goes on only when the
// step before is not enabled.
bool CActCharacter::CommandJump(bool released) {
    m_cmdMask |= kCmdJump;
    if (IsSpecialBody(m_charaId)) {
        return false;
    }
    if (IsEnableAction(kActJump, 0)) {
        if (IsMoveState(kGroundSecond)) {
            // Number 9 leaves kGroundSecond, 0 starts from standing and 5 is the jump for the
            // remaining ground states.
            SetAction(kActJump, 9);
        } else if (IsMoveState(kGroundStand)) {
            SetAction(kActJump, 0);
            m_airActCount = 0;
            PostTutorialStep(2);
        } else {
            SetAction(kActJump, 5);
        }
        m_airActCount = m_airActCount == 0 ? 1 : m_airActCount + 1;
        if (released) {
            m_airActCount = 0;
        }
        // A jump takes two off the dodge count and so shortens the next wait in CommandStep: from
        // 3 it falls to 1, and the wait is 25 instead of 75. The count does not go below 0.
        m_dodgeCount = std::max(0, m_dodgeCount - 2);
        return true;
    }
    if (IsEnableAction(kActRecover, 0)) {
        const std::int32_t number = IsMoveState(kGroundAir) ? 0 : 1;
        if (HasActionMotion(kActRecover, number)) {
            SetAction(kActRecover, number);
            return true;
        }
        return false;
    }
    if (m_actKind == kActJump && IsPadBrain() && CGameCom::IsSkillUnlocked(3) && m_pActData != nullptr) {
        std::int32_t index = GetActValue(m_pActData, kActValueAirSpecial);
        // The transformed entry is used only with both conditions met: for a word[7] of 2 the air
        // count must be at least 2 and the character transformed.
        if (m_pCharaParam != nullptr && m_airActCount >= m_pCharaParam->word[7] && IsTransform()) {
            index = GetActValue(m_pActData, kActValueAirSpecialTransformed);
        }
        // The index comes from data, so it is used only if it leads to an attack record.
        if (GetAttackRecord(m_pActData, index) != nullptr) {
            SetAttackData(index, 0);
            return true;
        }
    }
    return false;
}

bool CActCharacter::CommandHold(std::int32_t input) {
    // Folds the input to 0 or 1, which keeps it inside the two hold slots.
    const std::int32_t i = input & 1;
    m_cmdMask |= i == 0 ? kCmdHold0 : kCmdHold1;
    if (m_pAttack == nullptr) {
        // Starts from this frame's time, not from 0, because condition 15 of IsFlagCondition looks
        // for a time above 0.
        m_holdTime2[i] = m_fFrameTime;
    }
    return true;
}

// With a running attack and a known next one, the input is only stored for the change between
// them; otherwise an attack is searched and started at once.
bool CActCharacter::CommandAttack(std::int32_t kind) {
    m_cmdMask |= kCmdAttack;
    // Inputs 3, 4 and 5 ask for attack numbers 6, 7 and 8; with -1 no particular number is named.
    const std::int32_t number = kind == 3 ? 6 : kind == 4 ? 7 : kind == 5 ? 8 : -1;
    if (!IsEnableAction(kActAttack, number)) {
        return false;
    }
    if (m_pAttack != nullptr && m_pNextAttack != nullptr) {
        // Input 23 is also taken outside the cancel window, once the action has run to time 6.
        const bool inWindow = IsInCancelWindowEnd() || (kind == 23 && m_actTime >= 6.0f);
        if (inWindow) {
            if (kind == 16 || kind == 17) {
                // Inputs 16 and 17 have their own field, so storing one does not overwrite another
                // input already waiting in m_atkPhase.
                m_atkPhase2 = kind;
            } else {
                m_atkPhase = kind;
            }
        }
        return inWindow;
    }
    ComboRequest request;
    if (SearchComboAttack(kind, &request)) {
        StartAttack(request.situation, request.row, request.column);
        return true;
    }
    if (IsMoveState(kGroundSecond)) {
        SetAction(kActJump, 9);
    }
    return false;
}

bool CActCharacter::CommandFlag8() {
    m_cmdMask |= kCmdFlag8;
    // No action is started here; the recorded bit is the command's whole effect.
    return false;
}

bool CActCharacter::CommandGuard() {
    m_cmdMask |= kCmdGuard;
    if (IsEnableAction(kActGuard, 0)) {
        // The ground guard forgets the next attack, so CommandAttack no longer finds one to change
        // to.
        m_pNextAttack = nullptr;
        SetAction(kActGuard, 0);
        return true;
    }
    if (IsEnableAction(kActAirGuard, 0)) {
        SetAction(kActAirGuard, 0);
        return true;
    }
    return false;
}

bool CActCharacter::CommandHishou() {
    m_cmdMask |= kCmdHishou;
    if (!IsEnableAction(kActHishou, 0)) {
        return false;
    }
    // Must be read before SetAction replaces the running action. From attack 4 or 5 a chain of 2
    // grows to 3; from anything else it starts again at 1.
    const bool chained = IsAction(kActAttack, 4) || IsAction(kActAttack, 5);
    SetAction(kActHishou, 0);
    AddRecordCount(9);
    m_hishouChain = chained ? m_hishouChain + 1 : 1;
    m_bHishouNotified = 0;
    m_hishouChargeTime = -1.0f;
    return true;
}

bool CActCharacter::CommandStruggle(float amount) {
    m_cmdMask |= kCmdStruggle;
    if (!IsState(5) || m_pLevelParam == nullptr) {
        return false;
    }
    // word[6] works as a percentage: 150 with an amount of 2 takes 3 off the status time. Only the
    // time is lowered; the state bit stays as it is.
    m_statusTime[5] -= static_cast<float>(m_pLevelParam->word[6]) / 100.0f * amount;
    return true;
}

bool CActCharacter::CommandAppeal() {
    m_cmdMask |= kCmdAppeal;
    // A standing character may start the appeal even when IsEnableAction refuses it, provided the
    // motion exists and the appeal is not already running, which would restart it.
    const bool allowed = IsEnableAction(kActStand, 3) ||
                         (m_actKind == kActStand && HasActionMotion(kActStand, 3) && !IsAction(kActStand, 3));
    if (!allowed) {
        return false;
    }
    SetAction(kActStand, 3);
    AddRecordCount(6);
    return true;
}

bool CActCharacter::CommandSummon() {
    // Each entry is tried once at most, in a random order, so a refused summon ends.
    constexpr std::int32_t kEntries[19][2] = {{70, 30}, {71, 30}, {72, 15}, {73, 5},  {74, 15}, {75, 15}, {76, 5},
                                              {78, 15}, {79, 30}, {80, 15}, {81, 5},  {82, 30}, {82, 30}, {83, 5},
                                              {84, 15}, {85, 30}, {86, 15}, {88, 30}, {87, 30}};
    std::int32_t order[19];
    for (std::int32_t i = 0; i < 19; ++i) {
        order[i] = i;
    }
    // Shuffles from the end: position i is swapped with one from 0 to i, so each index stays in
    // the list exactly once.
    for (std::int32_t i = 18; i > 0; --i) {
        std::swap(order[i], order[Rand() % static_cast<std::uint32_t>(i + 1)]);
    }
    for (const std::int32_t i : order) {
        if (TrySummonScapegoat(kEntries[i][0], kEntries[i][1])) {
            // Requested only after a summon has succeeded, so refused entries show nothing.
            RequestCharaEffect("com_doron00", -1, 1.0f, false);
            return true;
        }
    }
    return false;
}

// Each v has a block of three numbers, of which the first and then the third are tried: v = 2
// tries 6, then 8.
bool CActCharacter::CommandTaunt(std::int32_t v) {
    if (IsEnableAction(kActTaunt, 3 * v)) {
        SetAction(kActTaunt, 3 * v);
        return true;
    }
    if (IsEnableAction(kActTaunt, 3 * v + 2)) {
        SetAction(kActTaunt, 3 * v + 2);
        return true;
    }
    return false;
}

bool CActCharacter::CommandKachidoki() {
    const std::int32_t threshold = m_pLevelParam != nullptr ? m_pLevelParam->word[9] : 10000;
    // StartKachidokiMode stands last because it acts and does not merely test; the short circuit
    // keeps it from running unless all the other conditions hold.
    if (m_heat < threshold || !IsEnableAction(kActKachidoki, 0) || !IsHeatMission() || !StartKachidokiMode()) {
        return false;
    }
    SetAction(kActKachidoki, 0);
    ClearVelocityAll();
    m_smoothVelocity = {};
    return true;
}

// The table is a function static, so the address handed over stays valid after the return and
// repeated calls pass the same one. The casts are not checked at run time, so these services may
// be called only with casts that are CActCharacter objects.
void RegisterCharaPoolServices() {
    // The manager's character list holds the characters' own cast parts.
    static const CastPoolCharaServices services = [] {
        CastPoolCharaServices s;
        s.pauseSounds = [](CActCast* cast) { static_cast<CActCharacter*>(cast)->PauseSounds(); };
        s.resumeSounds = [](CActCast* cast) { static_cast<CActCharacter*>(cast)->ResumeSounds(); };
        s.stopSounds = [](CActCast* cast) { static_cast<CActCharacter*>(cast)->StopSounds(); };
        s.stopEffects = [](CActCast* cast) { static_cast<CActCharacter*>(cast)->StopEffects(); };
        return s;
    }();
    SetCastPoolCharaServices(&services);
}
