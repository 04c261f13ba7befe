// The play phases that hand the control to a production and come back to play.
#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/CharaResourceSet.h"
#include "Game/Global/ActionData.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/GameActionScene.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/os/DebugLog.h"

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
    const PlayWork& play = GetPlayWork();
    CutinField& cutins = m_Work.cutinField;
    CActPlayable* player = GetLocalPlayer();
    const bool fromIntro = m_PrevPhase == PLAY_PHASE_STAGE_INTRO;
    const bool transformedStart = IsLocalPlayerTransformedStart();
    switch (m_PhaseStep) {
    case 0:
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
            m_PhaseTimer2 = 0.0f;
            m_PhaseStep = 2;
        }
        break;
    case 2:
        m_PhaseTimer2 += Vyxlib::GetGameTime().scaledFactor;
        if (player.IsAction(kActScript, kTransformReadyAction)) {
            m_PhaseStep = 3;
        } else if (m_PhaseTimer2 >= kTransformWaitFrames) {
            giveUp();
        }
        break;
    case 3:
        m_PhaseTimer2 += Vyxlib::GetGameTime().scaledFactor;
        if (player.IsState(kTransformedState)) {
            player.SetAction(kActScript, kTransformAction);
            m_PhaseStep = 4;
        } else if (m_PhaseTimer2 >= kTransformWaitFrames || player.IsState(kTransformGiveUpState)) {
            giveUp();
        }
        break;
    case 4:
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
    if (m_PhaseStep == 5 && FadeRaised()) {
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
    if (m_PhaseStep == 0) {
        m_NoShadow = 1;
    }
    StepTransformation(*player);
    if (m_PhaseStep == 5 && FadeRaised()) {
        ScreenFade::LowerFade(0, kTransformFadeFrames, 0.0f, 0, false);
        SetPhase(PLAY_PHASE_START);
    }
    UpdateObjects();
    return true;
}

// Phase 15: the queued cut-in request is played, then play goes on.
bool CGameActionScene::SceneCutin(Vyxlib::CTask*) {
    CutinField& cutins = m_Work.cutinField;
    switch (m_PhaseStep) {
    case 0:
        if (CActPlayable* player = GetLocalPlayer()) {
            player->SetLockOnTarget(nullptr);
        }
        // The back camera's move to the caster comes with the follow cameras: the request plays at once.
        m_PhaseStep = 2;
        break;
    case 2:
        (void)cutins.PopCutinRequest();
        m_PhaseStep = 3;
        break;
    case 3:
        if (!cutins.IsCutin()) {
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

// Phase 10: the next group's entrance. Its character sets load behind the loading indicator, the
// type-22 areas keyed by the flow's story value place their groups, the bodies of the player-bodied
// enemies are built, a cut-in that waits for a background change plays around it, then the party stands
// at the group's start and the mission's start production shows again.
bool CGameActionScene::SceneGroupAppear(Vyxlib::CTask* host) {
    const ActionStageUiHooks& ui = GetActionStageUiHooks();
    CEventCtrl& events = m_Work.eventCtrl;
    CEnemyCtrl& enemies = m_Work.enemyCtrl;
    const std::int32_t index = events.GetStageIndex();
    bool update = true;
    switch (m_PhaseStep) {
    case 0:
        m_Hud->CloseTalkWindow();
        events.ClearFlags(kEvPhaseMark);
        m_Hud->SaveVisible();
        m_Hud->SetVisiblePreset(3);
        if (ui.startLoadingIndicator != nullptr) {
            ui.startLoadingIndicator();
        }
        m_PhaseStep = 1;
        break;
    case 1:
        // A set the hub started in the background comes in first.
        if ((GetSceneFlags() & kSceneCharaSetLoading) == 0) {
            m_PhaseStep = 2;
        }
        break;
    case 2:
        LoadCharaSetFiles(&m_Work.placement, index, index - 1, CMissionCtrl::GetCurrentStoryKind() == 6);
        m_PhaseStep = 3;
        break;
    case 3:
        if (UpdateCharaSetLoad() && m_files->IsLoadEnd()) {
            m_PhaseStep = 4;
        }
        break;
    case 4:
        if (events.ArmGroupTrigger(CMissionCtrl::GetCurrentStoryValue(), true)) {
            platform::os::DebugPrint("CGameActionScene: the groups of story value %d come in\n",
                                     CMissionCtrl::GetCurrentStoryValue());
            enemies.AppearSetup();
            enemies.CreateAnimInfo();
            m_PhaseStep = 5;
        } else {
            if (ui.closeLoadingIndicator != nullptr) {
                ui.closeLoadingIndicator();
            }
            m_Hud->RestoreVisible();
            ChangePhase(PLAY_PHASE_UPDATE);
        }
        break;
    case 5:
        enemies.WaitAnimInfo(true);
        if (enemies.IsAnimInfoRunning()) {
            break;
        }
        m_ProductionStep = 0;
        if (m_Work.cutinField.HasCutinAfterChangeBg()) {
            m_PhaseStep = 7;
        } else if (m_Work.cutinField.HasChangeBgAfterCutin()) {
            m_PhaseStep = 8;
        } else {
            if (FadeRaised()) {
                FadeIn();
            }
            m_PhaseStep = 6;
        }
        if (ui.closeLoadingIndicator != nullptr) {
            ui.closeLoadingIndicator();
        }
        break;
    case 6:
        if (!IsCutinRunning()) {
            m_PhaseStep = 9;
        }
        break;
    case 7:
        if (FuncCutinAfterChangeBg(host, &m_ProductionStep)) {
            m_PhaseStep = 9;
        }
        break;
    case 8:
        if (FuncChangeBgAfterCutin(host, &m_ProductionStep)) {
            m_PhaseStep = 9;
        }
        break;
    default:
        PlacePartyAtGroupStart();
        UpdateObjects();
        update = false;
        ChangePhase(PLAY_PHASE_EVENT_START);
        m_Work.talk.Activate(1);
        m_Hud->EnableActionUi();
        m_Hud->RestoreVisible();
        m_Hud->HidePart(kHudPauseMenu);
        if (!IsStoryMission()) {
            m_Hud->ShowMissionCall(GetPlayWork().party[0], CMissionCtrl::IsSpecialRuleMission());
        }
        events.SetFlags(kEvMainPlay);
        break;
    }
    if (update) {
        UpdateObjects();
    }
    return true;
}

namespace {

constexpr float kInterludeFadeFrames = 15.0f;
constexpr float kInterludeEffectWait = 30.0f;
constexpr FileId kStageEffectList = 14090;
constexpr FileId kCharaEffectListBase = 14091;
// The options' switch that skips the story events of cleared missions.
constexpr std::uint32_t kOptionSkipClearedStory = 1u << 5;

bool SkipClearedStory() {
    const PlayWork& play = GetPlayWork();
    const bool asked = (GetGameWork().optionFlags & kOptionSkipClearedStory) != 0 || play.skipStory != 0;
    return asked && play.missionAlreadyCleared != 0 && !CGameActionScene::IsStoryMission();
}

} // namespace

// Phase 11: a story interlude inside the mission. Behind a fade the stage stops drawing and updating
// and lets its effects go while the host runs the story task with its own; then the stage's effect lists
// and the party's come back, and the flow moves on (to the next group's entrance for a kind-6 entry).
bool CGameActionScene::SceneReloadEffect(Vyxlib::CTask* host) {
    CGameSceneWork& w = m_Work;
    bool update = true;
    switch (m_PhaseStep) {
    case 0:
        m_Hud->SaveVisible();
        m_Hud->SetVisiblePreset(1);
        m_PhaseStep = 1;
        break;
    case 1:
        if (!IsCutinRunning()) {
            if (!FadeRaised()) {
                ScreenFade::RaiseFade(0, kInterludeFadeFrames, 1.0f, 0, false);
            }
            m_PhaseStep = 2;
        }
        break;
    case 2:
        if (FadeRaised()) {
            m_PhaseStep = SkipClearedStory() ? 7 : 3;
        }
        break;
    case 3:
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
        if (m_PhaseTimer2 >= kInterludeEffectWait) {
            w.effectCtrl.Exit();
            w.effectLoader.Free();
            // The host sees the request after this update and runs the story task.
            SetSceneFlag(kSceneStoryDue);
            m_PhaseStep = 5;
        }
        update = false;
        break;
    case 5:
        if ((GetSceneFlags() & kSceneStoryDone) != 0) {
            ClearSceneFlag(kSceneStoryDue | kSceneStoryDone);
            w.effectCtrl.Init();
            if (m_ExtraBlocks[0] != nullptr) {
                w.effectCtrl.SetupBuffer(m_ExtraBlocks[0], static_cast<std::uint32_t>(kEffectHeapSize));
            }
            w.effectLoader.RequestLoad(kStageEffectList);
            w.effectLoader.SetSwapFile(kStageEffectList);
            for (const std::int32_t chara : GetPlayWork().party) {
                if (chara >= 0) {
                    w.effectLoader.RequestLoad(kCharaEffectListBase + chara);
                }
            }
            m_PhaseStep = 6;
        }
        update = false;
        break;
    case 6:
        if (w.effectLoader.IsLoaded()) {
            ClearSceneFlag(kSceneRebuilding);
            w.castThreadCtrl.ResetRegist();
            if (host != nullptr) {
                host->m_sync = 1;
            }
            FinishInterlude();
        }
        update = false;
        break;
    default:
        // Skipped: the stage shows again without the story.
        ScreenFade::LowerFade(0, kInterludeFadeFrames, 0.0f, 0, false);
        ClearSceneFlag(kSceneRebuilding);
        FinishInterlude();
        break;
    }
    if (update) {
        UpdateObjects();
    }
    return true;
}

void CGameActionScene::FinishInterlude() {
    CMissionCtrl::SetCurrentStoryIndex(CMissionCtrl::GetCurrentStoryIndex() + 1);
    if (CMissionCtrl::GetCurrentStoryKind() == 6) {
        m_Hud->HidePart(kHudPauseMenu);
        ChangePhase(PLAY_PHASE_GROUP_APPEAR);
    } else {
        m_Hud->EnableActionUi();
        m_Hud->RestoreVisible();
        ChangePhase(PLAY_PHASE_UPDATE);
    }
    SetupFieldEffectTable(true);
    m_ClearTargets = 1;
    m_Work.postEffect.ResetPreset();
    StartSound();
    SetupEnvSound();
}

// Phase 19: the stage plays on under the common pop-up (a tutorial tip) until it closes.
bool CGameActionScene::ScenePopup(Vyxlib::CTask*) {
    if (m_PhaseStep == 0) {
        m_PhaseStep = 1;
    } else if (!IsMissionPopupActive()) {
        m_Work.eventCtrl.SetMainPlay();
        ChangePhase(PLAY_PHASE_UPDATE);
    }
    UpdateObjects();
    return true;
}
