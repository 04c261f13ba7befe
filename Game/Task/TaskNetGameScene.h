#pragma once
// Scene 14: the host task of the online scene. It plays mission 0 on the first of the stages the
// enemies' routes serve, with no partners, and goes back to the menu hub once the doors have shut.
// Nothing in the present flows asks for scene 14.

#include "Game/Scene/NetGameScene.h"
#include "Game/Task/TaskActionScene.h"

#include <cstdint>

class TNetGameScene : public TActionScene {
public:
    static constexpr std::int32_t kStage = 563;
    // The doors are asked every this many frames once play has ended.
    static constexpr std::int32_t kDoorPoll = 6;

    TNetGameScene();

    std::uint32_t Update() override;
    void Start() override;
    void Finish() override;

private:
    CNetGameScene m_netScene;
    std::int32_t m_frames = 0;
};
