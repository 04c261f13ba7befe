#pragma once
// The story scene controller: the scene's casts (field, characters, props) register with the current
// controller every frame; it updates them in one round on its cast workers, the story task's sync hands
// the list (and the scene's overlays) to the draw side, and the render worker draws last frame's list:
// the first field ahead of everything, then field objects, then the other casts pass by pass.

#include "Game/Obj/ActCast/CastWorkers.h"
#include "GameRender/LensFlare.h"
#include "GameRender/ShadowRender.h"
#include "Source_Dx11/Graphic/Shadow.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CAdvScreenPart;
class CCast;
class CCascadeVariantShadowRender;
class CEffectCtrl;
namespace Vyxlib {
class CCamera;
class CShadowCamera;
} // namespace Vyxlib

// A registered cast as the shadow renderer sees it: its box taken in the sync walk.
class AdvShadowCaster : public CShadowCaster {
public:
    void Take(CCast* cast);
    bool GetBoundingBox(Vector4* min, Vector4* max) override;
    void SetCascadeCount(std::uint32_t) override {}
    void DrawShadow(Vyxlib::CShadowCamera* light, std::int32_t kind) override;

private:
    CCast* m_cast = nullptr;
    Vector4 m_min{};
    Vector4 m_max{};
    bool m_hasBox = false;
};

class CAdvShadowCtrl {
public:
    static constexpr std::int32_t kCastCapacity = 32;
    static constexpr std::int32_t kOverlayCapacity = 32;
    // The scene's own depth map, made with the shared renderer: its side in texels (64 MiB at the
    // full size); the software tier makes it as small as the cascade map there.
    static constexpr std::uint32_t kShadowMapSize = 4096;
    static std::uint32_t DefaultShadowMapSize();

    CAdvShadowCtrl() = default;
    ~CAdvShadowCtrl();
    CAdvShadowCtrl(const CAdvShadowCtrl&) = delete;
    CAdvShadowCtrl& operator=(const CAdvShadowCtrl&) = delete;

    // Becomes the current controller and starts its workers.
    void Init();
    // Joins the workers; no controller is current after it.
    void Exit();
    static CAdvShadowCtrl* GetCurrent();

    // Update worker. The cast's place in the list (the same for a second call in a frame); -1 when the
    // list is full.
    std::int32_t RegistCaster(CCast* cast);
    // A screen part drawn over the scene (wipe 4, effects 1 to 9): listed once; a full list takes no
    // more this frame.
    bool AddOverlay(CAdvScreenPart* overlay);
    // Every registered cast's Update, all at once on the workers; returns when all have ended.
    void UpdateCasts(float frameFactor);
    // Empties the update-side lists (the draw side keeps its copy).
    void ClearList();
    // Main thread, in the sync walk: each registered cast's Sync, then the draw side takes the lists and
    // the update side starts empty.
    void SwapList();
    // Main thread, in a sync walk: the shared shadow renderer is taken while the scene draws and given
    // back once it draws no more (its targets are made and freed where no draw uses them).
    void TakeShadowRender();
    void ReleaseShadowRender();
    // The side the next TakeShadowRender makes the scene's map at; 0 (the default): the tier's size.
    void SetShadowMapSize(std::uint32_t size) { m_shadowMapSize = size; }
    // The side of the map made; 0 while none is.
    std::uint32_t GetShadowMapSize() const { return m_shadowMapMade; }
    // Render worker, first: with a shown field among the handed casts, the shadow map of every cast
    // the renderer accepts; then the scene's targets are bound again with the map for the receivers.
    void RenderShadowMap();
    // Render worker, over the draw-side list.
    void DrawStory();
    // The dressing room's pass: the scene targets bound first, the figures after the field marking the
    // stencil up to their extras.
    void DrawDressRoom();
    // A model viewer's pass: every cast pass by pass with the effects' mosaics after the first and their
    // pass 1 after the water.
    void DrawViewer(CEffectCtrl* effects);
    // Render worker: the handed overlays, after the scene and before the story's 2-D layer.
    void DrawOverlays();
    void SetSceneCamera(Vyxlib::CCamera* camera) { m_camera = camera; }
    const Vyxlib::CCamera* GetSceneCamera() const { return m_camera; }
    // Render worker: the shared lens flare as the last sync handed it over (the setting decides).
    void DrawLensFlare();
    bool HasShadowRender() const { return m_shadowRender != nullptr; }
    bool IsShadowMapDrawn() const { return m_light != nullptr; }

    std::int32_t GetCount() const { return m_count; }
    std::int32_t GetDrawCount() const { return m_drawCount; }
    CCast* GetDrawCast(std::int32_t i) const { return i >= 0 && i < m_drawCount ? m_drawCasts[i] : nullptr; }
    std::int32_t GetOverlayCount() const { return m_overlayCount; }
    std::int32_t GetDrawOverlayCount() const { return m_drawOverlayCount; }
    int GetWorkerCount() const { return m_workers.GetRunningCount(); }

private:
    static void UpdateJob(void* self, std::int32_t item);
    // The first field, then the field objects, all three passes each; marks them drawn.
    void DrawAhead(bool* drawn);
    // One step over the casts not drawn ahead: passes 0 to 2, 3 the extras, 4 the water.
    void DrawPassOfRest(std::int32_t pass, const bool* drawn);

    CCast* m_casts[kCastCapacity] = {};
    CCast* m_drawCasts[kCastCapacity] = {};
    std::int32_t m_count = 0;
    std::int32_t m_drawCount = 0;
    CAdvScreenPart* m_overlays[kOverlayCapacity] = {};
    std::int32_t m_overlayCount = 0;
    CAdvScreenPart* m_drawOverlays[kOverlayCapacity] = {};
    std::int32_t m_drawOverlayCount = 0;
    Vyxlib::CCamera* m_camera = nullptr;
    AdvShadowCaster m_casters[kCastCapacity];
    CCascadeVariantShadowRender* m_shadowRender = nullptr;
    bool m_ownsShadowRender = false;
    // Cleared before the casters each frame and bound to register 14 ahead of the renderer's maps.
    Vyxlib::CShadow m_shadowMap;
    std::uint32_t m_shadowMapSize = 0;
    std::uint32_t m_shadowMapMade = 0;
    // The light camera of this frame's map; null when none was drawn.
    const Vyxlib::CCamera* m_light = nullptr;
    float m_frameFactor = 1.0f;
    // The lens flare shared with the action stage: followed through the scene camera each update.
    LensFlareState* m_lensFlare = nullptr;
    CCastWorkers m_workers;
};
