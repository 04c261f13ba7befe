#include "app/PreFrame.h"

#include "Game/Obj/GlobalLight.h"
#include "Game/Task/Control.h"
#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/ScreenOptions.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Io/Cursor.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "app/TaskRoot.h"

namespace {

SoundPauseHooks g_soundHooks;

} // namespace

void SetSoundPauseHooks(const SoundPauseHooks& hooks) {
    g_soundHooks = hooks;
}

void PreFrame() {
    StepCursor(Vyxlib::IsMouseActive(), IsWindowInactive(), Vyxlib::GetGameTime().frameFactorCopy);
    ApplyDisplayChangeAndQuitRequest();

    const bool wasActive = IsActive();
    SetActive(GetActiveLatch());
    if (stw::isOverlayActive()) {
        Vyxlib::ClearMouseFrameState();
        SetActive(false);
    }
    // The frame after a deactivation still hands the last update over to the draw side.
    if (wasActive && g_pControl != nullptr) {
        Vyxlib::CTask::SyncTree(g_pControl);
    }
    // Textures released on the update worker leave the cache before the render worker binds again.
    Vyxlib::SyncPsTextures();
    SyncShaderParams();
    GlobalLight::Sync();
    // The render worker's frame reads the settings as they stand now.
    Vyxlib::SyncRenderSettings();
    Vyxlib::SyncSamplerQuality();
    Vyxlib::SyncScreenOptions();
    SyncAppActionEffect();
    if (wasActive && !IsActive() && g_soundHooks.pauseAll != nullptr) {
        g_soundHooks.pauseAll();
    } else if (!wasActive && IsActive() && g_soundHooks.resumeAll != nullptr) {
        g_soundHooks.resumeAll();
    }
}
