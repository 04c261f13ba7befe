#include "Game/Scene/FinalBattle/TaskFinalBattle.h"

#include "Game/Global/GameWork.h"
#include "Game/Task/Control.h"

namespace {

constexpr std::int32_t kMovieScene = 23;
constexpr std::int32_t kResultScene = 16;

} // namespace

CTaskFinalBattle::CTaskFinalBattle() : TActionScene(m_battle) {
    GetPlayWork().finalBattle = 1;
    final_battle::SetFinalBattleWon(false);
}

CTaskFinalBattle::~CTaskFinalBattle() { GetPlayWork().finalBattle = 0; }

void CTaskFinalBattle::Finish() {
    m_sync = 0;
    m_scene.Exit();
    PlayWork& play = GetPlayWork();
    play.sceneEnded = 1;
    const std::uint32_t flags = m_loadFailed != 0 ? kSceneRetire : m_scene.GetSceneFlags();
    // The battle's flow plays no story movie of its own: such an entry ends in the result.
    const std::int32_t next = DecideActionExitScene(flags);
    SetNextScene(next == kMovieScene ? kResultScene : next);
}
