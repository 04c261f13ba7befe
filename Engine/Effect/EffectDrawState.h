#pragma once
// The controller's drawing members: the screen camera of the screen-position effects, the scene
// capture that distortion samples, and the sort scratch. Render worker, but for the sort in the sync
// walk and the creation in Init.

#include "Engine/Effect/EffectCtrl.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Resolve.h"
#include "Source_Dx11/Graphic/Texture.h"

#include <array>
#include <memory>

struct CEffectCtrl::DrawState {
    Vyxlib::CCamera screenCamera;
    std::unique_ptr<Vyxlib::CResolve> capture;
    Vyxlib::CTextureUser screenMap; // the capture's image, behind the library's screen-map hook
    Vyxlib::CTextureUser depthMap;  // the frame's depth copy, behind its depth-map hook
    std::array<CEffect*, kMaxEffects> sorted{};
    std::array<float, kMaxEffects> distance{};
};

// The game's effect capture pass around the layered pass-1 draw; the game render layer registers it.
struct EffectPassHooks {
    void (*begin)() = nullptr;
    void (*end)() = nullptr;
};
void SetEffectPassHooks(const EffectPassHooks& hooks);
