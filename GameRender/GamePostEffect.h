#pragma once
// The scene look controller: each 3-D scene embeds one and updates it every frame. It picks a scene
// parameter set (the stage's preset, an area box around a reference point, or a set the scene fixes),
// blends between sets over frames or by a progress the scene drives, and when anything changed applies
// the result to the render settings, the shader constants and the global light.

#include "GameRender/SceneParam.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CCast;
class CAdvLayout;
namespace Vyxlib {
class CCamera;
}

inline constexpr std::int32_t kGamePostEffectOverlayCount = 10;
inline constexpr std::int32_t kGamePostEffectInstanceCapacity = 2;
inline constexpr std::uint32_t kGamePostEffectFlagRimLight = 1u << 0;

// A screen overlay the post effect owns: a layout of the story layer, which this layer cannot name.
class IPostEffectOverlay {
public:
    // Update worker.
    virtual void StartOverlay(std::int32_t variant) = 0;
    virtual void HideOverlay() = 0;
    virtual bool IsOverlayActive() const = 0;
    virtual void SetOverlayScale(const Vector4& v) = 0;
    virtual Vector4 GetOverlayScale() const = 0;
    // Main thread, in the sync walk.
    virtual void StepOverlayLayout() = 0;
    // Render worker.
    virtual void DrawScreenOverlay() = 0;
    // Exits and ends the overlay in place; its memory stays the caller's.
    virtual void DestroyOverlay() = 0;

protected:
    ~IPostEffectOverlay() = default;
};

// Builds overlay `slot` in `at` (`bytes` of 16-byte aligned memory); the story layer registers it.
struct PostEffectOverlayMaker {
    std::uint64_t bytes = 0;
    IPostEffectOverlay* (*make)(void* at, std::int32_t slot) = nullptr;
};
void SetPostEffectOverlayMaker(const PostEffectOverlayMaker& maker);
// The block the overlays need, 0 when no maker is registered.
std::uint64_t GetPostEffectOverlayBlockSize();

inline constexpr std::int32_t kTrackingEye = 1;
inline constexpr std::int32_t kTrackingNoArea = 2;

class CGamePostEffect {
public:
    // Registers in the instance list (a full list refuses with a log line) and clears every field.
    CGamePostEffect();
    // Leaves the instance list when the scene drops it without Exit.
    ~CGamePostEffect();
    CGamePostEffect(const CGamePostEffect&) = delete;
    CGamePostEffect& operator=(const CGamePostEffect&) = delete;

    // Clears every field and leaves the instance list (only if this controller is in it; its own entry
    // even when it is not the current one).
    void Exit();

    void SetPreset(std::int32_t n);
    void ResetPreset();
    // Applies a set at once, as the fixed-mode scenes do.
    void ApplyParamSet(std::int32_t id);
    void FinishChange();
    void StartBlend(std::int32_t frames);
    void ChangeParamSet(std::int32_t id);
    void Update();
    // One frame's step with the followed cast at castPosition (null: no cast).
    void UpdateFrom(const Vector4* castPosition);

    // Builds the overlays in `block` (GetPostEffectOverlayBlockSize bytes); Exit ends them.
    void CreateEffects(void* block);
    // Main thread: the active overlays' layouts, and the ones the draw shows.
    void UpdateEffects();
    // Render worker: the overlays the last UpdateEffects found active.
    void DrawEffects() const;

    // n outside 1..8 only hides the shown overlay.
    void SelectOverlay(std::int32_t n);
    void SetOverlayVector(float x, float y, float z, float w);
    Vector4 GetOverlayVector() const;
    void SetGradingTable(bool on, std::int32_t table);
    void ApplyRimLight() const;

    // The slot of overlay number n (1..8), -1 for any other number.
    static std::int32_t OverlaySlotOf(std::int32_t n);
    // The current controller (the last one registered), null when none.
    static CGamePostEffect* GetCurrent();
    static std::int32_t GetInstanceCount();

    // Chooses the point the areas are tested at; false when no area test runs this frame.
    bool ChooseReferencePoint(const Vector4* castPosition, std::int32_t base, Vector4* out) const;
    // The first area of ref holding p, with its weight against the preset's own set; false for none.
    static bool FindArea(const ScenePresetRef& ref, const Vector4& p, std::int32_t* setId, float* weight);

    SceneParam m_Current{};
    SceneParam m_Previous{};
    std::int32_t m_SetId = -1;
    std::int32_t m_LastSetId = 0;
    std::int32_t m_HeldSetId = 0;
    std::uint8_t m_Apply = 0;
    std::uint8_t m_FixedMode = 0;
    std::uint8_t m_ChangeMode = 0;
    float m_AreaWeight = 0.0f;
    float m_LastAreaWeight = 0.0f;
    std::int32_t m_BlendCounter = 0;
    std::int32_t m_BlendLength = 0;
    float m_ChangeProgress = 0.0f;
    std::int32_t m_Preset = 0;
    CCast* m_FollowedCast = nullptr;
    Vyxlib::CCamera* m_Camera = nullptr;
    ScenePresetRef* m_AreaRef = nullptr;
    std::int32_t m_TrackingMode = 0;
    CAdvLayout* m_OverlayOwner = nullptr;
    IPostEffectOverlay* m_Overlays[kGamePostEffectOverlayCount] = {};
    IPostEffectOverlay* m_DrawOverlays[kGamePostEffectOverlayCount] = {};
    std::int32_t m_OverlayNumber = 0;
    std::uint32_t m_Flags = kGamePostEffectFlagRimLight;
    std::int32_t m_GradingTable = 0;
    std::uint8_t m_GradingOn = 0;
    // 1 while a stage zone's look is on.
    std::uint8_t m_ZoneFlag = 0;

private:
    void Clear();
    // The overlay of the shown number's slot, null when none shows or the slot has none.
    IPostEffectOverlay* ShownOverlay() const;
    void Unregister();
    void ApplyBlock();

    bool m_Registered = false;
};

// The parameter set of a stage zone's look; -1 (the default) leaves the look as it is.
void SetZoneLookSet(std::int32_t id);
std::int32_t GetZoneLookSet();

// Where an applied set's light yaw and pitch (radians) go: the game's global light, registered by the
// top controller. Without one the sets leave the light alone.
using SceneLightSink = void (*)(float yaw, float pitch);
void SetSceneLightSink(SceneLightSink sink);
