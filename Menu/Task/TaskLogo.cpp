/*
 * Shows one picture between a fade in and a fade out, then frees it and names the next scene.
 * Update owns m_step, Sync copies it to m_drawStep, and Draw looks only at that copy, so the
 * picture is drawn just while the copy is 2 to 4.
 */
#include "Menu/Task/TaskLogo.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameWork.h"
#include "Game/Task/Control.h"
#include "Menu/Task/BootScreen.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr std::int32_t kLoadCategory = 7;

} // namespace

std::uint32_t CTaskPictureLogo::Init() {
    m_step = 0;
    m_timer = 0.0f;
    m_closingStep = 0;
    m_drawStep = 0;
    m_sync = 1;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskPictureLogo::Update() {
    switch (m_step) {
    case 0:
        CLoadManager::RequestLoad(m_picture, kLoadCategory);
        m_step = 1;
        [[fallthrough]];
    case 1:
        if (CLoadManager::IsLoadEnd()) {
            BootScreen::FadeToClear(kFadeFrames, kFadeColour);
            m_step = 2;
        }
        break;
    case 2:
        if (BootScreen::IsClearDone()) {
            m_timer = 0.0f;
            m_step = 3;
        }
        break;
    case 3:
        // Counts frame factors, not calls: at a factor of 2 the 120 frames pass in 60 updates.
        m_timer += BootScreen::FrameFactor();
        if (m_timer >= kHoldFrames) {
            BootScreen::FadeToOpaque(kFadeFrames, kFadeColour);
            m_step = 4;
        }
        break;
    case 4:
        if (BootScreen::IsOpaqueDone()) {
            m_step = 5;
        }
        break;
    case 5:
        m_step = 6;
        break;
    case 6:
        // With the check, two calls only count and the third closes the window, so the task ends
        // on the fourth update in this stage. Without it, this case falls through and ends at
        // once.
        if (m_closingCheck) {
            if (StepClosingCheck()) {
                m_step = 7;
            }
            break;
        }
        [[fallthrough]];
    case 7:
        // Sync has published a step above 4 by now, so Draw no longer uses the picture.
        CResManager::FreeData(m_picture);
        SetNextScene(NextScene());
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    return Vyxlib::kTaskRun;
}

bool CTaskPictureLogo::StepClosingCheck() {
    // Two frames of waiting, then whatever message window is still open closes with the loading
    // indicator.
    if (m_closingStep < 2) {
        ++m_closingStep;
        return false;
    }
    if (BootScreen::CloseLeftMessage()) {
        platform::os::DebugPrint("CTaskCriLogo: closed a message window left open\n");
    }
    m_closingStep = 3;
    return true;
}

void CTaskPictureLogo::Sync() {
    m_drawStep.store(m_step, std::memory_order_relaxed);
}

void CTaskPictureLogo::Draw() {
    const std::int32_t step = m_drawStep.load(std::memory_order_relaxed);
    if (step < 2 || step > 4) {
        return;
    }
    const Vyxlib::CImmediateRenderDevice device;
    BootScreen::DrawPicture(m_picture, &device);
}

std::int32_t CTaskCriLogo::NextScene() const {
    return static_cast<std::int32_t>(GetSystemWork().reserve0) > 0 ? 9 : 10;
}
