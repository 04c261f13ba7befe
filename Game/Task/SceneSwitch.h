#pragma once
// The program's scene switch: the scene requested for the top controller's next update, the current and
// the previous one, and what the requests carry. Game code asks and requests here; the top controller
// (Game/Task/Control) makes the requested scene's task and moves the switch on.

#include <cstdint>

using SCENE_ID = std::int32_t;

struct MovieRequest {
    std::uint32_t fileId = 0;
    std::uint8_t setting1 = 0;
    std::uint8_t setting2 = 0;
    std::uint32_t setting3 = 0;
    std::uint8_t setting4 = 0;
    std::uint8_t setting5 = 0;
};

// The two flags the training and action scenes read; TControl::Init clears both.
struct SceneFlags {
    std::uint32_t training = 0;
    std::uint8_t action = 0;
};
SceneFlags& GetSceneFlags();

// The last request before the controller's next update wins.
void SetNextScene(SCENE_ID scene);
void RequestActionScene(std::int32_t kind);
void RequestMovieScene(std::uint32_t movieFileId);

SCENE_ID GetNextScene();
SCENE_ID GetCurrentScene();
SCENE_ID GetPreviousScene();
std::int32_t GetTrainingStageOverride();
const MovieRequest& GetMovieRequest();

// The controller's side. A new control: no scene, no request, nothing carried.
void ResetSceneSwitch();
// Its Init: scene 0 requested, none current or previous, the flags cleared (the movie request kept).
void StartSceneSwitch();
// After its update made the requested scene's task: that scene is current, none is requested.
void EnterNextScene();
