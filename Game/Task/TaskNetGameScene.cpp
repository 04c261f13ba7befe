/*
 * Runs the online scene through the shared host's states: start, load, play, then a wait on the
 * doors before the exit. Update is replaced as a whole, so the base's interlude and its exit
 * decision are not used here, and Finish leads to scene 13 whatever the result.
 */
#include "Game/Task/TaskNetGameScene.h"

#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Task/Control.h"

namespace {

// This host's state 3: play is over and the doors are awaited.
constexpr ActionHostState kNetHostDoors = kActionHostStory;

} // namespace

// The base only binds its reference to m_netScene, which is constructed after it.
TNetGameScene::TNetGameScene() : TActionScene(m_netScene) {}

void TNetGameScene::Start() {
    PlayWork& play = GetPlayWork();
    play.stageId = kStage;
    CMissionCtrl::SetMission(0);
    GameWork& game = GetGameWork();
    game.partner[0] = -1;
    game.partner[1] = -1;
    m_frames = 0;
    m_scene.Init();
}

void TNetGameScene::Finish() {
    m_sync = 0;
    m_scene.Exit();
    SetNextScene(13);
}

std::uint32_t TNetGameScene::Update() {
    const ActionStageUiHooks& ui = GetActionStageUiHooks();
    switch (m_hostState.load()) {
    case kActionHostStart:
        Start();
        if (ui.startLoading != nullptr) {
            ui.startLoading();
        }
        m_hostState.store(kActionHostLoad);
        break;
    case kActionHostLoad:
        if (!m_scene.Load(this)) {
            break;
        }
        if (ui.endLoading != nullptr) {
            ui.endLoading();
        }
        m_hostState.store(kActionHostPlay);
        break;
    case kActionHostPlay:
        if (Play()) {
            break;
        }
        if (ui.startLoading != nullptr && !(ui.isLoadingActive != nullptr && ui.isLoadingActive())) {
            ui.startLoading();
        }
        m_hostState.store(kNetHostDoors);
        break;
    default:
        // Updates 1 to 5 in this state leave at once and the 6th asks the doors; a no starts the
        // count again from 0.
        if (++m_frames < kDoorPoll) {
            break;
        }
        m_frames = 0;
        if (ui.isFusumaReady != nullptr && !ui.isFusumaReady()) {
            break;
        }
        Finish();
        if (m_parent != nullptr) {
            m_parent->PostMessage(0);
        }
        return Vyxlib::kTaskEnd;
    }
    return Vyxlib::kTaskRun;
}
