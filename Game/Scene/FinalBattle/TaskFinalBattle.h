#pragma once
// The host task of the final battle: the action scene's host over the final battle's scene. While one
// lives the final battle is active (the characters switch to their final-battle behaviour). No scene
// id names it: a mode that wants the battle constructs it.

#include "Game/Scene/FinalBattle/FinalBattleScene.h"
#include "Game/Task/TaskActionScene.h"

class CTaskFinalBattle : public TActionScene {
public:
    CTaskFinalBattle();
    ~CTaskFinalBattle() override;

    void Finish() override;
    CFinalBattleScene& BattleScene() { return m_battle; }

private:
    CFinalBattleScene m_battle;
};
