#pragma once
// The 32 pixel-shader texture slots as the renderer last set them. Binding stores a record per slot and
// marks the slot dirty when it changes; a commit sets only the dirty slots, so rebinding the usual
// textures costs no device call. The entries mirror the drawing context's bindings, so only the thread
// that context is current on (the render worker in its frame step, the main thread between frames)
// touches them; they are plain pointers, so draw code clears the slots it used at the end of its pass.

#include <array>
#include <cstdint>

namespace Vyxlib {

class CRenderDevice;
struct sTextureImage;

inline constexpr std::uint32_t kPsTextureSlotCount = 32;

struct PsTextureEntry {
    sTextureImage* m_Image = nullptr;
    std::uint32_t m_Slot = 0;
    std::uint8_t m_Dirty = 0;
};

std::array<PsTextureEntry, kPsTextureSlotCount>& PsTextureCache();

// Entries first .. first + count - 1 hold nothing, clean, slot number = index (engine start: all 32).
void ResetPsTextures(std::uint32_t first = 0, std::uint32_t count = kPsTextureSlotCount);
// Stores the record in the slot and marks it dirty when it holds another one; slots past 31 are ignored.
void SetPsTexture(std::uint32_t slot, sTextureImage* image);
// Empties (and marks dirty) every entry that holds the record: a record being released must not stay
// behind as a dangling pointer that a later record at the same address would be taken for. Released
// on any thread but the one with the drawing context (the update worker, a loader), the record is
// only queued, as the render worker may be binding meanwhile; the next sync walk empties its entries.
void ForgetPsTexture(const sTextureImage* image);
// Sync walk (no worker running): carries out the forgets queued since the last one.
void SyncPsTextures();
// Sets every dirty slot's current view (null for an empty entry) on the pixel stage
// (CTexture::CommitBind sets it on the vertex stage first).
void CommitPsTextures(const CRenderDevice* device);
// Unbinds pixel slots first .. min(first + count, 32) - 1 and empties those entries.
void ClearPsTextures(std::uint32_t first, std::uint32_t count, const CRenderDevice* device);

} // namespace Vyxlib
