// Any bytes as a block file: checked, swapped and built by every kind's walker with objects that read
// their whole entry, then released.
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Object {
    std::uint32_t sum;
};

void Init(void* object) {
    std::memset(object, 0, sizeof(Object));
}

void CalcSize(const void*, std::uint32_t size, std::uint64_t* cpu, std::uint64_t* gpu) {
    *cpu = size;
    *gpu = size / 2;
}

void Construct(void* object, void* data, std::uint32_t size, void* cpu, void*) {
    auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < size; ++i) {
        sum += bytes[i];
    }
    if (size > 0) {
        std::memcpy(cpu, data, size);
    }
    static_cast<Object*>(object)->sum = sum;
}

bool Setup() {
    CResManager::MakeBuffer(4u << 20);
    for (std::int32_t kind = 1; kind <= 8; ++kind) {
        CResBuilder builder;
        builder.m_objectSize = sizeof(Object);
        builder.m_init = Init;
        builder.m_calcSize = CalcSize;
        builder.m_construct = Construct;
        CResManager::RegisterBuilder(kind, builder);
    }
    return true;
}

} // namespace

// The memory regions the readers allocate from, started once as the program does.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (size > (2u << 20)) {
        return 0;
    }
    std::vector<std::uint8_t> copy(data, data + size);
    Vyxlib::SwapBinBlock(copy.data(), copy.size());
    if (Vyxlib::IsBinBlockValid(copy.data(), copy.size())) {
        const std::int32_t n = Vyxlib::GetBinBlockCount(copy.data());
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t id = Vyxlib::GetBinBlockId(copy.data(), i);
            const std::int32_t m = Vyxlib::GetBinSectionCount(copy.data(), id);
            for (std::int32_t j = 0; j < m; ++j) {
                Vyxlib::GetBinSectionEntry(copy.data(), id, j);
                Vyxlib::GetBinSectionExtra(copy.data(), id, j);
            }
        }
    }
    // Through the resource manager, as the deploy thread builds it (category 7 and the heap).
    for (const std::int32_t category : {7, -1}) {
        void* block = CResManager::AllocWorkBuffer(1, static_cast<std::uint32_t>(size), category, 0, 0);
        if (block == nullptr) {
            return 0;
        }
        std::memcpy(block, data, size);
        CResManager::LoadEnd(1);
        CResManager::RegisterData(1);
        CResManager::FreeData(1);
    }
    return 0;
}
