#include "Game/Task/TaskCommon.h"

#include "Engine/Effect/ScreenFade.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Trophy.h"
#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "app/FrameWorker.h"

#include <algorithm>
#include <cmath>

namespace {

// Play time in 1/65536 frame.
constexpr double kPlayUnitsPerFrame = 65536.0;
std::uint64_t g_playUnits = 0;

FocusLevel g_focus;

} // namespace

float GetTotalPlayFrames() {
    return static_cast<float>(
        std::min(static_cast<double>(g_playUnits) / kPlayUnitsPerFrame, static_cast<double>(kPlayFramesCap)));
}

float GetPlaySeconds() {
    return GetTotalPlayFrames() * 0.016666668f;
}

void SetTotalPlayFrames(float frames) {
    const double clamped = std::clamp(static_cast<double>(frames), 0.0, static_cast<double>(kPlayFramesCap));
    g_playUnits = static_cast<std::uint64_t>(std::llround(clamped * kPlayUnitsPerFrame));
}

void AdvancePlayTime(float frameFactor) {
    const auto cap = static_cast<std::uint64_t>(static_cast<double>(kPlayFramesCap) * kPlayUnitsPerFrame);
    g_playUnits = std::min(cap, g_playUnits + static_cast<std::uint64_t>(std::llround(
                                                  static_cast<double>(frameFactor) * kPlayUnitsPerFrame)));
}

FocusLevel& GetFocusLevel() {
    return g_focus;
}

void ResetFocusLevel() {
    g_focus.level = 1.0f;
    g_focus.target = 0.0f;
    g_focus.easing = 0;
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
    InitMousePointer();
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskCommon::Update() {
    CGameCom::AddPlayTime(Vyxlib::GetGameTime().frameFactorCopy);
    CheckTrophyCommon();
    GetCommonUiCtrl().Update(Vyxlib::GetGameTime().frameFactorCopy);
    UpdateMousePointer();
    ScreenFade::Update(Vyxlib::GetGameTime().frameFactorCopy);
    ScreenFade::StepZoomAfterimage(ScreenFade::GetZoomAfterimage());
    return Vyxlib::kTaskRun;
}

void CTaskCommon::Sync() {
    GetCommonUiCtrl().UpdateLayout();
    SetMouseCursor();
    ScreenFade::StepStillImage(ScreenFade::GetStillImage(), Vyxlib::GetGameTime().frameFactorCopy);
    StepFocusLevel(g_focus);
    // The render worker draws the fades and the blur from these copies only.
    ScreenFade::Sync();
    ForcusResolve::SyncBlur(g_focus);
}

// The common UI's middle layer comes before the fades and its front layer (the doors) after them.
void CTaskCommon::Draw() {
    Vyxlib::CImmediateRenderDevice device;
    GetCommonUiCtrl().DrawMiddle();
    ScreenFade::Draw(1, &device);
    ScreenFade::DrawShaderPE(&device);
    ScreenFade::DrawShaderCP(&device);
    ScreenFade::Draw(0, &device);
    GetCommonUiCtrl().DrawFront();
}

void CTaskCommonBack::Sync() {
    GetAppActionEffect().UpdateRadialBlur(Vyxlib::GetGameTime().scaledFactor);
}

void CTaskCommonBack::Draw() {}
