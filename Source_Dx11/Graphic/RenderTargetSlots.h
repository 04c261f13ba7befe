#pragma once
// The render-target slot table: which targets are bound. Eight colour slots (target and its cached
// view), a depth slot, the count of colour slots in use and one viewport per slot. Render thread
// only (and the main thread at start and resize, while no frame is drawn).

#include "platform/gpu/Context.h"

#include <array>
#include <cstdint>

namespace Vyxlib {

class CRenderDevice;
class CRenderTarget;

inline constexpr std::int32_t kRenderTargetSlotCount = 8;

struct RenderTargetSlot {
    CRenderTarget* m_Target = nullptr;
    platform::gpu::RenderTargetView* m_View = nullptr;
};

struct RenderTargetSlotTable {
    std::array<RenderTargetSlot, kRenderTargetSlotCount> m_Color{};
    CRenderTarget* m_DepthTarget = nullptr;
    platform::gpu::DepthStencilView* m_DepthView = nullptr;
    std::int32_t m_Count = 1;
    std::array<platform::gpu::Viewport, kRenderTargetSlotCount> m_Viewports{};
};

RenderTargetSlotTable& RenderTargetSlots();

// Count 1, every slot and cached view empty.
void ClearRenderTargetSlots();
// The slot is clamped to 0..7; the cached view is the target's current colour view (null for null).
void SetRenderTarget(std::int32_t slot, CRenderTarget* target);
void SetRenderTargetCount(std::int32_t count);
void SetDepthTarget(CRenderTarget* target, CRenderDevice* device);
void ApplyRenderTargets(CRenderDevice* device);
// Viewport 0 from the arguments (depths clamped into 0..1), then the first count viewports are set.
void SetViewport(float origin, float width, float height, float minDepth, float maxDepth,
                 CRenderDevice* device);

// A pass nests a target and returns to the previous one. Four deep; a push past that is refused
// (logged) and its matching pop only unwinds the refusal, so the pushes and pops stay paired.
inline constexpr std::int32_t kRenderTargetStackDepth = 4;

struct RenderTargetStackTable {
    std::array<CRenderTarget*, kRenderTargetStackDepth> m_Targets{};
    std::int32_t m_Count = 0;
    std::int32_t m_Refused = 0;
};

RenderTargetStackTable& RenderTargetStack();
// Ends the current top, begins (clears) the target and puts it on top. On the immediate context.
void PushRenderTarget(CRenderTarget* target);
// Ends the target and begins the new top again (which clears it again).
void PopRenderTarget(CRenderTarget* target);

} // namespace Vyxlib
