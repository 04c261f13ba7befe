// The background change around a cut-in: the field is swapped to another stage number behind the
// second wipe, with the cut-in played before or after it.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Scene/StageFiles.h"
#include "Source_Dx11/System/Task.h"

namespace {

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
    case kChangeLoadField: {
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
        w.postEffect.SetPreset(play.stageNumber);
        w.postEffect.ResetPreset();
        step = kChangeShow;
        update = false;
        break;
    }
    case kChangeShow:
        ClearSceneFlag(kSceneRebuilding);
        w.castThreadCtrl.ResetRegist();
        SetHostSync(host, true);
        step = fieldFirst ? kChangeCutin : kChangeWaitCutin;
        break;
    case kChangeCutin:
        (void)w.cutinField.PopCutinAfterChangeBg();
        m_Hud->SaveVisible();
        m_Hud->SetVisiblePreset(1);
        step = kChangeWaitCutin;
        break;
    case kChangeWaitCutin:
        if (!IsCutinRunning()) {
            if (fieldFirst) {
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
