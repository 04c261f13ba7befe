/*
 * Takes a mission from its start to the choice of the scene that follows, as a state machine kept
 * in one atomic: Update handles the state it finds and stores the next, so start, load, play and
 * finish fall in separate updates. Play goes on until the scene's own Update returns false; a
 * story request parks the host behind a child task until a message brings it back. Finish exits
 * the scene, then turns its flags and the mission's progress into a scene number. The UI hooks are
 * optional, so they are tested for null before use.
 */
#include "Game/Task/TaskActionScene.h"

#include "Engine/File/LoadManager.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Trophy.h"
#include "Game/Scene/TrainingSwitch.h"
#include "Game/Task/Control.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr std::uint32_t kOptionContinueStory = 1u << 5;
constexpr std::int32_t kStageNumberCount = 88;

bool ContinueStoryAsked() {
    return (GetGameWork().optionFlags & kOptionContinueStory) != 0 || GetPlayWork().continueStory != 0;
}

bool IsStoryMission() {
    return CGameActionScene::IsStoryMission();
}

} // namespace

// More than a query: it can mark the retire, move the story to its last step and file a movie
// request, so it should run once per ending. The tests go in order, so a retired mission gives 13
// even if it was also cleared.
std::int32_t DecideActionExitScene(std::uint32_t sceneFlags) {
    PlayWork& play = GetPlayWork();
    if ((sceneFlags & kSceneRetire) != 0) {
        play.retire = 1;
        return 13;
    }
    if (play.missionCleared == 0) {
        return 16;
    }
    if (ContinueStoryAsked() && CMissionCtrl::IsMissionClear(play.mission) && !IsStoryMission()) {
        CMissionCtrl::AdvanceStoryToLast();
        if (!CMissionCtrl::HasFlaggedInfo()) {
            return 16;
        }
        return sMsnWrk.category == 3 ? 21 : 17;
    }
    const std::int32_t kind = CMissionCtrl::GetCurrentStoryKind();
    if (kind == 7) {
        // The request has to be in place before scene 23 is handed out; an event parameter of 4
        // asks for file 14390.
        RequestMovieScene(static_cast<std::uint32_t>(
            kStoryMovieFileBase + CMissionCtrl::GetStoryEventParam(CMissionCtrl::GetCurrentStoryIndex())));
        return 23;
    }
    // Kinds 0 to 4 give 15; 5, 6, 8 and up, and negative ones give 16.
    return kind >= 0 && kind <= 4 ? 15 : 16;
}

TActionScene::TActionScene() : m_ownScene(std::make_unique<CGameActionScene>()), m_scene(*m_ownScene) {}

TActionScene::TActionScene(CGameActionScene& scene) : m_scene(scene) {}

TActionScene::~TActionScene() = default;

std::uint32_t TActionScene::Init() {
    m_hostState.store(kActionHostStart);
    return Vyxlib::kTaskRun;
}

void TActionScene::Start() {
    m_scene.Init();
    // A mission record the flow already stands on is the one to play (a movie's or the menu's exit
    // leaves the index there); only a story step before it moves on.
    (void)CMissionCtrl::MoveStoryToPlay();
    m_stageWord = -1;
    PlayWork& play = GetPlayWork();
    // Noted before play begins, so a clear won in this run does not count as an earlier one.
    play.missionAlreadyCleared = CMissionCtrl::IsMissionClearOf(sMsnWrk.category, play.mission) ? 1 : 0;
}

void TActionScene::Finish() {
    // The sync walk must not reach an exited scene.
    m_sync = 0;
    m_scene.Exit();
    PlayWork& play = GetPlayWork();
    play.sceneEnded = 1;
    m_stageWord = -1;
    // Exit has already run when the flags are read. After a failed load the decision is skipped
    // altogether, so no retire is marked and the story does not move.
    SetNextScene(m_loadFailed != 0 ? 13 : DecideActionExitScene(m_scene.GetSceneFlags()));
}

bool TActionScene::Play() {
    return m_scene.Update(this);
}

std::uint32_t TActionScene::Update() {
    const ActionStageUiHooks& ui = GetActionStageUiHooks();
    switch (m_hostState.load()) {
    case kActionHostStart:
        Start();
        // A story mission loads behind the second wipe, the others behind the doors.
        if (IsStoryMission()) {
            if (ui.openWipe2 != nullptr) {
                ui.openWipe2();
            }
            if (ui.startLoadingIndicator != nullptr) {
                ui.startLoadingIndicator();
            }
        } else if (ui.startLoading != nullptr) {
            ui.startLoading();
        }
        m_hostState.store(kActionHostLoad);
        break;
    case kActionHostLoad: {
        if (!m_scene.Load(this)) {
            if (m_scene.IsLoadFailed()) {
                // Back to the menu with the loading failure shown; the stage never plays.
                m_loadFailed = 1;
                if (ui.showLoadFailure != nullptr) {
                    ui.showLoadFailure();
                }
                m_hostState.store(kActionHostFinish);
            }
            break;
        }
        const std::int32_t stage = GetPlayWork().stageNumber;
        // Stages 0 to 87 keep their number; 88 or a negative one becomes 0, since -1 stands for no
        // loaded stage.
        m_stageWord = stage >= 0 && stage < kStageNumberCount ? stage : 0;
        m_scene.Work().postEffect.Update();
        // The second wipe covered a story mission's load: it opens on the stage, or the stage stays
        // hidden behind it.
        if (IsStoryMission()) {
            if (ui.closeLoadingIndicator != nullptr) {
                ui.closeLoadingIndicator();
            }
            if (ui.closeWipe2 != nullptr) {
                ui.closeWipe2();
            }
        }
        const bool doorsReady = ui.isFusumaReady == nullptr || ui.isFusumaReady();
        // Outside the story the loading screen is ended in any case; a story mission ends it only
        // if the doors report ready, and a missing door hook counts as ready.
        if (ui.endLoading != nullptr && (!IsStoryMission() || doorsReady)) {
            ui.endLoading();
        }
        m_hostState.store(kActionHostPlay);
        break;
    }
    case kActionHostPlay:
        if (Play()) {
            if ((m_scene.GetSceneFlags() & kSceneStoryDue) != 0) {
                m_hostState.store(kActionHostStory);
            }
            CheckTrophyStage();
            break;
        }
        m_hostState.store(kActionHostFinish);
        // The doors shut over the stage unless a replay skips the loading screen or the menu follows.
        if (!(ContinueStoryAsked() && CMissionCtrl::HasFlaggedInfo() &&
              CMissionCtrl::IsMissionClear(GetPlayWork().mission))) {
            const bool loadingUp = ui.isLoadingActive != nullptr && ui.isLoadingActive();
            if (!loadingUp && (m_scene.GetSceneFlags() & kSceneRetire) == 0 && ui.startLoading != nullptr) {
                ui.startLoading();
            }
        }
        CheckTrophyStage();
        break;
    case kActionHostStory: {
        // Cleared first: left set, it would send the next played update straight back into the
        // interlude.
        m_scene.ClearSceneFlag(kSceneStoryDue);
        const StoryModeHooks& story = GetStoryModeHooks();
        Vyxlib::CTask* child = story.createStoryTask != nullptr ? story.createStoryTask() : nullptr;
        if (child == nullptr) {
            // No story mode: the interlude is over at once.
            m_scene.SetSceneFlag(kSceneStoryDone);
            m_hostState.store(kActionHostPlay);
            break;
        }
        AddChild(this, child, 16);
        return Vyxlib::kTaskChildrenOnly;
    }
    case kActionHostFinish:
        // Both waits are asked again on the next update; the scene is exited only once the doors
        // are ready and CancelRequest has returned true. A failed load comes through here too.
        if (ui.isFusumaReady != nullptr && !ui.isFusumaReady()) {
            break;
        }
        if (!CLoadManager::CancelRequest()) {
            break;
        }
        GetPlayWork().pauseRequest = 0;
        Finish();
        // Finish has set the next scene by now, so the parent is told with the choice already
        // made.
        if (m_parent != nullptr) {
            m_parent->PostMessage(0);
        }
        return Vyxlib::kTaskEnd;
    default:
        break;
    }
    return Vyxlib::kTaskRun;
}

void TActionScene::Sync() {
    const std::int32_t state = m_hostState.load();
    if (state == kActionHostLoad || state == kActionHostPlay) {
        m_scene.Sync();
    }
}

void TActionScene::Draw() {
    if (m_hostState.load() == kActionHostPlay) {
        m_scene.Draw();
    }
}

std::uint32_t TActionScene::OnMessage(std::uint32_t) {
    if (m_hostState.load() == kActionHostStory) {
        // The interlude ran its own effect controller: the stage's effects are the ones searched again.
        m_scene.Work().effectCtrl.MakeCurrent();
        m_scene.SetSceneFlag(kSceneStoryDone);
        m_hostState.store(kActionHostPlay);
    }
    return Vyxlib::kTaskRun;
}

CTaskTraining::CTaskTraining() {
    const PlayWork& play = GetPlayWork();
    const std::int32_t request = play.trainingStageRequest;
    // Requests 0 to 39 are taken; another value, such as -1 or 40, falls back to the stage number
    // current at construction.
    m_trainingStage = request >= 0 && request < kTrainingStageCount ? request : play.stageNumber;
}

void CTaskTraining::Start() {
    TActionScene::Start();
    PlayWork& play = GetPlayWork();
    play.musicNumber = 0;
    play.stageNumber = m_trainingStage;
    m_scene.SetTrainingMode(true);
    play.trainingActive = 1;
}

void CTaskTraining::Finish() {
    // Undone before the base's Finish, so the scene's Exit runs with training mode already off.
    m_scene.SetTrainingMode(false);
    GetPlayWork().trainingActive = 0;
    training::ClearSwitches();
    TActionScene::Finish();
}

std::uint32_t CTaskPrologue::Init() {
    m_messageCount = 0;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskPrologue::OnMessage(std::uint32_t) {
    // Counts none, one or more: 0 goes to 1, then to 2, and stays at 2.
    m_messageCount = m_messageCount != 0 ? 2 : 1;
    return Vyxlib::kTaskRun;
}
