// The player's event actions (category 15): their start, their per-update step and their end, and the
// queries about the event camera (the camera control's stream camera while a category-15 action runs).
// Events 46..160 play entries of the cut-in field's motion table in place of an action.
//
// Threads: the step runs on the player's cast job and the start may too (a secret art's start), so the
// camera requests, the followed cast and the effects' show switch go to the character's outbox, which
// the update worker applies after the round; the control switch is atomic.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/CastCtrlBase.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Obj/OverlapRange.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "Game/Placement/PlacementData.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

namespace {

// Event numbers run 0..160. Those below 46 are actions of category 15, and the rest index the
// cut-in field's table from zero, so event 46 is entry 0 and event 160 is entry 114.
constexpr std::int32_t kEventCount = 161;
constexpr std::int32_t kFirstTableEvent = 46;
// Every table event reports this one motion index, so m_actNo is what tells one table event from
// another.
constexpr std::int32_t kTableEventMotion = 459;
// Added to the event number to find its motion action record: event 46 looks up 442 + 46 = 488.
constexpr std::int32_t kEventMotionBase = 442;
// The progress-flag bit that keeps the event cameras to events 18 and 106..160.
constexpr std::uint32_t kProgressEventCameraLimit = 1u << 18;
// How far round the character the art events look for a wall before streaming their camera: about the
// distance their camera motions keep from it.
constexpr float kEventCameraWallRadius = 3.0f;
// The pad player's charges grey the stage; it comes back after them and after a pair finish.
constexpr float kChargeFieldGrey = 0.6f;
constexpr float kChargeFadeInTime = 30.0f;
constexpr float kFieldFadeBackTime = 20.0f;
// The cloth a costume torn in view sheds.
constexpr float kTearFragmentThorax = 0.3f;
constexpr float kTearFragmentHips = 0.6f;

// False without an active camera control, so code that has seen true may use GetActive() without a
// null test, as EndEventAction does.
bool IsStreamKind() {
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    return control != nullptr && control->m_eKind == CAMERA_KIND_STREAM;
}

// For these events the camera requests carry -1 as their show value, where the others carry 0 when
// the stream starts and 1 when it ends.
bool NoShowSwitch(std::int32_t e) {
    return (e >= 8 && e <= 10) || e == 37;
}

} // namespace

// True for whichever category-15 action this character runs while the camera streams, even if the
// stream follows another character. IsEventCameraTarget makes that distinction.
bool CActPlayable::IsEventCamera() const {
    return m_actKind == kActScript && IsStreamKind();
}

bool CActPlayable::IsEventCameraTarget() const {
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    // IsEventCamera() has to stay on the left: it is false for a null control, which keeps the
    // m_pTarget read from running.
    return IsEventCamera() && control->m_pTarget == this;
}

// The answer goes to the role as its event view. The listed events give true just for the pad
// player's character, while every other number gives true for anyone.
bool CActPlayable::IsPadOnlyCutin(std::int32_t n) const {
    switch (n) {
    case 8:
    case 9:
    case 10:
    case 33:
    case 34:
    case 35:
    case 36:
    case 38:
    case 39:
    case 40:
    case 42:
    case 43:
        return IsPadBrain();
    default:
        return true;
    }
}

bool CActPlayable::HasEventMotion(std::int32_t n) const {
    // Also turns away -1, the value m_EventNo holds when no event runs.
    if (n < 0 || n >= kEventCount) {
        return false;
    }
    if (n < kFirstTableEvent) {
        return HasActionMotion(kActScript, n);
    }
    // A table event needs both the field and an entry in its table. StartTableEvent uses the two
    // without testing them again, so it must be reached through this check.
    const IPlayerCutinField* field = GetPlayerCutinField();
    return field != nullptr && field->GetTableMotion(n - kFirstTableEvent) != nullptr;
}

// Does nothing if the event has no motion, so a failed start leaves the current action, statuses
// and camera as they were. Otherwise it clears the way, prepares what the event needs, begins the
// action and records the event number last.
void CActPlayable::StartEventAction(std::int32_t n) {
    if (!HasEventMotion(n)) {
        return;
    }
    for (const std::int32_t status : {3, 2, 5}) {
        if (IsState(status)) {
            ClearBadStatus(status);
        }
    }
    // The running event must end before anything below is set: EndEventAction reads the old
    // m_EventNo and would undo the new event's view and saved values.
    if (IsEventCamera()) {
        CancelEventAction();
    }
    SetGroundState(0);
    if (m_Physics.IsActive()) {
        m_Physics.Update(true);
    }
    // WantsEventStream may set this to bar the stream for the rest of an event, so each start has
    // to clear it.
    m_EventCamReleased = 0;
    m_HisyoActive = 1;
    m_atkPhase = m_atkPhase2 = -1;
    m_pNextAttack = nullptr;
    const bool shown = IsPadOnlyCutin(n);
    switch (n) {
    case 7:
        m_Role.SetEventView(shown);
        // The body and the costume layer go back to frame 0 together; UpdateEventAction then
        // copies the body's frame to the layer on each step.
        RewindModelPlayers({GetBodyPart(), GetPartIndexByKind(3)});
        break;
    case 32:
        // The costume torn in view.
        m_Role.SetEventView(shown);
        TakeFinishingBreak();
        RequestClothFragments(kTearFragmentThorax, kTearFragmentHips);
        break;
    case 29:
    case 30:
    case 31:
        m_Role.SetEventView(shown);
        // Saved ahead of the ResetVelocity below. EndEventAction puts the value back for the same
        // three events.
        m_EventBackupVec = m_vVel[3];
        break;
    case 8:
    case 9:
    case 10:
        // Events 8, 9 and 10 give motions 393, 396 and 399.
        SetChargeAttack(393 + 3 * (n - 8));
        if (IsPadBrain()) {
            RequestFieldFade(kChargeFieldGrey, kChargeFadeInTime);
        }
        break;
    case 37:
        // -1 means no effect is held; EndEventAction stops the effect only for a handle of 0 or
        // more.
        m_HisyoEffectHandle = -1;
        break;
    case 41:
        m_Role.SetEventView(shown);
        break;
    default:
        break;
    }
    if (n < kFirstTableEvent) {
        SetAction(kActScript, n);
    } else {
        StartTableEvent(n);
    }
    // From here UpdateEventAction has an event to step. It returns early while the number is -1.
    m_EventNo = n;
    StopAttachEffects(-1);
    if (m_Physics.IsActive()) {
        m_Physics.Update(true);
    }
    ResetVelocity();
    if (n == 0 || n == 7) {
        m_Role.SetWetRate(0.0f);
    }
}

void CActPlayable::SetChargeAttack(std::int32_t motion) {
    // The last attack record one of whose motion variants plays the charge's motion.
    if (m_pActData == nullptr) {
        return;
    }
    // The loop runs on after a match so that a later record replaces an earlier one. With no match
    // m_pAttack keeps the value it had.
    for (std::uint32_t a = 0; a < m_pActData->attackCount; ++a) {
        const sAttackData& attack = m_pActData->attacks[a];
        for (std::uint32_t i = 0; i < CountAttackList(attack, kAtkListMotion); ++i) {
            sAtkMotionVariant variant;
            if (ReadMotionVariant(attack, i, &variant) && variant.motion == motion) {
                m_pAttack = &attack;
            }
        }
    }
}

// Sets the action state by hand, since the motion comes from the field's table and not from an
// action number. The caller must have passed HasEventMotion, because neither the field nor the
// motion is tested here.
void CActPlayable::StartTableEvent(std::int32_t n) {
    IPlayerCutinField* field = GetPlayerCutinField();
    const std::int32_t index = n - kFirstTableEvent;
    // Must run while m_actKind and m_actNo still name the action being left; both are overwritten
    // further down.
    LeaveAction(m_actKind, m_actNo, kActScript, n);
    SetGravity(false);
    // Taken before the jump to the home point, which would otherwise overwrite the place the
    // character came from.
    m_vSavedPos = m_vPos;
    if (HasHome()) {
        SetPos(m_vHomePos);
        SetRot(m_vHomeRot);
    }
    // Comes after the jump so that the physics works from the new position and rotation.
    if (m_Physics.IsActive()) {
        m_Physics.Update(true);
    }
    const Vyxlib::CRuv* motion = field->GetTableMotion(index);
    CastAnimPlay play;
    play.pMotion = motion;
    // The motion plays once over its whole length, without a loop.
    play.fEnd = static_cast<float>(motion->GetFrameCount());
    play.bLoop = 0;
    PlayAnim(GetBodyPart(), play);
    StartBodyFrames(play);
    // A zero step applies the new motion's first pose without moving time on.
    UpdateAnim(0.0f);
    m_hishouTime = -1.0f;
    m_holdFrame = 90.0f;
    m_actKindTime = m_actTime = 0.0f;
    m_actKind = kActScript;
    m_actNo = n;
    m_idleLoopCount = 0;
    m_bBlown = false;
    ++m_actKindCount;
    ++m_actCount;
    m_motionIndex = kTableEventMotion;
    // With the category already set to kActScript, this clears the head act and its timer. SetFace
    // and SetFaceVis at the end then choose the face, so they must stay after it.
    SetHeadAct(-1);
    field->SetupTableCostume(index, this, m_Role.GetForm() == 1 ? m_Role.GetCostume(1) : m_Role.GetCostume(0));
    m_pMotionAction = FindMotionAction(kEventMotionBase + n);
    m_Role.SetEventView(true);
    SetFace(1);
    SetFaceVis(0);
}

// Gives two answers: the result says whether the event should have the stream camera now, and
// streamFlags whether that stream syncs to the motion and tracks the cast. It can also set
// m_EventCamReleased, so it is more than a query.
bool CActPlayable::WantsEventStream(std::int32_t e, bool pad, bool* streamFlags) {
    *streamFlags = true;
    bool want = true;
    if (e >= 8 && e <= 16) {
        // All three conditions are tested again on each step, so a wall within 3.0 or status 9 can
        // end the wish for a stream that has already begun.
        want = (pad || m_bAppearFlag != 0) && !IsState(9) && !IsWallAround(kEventCameraWallRadius);
        const IPlayerCutinField* field = GetPlayerCutinField();
        // For events 8..10 a running cut-in 17, 38 or 42 has priority. The release flag makes the
        // refusal last to the event's end, even if that cut-in finishes first.
        if (field != nullptr && e <= 10 &&
            (field->IsCutinCastId(17) || field->IsCutinCastId(38) || field->IsCutinCastId(42))) {
            want = false;
            m_EventCamReleased = 1;
        }
    } else if ((e >= 33 && e <= 38) || e == 40 || e == 42) {
        // These events stream for the pad player alone; 35..37 among them also run without motion
        // sync and cast tracking.
        want = pad;
        *streamFlags = !(e >= 35 && e <= 37);
    } else if (e == 39 || e == 41 || e == 43) {
        *streamFlags = false;
    }
    // Tested last so that it overrides every choice above. It doesn't set the release flag, so the
    // stream may be wanted again if the bit is cleared during the event.
    if ((GetGameWork().progress & kProgressEventCameraLimit) != 0 && e != 18 && !(e >= 106 && e <= 160)) {
        want = false;
    }
    return want;
}

// Steps the running event: it first handles the events with rules of their own, then decides
// whether the camera should stream, stay or go back to play, and finally switches character
// control to match the camera.
void CActPlayable::UpdateEventAction() {
    UpdateMotionRangeEvent();
    const std::int32_t e = m_EventNo;
    if (e == -1) {
        return;
    }
    const bool pad = IsPadBrain();
    if (e == 0) {
        // A standing pose ends by itself unless the pad holds it.
        const float end = m_charaId == 41 ? 1100.0f : 350.0f;
        // The pad player's pose ends here too when m_bAppearFlag is set. The character 41 has
        // until frame 1100, the others until 350.
        if ((!pad || m_bAppearFlag != 0) && m_motFrame >= end) {
            CancelEventAction();
            return;
        }
    } else if (e == 7) {
        // The costume layer keeps the body's frame.
        const std::int32_t layer = GetPartIndexByKind(3);
        if (layer >= 0) {
            SetAnimFrame(layer, GetAnimFrame(GetBodyPart()));
        }
    }
    bool streamFlags = true;
    const bool want = WantsEventStream(e, pad, &streamFlags);
    // Read once, and the posted requests are applied after the round. In the step that asks for a
    // stream this is still false, so control stays enabled and is stopped in a later step, when
    // the camera has really changed.
    const bool stream = IsStreamKind();
    const bool reduced = GetPlayWork().reducedEnemy != 0;
    CharaOutboxEntry::EventCamera request;
    request.syncMotion = request.trackCast = streamFlags ? 1 : 0;
    request.setOrigin = 1;
    request.setTarget = 1;
    request.stream = 1;
    // A table event that may stream takes its camera from the table and returns from this block.
    // One that may not falls through to the code below, which gives the pad player's camera back.
    if (e >= kFirstTableEvent && want && m_EventCamReleased == 0) {
        // Tells RestoreEventCamera that there is a camera to hand back once the category-15 action
        // is over.
        m_EventCameraTaken = 1;
        const IPlayerCutinField* field = GetPlayerCutinField();
        const Vyxlib::CKaz* kaz = field != nullptr ? field->GetTableCamera(e - kFirstTableEvent) : nullptr;
        if (kaz != nullptr) {
            const float length = static_cast<float>(kaz->GetFrameCount());
            // Tests the stretch from the previous frame to the current one, so a long step can't
            // jump over the range.
            if (IsOverlapRange(m_motFramePrev, m_motFrame, 0.0f, length)) {
                if (!stream) {
                    m_Role.SetEventView(IsPadOnlyCutin(e));
                    request.kaz = kaz;
                    request.show = 0;
                    PostEventCamera(request, this, GetBodyObjectOrigin());
                }
            } else if (stream) {
                m_Role.SetEventView(false);
                RequestPlayCamera(GetLocalPlayerChara(), pad, -1);
            }
        }
        // In reduced-enemy mode a stream leaves the control switch untouched.
        if (stream && !reduced) {
            SetCharaControlEnable(0);
        } else if (!stream) {
            SetCharaControlEnable(1);
        }
        // Set on each step of a streaming table event; EndEventAction clears it.
        m_Physics.SetEventFlag(1);
        return;
    }
    const Vyxlib::CKaz* kaz = nullptr;
    float windowA[2];
    float windowB[2];
    const std::int8_t show = NoShowSwitch(e) ? -1 : 0;
    // The windows are filled by FindRecordCamera and have no value otherwise, so they may be read
    // only inside this branch.
    if (want && m_EventCamReleased == 0 && FindRecordCamera(&kaz, windowA, windowB)) {
        const bool inA = IsOverlapRange(m_motFramePrev, m_motFrame, windowA[0], windowA[1]);
        // The second window opens five frames late. If it were 100..150, steps touching 105..150
        // would stream, and frames 100 to 105 would fall to the play camera unless the first
        // window covers them.
        const bool inB = IsOverlapRange(m_motFramePrev, m_motFrame, windowB[0] + 5.0f, windowB[1]);
        if (inA || inB) {
            if (!stream) {
                m_Role.SetEventView(IsPadOnlyCutin(e));
                m_EventCameraTaken = 1;
                request.kaz = kaz;
                request.show = show;
                PostEventCamera(request, this, GetBodyObjectOrigin());
            }
        } else if (stream) {
            m_Role.SetEventView(false);
            // Between the two windows the second argument is false; it becomes true for the pad
            // player once the motion reaches the second window's start.
            RequestPlayCamera(GetLocalPlayerChara(), pad && m_motFrame >= windowB[0], NoShowSwitch(e) ? -1 : 1);
        }
    } else if (pad && stream) {
        // Reached when the stream is refused or the motion has no camera record. An AI's character
        // leaves a running stream alone here.
        m_Role.SetEventView(false);
        RequestPlayCamera(GetLocalPlayerChara(), pad, NoShowSwitch(e) ? -1 : 1);
    }
    // Events 26..28 don't stop the characters while the camera streams.
    if (stream && !(e >= 26 && e <= 28) && !reduced) {
        SetCharaControlEnable(0);
    } else if (!stream) {
        SetCharaControlEnable(1);
    }
}

// Undoes what the start and the steps changed. It works from m_EventNo, so it has to run before
// that is cleared, and Exit calls it as well as CancelEventAction.
void CActPlayable::EndEventAction() {
    const std::int32_t e = m_EventNo;
    const bool pad = IsPadBrain();
    m_Role.SetEventView(false);
    CharaOutboxEntry::EventCamera origin;
    origin.setOrigin = 1;
    PostEventCamera(origin, nullptr, {});
    const IPlayerCutinField* field = GetPlayerCutinField();
    // StartEventAction stopped the attached effects. They are asked for again only if no cut-in is
    // running or this character is the one in it; Sync starts them.
    if (field != nullptr && (field->IsIdle() || field->IsCutinCast(this, -1))) {
        m_AuraRefreshReq = 1;
    }
    if (IsStreamKind()) {
        const bool keepView = pad && e != 7 && e != 17 && !(e >= 26 && e <= 28) && !(e >= 33 && e <= 36) &&
                              !(e >= 38 && e <= 43);
        // The partner is another character: its cut-in starts in the sync walk.
        if (pad && m_pCutinPartner != nullptr && (e == 38 || e == 42)) {
            // Sync starts cut-in 17 on this partner and clears the request. The copy must be made
            // before m_pCutinPartner is set to null below.
            m_pPartnerCutinReq = m_pCutinPartner;
            RequestFieldFade(1.0f, kFieldFadeBackTime);
        }
        m_pCutinPartner = nullptr;
        const CCameraCtrl* control = CCameraCtrl::GetActive();
        // A stream that follows another character is left running. In that case just the show
        // switch is turned back on, and not for the events that never turned it off.
        if (control->m_pTarget == this) {
            RequestPlayCamera(GetLocalPlayerChara(), keepView, NoShowSwitch(e) ? -1 : 1);
        } else if (!NoShowSwitch(e)) {
            CharaOutboxEntry::EventCamera shown;
            shown.show = 1;
            PostEventCamera(shown, nullptr, {});
        }
        if (e == 7) {
            // The cheering effects go at once while the transformation's camera motion still plays.
            if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
                effects->StopLayerEffect(0, control->IsStreamCamera() && control->m_StreamCamera.IsPlaying());
            }
        }
        SetCharaControlEnable(1);
    }
    switch (e) {
    case 0:
        // The turn is asked for only if the camera is already the back camera, not while it still
        // streams.
        if (const CCameraCtrl* control = CCameraCtrl::GetActive();
            control != nullptr && control->m_eKind == CAMERA_KIND_BACK) {
            CharaOutboxEntry turn;
            turn.kind = CharaOutboxEntry::kBackCameraTurn;
            turn.value = 1;
            PostRequest(turn);
        }
        break;
    case 7:
        // The transformation ends in the second costume record, whole and at full vitality.
        m_Role.SetCostumeSet(1);
        SetCosBreak(0);
        RewindModelPlayers({GetBodyPart()});
        SetVitality(GetMaxVitality());
        // The timer goes to zero first because SetHeadAct holds the embarrassed act for as long as
        // it is above zero.
        m_HeadActTime = 0.0f;
        SetHeadAct(0);
        break;
    case 8:
    case 9:
    case 10:
        RequestFieldFade(1.0f, kFieldFadeBackTime);
        break;
    case 29:
    case 30:
    case 31:
        m_vVel[3] = m_EventBackupVec;
        break;
    case 37:
        m_HisyoCutin = 0;
        if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr && m_HisyoEffectHandle >= 0) {
            effects->StopEffect(m_HisyoEffectHandle, true);
        }
        m_HisyoEffectHandle = -1;
        break;
    case 38:
    case 42:
        if (IsKachidokiForced() == 0) {
            EndKachidokiMode();
        }
        break;
    case 41:
        // Marks the placement record this character belongs to as done, if it has one, then clears
        // statuses 0..10.
        if (m_pPlacement != nullptr) {
            m_pPlacement->SetRecordDone(m_placementBlock, m_placementRecord, 1);
        }
        for (std::int32_t status = 0; status <= 10; ++status) {
            if (IsState(status)) {
                ClearBadStatus(status);
            }
        }
        break;
    default:
        break;
    }
    PostEventCameraTarget();
    m_MosaicOffByMotion = 0;
    m_Physics.SetEventFlag(0);
    // The local e keeps the number for the test that follows.
    m_EventNo = -1;
    // The performances 46..105 end in the defeat clean-up, which takes an AI's character out of play.
    // The pad player goes on playing after its own: the clean-up would zero its vitality and down it.
    if (e >= kFirstTableEvent && e <= 105 && !pad) {
        Release(true);
    }
}

// Parts that aren't created are skipped, so a caller may pass the index of a layer this costume
// doesn't have.
void CActPlayable::RewindModelPlayers(std::initializer_list<std::int32_t> parts) {
    for (const std::int32_t part : parts) {
        if (CPhyGex2Instance* instance = IsPartsCreated(part) ? GetPartsInstance(part) : nullptr) {
            instance->SetObjAnimeFrame(0.0f);
        }
    }
}

// Holds one request: a second one before the next Sync replaces the first. Sync acts on any time
// of 0 or more and then writes -1 back.
void CActPlayable::RequestFieldFade(float grey, float time) {
    // The field is the stage's: its fade starts in the sync walk.
    m_FieldFadeColor = {grey, grey, grey, 1.0f};
    m_FieldFadeTime = time;
}

// The end comes first so that it runs before the stand action replaces the event's action.
void CActPlayable::CancelEventAction() {
    EndEventAction();
    SetAction(kActStand, 0);
}

// Update calls this on every step outside category 15. The flag makes the camera request go out
// once and not on each of those steps.
void CActPlayable::RestoreEventCamera() {
    if (m_EventCameraTaken == 1) {
        m_Role.SetEventView(false);
        RequestPlayCamera(GetLocalPlayerChara(), false, -1);
    }
    m_EventCameraTaken = 0;
}

void CActPlayable::PlayEventMotion(const PlayerEventMotion& first, const PlayerEventMotion* second) {
    const auto record = [](const PlayerEventMotion& request) {
        PlayerScriptMotion r;
        r.motion = request.motion;
        r.blend = request.blend;
        r.start = request.start;
        // A loop end that isn't past the start becomes -1. Start 20 with loop end 80 keeps 80,
        // while start 20 with loop end 20 gives -1.
        r.loopEnd = request.loopEnd > request.start ? request.loopEnd : -1.0f;
        r.loop = request.loop ? 1 : 0;
        return r;
    };
    const PlayerScriptMotion now = record(first);
    // A second request without a motion counts as no second request.
    if (second != nullptr && second->motion != nullptr) {
        const PlayerScriptMotion next = record(*second);
        PlayScriptMotion(&now, &next);
    } else {
        PlayScriptMotion(&now, nullptr);
    }
}
