// The play phases that hand the control to a production and come back to play.
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/GameActionScene.h"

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
