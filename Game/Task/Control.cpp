#include "Game/Task/Control.h"

#include "AppMaterial/AppMaterial.h"
#include "Engine/Effect/ForcusResolve.h"
#include "Engine/Effect/ScreenFade.h"
#include "Game/Global/ActionCtrl.h"
#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/LocalizeFiles.h"
#include "Engine/File/ResManager.h"
#include "Engine/File/SystemTextFiles.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Trophy.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/CObj/PhysicsObject.h"
#include "Game/Obj/GlobalLight.h"
#include "Game/Obj/NetChara/NetCharacter.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Pyl.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Game/Obj/Zako/ActZako.h"
#include "Game/Obj/Zako/FestivalZako.h"
#include "Game/Obj/Zako/FlyZako.h"
#include "Game/Obj/Zako/GimicZako.h"
#include "Game/Obj/Zako/GrpZako.h"
#include "Game/Obj/Zako/Ride.h"
#include "Game/Obj/Zako/TentacleZako.h"
#include "Game/Obj/Zako/ZKSaru.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/LoadStaticData.h"
#include "Game/Task/SceneServices.h"
#include "Game/Task/TaskCommon.h"
#include "GameRender/AppActionEffect.h"
#include "GameRender/GamePostEffect.h"
#include "Source_Dx11/Io/SystemText.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

namespace {

// The scene tasks by SCENE_ID; the program hands its table over (app/SceneTable.cpp).
SceneEntry g_sceneFactories[kSceneCount] = {};
// Tests' and tools' stand-ins, in front of the table.
SceneTaskFactory g_replaced[kSceneCount] = {};

SceneTaskFactory FactoryOf(SCENE_ID scene) {
    return g_replaced[scene] != nullptr ? g_replaced[scene] : g_sceneFactories[scene].factory;
}

ICommonUi* g_commonUi = nullptr;
MovieLibrary g_movieLibrary;

// The common UI lives across scenes and draws from the language packs: it goes down for a reload and
// comes back up from the new files, when it was up.
class CommonUiLocalizeHolder final : public ILocalizeFileHolder {
public:
    void ReleaseLocalizeFiles() override {
        m_wasSetUp = g_commonUi != nullptr && g_commonUi->IsSetUp();
        if (m_wasSetUp) {
            g_commonUi->Exit();
        }
    }
    void RestoreLocalizeFiles() override {
        if (m_wasSetUp && g_commonUi != nullptr && !g_commonUi->IsSetUp()) {
            (void)g_commonUi->SetUp();
        }
        m_wasSetUp = false;
    }

private:
    bool m_wasSetUp = false;
};

CommonUiLocalizeHolder g_commonUiHolder;

} // namespace

// Game services start here in their fixed order, and stop in the destructor, as their subsystems are built.
TControl::TControl() {
    // A new control starts with no scene: the scene queries must not answer an earlier run's until
    // its first switch (benchmarks and tests boot several times in one process).
    ResetSceneSwitch();
    AppMaterial::Setup();
    RegisterAppPostEffectShaders();
    InitAppActionEffectGlobal();
    InitAppPostEffect();
    MemoryCtrl::Init();
    CGameCom::InitSystemWork();
    SetTrophyEnable(true);
    GlobalLight::Reset();
    SetSceneLightSink(GlobalLight::SetRotation);
    CLoadManager::Init();
    ScreenFade::Init();
    ResetFocusLevel();
    ForcusResolve::Initialize();
    CDefSound::Init();
    CResManager::MakeBuffer();
    RegisterPylBuilder();
    CMissionCtrl::Init();
    RegisterActCastPoolKind();
    RegisterZakoPoolKind();
    RegisterTentacleZakoPoolKind();
    RegisterGimicZakoPoolKind();
    RegisterBossPoolKind();
    RegisterGrpZakoPoolKind();
    RegisterFlyZakoPoolKind();
    RegisterFestivalZakoPoolKind();
    RegisterZKSaruPoolKind();
    RegisterRidePoolKind();
    RegisterPlayablePoolKind();
    RegisterNetCharaPoolKinds();
    RegisterCharaPoolServices();
    RegisterPhysicsBehaviors();
    RegisterObjectBombHooks();
}

TControl::~TControl() {
    // The loader threads write the record table and the file cache: they stop before anything frees.
    CLoadManager::Exit();
    CGameSaveCtrl::Exit();
    CMissionCtrl::Exit();
    ExitCommonUi(); // before the resource blocks its layouts use go
    AppMaterial::Cleanup();
    ExitAppPostEffect();
    ExitMovieLibrary();
    Vyxlib::ReleaseSystemText();
    CDefSound::Exit();
    CResManager::Exit();
    ScreenFade::Exit();
    ForcusResolve::Exit();
    CFileNameInfo::Exit();
    // The bound action scripts and static tables live in the game's memory: a later start must bind
    // them anew (a start without the static data would read the freed tables).
    CActionCtrl::ClearAll();
    CGameCom::ClearStaticTables();
    // Scenes still running keep blocks of the game's memory (their effect data sets' models run
    // destructors there): they end before it is given back, not after it in the base destructor.
    Vyxlib::CTask::KillChildren(this);
    MemoryCtrl::Exit();
}

std::uint32_t TControl::Init() {
    StartSceneSwitch();
    return Vyxlib::kTaskRun;
}

std::uint32_t TControl::Update() {
    if (GetNextScene() == -1) {
        return Vyxlib::kTaskRun;
    }
    if (GetCurrentScene() == 0 && GetNextScene() != 0) {
        AddChild(this, new CTaskCommon, kPriorityCommon);
        AddChild(this, new CTaskCommonBack, kPriorityCommonBack);
    }
    const SCENE_ID next = GetNextScene();
    const bool known = next >= 0 && next < kSceneCount;
    const SceneTaskFactory factory = known ? FactoryOf(next) : nullptr;
    CTask* scene = factory != nullptr ? factory() : nullptr;
    if (scene != nullptr) {
        const char* name = g_sceneFactories[GetNextScene()].name;
        platform::os::DebugPrint("TControl: scene %d %s\n", GetNextScene(),
                                 name != nullptr ? name : "stand-in");
        AddChild(this, scene, kPriorityScene);
    } else {
        platform::os::DebugPrint("TControl: scene %d no task\n", GetNextScene());
    }
    EnterNextScene();
    return Vyxlib::kTaskRun;
}

void TControl::Draw() {
    UpdateGlobalLight();
}

void ClearCharaResID(std::span<FileId, 88> ids) {
    std::fill(ids.begin(), ids.end(), FileId{-1});
}

void SetCommonUi(ICommonUi* ui) {
    g_commonUi = ui;
    if (ui != nullptr) {
        (void)CLocalizeFiles::AddHolder(&g_commonUiHolder);
    } else {
        CLocalizeFiles::RemoveHolder(&g_commonUiHolder);
    }
}

ICommonUi* GetCommonUi() {
    return g_commonUi;
}

bool SetUpCommonUi() {
    return g_commonUi != nullptr && g_commonUi->SetUp();
}

void ExitCommonUi() {
    if (g_commonUi != nullptr) {
        g_commonUi->Exit();
    }
}

void SetMovieLibrary(const MovieLibrary& library) {
    g_movieLibrary = library;
}

void InitMovieLibrary() {
    if (g_movieLibrary.init != nullptr) {
        g_movieLibrary.init();
    }
}

void ExitMovieLibrary() {
    if (g_movieLibrary.exit != nullptr) {
        g_movieLibrary.exit();
    }
}

void SetSceneTable(std::span<const SceneEntry, kSceneCount> table) {
    std::copy(table.begin(), table.end(), g_sceneFactories);
}

SceneTaskFactory ReplaceSceneTaskFactory(SCENE_ID scene, SceneTaskFactory factory) {
    if (scene < 0 || scene >= kSceneCount) {
        return nullptr;
    }
    const SceneTaskFactory previous = FactoryOf(scene);
    g_replaced[scene] = factory;
    return previous;
}
