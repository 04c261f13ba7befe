#pragma once
// Fuzz input as a loaded file: the resource manager started headless once, and bytes read into its
// cache and built as the deploy thread builds a file the loader read.

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void StartFuzzResources(std::uint64_t cacheBytes) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    CResManager::MakeBuffer(cacheBytes);
}

// `type` 0 builds a block, 3 keeps a plain file; false when the cache has no room (nothing is built).
inline bool BuildFuzzFile(FileId id, const std::uint8_t* bytes, std::size_t size, std::uint8_t type = 0,
                          std::int32_t category = -1) {
    if (size == 0) {
        return false;
    }
    void* cache = CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(size), category, type, 0);
    if (cache == nullptr) {
        return false;
    }
    std::memcpy(cache, bytes, size);
    CResManager::LoadEnd(id);
    CResManager::RegisterData(id);
    return true;
}
