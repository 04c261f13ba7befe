#include "app/PreFrame.h"

#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "app/AppMain.h"

namespace {

struct Activity {
    bool active = true;
    bool activeLatch = true;
};

Activity g_activity;
SoundPauseHooks g_soundHooks;

} // namespace

bool IsAppActive() {
    return g_activity.active;
}
void SetActiveLatch(bool active) {
    g_activity.activeLatch = active;
}
bool GetActiveLatch() {
    return g_activity.activeLatch;
}
void ResetAppActivity() {
    g_activity = Activity{};
}
void SetSoundPauseHooks(const SoundPauseHooks& hooks) {
    g_soundHooks = hooks;
}

void PreFrame() {
    const bool wasActive = g_activity.active;
    g_activity.active = g_activity.activeLatch;
    if (stw::isOverlayActive()) {
        g_activity.active = false;
    }
    // The frame after a deactivation still hands the last update over to the draw side.
    if (wasActive && g_pControl != nullptr) {
        Vyxlib::CTask::SyncTree(g_pControl);
    }
    // The render worker's frame reads the settings as they stand now.
    Vyxlib::SyncRenderSettings();
    // And the constants the update worker wrote (scene looks, the game clock).
    SyncShaderParams();
    if (wasActive && !g_activity.active && g_soundHooks.pauseAll != nullptr) {
        g_soundHooks.pauseAll();
    } else if (!wasActive && g_activity.active && g_soundHooks.resumeAll != nullptr) {
        g_soundHooks.resumeAll();
    }
}
