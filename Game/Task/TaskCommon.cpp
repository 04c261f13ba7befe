#include "Game/Task/TaskCommon.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LocalizeFiles.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Trophy.h"
#include "Game/Task/SceneServices.h"
#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/System/GameClock.h"

#include <algorithm>

namespace {

FocusLevel g_focus;

} // namespace

FocusLevel& GetFocusLevel() {
    return g_focus;
}

void ResetFocusLevel() {
    g_focus.level = 1.0f;
    g_focus.target = 0.0f;
    g_focus.easing = 0;
}

void SetMenuBlur(bool on, std::int32_t owner, std::uint32_t frames) {
    g_focus.easing = on ? 1 : 0;
    g_focus.target = 0.0f;
    g_focus.frames = frames;
    g_focus.owner = owner;
}

void DrawMenuBlur(std::int32_t owner, Vyxlib::CRenderDevice* device) {
    if (const FocusLevel& blur = ForcusResolve::GetDrawBlur(); blur.owner == owner) {
        ForcusResolve::DrawBlur(blur, device);
    }
}

void StepFocusLevel(FocusLevel& focus) {
    // With no frame count the level goes to its end at once instead of dividing by zero.
    const float step = focus.frames == 0 ? 2.0f : 1.0f / static_cast<float>(focus.frames);
    if (focus.easing == 1) {
        if (focus.level > focus.target) {
            focus.level -= step;
        }
        if (focus.level <= focus.target) {
            focus.level = focus.target;
        }
    } else if (focus.level < 1.0f) {
        focus.level = std::min(focus.level + step, 1.0f);
    }
}

std::uint32_t CTaskCommon::Init() {
    m_sync = 1;
    if (ICommonUi* ui = GetCommonUi()) {
        ui->Start();
    }
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskCommon::Update() {
    CGameCom::AddPlayTime(Vyxlib::GetGameTime().frameFactorCopy);
    CheckTrophyCommon();
    if (ICommonUi* ui = GetCommonUi()) {
        ui->Update(Vyxlib::GetGameTime().frameFactorCopy);
    }
    ScreenFade::Update(Vyxlib::GetGameTime().frameFactorCopy);
    ScreenFade::StepZoomAfterimage(ScreenFade::GetZoomAfterimage(), Vyxlib::GetGameTime().frameFactorCopy);
    return Vyxlib::kTaskRun;
}

void CTaskCommon::Sync() {
    CGameCom::SyncButtonAssignments();
    if (ICommonUi* ui = GetCommonUi()) {
        ui->Sync();
    }
    ScreenFade::StepStillImage(ScreenFade::GetStillImage(), Vyxlib::GetGameTime().frameFactorCopy);
    StepFocusLevel(g_focus);
    // The render worker draws the fades and the blur from these copies only.
    ScreenFade::Sync();
    ForcusResolve::SyncBlur(g_focus);
    // Last: a pass that frees the language files does so after the widgets' hand-over above.
    CLocalizeFiles::Sync();
}

// The common UI's middle layer comes before the fades and its front layer (the doors) after them.
void CTaskCommon::Draw() {
    Vyxlib::CImmediateRenderDevice device;
    ICommonUi* ui = GetCommonUi();
    if (ui != nullptr) {
        ui->DrawMiddle();
    }
    ScreenFade::Draw(1, &device);
    ScreenFade::DrawShaderPE(&device);
    ScreenFade::DrawShaderCP(&device);
    ScreenFade::Draw(0, &device);
    if (ui != nullptr) {
        ui->DrawFront();
    }
}

void CTaskCommonBack::Sync() {
    GetAppActionEffect().UpdateRadialBlur(Vyxlib::GetGameTime().scaledFactor);
}

void CTaskCommonBack::Draw() {}
