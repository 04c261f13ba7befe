// Any bytes as a file the resource manager builds: as a plain file (copied whole into its data copy)
// and as a block, read into the cache and built as the deploy thread does, then released; the first
// byte picks the file's residency category.
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    CResManager::MakeBuffer(4u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (2u << 20)) {
        return 0;
    }
    const std::int32_t category = data[0] % 2 == 0 ? -1 : static_cast<std::int32_t>(data[0] % 123);
    for (const std::uint8_t type : {std::uint8_t{3}, std::uint8_t{0}}) {
        void* block = CResManager::AllocWorkBuffer(2, static_cast<std::uint32_t>(size), category, type, 0);
        if (block == nullptr) {
            return 0;
        }
        std::memcpy(block, data, size);
        CResManager::LoadEnd(2);
        CResManager::RegisterData(2);
        if (!CResManager::IsBuilt(2)) {
            std::abort();
        }
        std::uint64_t copied = 0;
        const void* copy = CResManager::GetData(2, &copied);
        if (type != 0 && !CResManager::IsRefused(2) &&
            (copy == nullptr || copied != size || std::memcmp(copy, data, size) != 0)) {
            std::abort();
        }
        CResManager::FreeData(2);
    }
    return 0;
}
