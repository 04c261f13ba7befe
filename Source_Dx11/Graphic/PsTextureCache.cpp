/*
 * Keeps a record of the texture in each pixel-shader slot and sends only the changed ones to the
 * device. SetPsTexture and the forget functions alter entries and mark them dirty; a commit then
 * walks the array, looks up each dirty entry's view and clears its mark. ClearPsTextures instead
 * unbinds at once and leaves its entries clean. Releases from other threads go through a locked
 * list that SyncPsTextures empties.
 */
#include "Source_Dx11/Graphic/PsTextureCache.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/TextureDx11.h"
#include "Source_Dx11/System/Mutex.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

// Without a device or context it returns before the walk, so the dirty marks survive for a later
// commit.
void Commit(const CRenderDevice* device, bool vertexStage) {
    gpu::DeviceContext* context = device != nullptr ? device->GetContext() : nullptr;
    if (context == nullptr) {
        return;
    }
    for (PsTextureEntry& entry : PsTextureCache()) {
        if (entry.m_Dirty == 0) {
            continue;
        }
        entry.m_Dirty = 0;
        // The view is asked for here, not when the record was set, so the record must still be
        // alive at commit time. An empty entry binds null, which clears the slot.
        gpu::ShaderResourceView* view = entry.m_Image != nullptr ? entry.m_Image->CurrentView() : nullptr;
        if (vertexStage) {
            context->VSSetShaderResources(entry.m_Slot, 1, &view);
        }
        context->PSSetShaderResources(entry.m_Slot, 1, &view);
        // The render-state cache keeps a sampler for each of the first 16 slots.
        if (entry.m_Slot < kSamplerSlotCount) {
            ApplySampler(entry.m_Slot, *device);
        }
    }
}

} // namespace

namespace {

// Every slot cleared, each entry knowing its slot number.
struct PsTextureSlots {
    // Commit takes the device slot from m_Slot, so it must equal the array index from the start.
    PsTextureSlots() {
        for (std::uint32_t i = 0; i < kPsTextureSlotCount; ++i) {
            m_Entries[i].m_Slot = i;
        }
    }
    std::array<PsTextureEntry, kPsTextureSlotCount> m_Entries{};
    // Records released off the drawing thread, waiting for the sync walk. The list keeps its capacity,
    // so the walk that empties it allocates nothing.
    CMutex m_PendingLock;
    // These pointers are only compared with the entries, never followed, so the records may
    // already be gone when the walk runs.
    std::vector<const sTextureImage*> m_Pending;
    std::atomic<bool> m_AnyPending{false};
};
// No exit step: targets released at exit still clear their records from it.
constinit CStaticSlot<PsTextureSlots> psTextureSlots("pixel-shader texture-slot cache", true);

// Goes through the whole array without stopping at a match, as one record can sit in several
// slots.
void EmptyEntriesOf(const sTextureImage* image) {
    for (PsTextureEntry& entry : PsTextureCache()) {
        if (entry.m_Image == image) {
            entry.m_Image = nullptr;
            entry.m_Dirty = 1;
        }
    }
}

} // namespace

std::array<PsTextureEntry, kPsTextureSlotCount>& PsTextureCache() {
    return psTextureSlots.Get().m_Entries;
}

void ResetPsTextures(std::uint32_t first, std::uint32_t count) {
    // Capping count first keeps a huge value from wrapping the sum: first 4 with count 0xFFFFFFFF
    // gives 4 + 32 = 36, cut to 32.
    const std::uint32_t end = std::min(first + std::min(count, kPsTextureSlotCount), kPsTextureSlotCount);
    for (std::uint32_t i = first; i < end; ++i) {
        // Marked clean, so the next commit sends nothing for these slots; whatever the device has
        // bound there stays.
        PsTextureCache()[i] = {nullptr, i, 0};
    }
}

void SetPsTexture(std::uint32_t slot, sTextureImage* image) {
    if (slot >= kPsTextureSlotCount) {
        return;
    }
    PsTextureEntry& entry = PsTextureCache()[slot];
    if (entry.m_Image != image) {
        entry.m_Image = image;
        entry.m_Dirty = 1;
    }
}

void ForgetPsTexture(const sTextureImage* image) {
    if (gpu::HoldsDrawingContext()) {
        EmptyEntriesOf(image);
        return;
    }
    PsTextureSlots& slots = psTextureSlots.Get();
    const CMutexGuard guard(slots.m_PendingLock);
    slots.m_Pending.push_back(image);
    slots.m_AnyPending.store(true);
}

void SyncPsTextures() {
    PsTextureSlots& slots = psTextureSlots.Get();
    // Lets the usual case, nothing queued, pass without taking the lock.
    if (!slots.m_AnyPending.load()) {
        return;
    }
    const CMutexGuard guard(slots.m_PendingLock);
    for (const sTextureImage* image : slots.m_Pending) {
        EmptyEntriesOf(image);
    }
    slots.m_Pending.clear();
    // Cleared while the lock is held, so a thread waiting to queue a record sets the flag again
    // afterwards and its entry is not missed.
    slots.m_AnyPending.store(false);
}

void CommitPsTextures(const CRenderDevice* device) {
    Commit(device, false);
}

void CTexture::CommitBind(const CRenderDevice* device) {
    Commit(device, true);
}

void ClearPsTextures(std::uint32_t first, std::uint32_t count, const CRenderDevice* device) {
    // For example, first 30 with count 8 ends at 32, so two slots are unbound.
    const std::uint32_t end = std::min(first + std::min(count, kPsTextureSlotCount), kPsTextureSlotCount);
    if (first >= end) {
        return;
    }
    if (gpu::DeviceContext* context = device != nullptr ? device->GetContext() : nullptr;
        context != nullptr) {
        const std::array<gpu::ShaderResourceView*, kPsTextureSlotCount> none{};
        context->PSSetShaderResources(first, end - first, none.data());
    }
    // The entries are emptied even when there is no context to unbind from.
    ResetPsTextures(first, end - first);
}

} // namespace Vyxlib

// Gives code outside this file access to the slot, which has internal linkage, through its base
// type.
Vyxlib::CStaticSlotBase& PsTextureCacheStatic() {
    return Vyxlib::psTextureSlots;
}
