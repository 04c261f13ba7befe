#include "Source_Dx11/Graphic/ScreenOptions.h"

#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/RenderSettings.h"

namespace Vyxlib {

namespace {

struct ScreenOptions {
    std::uint32_t quality = 1;
    bool postEffects = true;
    std::int32_t vsync = -1; // -1 until the game asks: the device keeps its own
};

ScreenOptions g_update; // update side
ScreenOptions g_draw;   // draw side, taken in the sync walk

// The passes the chain runs by its switches. The display filter stays: the scenes fade through it.
void SwitchPassesOff(PostEffectSwitches& on) {
    on.m_FxaaEnable = 0;
    on.m_DofEnable = 0;
    on.m_ToneMapEnable = 0;
    on.m_GlareEnable = 0;
    on.m_ColorCorrectEnable = 0;
    on.m_HsvCorrectEnable = 0;
    on.m_VelocityBlurEnable = 0;
}

} // namespace

void SetShaderQuality(std::uint32_t level) {
    g_update.quality = level;
}

void SetPostEffectSwitch(bool on) {
    g_update.postEffects = on;
}

void SetVsyncRequest(bool on) {
    g_update.vsync = on ? 1 : 0;
}

void SyncScreenOptions() {
    g_draw = g_update;
    if (!g_draw.postEffects) {
        PostEffectSwitches& on = GetDrawRenderSettings().m_Switch;
        SwitchPassesOff(on);
    }
    // The present runs on the main thread too, after this walk.
    if (g_draw.vsync >= 0) {
        ::SetVsync(g_draw.vsync != 0);
    }
}

std::uint32_t GetShaderQuality() {
    return g_draw.quality;
}

bool IsPostEffectSwitchOn() {
    return g_draw.postEffects;
}

void ResetScreenOptions() {
    g_update = ScreenOptions{};
    g_draw = g_update;
}

} // namespace Vyxlib
