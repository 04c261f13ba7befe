/*
 * Keeps the process-wide record of bound render targets and turns it into device calls. Colour
 * slots, the count and the depth slot are filled first, and none of them reaches the context until
 * ApplyRenderTargets runs, which SetDepthTarget does by itself. A small stack on top lets a nested
 * pass take over and hand back by calling End and Begin on the targets. Both tables are static
 * objects without a lock.
 */
#include "Source_Dx11/Graphic/RenderTargetSlots.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"

#include "platform/os/DebugLog.h"

#include <algorithm>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

// Clamped again here because RenderTargetSlots hands out a writable table, and a count above 8
// would index past the eight-entry arrays.
std::uint32_t Count() {
    return static_cast<std::uint32_t>(std::clamp(RenderTargetSlots().m_Count, 1, 8));
}

} // namespace

RenderTargetSlotTable& RenderTargetSlots() {
    static RenderTargetSlotTable table;
    return table;
}

// The viewports are left as they were, and the device keeps its old binding until the next apply.
void ClearRenderTargetSlots() {
    RenderTargetSlotTable& table = RenderTargetSlots();
    table.m_Color = {};
    table.m_DepthTarget = nullptr;
    table.m_DepthView = nullptr;
    table.m_Count = 1;
}

// The view is looked up now, so a slice selected on the target later shows up only after the slot
// is set again.
void SetRenderTarget(std::int32_t slot, CRenderTarget* target) {
    RenderTargetSlot& entry = RenderTargetSlots().m_Color[static_cast<std::size_t>(std::clamp(slot, 0, 7))];
    entry.m_Target = target;
    sColorViews* views = target != nullptr ? target->GetColorBuffer() : nullptr;
    entry.m_View = views != nullptr ? views->CurrentView() : nullptr;
}

void SetRenderTargetCount(std::int32_t count) {
    RenderTargetSlots().m_Count = std::clamp(count, 1, 8);
}

void SetDepthTarget(CRenderTarget* target, CRenderDevice* device) {
    RenderTargetSlotTable& table = RenderTargetSlots();
    table.m_DepthTarget = target;
    sDepthViews* views = target != nullptr ? target->GetDepthBuffer() : nullptr;
    table.m_DepthView = views != nullptr ? views->m_View.get() : nullptr;
    ApplyRenderTargets(device);
}

void ApplyRenderTargets(CRenderDevice* device) {
    gpu::DeviceContext* context = device->GetContext();
    if (context == nullptr) {
        return;
    }
    RenderTargetSlotTable& table = RenderTargetSlots();
    // An empty slot 0 means a depth-only binding: later colour slots are ignored and the viewports
    // are not sent.
    if (table.m_Color[0].m_View == nullptr) {
        gpu::RenderTargetView* none = nullptr;
        context->OMSetRenderTargets(1, &none, table.m_DepthView);
        return;
    }
    std::array<gpu::RenderTargetView*, kRenderTargetSlotCount> views{};
    for (std::uint32_t i = 0; i < Count(); ++i) {
        views[i] = table.m_Color[i].m_View;
    }
    context->OMSetRenderTargets(Count(), views.data(), table.m_DepthView);
    context->RSSetViewports(Count(), table.m_Viewports.data());
}

void SetViewport(float origin, float width, float height, float minDepth, float maxDepth,
                 CRenderDevice* device) {
    RenderTargetSlotTable& table = RenderTargetSlots();
    table.m_Viewports[0] = {
        origin, origin, width, height, std::max(minDepth, 0.0f), std::min(maxDepth, 1.0f)};
    if (gpu::DeviceContext* context = device->GetContext(); context != nullptr) {
        context->RSSetViewports(Count(), table.m_Viewports.data());
    }
}

RenderTargetStackTable& RenderTargetStack() {
    static RenderTargetStackTable stack;
    return stack;
}

void PushRenderTarget(CRenderTarget* target) {
    RenderTargetStackTable& stack = RenderTargetStack();
    if (stack.m_Count >= kRenderTargetStackDepth) {
        ++stack.m_Refused;
        platform::os::DebugPrint("PushRenderTarget: the stack already holds %d targets\n",
                                 kRenderTargetStackDepth);
        return;
    }
    CImmediateRenderDevice device;
    if (stack.m_Count > 0) {
        if (CRenderTarget* top = stack.m_Targets[static_cast<std::size_t>(stack.m_Count - 1)];
            top != nullptr) {
            top->End(&device);
        }
    }
    if (target != nullptr) {
        target->Begin(&device);
    }
    stack.m_Targets[static_cast<std::size_t>(stack.m_Count)] = target;
    ++stack.m_Count;
}

void PopRenderTarget(CRenderTarget* target) {
    RenderTargetStackTable& stack = RenderTargetStack();
    // Refused pushes are the newest, so their pops come first. With four held, a fifth push sets
    // m_Refused to 1, the next pop brings it back to 0, and the one after ends the fourth target.
    if (stack.m_Refused > 0) {
        --stack.m_Refused;
        return;
    }
    CImmediateRenderDevice device;
    --stack.m_Count;
    // The argument is ended, not the stored entry, so callers must pass the target they pushed.
    if (target != nullptr) {
        target->End(&device);
    }
    if (stack.m_Count < 0) {
        stack.m_Count = 0;
        return;
    }
    if (stack.m_Count > 0) {
        if (CRenderTarget* top = stack.m_Targets[static_cast<std::size_t>(stack.m_Count - 1)];
            top != nullptr) {
            top->Begin(&device);
        }
    }
}

} // namespace Vyxlib
