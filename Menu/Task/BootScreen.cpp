/*
 * Wraps fade channel 0, the common widgets and full-screen 2-D drawing for scenes that run without
 * a menu of their own. Nothing is kept here: the fade helpers read and write the shared fade
 * channels, and the widget helpers look their widget up at each call. A fade is started once and
 * its done test polled in later updates. Both draws go through DrawOverScreen, which puts the
 * render states back.
 */
#include "Menu/Task/BootScreen.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/GameClock.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/FusumaUi.h"

namespace BootScreen {

float FrameFactor() {
    return Vyxlib::GetGameTime().frameFactorCopy;
}

void FadeToOpaque(float frames, std::int32_t colour) {
    ScreenFade::RaiseFade(0, frames, 1.0f, colour, true);
}

void FadeToClear(float frames, std::int32_t colour) {
    ScreenFade::LowerFade(0, frames, 0.0f, colour, true);
}

bool IsOpaqueDone() {
    return (ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0;
}

bool IsClearDone() {
    return (ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeLoweringDone) != 0;
}

// Unlike IsOpaqueDone this does not ask for a finished fade: it also holds when the rising bit was
// never set.
bool IsNotRising() {
    return (ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaising) == 0;
}

void DismissDoors() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    CFusumaUi* doors = ui.GetFusuma();
    // Doors that are active but not yet ready are still moving. They are left alone together with
    // the loading indicator, and nothing here tries again later.
    if (doors == nullptr || (doors->IsActive() && !ui.IsFusumaReady())) {
        return;
    }
    doors->Close();
    if (CLoadingUi* loading = ui.GetLoading(); loading != nullptr) {
        loading->Close();
    }
}

bool CloseLeftMessage() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    CMessageUi* message = ui.GetMessage();
    // With no open message the loading indicator is not touched either, so a load in progress
    // keeps its display.
    if (message == nullptr || !message->IsActive()) {
        return false;
    }
    message->Close();
    if (CLoadingUi* loading = ui.GetLoading(); loading != nullptr) {
        loading->Close();
    }
    return true;
}

void ShowAutoSaveIcon(bool shown) {
    CComUiBase* icon = GetCommonUiCtrl().GetWidget(kComUiAutoSave);
    if (icon == nullptr) {
        return;
    }
    if (shown) {
        icon->Open();
    } else {
        icon->Close();
    }
}

namespace {

// A full-screen 2-D draw: blended, without depth; the render states are restored afterwards and the
// texture slots left empty.
template <typename Draw> void DrawOverScreen(const Vyxlib::CRenderDevice* device, Draw draw) {
    // The four states are read before the first is changed, because they are global and the next
    // draw relies on what was set before.
    const bool blend = Vyxlib::GetBlendEnable();
    const std::uint32_t blendMode = Vyxlib::GetBlendMode();
    const bool depth = Vyxlib::GetDepthEnable();
    const bool depthWrite = Vyxlib::GetDepthWrite();
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(0);
    Vyxlib::SetDepthEnable(false);
    Vyxlib::SetDepthWrite(false);
    draw();
    // Done after the draw and before the states go back, so that later draws do not find this
    // picture still bound.
    Vyxlib::ClearTextureSlots(device);
    Vyxlib::C2D::ClearTextures();
    Vyxlib::SetBlendEnable(blend);
    Vyxlib::SetBlendMode(blendMode);
    Vyxlib::SetDepthEnable(depth);
    Vyxlib::SetDepthWrite(depthWrite);
}

} // namespace

void DrawPicture(FileId file, const Vyxlib::CRenderDevice* device) {
    // The file must be built and hold at least one texture before index 0 is asked for; otherwise
    // the frame simply goes without the picture.
    if (device == nullptr || !CResManager::IsBuilt(file) || CResManager::IsRefused(file) ||
        CResManager::GetTextureNum(file) < 1) {
        return;
    }
    Vyxlib::CTexture* texture = CResManager::GetTexture(file, 0);
    if (texture == nullptr) {
        return;
    }
    // Top left, bottom left, top right, bottom right.
    const Vyxlib::C2DVertex quad[4] = {{-1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                                       {-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
                                       {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
                                       {1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
    // The corners run from -1 to 1 on both axes, which covers the whole target at any resolution.
    // The vertex colour is 1 in every channel, so the picture keeps its own colours.
    DrawOverScreen(device, [&] {
        Vyxlib::C2D::SetTexture(texture, 0, 0);
        Vyxlib::C2D::Render(quad, 4, 4, MakeShaderTag("2d00"), device);
    });
}

void DrawColour(float r, float g, float b, float a, const Vyxlib::CRenderDevice* device) {
    if (device == nullptr) {
        return;
    }
    // All four corners carry the same colour, so it stays even across the screen.
    const Vyxlib::C2DVertexColor quad[4] = {{-1.0f, 1.0f, 0.0f, r, g, b, a},
                                            {-1.0f, -1.0f, 0.0f, r, g, b, a},
                                            {1.0f, 1.0f, 0.0f, r, g, b, a},
                                            {1.0f, -1.0f, 0.0f, r, g, b, a}};
    DrawOverScreen(device, [&] { Vyxlib::C2D::RenderColor(quad, 4, 4, MakeShaderTag("2d00"), device); });
}

} // namespace BootScreen
