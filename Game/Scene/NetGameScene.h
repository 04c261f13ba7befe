#pragma once
// The action scene of online play: the action scene unchanged. What differs online lives in the base
// scene's tests of the online flag and in the network characters.

#include "Game/Scene/GameActionScene.h"

class CNetGameScene : public CGameActionScene {
public:
    CNetGameScene() = default;
};
