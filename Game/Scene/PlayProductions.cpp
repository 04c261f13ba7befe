// The play phases that hand the control to a production and come back to play.
#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/CharaResourceSet.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/StageFiles.h"
#include "Game/Global/ActionData.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "GameRender/AppActionEffect.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/System/GameClock.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::int32_t kOpeningCutin = 0;
constexpr std::int32_t kTransformedOpeningCutin = 44;
constexpr float kOpeningFadeFrames = 30.0f;
// The transformation opening's script actions, the player's state bits and its bound.
constexpr std::int32_t kTransformStartAction = 26;
constexpr std::int32_t kTransformReadyAction = 27;
constexpr std::int32_t kTransformAction = 28;
constexpr std::int32_t kTransformedState = 17;
constexpr std::int32_t kTransformGiveUpState = 20;
constexpr float kTransformWaitFrames = 600.0f;
constexpr float kTransformFadeFrames = 10.0f;
// The point move of a queued cut-in: frames to the caster, frames held, and the distance factor.
constexpr float kPointMoveFrames = 5.0f;
constexpr float kPointMoveHold = 10.0f;
constexpr float kPointMoveDistance = -0.5f;

// Reads the done bit of channel 0, the channel the fades in these phases use. FadeLowered below is
// this bit being clear, not proof that a lowering has run out.
bool FadeRaised() {
    return (ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0;
}

void FadeIn() {
    ScreenFade::LowerFade(0, kOpeningFadeFrames, 0.0f, 0, false);
}

} // namespace

// Phase 1: the player's opening cut-in (44 for a transformed start, else 0) and the fade-in from the
// intro, then the mission's start.
bool CGameActionScene::SceneStart(Vyxlib::CTask*) {
    // With an ordinary opening the steps run 0, 1, 2, 7; a transformed start goes 0, 5, 6, 7. Step
    // 7 is the shared exit, and a start with no cut-in jumps straight to it.
    const PlayWork& play = GetPlayWork();
    CutinField& cutins = m_Work.cutinField;
    CActPlayable* player = GetLocalPlayer();
    const bool fromIntro = m_PrevPhase == PLAY_PHASE_STAGE_INTRO;
    const bool transformedStart = IsLocalPlayerTransformedStart();
    switch (m_PhaseStep) {
    case 0:
        // This entry mode passes over the cut-in, the fade-in and the default camera. The break,
        // rather than a return, still lets the frame's UpdateObjects run.
        if (play.entryMode == 1) {
            ChangePhase(PLAY_PHASE_EVENT_START);
            break;
        }
        // A character without the opening's motion would stand in its cut-in action for ever.
        if (const std::int32_t opening = transformedStart ? kTransformedOpeningCutin : kOpeningCutin;
            player != nullptr && player->IsActive() && cutins.CanStartCutin() &&
            player->HasActionMotion(kCutinActionKind, opening)) {
            player->StartCutin(opening, false);
            m_PhaseStep = transformedStart ? 5 : 1;
            break;
        }
        if (fromIntro) {
            FadeIn();
        }
        RequestDefaultCamera();
        m_PhaseStep = 7;
        break;
    case 1:
    case 5:
        // A cut-in that ended without its action (the character has none) lets the start go on too.
        if (player == nullptr || player->IsAction(kCutinActionKind, -1) || !IsCutinRunning()) {
            if (m_PhaseStep == 1 && fromIntro) {
                FadeIn();
            }
            m_PhaseStep = m_PhaseStep == 1 ? 2 : 6;
        }
        break;
    case 2:
        if (!IsCutinRunning()) {
            m_PhaseStep = transformedStart ? 3 : 7;
        }
        break;
    case 3:
        if (player != nullptr && cutins.CanStartCutin()) {
            player->StartCutin(kTransformedOpeningCutin, false);
        }
        m_PhaseStep = 6;
        break;
    case 6:
        if (!IsCutinRunning()) {
            m_PhaseStep = 7;
        }
        break;
    case 7:
        ChangePhase(PLAY_PHASE_EVENT_START);
        break;
    default:
        m_PhaseStep = 7;
        break;
    }
    UpdateObjects();
    return true;
}

// The player's transformation shared by phases 6 and 16: fade out, the start action, the wait for it to
// be ready and then for the transformation, the ranked mode; the wait is bounded from its first step, so
// a player that never gets ready still goes on. Step 5 is the end (faded out) for the caller.
void CGameActionScene::StepTransformation(CActPlayable& player) {
    // Despite its name this also closes the successful path in step 4. It starts the fade-out and
    // lets shadows back; step 5 then does nothing here, and the caller watches for the fade's end
    // and changes the phase.
    const auto giveUp = [this] {
        ScreenFade::RaiseFade(0, kTransformFadeFrames, 1.0f, 0, false);
        m_NoShadow = 0;
        m_PhaseStep = 5;
    };
    switch (m_PhaseStep) {
    case 0:
        ScreenFade::RaiseFade(0, kTransformFadeFrames, 1.0f, 0, false);
        m_PhaseStep = 1;
        break;
    case 1:
        if (FadeRaised()) {
            player.SetAction(kActScript, kTransformStartAction);
            ScreenFade::LowerFade(0, kTransformFadeFrames, 0.0f, 0, false);
            // The timer is reset here and not again in step 3, so both waits share the 600 frames:
            // ready after 400 leaves 200 for the transformation.
            m_PhaseTimer2 = 0.0f;
            m_PhaseStep = 2;
        }
        break;
    case 2:
        m_PhaseTimer2 += Vyxlib::GetGameTime().scaledFactor;
        if (player.IsAction(kActScript, kTransformReadyAction)) {
            m_Work.playerCtrl.SaveControlMode(kControlModeTransform);
            m_PhaseStep = 3;
        } else if (m_PhaseTimer2 >= kTransformWaitFrames) {
            giveUp();
        }
        break;
    case 3:
        m_PhaseTimer2 += Vyxlib::GetGameTime().scaledFactor;
        // The state is tested before the timer, so a transformation that arrives in the very frame
        // the bound runs out is still taken.
        if (player.IsState(kTransformedState)) {
            player.SetAction(kActScript, kTransformAction);
            m_PhaseStep = 4;
        } else if (m_PhaseTimer2 >= kTransformWaitFrames || player.IsState(kTransformGiveUpState)) {
            giveUp();
        }
        break;
    case 4:
        // This wait has no time bound: it ends with the cut-in. Ranked mode is entered only here,
        // so a player that gave up earlier goes on without it.
        if (!IsCutinRunning()) {
            player.EnterRankedMode();
            giveUp();
        }
        break;
    default:
        break;
    }
}

// Phase 6: the player's transformation in play.
bool CGameActionScene::ScenePlayerEvent(Vyxlib::CTask*) {
    CActPlayable* player = GetLocalPlayer();
    if (player == nullptr) {
        return HandOver(PLAY_PHASE_UPDATE);
    }
    StepTransformation(*player);
    // Step 5 only means that the fade-out has been started. The controls and the phase change wait
    // until channel 0 reports it done; then the picture is brought back for play.
    if (m_PhaseStep == 5 && FadeRaised()) {
        m_Work.playerCtrl.SaveControlMode(0);
        ScreenFade::LowerFade(0, kTransformFadeFrames, 0.0f, 0, false);
        ChangePhase(PLAY_PHASE_UPDATE);
    }
    UpdateObjects();
    return true;
}

// Phase 16: the transformation opening of a stage (both shoulders in the intro), without shadows until
// the transformation is done.
bool CGameActionScene::SceneWaitChara(Vyxlib::CTask*) {
    CActPlayable* player = GetLocalPlayer();
    if (player == nullptr) {
        return HandOver(PLAY_PHASE_START);
    }
    // Must come before StepTransformation, which leaves step 0 in this same call. giveUp clears
    // the mark on every way to step 5.
    if (m_PhaseStep == 0) {
        m_NoShadow = 1;
    }
    StepTransformation(*player);
    if (m_PhaseStep == 5 && FadeRaised()) {
        m_Work.playerCtrl.SaveControlMode(0);
        ScreenFade::LowerFade(0, kTransformFadeFrames, 0.0f, 0, false);
        SetPhase(PLAY_PHASE_START);
    }
    UpdateObjects();
    return true;
}

// Phase 15: the back camera moves to the queued cut-in's caster, the cut-in plays from there, then the
// camera comes back and play goes on.
bool CGameActionScene::SceneCutin(Vyxlib::CTask*) {
    CutinField& cutins = m_Work.cutinField;
    CCameraCtrl& cameras = m_Work.cameraCtrl;
    CBackCamera& back = cameras.m_BackCamera;
    switch (m_PhaseStep) {
    case 0:
        if (CActPlayable* player = GetLocalPlayer()) {
            player->SetLockOnTarget(nullptr);
        }
        m_PhaseStep = 1;
        break;
    case 1: {
        // Only the back camera makes the move; under another the request plays at once.
        const CActCast* caster = cutins.PeekCutinRequest().cast;
        m_CutinPointMove = 0;
        if (caster != nullptr && cameras.GetCamera() == &back && back.IsPointMoveIdle()) {
            Vector4 at;
            caster->GetPos(&at);
            back.StartPointMove(kPointMoveFrames, kPointMoveHold, at, kPointMoveDistance);
            // Remembers that this phase started the move, so step 2 does not wait for one that
            // never began and step 3 releases only its own.
            m_CutinPointMove = 1;
        }
        m_PhaseStep = 2;
        break;
    }
    case 2:
        // Held lets the cut-in play from the caster's place. Idle covers a move that has already
        // ended; without that test the phase could wait for a hold that is over.
        if (m_CutinPointMove == 0 || back.IsPointMoveHeld() || back.IsPointMoveIdle()) {
            (void)cutins.PopCutinRequest();
            m_PhaseStep = 3;
        }
        break;
    case 3:
        if (!cutins.IsCutin()) {
            if (m_CutinPointMove != 0 && !back.IsPointMoveIdle()) {
                back.ReleasePointMove();
            }
            m_CutinPointMove = 0;
            ChangePhase(PLAY_PHASE_UPDATE);
        }
        break;
    default:
        m_PhaseStep = 3;
        break;
    }
    UpdateObjects();
    return true;
}

namespace {

constexpr float kInterludeFadeFrames = 15.0f;
constexpr float kInterludeExitFrames = 30.0f;
constexpr FileId kInterludeEffectList = 14090;
// The character number is added to this base: character 3 gives 14094, and character 0 the number
// right after kInterludeEffectList.
constexpr FileId kPartyEffectListBase = 14091;
constexpr std::int32_t kFlowKindGroup = 6;
constexpr std::int32_t kFlowKindPlay = 5;
constexpr std::int16_t kBossGroups[] = {95, 96};
constexpr std::int32_t kPreloadPriority = 6;
// The appeal production's blur.
constexpr float kProductionBlurStrength = 0.5f;

// Callers use this to avoid starting a fade the screen does not need: a lowering when nothing is
// raised, or a raise when it is already dark.
bool FadeLowered() {
    return (ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) == 0;
}

} // namespace

// Phase 10: the next enemy group's entrance, behind the loading widget; a boss's group waits for the
// boss warning first.
bool CGameActionScene::SceneGroupAppear(Vyxlib::CTask* host) {
    // The steps run 0 to 5, then one of 6, 7 or 8, then 9. Controls and UI withheld in step 0 come
    // back in step 9, or in step 4 when no group can be armed, so a new way out has to give them
    // back too.
    CGameSceneWork& w = m_Work;
    const ActionStageUiHooks& ui = GetActionStageUiHooks();
    switch (m_PhaseStep) {
    case 0:
        (void)CriLib::CSound::StopByAcb(kStageTalkBank);
        m_Hud->CloseTalkWindow();
        w.playerCtrl.SaveControlMode(kControlModeProduction);
        w.eventCtrl.ClearFlags(kEvPhaseMark);
        m_Hud->DisableActionUi();
        m_Hud->SaveVisible();
        m_Hud->SetVisiblePreset(3);
        if (ui.startLoading != nullptr) {
            ui.startLoading();
        }
        m_BossWarning = 0;
        // The nested field change keeps its own step here while m_PhaseStep rests at 7 or 8. It
        // has to begin at 0, StepFieldChange's first step; a left-over value would enter the
        // change halfway.
        m_GroupChangeStep = 0;
        m_PhaseStep = 1;
        break;
    case 1:
        // PrepareNextCharaSet may have raised this flag during play. Waiting for it to clear keeps
        // step 2 from requesting a set on top of one still loading.
        if ((GetSceneFlags() & kSceneCharaSetLoading) == 0) {
            m_PhaseStep = 2;
        }
        break;
    case 2: {
        LoadCharaSetFiles(&w.placement, m_StageIndex, CMissionCtrl::HasFlaggedInfo() ? -1 : m_StageIndex,
                          CMissionCtrl::GetCurrentStoryKind() == kFlowKindGroup);
        std::int16_t groups[CDataCast::kGroupListSize];
        // Entries that CollectBlockKinds leaves alone stay -1, which matches no boss group;
        // without the fill the search below could read unset values.
        std::fill(std::begin(groups), std::end(groups), static_cast<std::int16_t>(-1));
        w.placement.CollectBlockKinds(groups, 0, m_StageIndex);
        for (const std::int16_t group : groups) {
            if (std::find(std::begin(kBossGroups), std::end(kBossGroups), group) != std::end(kBossGroups)) {
                m_Hud->OpenBossWarning();
                m_BossWarning = 1;
                break;
            }
        }
        m_PhaseStep = 3;
        break;
    }
    case 3:
        // UpdateCharaSetLoad stands first so that short-circuiting never skips it: it is called on
        // each pass, whatever the other tests say.
        if (UpdateCharaSetLoad() && m_files->IsLoadEnd() && (m_BossWarning == 0 || m_Hud->IsBossWarningDone())) {
            m_PhaseStep = 4;
        }
        break;
    case 4:
        if (w.eventCtrl.ArmGroupTrigger(CMissionCtrl::GetCurrentStoryValue(), true)) {
            w.enemyCtrl.AppearSetup();
            (void)w.enemyCtrl.CreateAnimInfo();
            m_PhaseStep = 5;
        } else {
            // No group could be armed, so what step 0 withheld and what was opened since is undone
            // here; steps 5 and 9 will not run.
            w.playerCtrl.RestoreControlMode();
            m_Hud->CloseBossWarning();
            m_Hud->EnableActionUi();
            m_Hud->RestoreVisible();
            if (ui.endLoading != nullptr) {
                ui.endLoading();
            }
            // An area swap hands over behind its fade: without a group to bring in, play would stay dark.
            if (!FadeLowered()) {
                ScreenFade::LowerFade(0, kOpeningFadeFrames, 0.0f, 0, false);
            }
            ChangePhase(PLAY_PHASE_UPDATE);
        }
        break;
    case 5:
        w.enemyCtrl.WaitAnimInfo(true);
        if (!w.enemyCtrl.IsAnimInfoRunning()) {
            // A queued cut-in with a background change takes over the entrance. Only the plain
            // case closes the boss warning here; on the other two ways StepFieldChange closes it
            // once the new field is shown.
            if (w.cutinField.HasCutinAfterChangeBg()) {
                m_PhaseStep = 7;
            } else if (w.cutinField.HasChangeBgAfterCutin()) {
                m_PhaseStep = 8;
            } else {
                m_Hud->CloseBossWarning();
                if (!FadeLowered()) {
                    ScreenFade::LowerFade(0, kOpeningFadeFrames, 0.0f, 0, false);
                }
                m_PhaseStep = 6;
            }
            if (ui.endLoading != nullptr) {
                ui.endLoading();
            }
        }
        break;
    case 6:
        if (!IsCutinRunning()) {
            m_PhaseStep = 9;
        }
        break;
    case 7:
        if (FuncCutinAfterChangeBg(host, &m_GroupChangeStep)) {
            m_PhaseStep = 9;
        }
        // Returns without the shared update, as step 8 does: StepFieldChange runs UpdateObjects
        // itself and leaves it out while the field is rebuilt. A second call here would step the
        // objects twice or let them meet a field being replaced.
        return true;
    case 8:
        if (FuncChangeBgAfterCutin(host, &m_GroupChangeStep)) {
            m_PhaseStep = 9;
        }
        return true;
    case 9:
        PlacePartyAtGroupStart();
        UpdateObjects();
        ChangePhase(PLAY_PHASE_EVENT_START);
        // The group's talk waits for play to start (phase 3 or 4 lets it go).
        if (w.talk.Activate(1)) {
            w.talk.SetHalted(true);
        }
        w.playerCtrl.RestoreControlMode();
        m_Hud->EnableActionUi();
        m_Hud->RestoreVisible();
        m_Hud->HidePart(kHudPauseMenu);
        if (!IsStoryMission()) {
            m_Hud->ShowMissionCall(GetPlayWork().party[0], CMissionCtrl::IsSpecialRuleMission());
        }
        w.eventCtrl.SetMainPlay();
        return true;
    default:
        m_PhaseStep = 0;
        break;
    }
    UpdateObjects();
    return true;
}

// Phase 11: the story interlude. The stage stops drawing and lets its effects go while the host runs the
// story, then reloads them and goes on with the next flow entry.
bool CGameActionScene::SceneReloadEffect(Vyxlib::CTask* host) {
    CGameSceneWork& w = m_Work;
    PlayWork& play = GetPlayWork();
    // The common end of the full interlude (step 6) and the skipped one (step 7), which comes here
    // without having run steps 3 to 6.
    const auto goOn = [this, host, &w] {
        // Nothing registered while the story ran; the sync walk resets the registry as every frame.
        ClearSceneFlag(kSceneRebuilding);
        if (host != nullptr) {
            host->m_sync = 1;
        }
        // The index moves on first, so the kind read next is that of the entry to come, not of the
        // story just passed.
        CMissionCtrl::SetCurrentStoryIndex(CMissionCtrl::GetCurrentStoryIndex() + 1);
        if (CMissionCtrl::GetCurrentStoryKind() == kFlowKindGroup) {
            // Controls and UI stay withheld for a group; SceneGroupAppear gives them back itself.
            m_Hud->HidePart(kHudPauseMenu);
            ChangePhase(PLAY_PHASE_GROUP_APPEAR);
        } else {
            w.playerCtrl.RestoreControlMode();
            m_Hud->EnableActionUi();
            m_Hud->RestoreVisible();
            ChangePhase(PLAY_PHASE_UPDATE);
        }
        SetupFieldEffectTable(true);
        m_ClearTargets = 1;
        w.postEffect.ResetPreset();
        StartSound();
        SetupEnvSound();
    };
    bool update = true;
    switch (m_PhaseStep) {
    case 0:
        w.playerCtrl.SaveControlMode(kControlModeProduction);
        m_Hud->DisableActionUi();
        m_Hud->SaveVisible();
        m_Hud->SetVisiblePreset(1);
        m_PhaseStep = 1;
        break;
    case 1:
        if (!IsCutinRunning()) {
            // After an area swap the screen is already dark, since SceneSwapArea enters the story
            // without lowering its fade; no second fade-out is started then.
            if (FadeLowered()) {
                ScreenFade::RaiseFade(0, kInterludeFadeFrames, 1.0f, 0, false);
            }
            m_PhaseStep = 2;
        }
        break;
    case 2:
        if (FadeRaised()) {
            // All three must hold: the skip setting, a mission cleared before, and one that is not
            // a story mission. Step 7 then passes over the teardown and reload of the effects.
            const bool skip = play.skipStory != 0 && play.missionAlreadyCleared != 0 && !IsStoryMission();
            m_PhaseStep = skip ? 7 : 3;
        }
        break;
    case 3:
        w.enemyCtrl.SetPause(false);
        // From here to goOn the sync is off and UpdateObjects is left out, so the objects are not
        // stepped while their effects are taken down and loaded again.
        SetSceneFlag(kSceneRebuilding);
        if (host != nullptr) {
            host->m_sync = 0;
        }
        w.envSound.Reset();
        m_PhaseTimer2 = 0.0f;
        m_PhaseStep = 4;
        update = false;
        break;
    case 4:
        m_PhaseTimer2 += Vyxlib::GetGameTime().scaledFactor;
        if (m_PhaseTimer2 >= kInterludeExitFrames) {
            w.effectCtrl.Exit();
            w.effectLoader.Free();
            m_PhaseStep = 5;
        }
        update = false;
        break;
    case 5:
        // Due is raised again each frame until done is seen. Both are cleared together, so the
        // next interlude does not find an old answer.
        SetSceneFlag(kSceneStoryDue);
        if ((GetSceneFlags() & kSceneStoryDone) != 0) {
            ClearSceneFlag(kSceneStoryDue | kSceneStoryDone);
            w.effectCtrl.Init();
            if (m_ExtraBlocks[0] != nullptr) {
                w.effectCtrl.SetupBuffer(m_ExtraBlocks[0], static_cast<std::uint32_t>(kEffectHeapSize));
            }
            w.effectLoader.RequestLoad(kInterludeEffectList);
            w.effectLoader.SetSwapFile(kInterludeEffectList);
            for (const std::int32_t chara : play.party) {
                // A negative entry has no character; without the test -1 would ask for 14090, the
                // interlude's own list, a second time.
                if (chara >= 0) {
                    w.effectLoader.RequestLoad(kPartyEffectListBase + chara);
                }
            }
            ReleasePartyEffects();
            m_PhaseStep = 6;
        }
        update = false;
        break;
    case 6:
        update = false;
        if (w.effectLoader.IsLoaded()) {
            w.enemyCtrl.SetPause(true);
            goOn();
        }
        break;
    case 7:
        ScreenFade::LowerFade(0, kInterludeFadeFrames, 0.0f, 0, false);
        goOn();
        break;
    default:
        m_PhaseStep = 0;
        break;
    }
    if (update) {
        UpdateObjects();
    }
    return true;
}

// Looped effects the party's bodies keep lose their keep flag and end once their particles are gone
// (before the effects are reloaded).
void CGameActionScene::ReleasePartyEffects() {
    for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
        if (CActPlayable* member = m_Work.playerCtrl.GetPlayable(i); member != nullptr && member->IsActive()) {
            member->ReleaseLoopEffects();
        }
    }
}

// Phase 13: a character's appeal after a talk; the production request is consumed on entry and armed
// again at its end.
bool CGameActionScene::SceneCharaProduction(Vyxlib::CTask*) {
    PlayWork& play = GetPlayWork();
    CActPlayable* player = GetLocalPlayer();
    switch (m_PhaseStep) {
    case 0:
        play.charaProductionRequest = 0;
        m_ProductionCountdownDone = 0;
        m_Work.playerCtrl.SaveControlMode(kControlModeProduction);
        m_PhaseStep = 1;
        break;
    case 1:
        // Without a player the production goes straight to step 7, so the control mode saved in
        // step 0 is still restored.
        if (player == nullptr) {
            m_PhaseStep = 7;
        } else if (player->IsMoveState(0)) {
            player->StartSelectedAttack(false);
            m_PhaseStep = 2;
        }
        break;
    // Steps 2 and 4 share this wait for the player to be back in action 0, 0. The increment leads
    // to 3 after the attack and to 5 after the appeal, so these numbers must stay consecutive.
    case 2:
    case 4:
        if (player == nullptr || player->IsAction(0, 0)) {
            ++m_PhaseStep;
        }
        break;
    case 3:
        if (player != nullptr) {
            (void)player->CommandAppeal();
        }
        m_Work.postEffect.StartBlend(5);
        m_Work.cameraCtrl.m_BackCamera.SetLightPresetQuick(6, 0.0f);
        m_PhaseStep = 4;
        break;
    case 5:
        GetAppActionEffect().StartRadialBlur(kProductionBlurStrength, 1.0f);
        m_PhaseStep = 6;
        break;
    case 6:
        m_Work.postEffect.StartBlend(5);
        m_Work.cameraCtrl.m_BackCamera.SetLightPresetQuick(7, 0.0f);
        SetupFieldEffectTable(true);
        m_PhaseStep = 7;
        break;
    case 7:
        m_Work.postEffect.StartBlend(60);
        m_Work.playerCtrl.RestoreControlMode();
        m_Work.eventCtrl.SetMainPlay();
        ChangePhase(PLAY_PHASE_UPDATE);
        // Armed only in the last step, so the request stays as step 0 cleared it for as long as
        // this phase is running the production.
        play.charaProductionRequest = 1;
        break;
    default:
        m_PhaseStep = 0;
        break;
    }
    UpdateObjects();
    return true;
}

// Phase 19: the tutorial pop-up holds play until it closes.
bool CGameActionScene::ScenePopup(Vyxlib::CTask*) {
    // The first call only withholds the controls. The pop-up is looked at from the second call on,
    // so one that has already closed still gets its matching RestoreControlMode.
    if (m_PhaseStep == 0) {
        m_Work.playerCtrl.SaveControlMode(kControlModeProduction);
        m_PhaseStep = 1;
    } else if (!IsMissionPopupActive()) {
        m_Work.playerCtrl.RestoreControlMode();
        m_Hud->ShowBattleTutorialTalk();
        m_Work.eventCtrl.SetMainPlay();
        ChangePhase(PLAY_PHASE_UPDATE);
    }
    UpdateObjects();
    return true;
}

// Looks one flow entry ahead and starts loading its characters, so that the group entrance or the
// area swap finds them under way. Past the last entry, or for a kind below 5, only the event flag
// is cleared. With stage index 2, a next kind of 6 and an area of type 23, the next stage is
// preloaded and set 3 is requested against 2; without that area it is 2 against 2.
void CGameActionScene::PrepareNextCharaSet() {
    CGameSceneWork& w = m_Work;
    w.eventCtrl.ClearFlags(kEvType28);
    const std::int32_t next = CMissionCtrl::GetCurrentStoryIndex() + 1;
    if (next >= CMissionCtrl::GetStoryCount()) {
        return;
    }
    const std::int32_t kind = CMissionCtrl::GetStoryKind(next);
    if (kind < kFlowKindPlay) {
        return;
    }
    if (kind == kFlowKindPlay || kind == kFlowKindGroup) {
        const bool single = kind == kFlowKindGroup;
        const bool exit = single ? w.eventCtrl.HasAreaType(23)
                                 : w.eventCtrl.HasAreaType(21) || w.eventCtrl.HasAreaType(23);
        if (exit) {
            PreloadNextStage();
            // The same pair SceneSwapArea passes after raising the index: from index 2 it is 3 and
            // 2 in both places.
            LoadCharaSetFiles(&w.placement, m_StageIndex + 1, m_StageIndex, single);
        } else {
            LoadCharaSetFiles(&w.placement, m_StageIndex, m_StageIndex, single);
        }
    }
    // SceneGroupAppear and SceneSwapArea both hold until this flag clears before they load a set
    // of their own.
    SetSceneFlag(kSceneCharaSetLoading);
}

void CGameActionScene::PreloadNextStage() {
    const std::int32_t current = GetPlayWork().stageNumber;
    const std::int32_t next = StageNumberOfIndex(m_StageIndex + 1, current);
    // StageNumberOfIndex falls back to the current number when the mission names no stage, so this
    // one test covers both that case and a next area on the same stage; neither needs other stage
    // files.
    if (next != current) {
        m_files->RequestLoad(StageFileA(next), kPreloadPriority);
        m_files->RequestLoad(StageFileB(next), kPreloadPriority);
        m_files->RequestLoad(StageFileC(next), kPreloadPriority);
    }
}
