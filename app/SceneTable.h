#pragma once
// The program's scene table: the task each SCENE_ID creates. The composition root hands it to the
// top controller before the controller first runs.

#include "Game/Task/Control.h"

#include <span>

std::span<const SceneEntry, kSceneCount> GetSceneTable();
