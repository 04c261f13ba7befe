#pragma once
// The story scene controller: the casts of the story scene register with it every frame; the story
// task's sync hands the list (and the scene's overlays) to the draw side, which draws last frame's
// list. No story cast is built yet, so the draw walks an empty list.

#include <cstdint>

class CCast;
class CAdvCamera;

class CAdvShadowCtrl {
public:
    static constexpr std::int32_t kCastCapacity = 32;
    static constexpr std::int32_t kOverlayCapacity = 32;

    void Init();
    void Exit() { Init(); }
    // Update worker.
    bool Regist(CCast* cast);
    // An overlay is listed once; a full list takes no more this frame.
    bool AddOverlay(void* overlay);
    void UpdateCasts(float frameFactor);
    // Empties the update-side lists (the draw side keeps its copy).
    void ClearList();
    // Main thread, in the sync walk: the draw side takes the lists; the update side starts empty.
    void SwapList();
    // Render worker.
    void DrawStory();
    void SetSceneCamera(CAdvCamera* camera) { m_camera = camera; }

    std::int32_t GetCount() const { return m_count; }
    std::int32_t GetDrawCount() const { return m_drawCount; }
    std::int32_t GetOverlayCount() const { return m_overlayCount; }
    std::int32_t GetDrawOverlayCount() const { return m_drawOverlayCount; }

private:
    CCast* m_casts[kCastCapacity] = {};
    std::int32_t m_count = 0;
    CCast* m_drawCasts[kCastCapacity] = {};
    std::int32_t m_drawCount = 0;
    void* m_overlays[kOverlayCapacity] = {};
    std::int32_t m_overlayCount = 0;
    void* m_drawOverlays[kOverlayCapacity] = {};
    std::int32_t m_drawOverlayCount = 0;
    CAdvCamera* m_camera = nullptr;
};
