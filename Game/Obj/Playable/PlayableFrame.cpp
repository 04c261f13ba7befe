// The player character's set-up, activation, per-frame update, sync and draw passes, and the overrides
// that keep its role and physics in step with the character.
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/CastField.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/System/GameClock.h"

#include <algorithm>
#include <cmath>

using namespace actvec;

namespace {

// Role part kinds the player addresses.
constexpr std::int32_t kPartKindFace = 1;
// Motions on this part go to the physics' override slot 1; those of the body go to slot 0.
constexpr std::int32_t kPartKindPhysicsLayer = 2;
// PlayAnim, SetAnimFrame and SetAnimSpeed repeat on this part what they do to the body, which
// keeps the two in step.
constexpr std::int32_t kPartKindCostumeLayer = 3;

// Status effect 9 hides the character from the colour passes.
constexpr std::int32_t kStatusHidden = 9;

// The costume is the number left after taking it modulo 290, and the height is added to the drawn
// matrix's y.
struct HeelRow {
    std::int32_t costume;
    float height;
};
constexpr HeelRow kHeelRows[] = {{69, 0.11f},  {77, 0.13f},   {78, 0.13f},  {83, 0.037f},
                                 {24, 0.029f}, {180, 0.029f}, {181, 0.029f}};

bool IsAltCostumeChara(std::int32_t id) {
    return id == 38 || id == 39 || id == 40 || id == 41 || id == 47;
}

} // namespace

std::int32_t CActPlayable::ResetData() {
    CActCharacter::ResetData();
    ClearOwnFields();
    // The role is reset before it is given its cast, owner and physics, so the reset can't undo
    // those links.
    m_Role.Reset();
    m_Role.SetCast(this);
    m_Role.SetOwner(this);
    m_Role.SetPlayerFlag(true);
    m_Role.SetPhysics(&m_Physics);
    SetObjType(OBJ_TYPE_PLAYER);
    SetHitSphere(0.7f);
    m_Physics.Clear();
    m_LookVec[0] = {0.0f, 0.0f, 0.0f, 0.1f};
    m_LookVec[1] = {0.0f, 0.0f, 0.0f, 0.1f};
    m_LookVec[2] = {0.0f, 0.0f, 0.0f, 0.25f};
    m_EventCameraTaken = 0;
    return 0;
}

void CActPlayable::Create(std::int32_t id, void* work, std::uint64_t size) {
    ClearOwnFields();
    m_Role.Create(id, work, static_cast<std::int64_t>(size), -1, 0, m_pCreateDress, 0, false);
    SetCharaId(id);
    m_Physics.Create(id, 1, nullptr);
    m_Role.StartPartsAnim();
    ClearVelocityAll();
    ClearInputVectors();
    // An id without a saved record leaves the experience, level and points as they were set
    // before.
    if (id >= 0 && id < kCharaRecordCount) {
        const CharaRecord& record = GetGameWork().chara[id];
        m_TotalExp = record.experience;
        m_level = static_cast<std::int32_t>(record.level);
        // The three saved points; the mission's end writes them back through the result.
        m_styleStat0 = record.statusA;
        m_styleStat1 = record.statisticB;
        m_styleStat2 = record.statisticC;
    }
}

void CActPlayable::Activate() {
    CActCharacter::Activate();
    m_bFinalBattle = 0;
    m_bFinalBattle2 = 0;
    // Durability falls with the level inside each band of 15 levels.
    const float band = static_cast<float>(m_level % 15) / 15.0f;
    m_CostumeHpMax = GetMaxVitality() * (1.5f - band);
    m_CostumeHp = m_CostumeHpMax;
    SetCosBreak(0);
    // The costume set is put to -1 first and moved to 1 only where IsAltCostumeRule says so.
    m_Role.SetCostumeSet(-1);
    m_Role.SetEventView(false);
    if (IsAltCostumeRule()) {
        m_Role.SetCostumeSet(1);
    }
    SetBattleStyle(0);
    if (m_charaId == 14) {
        m_GaugeEffectHandle = -1;
    }
}

// The listed characters pass in any mode. For the rest, game mode 1 says no and otherwise the
// mission decides.
bool CActPlayable::IsAltCostumeRule() const {
    if (IsAltCostumeChara(m_charaId)) {
        return true;
    }
    if (GetPlayWork().gameMode == 1) {
        return false;
    }
    return CMissionCtrl::IsNormalRuleMission();
}

void CActPlayable::Exit() {
    // A player leaving play inside an event ends it first, so no brain is left stopped by it.
    if (m_EventNo >= 0) {
        EndEventAction();
    }
    // Also covers an event camera that was taken but whose event has already ended. Its request
    // must be posted before the outbox is flushed.
    RestoreEventCamera();
    // Leaving play is not a round of the registry: the camera takes its requests now.
    FlushOutbox();
    StopMosaics();
    CActCharacter::Exit();
    // Released after the event's end and the camera's return, since both still use the role and
    // the event's end uses the physics.
    m_Role.Release();
    m_Physics.Release();
    m_EventCameraTaken = 0;
}

void CActPlayable::SetBrain(CBrainBase* brain) {
    m_pBrain = brain;
    // Null detaches the brain. A new brain is handed the current level and action data, so those
    // must be in place first.
    if (brain != nullptr) {
        brain->SetAIData(m_pAIData, m_level, m_pActData);
    }
}

void CActPlayable::BindPhysics() {
    m_Physics.SetOwner(this, &m_Role);
    m_Physics.SetWorldPos(1);
    m_Physics.SetWorldRot(1);
}

std::uint8_t CActPlayable::CreatePhysicsAnimInfo(std::int32_t ownArchive, std::int32_t commonArchive,
                                                 std::uint8_t allAtOnce) {
    return m_Physics.CreateAnimInfo(static_cast<std::uint32_t>(ownArchive), static_cast<std::uint32_t>(commonArchive),
                                    m_pMotionSet, m_pMotionSetCmn, nullptr, allAtOnce);
}

void CActPlayable::SetRide(CActCast* ride) {
    // Only getting off keeps the old ride; changing straight to another doesn't, and a second null
    // call doesn't restart the time. Update clears the hold flag but not the pointer, so
    // m_PrevRideHold tells whether m_pPrevRide still counts.
    if (m_pRide != nullptr && ride == nullptr) {
        m_PrevRideHold = 1;
        m_PrevRideTime = kPrevRideKeepTime;
        m_pPrevRide = m_pRide;
    }
    m_pRide = ride;
}

// Sets x, y and z to 1 and keeps w. Each save needs its RestoreScale, because a second save in a
// row would record the unit scale.
void CActPlayable::SaveScale() {
    GetScale(&m_SavedScale);
    m_ScaleSaved = 1;
    SetScale({1.0f, 1.0f, 1.0f, m_SavedScale.w});
}

void CActPlayable::RestoreScale() {
    // The cut-ins restore the caster's scale even when nothing saved it: keep the scale then.
    if (m_ScaleSaved == 0) {
        return;
    }
    SetScale(m_SavedScale);
    m_ScaleSaved = 0;
}

// Collision and spring points are brought up to date before the simulation that follows them.
// Table events, the pad player and a transformed character are each marked for it by a flag.
void CActPlayable::UpdatePhysics() {
    const float a = m_fFrameTime;
    const float b = m_fFrameTime;
    m_Physics.UpdateCollision();
    m_Physics.UpdateSpringPoints(a, b);
    const bool tableEvent = m_actKind == kActScript && m_actNo >= 46;
    m_Physics.Simulate(a, b, IsPadBrain() ? 1 : 0, tableEvent ? 1 : 0, IsTransform() ? 1 : 0, 0);
}

float PlayerHeelLift(std::int32_t charaId, std::int32_t costume, std::int32_t stage, std::int32_t kind,
                     std::int32_t number) {
    // Lying or thrown bodies keep their pose; these characters wear no heels.
    if (kind == kActDamage && number >= 12 && number != 56 && number != 59 && number != 60) {
        return 0.0f;
    }
    if (charaId == 2 || charaId == 28 || charaId == 34 || stage > 2) {
        return 0.0f;
    }
    // Costume 359 becomes 69 and gets a lift of 0.11. A number not in the table gets none.
    const std::int32_t base = costume % 290;
    for (const HeelRow& row : kHeelRows) {
        if (row.costume == base) {
            return row.height;
        }
    }
    return 0.0f;
}

Matrix44* CActPlayable::GetWorldMatrix(Matrix44* out, const Vector4* scale) const {
    CActCharacter::GetWorldMatrix(out, scale);
    // The lift goes into the returned matrix alone. The character's own position doesn't change,
    // so the matrix is higher than m_vPos while heels are worn.
    const float lift = PlayerHeelLift(m_charaId, m_Role.GetCurrentCostume(), GetCosBreakStage(), m_actKind, m_actNo);
    if (lift != 0.0f) {
        out->m[3][1] += lift;
    }
    return out;
}

void CActPlayable::PlayAnim(std::int32_t part, const CastAnimPlay& play) {
    CActCharacter::PlayAnim(part, play);
    const std::int32_t body = GetBodyPart();
    if (part == body) {
        const std::int32_t layer = GetPartIndexByKind(kPartKindCostumeLayer);
        // The layer is skipped if it is the body itself or isn't built. CCast::PlayAnim is called
        // directly so that the layer doesn't come back through this override.
        if (layer != body && m_Role.IsPartBuilt(layer)) {
            CCast::PlayAnim(layer, play);
        }
        m_Physics.SetOverrideAnim(0, play.pMotion);
    } else if (part == GetPartIndexByKind(kPartKindPhysicsLayer)) {
        m_Physics.SetOverrideAnim(1, play.pMotion);
    }
}

void CActPlayable::StopAnim(std::int32_t part) {
    CActCharacter::StopAnim(part);
    // The same slots as in PlayAnim: 0 for the body, 1 for the physics layer.
    if (part == GetBodyPart()) {
        m_Physics.ClearCurAnim(0);
    } else if (part == GetPartIndexByKind(kPartKindPhysicsLayer)) {
        m_Physics.ClearCurAnim(1);
    }
}

void CActPlayable::SetAnimFrame(std::int32_t part, float frame) {
    CActCharacter::SetAnimFrame(part, frame);
    const std::int32_t layer = GetPartIndexByKind(kPartKindCostumeLayer);
    // Only a call for the body is passed on, so UpdateEventAction can set the layer's frame by
    // itself without touching the body.
    if (part == GetBodyPart() && layer != part && m_Role.IsPartBuilt(layer)) {
        CActCharacter::SetAnimFrame(layer, frame);
    }
}

void CActPlayable::SetAnimSpeed(std::int32_t part, float speed) {
    CActCharacter::SetAnimSpeed(part, speed);
    const std::int32_t layer = GetPartIndexByKind(kPartKindCostumeLayer);
    if (part == GetBodyPart() && layer != part && m_Role.IsPartBuilt(layer)) {
        CActCharacter::SetAnimSpeed(layer, speed);
    }
}

// The order of the tests matters: a character flagged as slowed gets the others' rate even if it
// is the local player. With no slow time, or for an unflagged character that isn't the local
// player, dt comes back unchanged.
float CActPlayable::SlowedFrameTime(float dt) const {
    const PlayWork& play = GetPlayWork();
    if (play.timeSlow == 0) {
        return dt;
    }
    if (IsStateFlag(kPlayerStateSlowed)) {
        return dt * play.timeSlowOthers;
    }
    if (GetLocalPlayer() == this) {
        return dt * play.timeSlowPlayer;
    }
    return dt;
}

void CActPlayable::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    // The lying body's joint bends last only for the update that sets them.
    if (CPhyGex2Instance* body = GetPartsInstance(GetBodyPart()); body != nullptr) {
        body->ClearJointAdjust();
    }
    // Runs after the old bends are cleared and before the base update, so that the update uses
    // this step's pose.
    FitDownPose();
    // The timers below count this slowed step, not dt, so they stretch along with the character's
    // motion.
    const float step = SlowedFrameTime(dt);
    CActCharacter::Update(flags, step, camera);
    UpdateMotionEvent();
    UpdateStyleByForm();
    UpdateStateTime(step);
    TryPairFinish();
    if (m_CutinDelayTime > 0.0f) {
        m_CutinDelayTime -= step;
        if (m_CutinDelayTime <= 0.0f) {
            m_CutinDelayTime = 0.0f;
            // The game speed is everyone's: the sync walk sets it back.
            m_GameSpeedResetReq = 1;
            // The reservation is dropped before cut-in 7 is started. Without a field the delay
            // still ends and the speed is still reset, but no cut-in starts.
            if (IPlayerCutinField* field = GetPlayerCutinField(); field != nullptr) {
                field->ClearReservation();
                StartCutin(7, false);
            }
        }
    }
    UpdateBustJoint();
    if (m_actKind == kActScript) {
        UpdateEventAction();
    } else {
        // Outside category 15 the camera is handed back if an event had taken it, and the
        // costume's head act takes over from the event's face.
        RestoreEventCamera();
        UpdateHeadActByCostume(step);
    }
    // A drawn body gets the full simulation. An undrawn one gets a plain physics update during an
    // event camera or its first 15 physics steps; after that it gets none, except character 31
    // during an attack, which is still simulated.
    if (IsDrawable() && !IsPartsAnimSkipped(GetBodyPart())) {
        UpdatePhysics();
    } else if (IsEventCamera() || m_Physics.GetStepCount() < 15) {
        m_Physics.Update(false);
    } else if (m_charaId == 31 && m_pAttack != nullptr) {
        UpdatePhysics();
    }
    if (m_PartsRefreshReq != 0) {
        RefreshCostumeMeshes();
    }
    if (m_PrevRideHold != 0) {
        m_PrevRideTime -= step;
        if (m_PrevRideTime < 0.0f) {
            m_PrevRideTime = 0.0f;
            m_PrevRideHold = 0;
        }
    }
}

void CActPlayable::Sync() {
    // Nothing moved in an update without a frame step: not even the physics buffers flip.
    if (!(m_fFrameTime > 0.0f)) {
        return;
    }
    // From here on Sync carries out the requests that the update left behind. The early return
    // above keeps them waiting until a step in which time passes.
    if (m_FaceChangeReq != 0) {
        m_Role.SetChangeFace(m_FaceChangeReq == 1);
        m_FaceChangeReq = 0;
    }
    const std::int32_t before = m_Role.GetBreakState();
    m_Role.Update();
    // A new break state updates the physics and simulates it once before SwapBuffer, so the
    // swapped buffer already belongs to the new costume state.
    if (m_Role.GetBreakState() != before && m_Physics.IsActive()) {
        m_Physics.Update(true);
        UpdatePhysics();
    }
    m_Physics.SwapBuffer();
    CActCharacter::Sync();
    // A playable adds its own gauge; the reduced-enemy mode's kind for it draws nothing.
    if (GetPlayWork().reducedEnemy == 0) {
        ShowVitalityGauge(2);
    }
    // The draw passes read this copy, so a status change during the next update can't hide the
    // character halfway through its passes.
    m_HiddenDraw = IsState(kStatusHidden) ? 1 : 0;
    m_lookAtPos = {};
    if (m_Physics.IsActive()) {
        m_Physics.ApplyToModel(0);
    }
    m_HisyoActiveDraw = m_HisyoActive;
    if (m_pPartnerCutinReq != nullptr) {
        m_pPartnerCutinReq->StartCutin(17, true);
        // The partner finished torn to its last stage: a costume break of the game's records.
        if (m_pPartnerCutinReq->GetCosBreakStage() > 3) {
            CGameCom::CountProgress(ProgressCounter::kCostumeBreak);
        }
        m_pPartnerCutinReq = nullptr;
    }
    // A time below zero means no request. If there is no field the request is dropped, not kept
    // for later.
    if (m_FieldFadeTime >= 0.0f) {
        if (ICastField* field = GetCastField(); field != nullptr) {
            field->StartColorFade(m_FieldFadeColor, m_FieldFadeTime);
        }
        m_FieldFadeTime = -1.0f;
    }
    if (m_GameSpeedResetReq != 0) {
        Vyxlib::SetGameSpeed(1.0f);
        m_GameSpeedResetReq = 0;
    }
    if (m_AuraRefreshReq != 0) {
        // Effect 0 starts for every style. Styles 1 and 2 add 1, styles 3 and 4 add 4, a
        // transformation adds 2 and the kachidoki mode adds 4.
        StartAttachEffects(0);
        if (m_battleStyle == 1 || m_battleStyle == 2) {
            StartAttachEffects(1);
        } else if (m_battleStyle == 3 || m_battleStyle == 4) {
            StartAttachEffects(4);
        }
        if (IsTransform()) {
            StartAttachEffects(2);
        }
        if (IsKachidokiMode()) {
            StartAttachEffects(4);
        }
        m_AuraRefreshReq = 0;
    }
}

void CActPlayable::DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                             const Vyxlib::CCamera* camera3) {
    if (m_HiddenDraw != 0) {
        return;
    }
    // The parameters must be set before the base class draws with them.
    m_Role.SetShaderParam();
    CActCharacter::DrawPass0(camera, camera2, camera3);
}

void CActPlayable::DrawExtra(const Vyxlib::CCamera* camera) {
    if (m_HiddenDraw != 0) {
        return;
    }
    CActCharacter::DrawExtra(camera);
}

void CActPlayable::DrawPrePass(std::int32_t pass, const Vyxlib::CCamera* camera) {
    if (m_HiddenDraw != 0) {
        return;
    }
    CActCharacter::DrawPrePass(pass, camera);
}

void CActPlayable::DrawShadow(const Vyxlib::CCamera* camera, std::int32_t pass) {
    // There is no test of m_HiddenDraw here, so a hidden character still goes through the shadow
    // pass.
    CActCharacter::DrawShadow(camera, pass);
}
