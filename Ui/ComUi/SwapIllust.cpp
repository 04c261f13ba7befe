/*
 * Draws one full-screen picture and switches the wallpaper layouts. The illustration id goes from
 * the update side to the draw side in UpdateLayout, and an id that could not be drawn comes back
 * through an atomic member. The wallpapers rely on the base widget and only choose which part
 * shows or start the loop directly.
 */
#include "Ui/ComUi/SwapIllust.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"

bool CSwapIllust::SetUp(std::int32_t, FileId, FileId, bool) {
    m_state = kUiHidden;
    m_illustId = m_drawIllustId = -1;
    m_failedId.store(-1);
    return true;
}

void CSwapIllust::ResetAllAnim() {
    m_illustId = -1;
}

void CSwapIllust::UpdateLayout() {
    // Reading and clearing in one step keeps a failure reported at the same moment from being
    // lost. If picture 40 failed but 41 has been set since, 41 stays.
    const FileId failed = m_failedId.exchange(-1);
    if (failed >= 0 && failed == m_illustId) {
        m_illustId = -1;
    }
    m_drawIllustId = m_illustId;
}

void CSwapIllust::Draw() {
    const FileId id = m_drawIllustId;
    if (id < 0) {
        return;
    }
    Vyxlib::CTexture* picture = CResManager::IsBuilt(id) && CResManager::GetTextureNum(id) > 0
                                    ? CResManager::GetTexture(id, 0)
                                    : nullptr;
    if (picture == nullptr) {
        // A picture that is not ready is dropped, not retried, so the id has to be set again once
        // its pack is built.
        m_failedId.store(id);
        m_drawIllustId = -1;
        return;
    }
    // The corners span -1 to 1 in both directions; v runs from 1 at the bottom to 0 at the top,
    // which keeps the picture upright.
    const Vyxlib::C2DVertex quad[4] = {
        {-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
        {-1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
    };
    Vyxlib::DrawOpaquePicture(picture, quad);
}

// The kind is read only here, so a change by SetKind shows at the next Open.
void CKabegami00::Open() {
    CComUiBase::Open();
    SetPartVisible(1, m_kind == 0);
    SetPartVisible(2, m_kind != 0);
}

void CWallPaper00::ShowLoop() {
    // Repeated calls leave a running loop alone instead of restarting it.
    if (!IsActive()) {
        StartLoop();
    }
}

void CWallPaper01::ShowLoop() {
    SetPos(Vector4{0.0f, 0.0f, -2400.0f, 1.0f});
    CWallPaper00::ShowLoop();
}
