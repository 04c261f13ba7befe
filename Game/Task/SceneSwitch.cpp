/*
 * Keeps the pending, current and previous scene ids in one file-local record, with -1 for none.
 * Requests overwrite the pending id and its payload; TControl::Update builds that scene's task,
 * then calls EnterNextScene to shift the ids.
 */
#include "Game/Task/SceneSwitch.h"

#include "Game/Global/GameWork.h"

namespace {

struct SceneSwitch {
    SCENE_ID next = 0;
    SCENE_ID current = -1;
    SCENE_ID previous = -1;
    std::int32_t trainingStage = -1;
    MovieRequest movie;
    SceneFlags flags;
};

SceneSwitch g_scenes;

} // namespace

void ResetSceneSwitch() {
    g_scenes = SceneSwitch{};
}

void StartSceneSwitch() {
    g_scenes.next = 0;
    g_scenes.current = -1;
    g_scenes.previous = -1;
    g_scenes.trainingStage = -1;
    g_scenes.flags = {};
}

void EnterNextScene() {
    // Order matters, as each id is read before it is overwritten: with current 0 and next 2, this
    // leaves previous 0, current 2, next -1.
    g_scenes.previous = g_scenes.current;
    g_scenes.current = g_scenes.next;
    g_scenes.next = -1;
}

void SetNextScene(SCENE_ID scene) {
    g_scenes.next = scene;
}

void RequestActionScene(std::int32_t kind) {
    g_scenes.trainingStage = -1;
    // The play kind is the play work's game mode: training (1) counts no play statistics.
    GetPlayWork().gameMode = kind;
    SetNextScene(kind == 1 ? 22 : 12);
}

SceneFlags& GetSceneFlags() {
    return g_scenes.flags;
}

void RequestMovieScene(std::uint32_t movieFileId) {
    g_scenes.movie = {movieFileId, 1, 1, 0, 1, 1};
    SetNextScene(23);
}

SCENE_ID GetNextScene() {
    return g_scenes.next;
}
SCENE_ID GetCurrentScene() {
    return g_scenes.current;
}
SCENE_ID GetPreviousScene() {
    return g_scenes.previous;
}
std::int32_t GetTrainingStageOverride() {
    return g_scenes.trainingStage;
}
// The request outlives the scene change, until another movie request or ResetSceneSwitch replaces
// it.
const MovieRequest& GetMovieRequest() {
    return g_scenes.movie;
}
