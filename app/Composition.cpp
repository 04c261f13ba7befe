/*
 * Connects parts of the program by handing function pointers and service objects to the setters of
 * the code that calls them. ComposeProgram makes the registrations in one pass; two of its helpers
 * fill a local hook struct with lambdas and pass it on. The loading-screen lambdas capture nothing
 * and look up the common UI when they run, so they can be registered before that UI is set up.
 */
#include "app/Composition.h"

#include "Adv/Obj/AdvEffect.h"
#include "Adv/MissionEventPlayer.h"
#include "Adv/TaskAdventure.h"
#include "Game/Global/GameCom.h"
#include "Game/Obj/Cast/CastEffectHooks.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Game/Obj/Chara/CharaCameraServices.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/ActionStageSeams.h"
#include "Game/Task/Control.h"
#include "Game/Task/SceneServices.h"
#include "GameRender/EffectPassHooks.h"
#include "Menu/Ui/OptionKeyconItem.h"
#include "Menu/Ui/PauseMenuPages.h"
#include "Movie/Movie.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/ComUiBase.h"
#include "Ui/FusumaUi.h"
#include "Ui/Hud/BattleHud.h"
#include "app/SceneTable.h"

namespace {

// Null until the common UI is set up, so both indicator hooks test the pointer and do nothing
// before then.
CLoadingUi* LoadingIndicator() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    return ui.IsSetUp() ? ui.GetLoading() : nullptr;
}

// The action stage reaches the common UI's loading screens through its hooks.
void RegisterActionStageUi() {
    ActionStageUiHooks hooks;
    hooks.startLoading = [] { GetCommonUiCtrl().StartLoading(); };
    hooks.endLoading = [] { GetCommonUiCtrl().EndLoading(); };
    hooks.openWipe2 = [] { GetCommonUiCtrl().OpenWipe2(); };
    hooks.closeWipe2 = [] { GetCommonUiCtrl().CloseWipe2(true); };
    hooks.startLoadingIndicator = [] {
        if (CLoadingUi* loading = LoadingIndicator()) {
            loading->Start(0, false);
        }
    };
    hooks.closeLoadingIndicator = [] {
        if (CLoadingUi* loading = LoadingIndicator()) {
            loading->Close();
        }
    };
    hooks.isFusumaReady = [] { return GetCommonUiCtrl().IsFusumaReady(); };
    hooks.isLoadingActive = [] {
        const CCommonUiCtrl& ui = GetCommonUiCtrl();
        // A UI that is not set up and a missing widget both read as "not active".
        const CComUiBase* loading = ui.IsSetUp() ? ui.GetWidget(kComUiLoading) : nullptr;
        return loading != nullptr && loading->IsActive();
    };
    SetActionStageUiHooks(hooks);
}

// A mission's story interlude is a story task under the stage's host; it tells the host when it ends.
// One stage plays at a time, so one event player serves every stage.
void RegisterStoryMode() {
    StoryModeHooks hooks;
    // A new task per call, handed out as a raw pointer that is not kept here.
    hooks.createStoryTask = []() -> Vyxlib::CTask* { return new CTaskAdventure; };
    hooks.missionEventPlayer = []() -> IMissionEventPlayer* {
        // Built on the first call and shared by later ones, so callers must not delete it.
        static CMissionEventPlayer player;
        return &player;
    };
    SetStoryModeHooks(hooks);
}

} // namespace

void ComposeProgram() {
    SetSceneTable(GetSceneTable());
    SetCommonUi(&GetCommonUiService());
    SetMovieLibrary({CMovie::InitLibrary, CMovie::ExitLibrary});
    RegisterActionStageUi();
    SetActionHudHooks(BattleHudHooks());
    SetPausePages(&GetPauseMenuPages());
    RegisterStoryMode();
    RegisterPostEffectOverlays();
    CGameCom::SetInputModeProbes({FindPressedPadKey, GetPressedMouseButton});
    BindCharaCameraServices();
    RegisterCastEffectHooks();
    RegisterAppEffectPassHooks();
    // Passed uncalled, so the phase is looked up when the hook runs, not fixed at start-up.
    SetStageSoundHooks({GetStageBossPhase});
}
