// The background change around a cut-in: the field is swapped to another stage number behind the
// second wipe, with the cut-in played before or after it. The area swap: the mission moves on to its
// next area behind a fade, the field kept or moved, the party re-placed or handed to another leader.
#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/CharaResourceSet.h"
#include "Engine/File/LocalizeFiles.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "platform/os/DebugLog.h"
#include "Game/Global/GameWork.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Sound/CriSound.h"
#include "Game/Scene/StageFiles.h"
#include "Source_Dx11/System/Task.h"

namespace {

using platform::os::DebugPrint;

// Stage ids from here on (the training stages) keep their stage files.
constexpr std::int32_t kStageIdKeptFiles = 131;

// Steps of the change; the cut-in-first order starts with its own two.
enum FieldChangeStep : std::uint32_t {
    kChangeStart = 0,
    kChangeWipe = 1,
    kChangeCovered = 2,
    kChangeRebuild = 3,
    kChangeWaitField = 4,
    kChangeLoadField = 5,
    kChangeShow = 6,
    kChangeCutin = 7,
    kChangeWaitCutin = 8,
    kChangePopFirst = 20,
    kChangeWaitFirst = 21,
};

void SetHostSync(Vyxlib::CTask* host, bool on) {
    if (host != nullptr) {
        host->m_sync = on ? 1 : 0;
    }
}

} // namespace

bool CGameActionScene::StepFieldChange(Vyxlib::CTask* host, std::uint32_t& step, bool fieldFirst) {
    CGameSceneWork& w = m_Work;
    PlayWork& play = GetPlayWork();
    const ActionStageUiHooks& ui = GetActionStageUiHooks();
    bool update = true;
    bool done = false;
    switch (step) {
    case kChangeStart:
        step = fieldFirst ? kChangeWipe : kChangePopFirst;
        break;
    case kChangePopFirst:
        (void)w.cutinField.PopChangeBgAfterCutin();
        step = kChangeWaitFirst;
        break;
    case kChangeWaitFirst:
        if (!IsCutinRunning()) {
            step = kChangeWipe;
        }
        break;
    case kChangeWipe:
        if (ui.openWipe2 != nullptr) {
            ui.openWipe2();
        }
        m_NewStageNumber = w.cutinField.GetChangeBgStage();
        step = kChangeCovered;
        break;
    case kChangeCovered:
        if (ui.isWipeCovering == nullptr || ui.isWipeCovering()) {
            // From here to the new field's set-up nothing updates: the registry stays empty and the
            // casts never meet a field that is being replaced.
            SetSceneFlag(kSceneRebuilding);
            SetHostSync(host, false);
            w.fieldEffectCtrl.Stop();
            const bool same = m_NewStageNumber < 0 || m_NewStageNumber == play.stageNumber;
            step = same ? kChangeLoadField : kChangeRebuild;
            update = false;
        }
        break;
    case kChangeRebuild:
        // The paths point into the stage file that goes now.
        UnbindPath();
        if (play.stageId < kStageIdKeptFiles) {
            m_files->FreeData(StageFileA(play.stageNumber));
            m_files->FreeData(StageFileB(play.stageNumber));
            m_files->FreeData(StageFileC(play.stageNumber));
        }
        w.fieldCtrl.Exit();
        play.stageNumber = m_NewStageNumber;
        w.fieldCtrl.Init(nullptr);
        w.fieldCtrl.SetCastRegistry(&w.castThreadCtrl);
        w.fieldCtrl.SetStage(play.stageId, play.stageNumber);
        step = kChangeWaitField;
        update = false;
        break;
    case kChangeWaitField:
        if (m_files->IsLoadEnd() && w.fieldCtrl.AfterLoad()) {
            step = kChangeLoadField;
        }
        update = false;
        break;
    case kChangeLoadField:
        LoadNewField();
        step = kChangeShow;
        update = false;
        break;
    case kChangeShow:
        // The registry starts empty: nothing registered while the sync was off, and the sync walk's reset
        // (while both workers wait) is the only one the render worker's lists allow.
        ClearSceneFlag(kSceneRebuilding);
        SetHostSync(host, true);
        // A boss's group entrance keeps its warning up behind the change, in either order.
        m_Hud->CloseBossWarning();
        step = fieldFirst ? kChangeCutin : kChangeWaitCutin;
        break;
    case kChangeCutin:
        (void)w.cutinField.PopCutinAfterChangeBg();
        m_Hud->DisableActionUi();
        m_Hud->SaveVisible();
        m_Hud->SetVisiblePreset(1);
        step = kChangeWaitCutin;
        break;
    case kChangeWaitCutin:
        if (!IsCutinRunning()) {
            if (fieldFirst) {
                m_Hud->EnableActionUi();
                m_Hud->RestoreVisible();
            }
            done = true;
        }
        break;
    default:
        step = kChangeStart;
        break;
    }
    if (update) {
        UpdateObjects();
    }
    return done;
}

void CGameActionScene::LoadNewField() {
    CGameSceneWork& w = m_Work;
    if (m_ExtraBlocks[1] != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_ExtraBlocks[1]);
        m_ExtraBlocks[1] = nullptr;
    }
    const std::uint32_t size = w.fieldCtrl.GetLoadSize();
    void* block = size > 0 ? AllocExtraBlock(1, size, "field") : nullptr;
    w.fieldCtrl.Load(block, block != nullptr ? size : 0);
    SetupFieldEffects();
    BindPath();
    w.fieldEffectCtrl.Start();
    if (m_StageIndex == 0) {
        w.gimmickCtrl.SetupPlacementObjects(w.placement, true);
    }
    SetupStageLook();
    w.postEffect.ResetPreset();
    // The characters stand on the new field's collision from the next update on.
    w.playerCtrl.ResetTouchData();
}

bool CGameActionScene::FuncCutinAfterChangeBg(Vyxlib::CTask* host, std::uint32_t* step) {
    return step != nullptr && StepFieldChange(host, *step, true);
}

bool CGameActionScene::FuncChangeBgAfterCutin(Vyxlib::CTask* host, std::uint32_t* step) {
    return step != nullptr && StepFieldChange(host, *step, false);
}

bool CGameActionScene::SceneCutinAfterChangeBg(Vyxlib::CTask* host) {
    if (StepFieldChange(host, m_PhaseStep, true)) {
        ChangePhase(PLAY_PHASE_UPDATE);
    }
    return true;
}

bool CGameActionScene::SceneChangeBgAfterCutin(Vyxlib::CTask* host) {
    if (StepFieldChange(host, m_PhaseStep, false)) {
        ChangePhase(PLAY_PHASE_UPDATE);
    }
    return true;
}

namespace {

// The area swap's steps.
enum AreaSwapStep : std::uint32_t {
    kSwapWaitCutin = 0,
    kSwapHideUi = 1,
    kSwapQuiet = 2,
    kSwapFadeOut = 3,
    kSwapCovered = 4,
    kSwapWaitSets = 5,
    kSwapNextArea = 6,
    kSwapWaitUi = 7,
    kSwapEffects = 8,
    kSwapWaitEffects = 9,
    kSwapField = 10,
    kSwapWaitField = 11,
    kSwapSetup = 12,
    kSwapWaitParty = 13,
    kSwapCutinSets = 14,
    kSwapBindCutins = 15,
    kSwapShow = 16,
    kSwapPlay = 17,
    kSwapStory = 18,
};

constexpr float kSwapFadeFrames = 30.0f;
constexpr std::int32_t kPlayableLimit = 70;
constexpr FileId kSwapEffectList = 14090;
constexpr FileId kSwapEffectList2 = 15051;
// The cut-in set files the swap gives back: 23 from 10395 and 37 from 15610.
constexpr FileId kCutinSetFirst = 10395;
constexpr std::int32_t kCutinSetFirstCount = 23;
constexpr FileId kCutinSetSecond = 15610;
constexpr std::int32_t kCutinSetSecondCount = 37;
constexpr std::int32_t kFlowKindSingle = 6;
constexpr std::int32_t kFlowKindStory = 2;

// The enemies stand on the new field's collision as the party does.
void TouchNewField(CActCharacter* chara, CFieldCtrl& field) {
    if (chara == nullptr || !chara->HasParts()) {
        return;
    }
    if (!field.IsVirtual()) {
        chara->SetTouchData(field.GetCollision0(), field.GetCollision1(), field.GetCollision2());
    } else {
        chara->SetTouchDataAlt(field.GetVirtualCollision());
    }
    chara->SetTouchDataCommon(field.GetVirtualCollision());
}

} // namespace

std::int32_t CGameActionScene::StageNumberOfIndex(std::int32_t index, std::int32_t current) {
    const std::int32_t stage = CMissionCtrl::GetInfoStageID(index);
    return stage >= 0 ? stage : current;
}

// Step 6's party part: a mission that names another leader for the new area hands the party over.
void CGameActionScene::SwapAreaLeader(std::int32_t index) {
    PlayWork& play = GetPlayWork();
    const MissionInfo* info = index >= 0 && index < sMsnWrk.infoCount && sMsnWrk.info != nullptr
                                  ? &sMsnWrk.info[index]
                                  : nullptr;
    const std::int32_t leader = info != nullptr ? info->chara[0] : -1;
    if (play.missionCleared != 0 || leader < 0 || leader >= kPlayableLimit || leader == play.party[0]) {
        return;
    }
    const std::int32_t old = play.party[0];
    if (old >= 0) {
        ReleaseCharaSet(old, true);
    }
    SetSceneFlag(kSceneLeaderChanged);
    play.party[0] = leader;
    m_Hud->ChangeLeaderPictures(old, leader);
    for (std::size_t k = 0; k < 2; ++k) {
        if (old >= 0 && old < kCharasWithFiles) {
            m_files->FreeData(kCharaFileBases[k] + old);
        }
        m_Loaded.partyFiles[k] = leader < kCharasWithFiles ? kCharaFileBases[k] + leader : -1;
        RequestFile(m_Loaded.partyFiles[k]);
    }
    DebugPrint("CGameActionScene::SceneSwapArea: leader %d hands over to %d\n", old, leader);
}

// Step 10: a new area on another stage number moves the field, the gimmicks and the route graph.
void CGameActionScene::SwapAreaField() {
    CGameSceneWork& w = m_Work;
    PlayWork& play = GetPlayWork();
    UnbindPath();
    if (play.stageId < kStageIdKeptFiles) {
        m_files->FreeData(StageFileA(play.stageNumber));
        m_files->FreeData(StageFileB(play.stageNumber));
        m_files->FreeData(StageFileC(play.stageNumber));
    }
    w.gimmickCtrl.Exit();
    w.fieldCtrl.Exit();
    w.enemyCtrl.SetRouteGraph(nullptr);
    w.routeGraph.Clear();
    if (m_RouteGraphFileId >= 0) {
        m_files->FreeData(m_RouteGraphFileId);
    }
    play.stageNumber = m_NewStageNumber;
    w.fieldCtrl.Init(nullptr);
    w.fieldCtrl.SetCastRegistry(&w.castThreadCtrl);
    w.fieldCtrl.SetStage(play.stageId, play.stageNumber);
    w.gimmickCtrl.Reset();
    w.gimmickCtrl.SetStage(-1);
    RequestFile(m_RouteGraphFileId);
    SetSceneFlag(kSceneStageChanged);
}

// Step 12: the new area's field (when it moved), events and party.
void CGameActionScene::SetupSwappedArea() {
    CGameSceneWork& w = m_Work;
    PlayWork& play = GetPlayWork();
    const std::uint32_t flags = GetSceneFlags();
    if ((flags & kSceneStageChanged) != 0) {
        LoadNewField();
        BindRouteGraph();
        for (std::int32_t i = 0; i < w.enemyCtrl.GetNum(); ++i) {
            TouchNewField(w.enemyCtrl.GetActor(i), w.fieldCtrl);
        }
    }
    w.eventCtrl.SwapArea(m_StageIndex, play.stageNumber, w.fieldCtrl.GetCurrent());
    BindEnemyStageLinks();
    if ((flags & (kSceneLeaderChanged | kSceneSwapMark)) == 0) {
        for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
            CActCharacter* member = w.playerCtrl.GetActor(i);
            if (member == nullptr) {
                continue;
            }
            Vector4 pos;
            Vector4 rot;
            member->GetPos(&pos);
            member->GetRot(&rot);
            GetStartPosition(&pos, &rot, i, false);
            member->SetPos(pos);
            member->SetRot(rot);
            member->SetGroundState(0);
            member->SetAction(0, 0);
        }
    } else {
        CreatePlayer();
    }
}

// Phase 12: the area is left through its exit; the mission goes on in its next area behind a fade.
bool CGameActionScene::SceneSwapArea(Vyxlib::CTask* host) {
    CGameSceneWork& w = m_Work;
    PlayWork& play = GetPlayWork();
    const ActionStageUiHooks& ui = GetActionStageUiHooks();
    CActPlayable* player = GetLocalPlayer();
    bool update = false;
    switch (m_PhaseStep) {
    case kSwapWaitCutin:
        update = true;
        if (!IsCutinRunning() && !w.cutinField.HasCutin() &&
            (player == nullptr || !player->IsAction(kCutinActionKind, -1))) {
            m_PhaseStep = kSwapHideUi;
        }
        break;
    case kSwapHideUi:
        update = true;
        w.playerCtrl.SaveControlMode(kControlModeProduction);
        m_Hud->DisableActionUi();
        m_Hud->SaveVisible();
        m_Hud->SetVisiblePreset(5);
        m_PhaseStep = kSwapQuiet;
        break;
    case kSwapQuiet:
        update = true;
        if (!IsCutinRunning()) {
            m_BgmStarted = 0;
            (void)CriLib::CSound::StopByAcb(kStageTalkBank);
            // A talk still running is cut with the music's level given back, or the area's own talk
            // could not start and the fade would wait on it; one held for a play start that never came
            // (a retry's) is let go, or the area's talk would never step.
            w.talk.Pause();
            w.talk.Stop(false);
            w.talk.SetHalted(false);
            if (CMissionCtrl::GetCurrentStoryKind() == kFlowKindSingle && w.talk.HasTalk()) {
                (void)w.talk.Activate(2);
            }
            m_PhaseStep = kSwapFadeOut;
        }
        break;
    case kSwapFadeOut:
        update = true;
        if (!w.talk.IsTalking()) {
            ScreenFade::RaiseFade(0, kSwapFadeFrames, 1.0f, 0, false);
            m_PhaseStep = kSwapCovered;
        }
        break;
    case kSwapCovered:
        update = true;
        if ((ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0) {
            if (ui.startLoading != nullptr) {
                ui.startLoading();
            }
            w.fieldEffectCtrl.Stop();
            // The party's and the player-bodied enemies' dress goes with them into the next area.
            w.playerCtrl.StoreCharaState();
            w.enemyCtrl.StoreCharaState();
            w.enemyCtrl.SetEnableAll(true);
            m_ZoneMarkers.Clear(m_ZoneLinks);
            // From here to the new area's set-up nothing updates, draws or hands over.
            SetSceneFlag(kSceneRebuilding);
            SetHostSync(host, false);
            update = false;
            m_PhaseStep = kSwapWaitSets;
        }
        break;
    case kSwapWaitSets:
        if ((GetSceneFlags() & kSceneCharaSetLoading) == 0) {
            m_PhaseStep = kSwapNextArea;
        }
        break;
    case kSwapNextArea: {
        ++m_StageIndex;
        ++m_AreaCount;
        LoadCharaSetFiles(&w.placement, m_StageIndex, m_StageIndex - 1,
                          CMissionCtrl::GetCurrentStoryKind() == kFlowKindSingle);
        ClearSceneFlag(kSceneLeaderChanged | kSceneSwapMark);
        SwapAreaLeader(m_StageIndex);
        w.itemCtrl.VanishAll();
        w.effectLoader.Free();
        w.effectCtrl.Exit();
        w.effectCtrl.Init();
        if (m_ExtraBlocks[0] != nullptr) {
            w.effectCtrl.SetupBuffer(m_ExtraBlocks[0], static_cast<std::uint32_t>(kEffectHeapSize));
        }
        for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
            RequestCharaSet(play.party[i], static_cast<std::uint32_t>(i));
        }
        CutinField::ReleaseCasts();
        CutinField::InitCasts();
        for (std::int32_t i = 0; i < kCutinSetFirstCount; ++i) {
            m_files->FreeData(kCutinSetFirst + i);
        }
        for (std::int32_t i = 0; i < kCutinSetSecondCount; ++i) {
            m_files->FreeData(kCutinSetSecond + i);
        }
        m_Loaded.cutinSetCount = 0;
        m_Hud->RequestActionUiReload(*m_files, m_StageIndex);
        ReloadLocalizeFiles();
        m_PhaseStep = kSwapWaitUi;
        break;
    }
    case kSwapWaitUi:
        if (m_Hud->CreateActionUiAfterReload(*m_files)) {
            m_PhaseStep = kSwapEffects;
        }
        break;
    case kSwapEffects:
        w.effectLoader.RequestLoad(kSwapEffectList);
        w.effectLoader.SetSwapFile(kSwapEffectList);
        w.effectLoader.RequestLoad(kSwapEffectList2);
        m_PhaseStep = kSwapWaitEffects;
        break;
    case kSwapWaitEffects:
        if (w.effectLoader.IsLoaded()) {
            m_PhaseStep = kSwapField;
        }
        break;
    case kSwapField:
        if (UpdateCharaSetLoad() && m_files->IsLoadEnd()) {
            m_NewStageNumber = StageNumberOfIndex(m_StageIndex, play.stageNumber);
            if (m_NewStageNumber == play.stageNumber) {
                m_PhaseStep = kSwapSetup;
            } else {
                SwapAreaField();
                m_PhaseStep = kSwapWaitField;
            }
        }
        break;
    case kSwapWaitField:
        if (m_files->IsLoadEnd() && w.fieldCtrl.AfterLoad() && w.gimmickCtrl.LoadObjectTable(-1)) {
            m_PhaseStep = kSwapSetup;
        }
        break;
    case kSwapSetup:
        SetupSwappedArea();
        m_PhaseStep = kSwapWaitParty;
        break;
    case kSwapWaitParty:
        if (WaitPlayerSetup(host)) {
            m_PhaseStep = kSwapCutinSets;
        }
        break;
    case kSwapCutinSets:
        m_CutinSets = {};
        m_PhaseStep = RequestCutinSets() && m_Loaded.cutinSetCount > 0 ? kSwapBindCutins : kSwapShow;
        break;
    case kSwapBindCutins:
        if (m_files->IsLoadEnd()) {
            CutinField::CreateCutinCasts();
            m_PhaseStep = kSwapShow;
        }
        break;
    case kSwapShow:
        // As in the field change, the registry is empty and only the sync walk resets it.
        ClearSceneFlag(kSceneRebuilding);
        SetHostSync(host, true);
        update = true;
        RequestDefaultCamera();
        m_PhaseStep = kSwapPlay;
        break;
    case kSwapPlay: {
        SetupCameraTarget();
        w.postEffect.ResetPreset();
        w.cameraCtrl.m_BackCamera.Reset();
        w.playerCtrl.RestoreControlMode();
        m_Hud->EnableActionUi();
        m_Hud->RestoreVisible();
        const std::uint32_t flags = GetSceneFlags();
        ClearSceneFlag(kSceneStageChanged | kSceneLeaderChanged | kSceneSwapMark);
        ReleasePartyEffects();
        if (ui.endLoading != nullptr) {
            ui.endLoading();
        }
        DebugPrint("CGameActionScene::SceneSwapArea: area %d on stage number %d\n", m_StageIndex,
                   play.stageNumber);
        StartSound();
        const std::int32_t kind = CMissionCtrl::GetCurrentStoryKind();
        if ((flags & kSceneLeaderChanged) != 0) {
            m_Hud->SetVisiblePreset(2);
            ChangePhase(PLAY_PHASE_RESTART);
        } else if (kind == kFlowKindStory) {
            m_PhaseStep = kSwapStory;
        } else if (kind == kFlowKindSingle) {
            ChangePhase(PLAY_PHASE_GROUP_APPEAR);
        } else {
            ScreenFade::LowerFade(0, kSwapFadeFrames, 0.0f, 0, false);
            ChangePhase(PLAY_PHASE_UPDATE);
        }
        break;
    }
    case kSwapStory:
        ChangePhase(PLAY_PHASE_RELOAD_EFFECT);
        break;
    default:
        m_PhaseStep = kSwapWaitCutin;
        break;
    }
    if (update) {
        UpdateObjects();
    }
    return true;
}
