/*
 * Connects the effect layer's begin and end hooks to the game's effect capture pass, skipping
 * either step when there is no immediate context.
 */
#include "GameRender/EffectPassHooks.h"

#include "Engine/Effect/EffectDrawState.h"
#include "Engine/Effect/FxApp.h"
#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"

void RegisterAppEffectPassHooks() {
    EffectPassHooks hooks;
    hooks.begin = [] {
        Vyxlib::CImmediateRenderDevice device;
        if (device.GetContext() != nullptr) {
            BeginAppEffectPass(&device);
        }
    };
    // The request is rewritten at each end with a context, so a pass without layer mode resets it
    // to 0.
    hooks.end = [] {
        Vyxlib::CImmediateRenderDevice device;
        if (device.GetContext() != nullptr) {
            // A placement drawn in layer mode asks for the glow.
            EffectGlowRequest = fxAppSystem::DrawnInLayerMode() ? 1 : 0;
            EndAppEffectPass(&device);
        }
    };
    SetEffectPassHooks(hooks);
}
