#include "Menu/Task/TaskCopyRight.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Task/Control.h"
#include "Menu/Task/BootScreen.h"

namespace {

constexpr std::int32_t kLoadCategory = 7;

} // namespace

std::uint32_t CTaskCopyRight::Init() {
    m_step = 0;
    m_timer = 0.0f;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskCopyRight::Update() {
    switch (m_step) {
    case 0:
        CLoadManager::RequestLoad(kTextures, kLoadCategory);
        CLoadManager::RequestLoad(kLayoutResource, kLoadCategory);
        m_step = 1;
        break;
    case 1:
        if (CLoadManager::IsLoadEnd()) {
            // Call site for the UI layer: SetUp of the first notice page (layout 0) and the warning page
            // (layout 1) from the layout resource with its textures.
            m_step = 2;
        }
        break;
    case 2:
        // Call site for the UI layer: the warning page opens.
        m_timer = 0.0f;
        m_sync = 1;
        m_step = 6;
        break;
    case 6:
        m_timer += BootScreen::FrameFactor();
        if (m_timer >= kShowFrames) {
            BootScreen::FadeToOpaque(kFadeFrames, kFadeColour);
            // Call site for the UI layer: the warning page closes.
            m_step = 7;
        }
        break;
    case 7:
        // Call site for the UI layer: also wait until the warning page is no longer active.
        if (BootScreen::IsOpaqueDone()) {
            m_step = 5;
        }
        break;
    case 5:
        CResManager::FreeData(kTextures);
        CResManager::FreeData(kLayoutResource);
        SetNextScene(3);
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    // Call site for the UI layer: both pages' Update with std::max(frame factor, 1.0).
    return Vyxlib::kTaskRun;
}

void CTaskCopyRight::Sync() {
    // Call site for the UI layer: CCast::Sync of both pages.
}

void CTaskCopyRight::Draw() {
    // Call site for the UI layer: Draw of both pages.
}
