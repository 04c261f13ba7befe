#pragma once
// Thin polled wrapper over the kit's binders and loaders: fixed binder slots found by the hash of the
// file name. Every operation returns 0 while in progress, 1 when done and -1 on failure.

#include <cstddef>
#include <cstdint>

#include "platform/kit/FileSystem.h"

struct CriFileName {
    const char* m_name = nullptr;
    std::uint32_t m_reserved = 0;
    std::uint32_t m_hash = 0; // 0: not computed yet
};

namespace CriLib {

struct FileSystemConfig {
    std::uint32_t m_capacity = 64;
    std::uint32_t m_fileSlots = 8;
    std::uint32_t m_archiveSlots = 2;
    std::uint32_t m_installer = 0;
};

enum BinderState : std::uint32_t {
    kSlotFree = 0,
    kSlotBinding = 1,
    kSlotBound = 2,
    kSlotLoading = 3,
    kSlotLoaded = 4,
    kSlotUnbinding = 5,
    kSlotRemoved = 6,
};

struct BinderSlot {
    platform::kit::FsBinderHandle m_binder;
    platform::kit::FsLoaderHandle m_loader;
    void* m_unused;
    std::uint32_t m_bindId;
    std::uint32_t m_state;
    std::uint8_t m_bindWork[65536];
    std::uint32_t m_hash;
    std::uint32_t m_kind;
    std::uint32_t m_flags;
};
// The load manager sizes the work block from this.
static_assert(sizeof(BinderSlot) == 65584);

class CFileSystem {
public:
    static constexpr std::int32_t kSlotBytes = sizeof(BinderSlot);

    static std::int32_t CalcWorkSize(const FileSystemConfig& config);
    // `work` holds the slots followed by the kit's own work (CalcWorkSize bytes).
    static bool Initialize(void* work, std::size_t workSize, const FileSystemConfig& config);
    static bool IsInitialized();
    static void Finalize();

    static BinderSlot* FindSlot(CriFileName& key, std::uint32_t kind);
    static std::int32_t Bind(CriFileName& key, std::uint32_t kind);
    static std::int64_t GetFileSize(CriFileName& key, std::uint32_t kind);
    static std::int32_t Load(CriFileName& key, void* buffer, std::int64_t size, std::int64_t offset,
                             std::int64_t bufferSize, std::uint32_t kind);
    static std::int32_t Unbind(CriFileName& key, std::uint32_t kind);
    // Ends whatever the key's slot is doing (a load in progress, a bind) and frees the slot at once;
    // used when a read is failed or cancelled so that no slot stays taken.
    static void Release(CriFileName& key, std::uint32_t kind);
};

void ErrorCallback(platform::kit::FsError id, std::uintptr_t param1, std::uintptr_t param2);

} // namespace CriLib
