/*
 * Ties each scene number to a log name and a function that creates that scene's task, and hands
 * the table out as a read-only view. A row's position is its scene number, so inserting or
 * removing a row shifts the scenes after it. Building the table creates no task; that happens when
 * a row's function is called.
 */
#include "app/SceneTable.h"

#include "Adv/TaskAdventure.h"
#include "Game/Task/LoadStaticData.h"
#include "Game/Task/TaskActionScene.h"
#include "Game/Task/TaskNetGameScene.h"
#include "Menu/Task/TaskCopyRight.h"
#include "Menu/Task/TaskEnding.h"
#include "Menu/Task/TaskFirstCheck.h"
#include "Menu/Task/TaskLogo.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "Menu/Task/TaskMovieScenes.h"
#include "Menu/Task/TaskResult.h"
#include "Menu/Task/TaskTitle.h"
#include "Movie/TaskMovie.h"

namespace {

// One instance per scene class gives the table a creating function for it. T must convert to
// Vyxlib::CTask and need no constructor arguments.
template <typename T> Vyxlib::CTask* Make() {
    return new T;
}

// The scene tasks by SCENE_ID, with the class name each switch logs. Each subsystem enters its scene
// tasks here as they are built; an id without an entry creates nothing (scene 8 never has one).
const SceneEntry kSceneTable[kSceneCount] = {
    {"TLoadStaticData", Make<TLoadStaticData>},
    {"TReLoadStaticData", Make<TReLoadStaticData>},
    {"CTaskCopyRight", Make<CTaskCopyRight>},
    {"CTaskFirstCheck", Make<CTaskFirstCheck>},
    {"CTaskClientLogo", Make<CTaskClientLogo>},
    {"CTaskBrandLogo", Make<CTaskBrandLogo>},
    {"CTaskVyxLogo", Make<CTaskVyxLogo>},
    {"CTaskCriLogo", Make<CTaskCriLogo>},
    {nullptr, nullptr},
    {"CTaskOpMovie", Make<CTaskOpMovie>},
    {"CTaskTitleQVX", Make<CTaskTitleQVX>},
    {"CTaskPrologue", Make<CTaskPrologue>},
    {"TActionScene", Make<TActionScene>},
    {"CTaskMenuQVX", Make<CTaskMenuQVX>},
    {"TNetGameScene", Make<TNetGameScene>},
    {"CTaskAdventure", Make<CTaskAdventure>},
    {"CTaskResult", Make<CTaskResult>},
    {"CTaskEnding", Make<CTaskEnding>},
    {"CTaskArcadeEnding", Make<CTaskArcadeEnding>},
    {"CTaskAutoSave", Make<CTaskAutoSave>},
    {"CTaskStartDemo", Make<CTaskStartDemo>},
    {"CTaskPromotionVideo", Make<CTaskPromotionVideo>},
    {"CTaskTraining", Make<CTaskTraining>},
    {"CTaskMovie",
     []() -> Vyxlib::CTask* {
         // The request is read when the scene is created, not when the table is built, so it has
         // to be filled in before the switch to this scene.
         const MovieRequest& movie = GetMovieRequest();
         return new CTaskMovie(movie.fileId, movie.setting1, movie.setting2, movie.setting3, movie.setting4,
                               movie.setting5);
     }},
    {"CTaskZemraLogo", Make<CTaskZemraLogo>},
};

} // namespace

// The view points at static storage, so it stays valid after the call and nothing is copied.
std::span<const SceneEntry, kSceneCount> GetSceneTable() {
    return std::span<const SceneEntry, kSceneCount>(kSceneTable);
}
