/*
 * Collects a scene's casts and overlays each frame and draws them in fixed pass orders. Objects
 * register on the update side, UpdateCasts runs their updates through the workers, and SwapList
 * syncs them, copies the lists to the draw side and empties the originals. RenderShadowMap must
 * run before the scene draws, since it sets the light camera they pass on. DrawStory,
 * DrawDressRoom and DrawViewer are three orders over the same draw list. Init also makes the
 * object the current controller that GetCurrent returns.
 */
#include "Adv/Obj/AdvShadowCtrl.h"

#include "Adv/Obj/AdvScreenPart.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Cast/Cast.h"
#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"

#include <atomic>
#include <cmath>

namespace {

// Written only by Init and Exit on the update worker, read by the scene's objects there.
std::atomic<CAdvShadowCtrl*> g_current{nullptr};

// Break and physics objects only; DrawAhead looks for OBJ_TYPE_FIELD in a loop of its own.
bool IsFieldObject(const CCast* cast) {
    const std::int32_t type = cast->GetObjType();
    return type == OBJ_TYPE_BREAK || type == OBJ_TYPE_PHYSICS;
}

void DrawAllPasses(CCast* cast, const Vyxlib::CCamera* camera, const Vyxlib::CCamera* light) {
    cast->DrawPass0(camera, nullptr, light);
    cast->DrawPass1(camera, nullptr, light);
    cast->DrawPass2(camera, nullptr, light);
}

// The light falls from above and to one side; the scene's casters stand within this box.
constexpr float kShadowBox = 25.0f;
constexpr std::uint32_t kShadowMapSlot = 14;

} // namespace

// Called from SwapList after the cast's Sync, so the stored box belongs to the synced state and
// the shadow test need not ask the cast again.
void AdvShadowCaster::Take(CCast* cast) {
    m_cast = cast;
    m_hasBox = cast != nullptr && cast->GetBoundingBox(&m_min, &m_max);
}

bool AdvShadowCaster::GetBoundingBox(Vector4* min, Vector4* max) {
    *min = m_min;
    *max = m_max;
    return m_hasBox;
}

void AdvShadowCaster::DrawShadow(Vyxlib::CShadowCamera* light, std::int32_t kind) {
    if (m_cast != nullptr) {
        m_cast->DrawShadow(light, kind);
    }
}

CAdvShadowCtrl::~CAdvShadowCtrl() {
    Exit();
    // Given back in a sync walk as a rule; here only when the owner goes before that.
    ReleaseShadowRender();
}

std::uint32_t CAdvShadowCtrl::DefaultShadowMapSize() {
    return Vyxlib::IsSoftwareTier() ? CascadeMapSize() : kShadowMapSize;
}

// Does nothing for whatever is already held. m_shadowMapMade is both the made flag and the size in
// use, so a new m_shadowMapSize counts only after ReleaseShadowRender has set it back to 0.
void CAdvShadowCtrl::TakeShadowRender() {
    if (m_shadowRender == nullptr) {
        // A story inside a mission borrows the stage's renderer: only one this scene made is its own.
        m_ownsShadowRender = PeekSharedCascadeShadowRender() == nullptr;
        m_shadowRender = GetSharedCascadeShadowRender();
    }
    if (m_shadowMapMade == 0) {
        const std::uint32_t size = m_shadowMapSize > 0 ? m_shadowMapSize : DefaultShadowMapSize();
        m_shadowMap.Create(size, size);
        m_shadowMapMade = size;
    }
}

// A borrowed renderer is only forgotten, an own one is given back. The map itself belongs to this
// object and is released in both cases.
void CAdvShadowCtrl::ReleaseShadowRender() {
    if (m_ownsShadowRender) {
        ReleaseSharedCascadeShadowRender(m_shadowRender);
    }
    m_shadowRender = nullptr;
    m_ownsShadowRender = false;
    m_shadowMap.Release();
    m_shadowMapMade = 0;
}

// Clears the camera, so it has to be set again after each Init before anything is drawn.
void CAdvShadowCtrl::Init() {
    m_count = m_drawCount = 0;
    m_overlayCount = m_drawOverlayCount = 0;
    m_camera = nullptr;
    m_lensFlare = GetLensFlareState();
    m_workers.Init();
    g_current.store(this);
}

void CAdvShadowCtrl::Exit() {
    m_workers.Exit();
    ReleaseLensFlareState(&m_lensFlare);
    m_light = nullptr;
    m_count = m_drawCount = 0;
    m_overlayCount = m_drawOverlayCount = 0;
    CAdvShadowCtrl* self = this;
    // Clears the current controller only if it is still this one. When another has run Init in the
    // meantime, its entry stays.
    g_current.compare_exchange_strong(self, nullptr);
}

CAdvShadowCtrl* CAdvShadowCtrl::GetCurrent() {
    return g_current.load();
}

// Registering the same cast twice in a frame gives its first index again, so it is updated and
// drawn once. Null and a full list give -1.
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

// True means the overlay is in the list, newly added or not; null or a full list gives false.
bool CAdvShadowCtrl::AddOverlay(CAdvScreenPart* overlay) {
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
    // Stored before Run because UpdateJob reads it from the controller; the job itself receives
    // only the list index.
    m_frameFactor = frameFactor;
    m_workers.Run(&CAdvShadowCtrl::UpdateJob, this, m_count);
    UpdateLensFlare(m_lensFlare, m_camera, frameFactor);
}

// Empties the update side only; what SwapList last handed over can still be drawn.
void CAdvShadowCtrl::ClearList() {
    m_count = 0;
    m_overlayCount = 0;
}

// Must run while neither the update nor the draw side uses the lists. With two casts registered,
// m_drawCount becomes 2 and m_count 0, so each cast has to register again to appear after the next
// swap.
void CAdvShadowCtrl::SwapList() {
    for (std::int32_t i = 0; i < m_count; ++i) {
        // Sync comes before Take, which reads the bounding box.
        m_casts[i]->Sync();
        m_drawCasts[i] = m_casts[i];
        m_casters[i].Take(m_casts[i]);
    }
    m_drawCount = m_count;
    for (std::int32_t i = 0; i < m_overlayCount; ++i) {
        m_drawOverlays[i] = m_overlays[i];
    }
    m_drawOverlayCount = m_overlayCount;
    m_count = 0;
    m_overlayCount = 0;
    SyncLensFlare(m_lensFlare);
}

void CAdvShadowCtrl::DrawLensFlare() {
    if (m_lensFlare != nullptr) {
        const Vyxlib::CImmediateRenderDevice device;
        ::DrawLensFlare(m_lensFlare, device);
    }
}

void CAdvShadowCtrl::RenderShadowMap() {
    // Cleared first, so that each early return below leaves the scene passes without a light
    // camera instead of with the last frame's.
    m_light = nullptr;
    Vyxlib::CImmediateRenderDevice device;
    if (m_shadowRender == nullptr || m_camera == nullptr || device.GetContext() == nullptr ||
        !IsPostEffectsCreated()) {
        return;
    }
    // The pass is worth its cost only if something receives shadows: a field cast that is visible
    // on the draw side and has its shadow flag on.
    bool receiver = false;
    for (std::int32_t i = 0; i < m_drawCount && !receiver; ++i) {
        const CCast* cast = m_drawCasts[i];
        receiver = cast->GetObjType() == OBJ_TYPE_FIELD && cast->IsDrawSideVisible() && cast->IsShadow();
    }
    if (!receiver) {
        return;
    }
    // Scales (0.5, -1, -0.5) to length 1: d = 1 / sqrt(1.5), about 0.816, which gives roughly
    // (0.408, -0.816, -0.408). The box runs from -25 to 25 on each axis.
    const float d = 1.0f / std::sqrt(0.25f + 1.0f + 0.25f);
    m_shadowRender->Setup(m_camera, Vector4{0.5f * d, -d, -0.5f * d, 0.0f},
                          Vector4{-kShadowBox, -kShadowBox, -kShadowBox, 1.0f},
                          Vector4{kShadowBox, kShadowBox, kShadowBox, 1.0f});
    // The caster pass binds the map's own targets: the frame's are put back as they were after it, so
    // that no slot keeps a target of the renderer, which goes once the scene ends.
    const Vyxlib::RenderTargetSlotTable frameTargets = Vyxlib::RenderTargetSlots();
    if (m_shadowMapMade != 0) {
        m_shadowMap.ClearMap(&device);
    }
    // Holds pointers into m_casters, so no swap may happen during the pass. It cannot overflow, as
    // RegistCaster stops at kCastCapacity.
    CShadowCaster* accepted[kCastCapacity];
    std::uint32_t count = 0;
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (m_shadowRender->TestCaster(&m_casters[i])) {
            accepted[count++] = &m_casters[i];
        }
    }
    if (count > 0) {
        ShadowPassScope scope(m_shadowRender, 0);
        DrawShadowCasters(scope, accepted, nullptr, count);
    }
    Vyxlib::RenderTargetSlots() = frameTargets;
    Vyxlib::ApplyRenderTargets(&device);
    if (m_shadowMapMade != 0) {
        m_shadowMap.BindMap(kShadowMapSlot, &device);
    }
    m_shadowRender->BindShadowMap();
    // Reached even when no caster was accepted, so the light camera is set whenever a receiver
    // exists.
    m_light = m_shadowRender->GetShadowCamera(0);
}

// Draws passes 0 to 2 of the first field cast, then of all break and physics objects, and marks
// them in drawn. Marked casts are skipped by DrawPassOfRest in each pass, extras and water
// included. A second field cast stays unmarked and goes with the rest. The caller must pass the
// array zeroed.
void CAdvShadowCtrl::DrawAhead(bool* drawn) {
    const Vyxlib::CCamera* light = m_light;
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (m_drawCasts[i]->GetObjType() == OBJ_TYPE_FIELD) {
            DrawAllPasses(m_drawCasts[i], m_camera, light);
            drawn[i] = true;
            break;
        }
    }
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (!drawn[i] && IsFieldObject(m_drawCasts[i])) {
            DrawAllPasses(m_drawCasts[i], m_camera, light);
            drawn[i] = true;
        }
    }
}

// Takes one pass over all unmarked casts, so every cast finishes pass 0 before any starts pass 1.
// Pass 3 is the extras; 4, like any other value, is water.
void CAdvShadowCtrl::DrawPassOfRest(std::int32_t pass, const bool* drawn) {
    const Vyxlib::CCamera* light = m_light;
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (drawn[i]) {
            continue;
        }
        CCast* cast = m_drawCasts[i];
        switch (pass) {
        case 0:
            cast->DrawPass0(m_camera, nullptr, light);
            break;
        case 1:
            cast->DrawPass1(m_camera, nullptr, light);
            break;
        case 2:
            cast->DrawPass2(m_camera, nullptr, light);
            break;
        case 3:
            cast->DrawExtra(m_camera);
            break;
        default:
            cast->DrawWater(m_camera);
            break;
        }
    }
}

void CAdvShadowCtrl::DrawStory() {
    if (m_drawCount == 0 || m_camera == nullptr) {
        return;
    }
    // The scene starts on a clear depth: what was drawn before it is backdrop.
    Vyxlib::CImmediateRenderDevice device;
    ClearDepth(1.0f, &device);
    bool drawn[kCastCapacity] = {};
    DrawAhead(drawn);
    for (std::int32_t pass = 0; pass < 5; ++pass) {
        DrawPassOfRest(pass, drawn);
    }
}

void CAdvShadowCtrl::DrawDressRoom() {
    if (m_drawCount == 0 || m_camera == nullptr) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    // Unlike DrawStory, this binds the scene targets itself, and does so before the depth is
    // cleared.
    BindSceneTargets(&device);
    ClearDepth(1.0f, &device);
    bool drawn[kCastCapacity] = {};
    DrawAhead(drawn);
    // The room's figures mark the stencil (always, reference 0) up to their extras.
    SetStencilEnable(true);
    SetStencilFuncAlways();
    SetStencilRef(0);
    Vyxlib::SetBlendState(device);
    Vyxlib::SetDepthStencilState(device);
    Vyxlib::SetRasterizerState(device);
    for (std::int32_t pass = 0; pass < 4; ++pass) {
        DrawPassOfRest(pass, drawn);
    }
    // Water is drawn without the stencil, so the state is switched off and applied again before
    // the last pass.
    SetStencilEnable(false);
    Vyxlib::SetDepthStencilState(device);
    DrawPassOfRest(4, drawn);
}

// Binds the scene targets but does not clear the depth. The effects' own pass comes last, after
// the water; without an effect controller only the casts are drawn.
void CAdvShadowCtrl::DrawViewer(CEffectCtrl* effects) {
    if (m_drawCount == 0 || m_camera == nullptr) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    BindSceneTargets(&device);
    // No cast draws ahead here; the effects' mosaics go between the first two passes (their order was
    // sorted in the sync walk).
    const bool drawn[kCastCapacity] = {};
    DrawPassOfRest(0, drawn);
    if (effects != nullptr) {
        effects->DrawMosaic(m_camera);
    }
    for (std::int32_t pass = 1; pass < 5; ++pass) {
        DrawPassOfRest(pass, drawn);
    }
    if (effects != nullptr) {
        effects->DrawPass1(m_camera);
    }
}

// Draws in the order of registration, so a later overlay lies over an earlier one. Each still
// checks its own draw flag.
void CAdvShadowCtrl::DrawOverlays() {
    for (std::int32_t i = 0; i < m_drawOverlayCount; ++i) {
        m_drawOverlays[i]->Draw();
    }
}
