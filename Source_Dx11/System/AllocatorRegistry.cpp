/*
 * Keeps one table of allocator pointers with copied names and draws a usage line for each filled
 * entry. A null pointer marks an entry as free, so registering reuses gaps. The table does not own
 * the allocators: one must be unregistered before it is destroyed, or drawing follows a dangling
 * pointer.
 */
#include "Source_Dx11/System/AllocatorRegistry.h"

#include "Source_Dx11/System/AllocatorBase.h"
#include "Source_Dx11/System/FormatText.h"
#include "Source_Dx11/System/UsageCanvas.h"

namespace {

AllocatorRegistry& Registry() {
    static AllocatorRegistry registry;
    return registry;
}

} // namespace

void RegisterAllocator(Vyxlib::CAllocatorBase* allocator, const char* name) {
    for (AllocatorRegistry::Entry& entry : Registry().entries) {
        if (entry.allocator == nullptr) {
            entry = AllocatorRegistry::Entry{};
            Vyxlib::FormatText(entry.name, sizeof entry.name, "%s", name != nullptr ? name : "");
            entry.allocator = allocator;
            return;
        }
    }
}

void UnregisterAllocator(const Vyxlib::CAllocatorBase* allocator) {
    if (allocator == nullptr) {
        return;
    }
    for (AllocatorRegistry::Entry& entry : Registry().entries) {
        // The loop runs on after a match, so an allocator registered twice loses both entries.
        if (entry.allocator == allocator) {
            entry = AllocatorRegistry::Entry{};
        }
    }
}

void ClearAllocatorRegistry() {
    Registry() = AllocatorRegistry{};
}

const AllocatorRegistry& GetAllocatorRegistry() {
    return Registry();
}

void DrawAllocators(float x, float y, Vyxlib::CUsageCanvas& canvas) {
    const float fontHeight = canvas.FontHeight();
    for (const AllocatorRegistry::Entry& entry : Registry().entries) {
        if (entry.allocator != nullptr) {
            entry.allocator->DrawInfo(entry.name, x, y, canvas);
            // Only filled entries move y, so gaps in the table leave no blank lines.
            y += (16.0f / fontHeight) * fontHeight + 2.0f;
        }
    }
}
