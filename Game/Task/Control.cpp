#include "Game/Task/Control.h"

#include "Adv/TaskAdventure.h"
#include "AppMaterial/AppMaterial.h"
#include "Engine/Effect/ForcusResolve.h"
#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Trophy.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/GlobalLight.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/LoadStaticData.h"
#include "Game/Task/TaskCommon.h"
#include "GameRender/AppActionEffect.h"
#include "Menu/Task/TaskCopyRight.h"
#include "Menu/Task/TaskEnding.h"
#include "Menu/Task/TaskFirstCheck.h"
#include "Menu/Task/TaskLogo.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "Menu/Task/TaskMovieScenes.h"
#include "Menu/Task/TaskTitle.h"
#include "Movie/TaskMovie.h"
#include "Source_Dx11/Io/SystemText.h"
#include "platform/os/DebugLog.h"
#include "Ui/CommonUiCtrl.h"

#include <algorithm>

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

// The scene tasks by SCENE_ID, with the class name each switch logs. Each subsystem enters its scene
// tasks here as they are built; an id without an entry creates nothing (scene 8 never has one).
struct SceneEntry {
    const char* name;
    SceneTaskFactory factory;
};

template <typename T> Vyxlib::CTask* Make() {
    return new T;
}

SceneEntry g_sceneFactories[kSceneCount] = {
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
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"CTaskMenuQVX", Make<CTaskMenuQVX>},
    {nullptr, nullptr},
    {"CTaskAdventure", Make<CTaskAdventure>},
    {nullptr, nullptr},
    {"CTaskEnding", Make<CTaskEnding>},
    {"CTaskArcadeEnding", Make<CTaskArcadeEnding>},
    {"CTaskAutoSave", Make<CTaskAutoSave>},
    {"CTaskStartDemo", Make<CTaskStartDemo>},
    {"CTaskPromotionVideo", Make<CTaskPromotionVideo>},
    {nullptr, nullptr},
    {"CTaskMovie",
     []() -> Vyxlib::CTask* {
         const MovieRequest& movie = g_scenes.movie;
         return new CTaskMovie(movie.fileId, movie.setting1, movie.setting2, movie.setting3, movie.setting4,
                               movie.setting5);
     }},
    {"CTaskZemraLogo", Make<CTaskZemraLogo>},
};

} // namespace

// Game services start here in their fixed order, and stop in the destructor, as their subsystems are built.
TControl::TControl() {
    // A new control starts with no scene: the scene queries must not answer an earlier run's until
    // its first switch (benchmarks and tests boot several times in one process).
    g_scenes = SceneSwitch{};
    AppMaterial::Setup();
    RegisterAppPostEffectShaders();
    InitAppActionEffectGlobal();
    InitAppPostEffect();
    MemoryCtrl::Init();
    CGameCom::InitSystemWork();
    SetTrophyEnable(true);
    GlobalLight::Reset();
    CLoadManager::Init();
    ScreenFade::Init();
    ResetFocusLevel();
    ForcusResolve::Initialize();
    CDefSound::Init();
    CResManager::MakeBuffer();
    CMissionCtrl::Init();
    RegisterActCastPoolKind();
}

TControl::~TControl() {
    // The loader threads write the record table and the file cache: they stop before anything frees.
    CLoadManager::Exit();
    CGameSaveCtrl::Exit();
    CMissionCtrl::Exit();
    GetCommonUiCtrl().Exit(); // before the resource blocks its layouts use go
    AppMaterial::Cleanup();
    ExitAppPostEffect();
    CMovie::ExitLibrary();
    Vyxlib::ReleaseSystemText();
    CDefSound::Exit();
    CResManager::Exit();
    ScreenFade::Exit();
    ForcusResolve::Exit();
    CFileNameInfo::Exit();
    MemoryCtrl::Exit();
}

std::uint32_t TControl::Init() {
    g_scenes.next = 0;
    g_scenes.current = -1;
    g_scenes.previous = -1;
    g_scenes.trainingStage = -1;
    g_scenes.flags = {};
    return Vyxlib::kTaskRun;
}

std::uint32_t TControl::Update() {
    if (g_scenes.next == -1) {
        return Vyxlib::kTaskRun;
    }
    if (g_scenes.current == 0 && g_scenes.next != 0) {
        AddChild(this, new CTaskCommon, kPriorityCommon);
        AddChild(this, new CTaskCommonBack, kPriorityCommonBack);
    }
    const SceneEntry* entry = g_scenes.next >= 0 && g_scenes.next < kSceneCount &&
                                      g_sceneFactories[g_scenes.next].factory != nullptr
                                  ? &g_sceneFactories[g_scenes.next]
                                  : nullptr;
    CTask* scene = entry != nullptr ? entry->factory() : nullptr;
    if (scene != nullptr) {
        platform::os::DebugPrint("TControl: scene %d %s\n", g_scenes.next,
                                 entry->name != nullptr ? entry->name : "stand-in");
        AddChild(this, scene, kPriorityScene);
    } else {
        platform::os::DebugPrint("TControl: scene %d no task\n", g_scenes.next);
    }
    g_scenes.previous = g_scenes.current;
    g_scenes.current = g_scenes.next;
    g_scenes.next = -1;
    return Vyxlib::kTaskRun;
}

void TControl::Draw() {
    UpdateGlobalLight();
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

void ClearCharaResID(std::span<FileId, 88> ids) {
    std::fill(ids.begin(), ids.end(), FileId{-1});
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
const MovieRequest& GetMovieRequest() {
    return g_scenes.movie;
}

SceneTaskFactory ReplaceSceneTaskFactory(SCENE_ID scene, SceneTaskFactory factory) {
    if (scene < 0 || scene >= kSceneCount) {
        return nullptr;
    }
    SceneEntry& entry = g_sceneFactories[scene];
    const SceneTaskFactory previous = entry.factory;
    entry.factory = factory;
    return previous;
}
