/*
 * Loads one layout file and one model pack, builds two pages from them and holds the warning page
 * before fading out. The steps run in the order 0, 1, 2, 6, 7, 5. Update builds and frees the
 * pages, while Sync decides through m_drawPages whether Draw may touch them.
 */
#include "Menu/Task/TaskCopyRight.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Task/Control.h"
#include "Menu/Task/BootScreen.h"

#include <algorithm>

namespace {

constexpr std::int32_t kLoadCategory = 7;

} // namespace

std::uint32_t CTaskCopyRight::Init() {
    m_step = 0;
    m_timer = 0.0f;
    m_copyRight.Init();
    m_warning.Init();
    m_warningSetUp = false;
    m_drawPages = false;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskCopyRight::Update() {
    switch (m_step) {
    case 0:
        CLoadManager::RequestLoad(kLayoutFile, kLoadCategory);
        CLoadManager::RequestLoad(kModelPack, kLoadCategory);
        m_step = 1;
        break;
    case 1:
        if (CLoadManager::IsLoadEnd()) {
            // A page whose files are missing stays hidden; the scene keeps its time all the same.
            (void)m_copyRight.SetUp(0, kModelPack, kLayoutFile, true);
            m_warningSetUp = m_warning.SetUp(1, kModelPack, kLayoutFile, true);
            m_step = 2;
        }
        break;
    case 2:
        if (m_warningSetUp) {
            m_warning.Open();
        }
        m_timer = 0.0f;
        m_sync = 1;
        m_step = 6;
        break;
    case 6:
        m_timer += BootScreen::FrameFactor();
        // The time is in frame units: 300 updates at a factor of 1.0, or 150 at 2.0.
        if (m_timer >= kShowFrames) {
            BootScreen::FadeToOpaque(kFadeFrames, kFadeColour);
            if (m_warning.IsActive()) {
                m_warning.Close();
            }
            m_step = 7;
        }
        break;
    case 7:
        // Both the page's closing and the fade must be over. Step 5 is only set here and acted on
        // in the next update, which gives Sync the chance to clear m_drawPages before the pages
        // go.
        if (!m_warning.IsActive() && BootScreen::IsOpaqueDone()) {
            m_step = 5;
        }
        break;
    case 5:
        m_copyRight.Exit();
        m_warning.Exit();
        CResManager::FreeData(kLayoutFile);
        CResManager::FreeData(kModelPack);
        SetNextScene(3);
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    // The pages advance by at least one unit per update, while m_timer above takes the factor
    // unclamped.
    const float factor = std::max(BootScreen::FrameFactor(), 1.0f);
    m_copyRight.Update(factor);
    m_warning.Update(factor);
    return Vyxlib::kTaskRun;
}

void CTaskCopyRight::Sync() {
    m_copyRight.Sync();
    m_warning.Sync();
    // Step 5 lets the pages go on the update worker while this frame's draw runs: it must not see them.
    m_drawPages.store(m_step != 5, std::memory_order_relaxed);
}

void CTaskCopyRight::Draw() {
    if (!m_drawPages.load(std::memory_order_relaxed)) {
        return;
    }
    m_copyRight.Draw();
    m_warning.Draw();
}
