#include "Adv/Obj/AdvShadowCtrl.h"

#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Screen.h"

#include <atomic>

namespace {

// Written only by Init and Exit on the update worker, read by the scene's objects there.
std::atomic<CAdvShadowCtrl*> g_current{nullptr};

bool IsFieldObject(const CCast* cast) {
    const std::int32_t type = cast->GetObjType();
    return type == OBJ_TYPE_BREAK || type == OBJ_TYPE_PHYSICS;
}

void DrawAllPasses(CCast* cast, const Vyxlib::CCamera* camera) {
    cast->DrawPass0(camera, nullptr, nullptr);
    cast->DrawPass1(camera, nullptr, nullptr);
    cast->DrawPass2(camera, nullptr, nullptr);
}

} // namespace

CAdvShadowCtrl::~CAdvShadowCtrl() {
    Exit();
}

void CAdvShadowCtrl::Init() {
    m_count = m_drawCount = 0;
    m_overlayCount = m_drawOverlayCount = 0;
    m_camera = nullptr;
    m_workers.Init();
    g_current.store(this);
}

void CAdvShadowCtrl::Exit() {
    m_workers.Exit();
    m_count = m_drawCount = 0;
    m_overlayCount = m_drawOverlayCount = 0;
    CAdvShadowCtrl* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

CAdvShadowCtrl* CAdvShadowCtrl::GetCurrent() {
    return g_current.load();
}

std::int32_t CAdvShadowCtrl::RegistCaster(CCast* cast) {
    if (cast == nullptr) {
        return -1;
    }
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (m_casts[i] == cast) {
            return i;
        }
    }
    if (m_count >= kCastCapacity) {
        return -1;
    }
    m_casts[m_count] = cast;
    return m_count++;
}

bool CAdvShadowCtrl::AddOverlay(void* overlay) {
    for (std::int32_t i = 0; i < m_overlayCount; ++i) {
        if (m_overlays[i] == overlay) {
            return true;
        }
    }
    if (overlay == nullptr || m_overlayCount >= kOverlayCapacity) {
        return false;
    }
    m_overlays[m_overlayCount++] = overlay;
    return true;
}

void CAdvShadowCtrl::UpdateJob(void* self, std::int32_t item) {
    auto* ctrl = static_cast<CAdvShadowCtrl*>(self);
    ctrl->m_casts[item]->Update(0, ctrl->m_frameFactor, nullptr);
}

void CAdvShadowCtrl::UpdateCasts(float frameFactor) {
    m_frameFactor = frameFactor;
    m_workers.Run(&CAdvShadowCtrl::UpdateJob, this, m_count);
}

void CAdvShadowCtrl::ClearList() {
    m_count = 0;
    m_overlayCount = 0;
}

void CAdvShadowCtrl::SwapList() {
    for (std::int32_t i = 0; i < m_count; ++i) {
        m_casts[i]->Sync();
        m_drawCasts[i] = m_casts[i];
    }
    m_drawCount = m_count;
    for (std::int32_t i = 0; i < m_overlayCount; ++i) {
        m_drawOverlays[i] = m_overlays[i];
    }
    m_drawOverlayCount = m_overlayCount;
    m_count = 0;
    m_overlayCount = 0;
}

void CAdvShadowCtrl::DrawStory() {
    if (m_drawCount == 0 || m_camera == nullptr) {
        return;
    }
    // The scene starts on a clear depth: what was drawn before it is backdrop.
    Vyxlib::CImmediateRenderDevice device;
    ClearDepth(1.0f, &device);
    bool drawn[kCastCapacity] = {};
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (m_drawCasts[i]->GetObjType() == OBJ_TYPE_FIELD) {
            DrawAllPasses(m_drawCasts[i], m_camera);
            drawn[i] = true;
            break;
        }
    }
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (!drawn[i] && IsFieldObject(m_drawCasts[i])) {
            DrawAllPasses(m_drawCasts[i], m_camera);
            drawn[i] = true;
        }
    }
    for (std::int32_t pass = 0; pass < 3; ++pass) {
        for (std::int32_t i = 0; i < m_drawCount; ++i) {
            if (drawn[i]) {
                continue;
            }
            CCast* cast = m_drawCasts[i];
            if (pass == 0) {
                cast->DrawPass0(m_camera, nullptr, nullptr);
            } else if (pass == 1) {
                cast->DrawPass1(m_camera, nullptr, nullptr);
            } else {
                cast->DrawPass2(m_camera, nullptr, nullptr);
            }
        }
    }
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (!drawn[i]) {
            m_drawCasts[i]->DrawExtra(m_camera);
        }
    }
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (!drawn[i]) {
            m_drawCasts[i]->DrawWater(m_camera);
        }
    }
}
