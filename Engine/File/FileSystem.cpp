/*
 * Moves a fixed set of binder slots through bind, read and unbind, one poll at a time, with kind 0
 * for files and kind 1 for archives. A caller repeats the same call until it stops returning 0;
 * between calls the slot's m_state remembers which kit operation is running. Bind, GetFileSize,
 * Load, Unbind and Release all reach their slot through FindSlot, which finds none before
 * Initialize. The normal order is Bind, GetFileSize, Load, Unbind, with Release as the way out
 * from any state. Nothing here takes a lock, so calls must come from one thread at a time.
 */
#include "Engine/File/FileSystem.h"

#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <cstdio>
#include <cstring>

namespace CriLib {
namespace {

namespace kit = platform::kit;

// Index 0 of both arrays is the file kind, index 1 the archive kind. The tables point into the
// work block given to Initialize and own nothing. In state, bit 0 means the library is running and
// bit 1 that it was set up with an installer.
struct WrapperState {
    BinderSlot* tables[2] = {nullptr, nullptr};
    std::uint32_t counts[2] = {0, 0};
    std::uint32_t state = 0;
};

WrapperState g_state;

// CalcWorkSize and Initialize both take their settings from here, so the size reported and the
// size used belong to the same configuration.
kit::FsConfig LibraryConfig(const FileSystemConfig& config) {
    kit::FsConfig library;
    library.threadModel = 0;
    library.binders = 16;
    library.loaders = static_cast<std::int32_t>(config.m_capacity);
    library.groupLoaders = 2;
    library.stdioHandles = 16;
    library.installers = config.m_installer != 0 ? 1 : 0;
    library.binds = 16;
    library.openFiles = 16;
    library.pathLength = 256;
    return library;
}

// The kit gets its own copy of the name for every call.
struct KitName {
    // A name longer than 1023 characters is cut to fit.
    explicit KitName(const CriFileName& key) { std::snprintf(m_text, sizeof(m_text), "%s", key.m_name); }
    char m_text[1024];
};

// The loader is stopped before the unbind because it reads through the binding. The handles and
// m_hash are kept, so the slot can be bound again; a slot that is already free causes no kit call.
void ResetSlot(BinderSlot& slot) {
    if (slot.m_state == kSlotLoading) {
        kit::FsLoaderStop(slot.m_loader);
    }
    if (slot.m_state != kSlotFree) {
        kit::FsBinderUnbind(slot.m_bindId);
    }
    slot.m_state = kSlotFree;
    slot.m_bindId = 0;
}

} // namespace

std::int32_t CFileSystem::CalcWorkSize(const FileSystemConfig& config) {
    return kit::FsCalcWorkSize(LibraryConfig(config));
}

bool CFileSystem::Initialize(void* work, std::size_t workSize, const FileSystemConfig& config) {
    const std::size_t slotCount = config.m_fileSlots + config.m_archiveSlots;
    const std::int32_t libraryWork = CalcWorkSize(config);
    // The negative test comes before the sum: converted to an unsigned size, a negative value
    // would wrap and lower the requirement.
    if (work == nullptr || libraryWork < 0 || workSize < slotCount * sizeof(BinderSlot) + libraryWork) {
        platform::os::DebugPrint("CriLib::CFileSystem::Initialize: work block too small\n");
        return false;
    }
    auto* slots = static_cast<BinderSlot*>(work);
    if (!kit::FsInitializeLibrary(LibraryConfig(config), slots + slotCount, libraryWork)) {
        platform::os::DebugPrint("CriLib::CFileSystem::Initialize: library did not start\n");
        return false;
    }
    // The tables are set only after the library has started, so a failed start leaves g_state
    // unchanged. With 8 file and 2 archive slots, slots 0 to 7 serve kind 0 and slots 8 and 9
    // serve kind 1.
    g_state.tables[0] = slots;
    g_state.tables[1] = slots + config.m_fileSlots;
    g_state.counts[0] = config.m_fileSlots;
    g_state.counts[1] = config.m_archiveSlots;
    for (std::size_t i = 0; i < slotCount; ++i) {
        BinderSlot& slot = slots[i];
        slot.m_binder = kit::FsBinderCreate();
        slot.m_loader = kit::FsLoaderCreate();
        slot.m_unused = nullptr;
        slot.m_bindId = 0;
        slot.m_state = kSlotFree;
        slot.m_hash = 0;
        slot.m_kind = i < config.m_fileSlots ? 0 : 1;
        slot.m_flags = 0;
    }
    g_state.state = 1u | (config.m_installer != 0 ? 2u : 0u);
    return true;
}

bool CFileSystem::IsInitialized() {
    return (g_state.state & 1u) != 0;
}

// Empties each slot before destroying its handles, and ends the library last because those calls
// still need it. The work block stays with the caller, who may free it only after this returns.
void CFileSystem::Finalize() {
    for (std::uint32_t kind = 0; kind < 2; ++kind) {
        for (std::uint32_t i = 0; i < g_state.counts[kind]; ++i) {
            BinderSlot& slot = g_state.tables[kind][i];
            ResetSlot(slot);
            kit::FsLoaderDestroy(slot.m_loader);
            kit::FsBinderDestroy(slot.m_binder);
        }
    }
    kit::FsFinalizeLibrary();
    g_state = {};
}

// Returns the slot that carries the key's hash, else stamps the hash on the first free slot, else
// null. A returned slot may therefore be free, and callers have to test m_state. The computed hash
// is stored in the key, so repeated polls do not hash the name again.
BinderSlot* CFileSystem::FindSlot(CriFileName& key, std::uint32_t kind) {
    if (kind > 1 || !IsInitialized()) {
        return nullptr;
    }
    if (key.m_hash == 0) {
        key.m_hash = CalcStrCrc(key.m_name);
    }
    BinderSlot* slots = g_state.tables[kind];
    for (std::uint32_t i = 0; i < g_state.counts[kind]; ++i) {
        if (slots[i].m_hash == key.m_hash) {
            return &slots[i];
        }
    }
    // The whole table was searched for the hash first, so one name never takes a second slot while
    // an earlier slot still carries its hash.
    for (std::uint32_t i = 0; i < g_state.counts[kind]; ++i) {
        if (slots[i].m_state == kSlotFree) {
            slots[i].m_hash = key.m_hash;
            return &slots[i];
        }
    }
    return nullptr;
}

std::int32_t CFileSystem::Bind(CriFileName& key, std::uint32_t kind) {
    BinderSlot* slot = FindSlot(key, kind);
    if (slot == nullptr || key.m_name == nullptr) {
        return -1;
    }
    slot->m_kind = kind;
    const auto bindKind = kind == 0 ? kit::FsBindKind::kFile : kit::FsBindKind::kArchive;
    switch (slot->m_state) {
    case kSlotFree: {
        // The kit works in the slot's own buffer, so a kind that needs more than those 65536 bytes
        // is refused up front.
        if (kit::FsGetBindWorkSize(bindKind) > static_cast<std::int32_t>(sizeof(slot->m_bindWork))) {
            return -1;
        }
        const KitName name(key);
        kit::FsBindId id = 0;
        if (!kit::FsBinderBind(slot->m_binder, bindKind, name.m_text, slot->m_bindWork,
                               sizeof(slot->m_bindWork), &id)) {
            // The slot is still free here, so there is nothing to undo.
            return -1;
        }
        slot->m_bindId = id;
        slot->m_state = kSlotBinding;
        return 0;
    }
    case kSlotBinding: {
        const kit::FsBinderStatus status = kit::FsBinderGetStatus(slot->m_bindId);
        if (status == kit::FsBinderStatus::kComplete) {
            slot->m_state = kSlotBound;
            return 1;
        }
        if (status == kit::FsBinderStatus::kError || status == kit::FsBinderStatus::kRemoved) {
            // A failed bind gives its slot back at once.
            ResetSlot(*slot);
            return -1;
        }
        return 0;
    }
    case kSlotBound:
        return 1;
    default:
        return -1;
    }
}

// Needs a slot that is not free. An unknown key, a kit error and an empty file all give 0, so the
// result alone cannot tell them apart.
std::int64_t CFileSystem::GetFileSize(CriFileName& key, std::uint32_t kind) {
    BinderSlot* slot = FindSlot(key, kind);
    if (slot == nullptr || slot->m_state == kSlotFree) {
        return 0;
    }
    const KitName name(key);
    const std::int64_t size = kit::FsBinderGetFileSize(slot->m_binder, name.m_text);
    return size < 0 ? 0 : size;
}

// The first call on a bound slot starts the read and later calls poll it, so buffer must stay
// valid until the result is no longer 0. After a 1 the slot is bound again, and another call would
// start a new read.
std::int32_t CFileSystem::Load(CriFileName& key, void* buffer, std::int64_t size, std::int64_t offset,
                               std::int64_t bufferSize, std::uint32_t kind) {
    BinderSlot* slot = FindSlot(key, kind);
    if (slot == nullptr) {
        return -1;
    }
    switch (slot->m_state) {
    case kSlotBound: {
        const KitName name(key);
        if (!kit::FsLoaderLoad(slot->m_loader, slot->m_binder, name.m_text, offset, size, buffer,
                               bufferSize)) {
            return -1;
        }
        slot->m_state = kSlotLoading;
        return 0;
    }
    case kSlotLoading: {
        const kit::FsLoaderStatus status = kit::FsLoaderGetStatus(slot->m_loader);
        if (status == kit::FsLoaderStatus::kStop || status == kit::FsLoaderStatus::kLoading) {
            return 0;
        }
        // A failed load leaves the file bound, so that the caller's unbind can free the slot.
        slot->m_state = kSlotBound;
        if (status != kit::FsLoaderStatus::kComplete) {
            return -1;
        }
        // The kit can deliver no more than the buffer holds: for size 5000 and bufferSize 4096,
        // exactly 4096 bytes count as success and anything else as failure.
        const std::int64_t want = size < bufferSize ? size : bufferSize;
        if (kit::FsLoaderGetLoadedSize(slot->m_loader) != want) {
            return -1;
        }
        return 1;
    }
    case kSlotLoaded:
        return 1;
    default:
        return -1;
    }
}

// Takes at least two calls for a bound file: the first asks for the unbind, later ones wait until
// the kit reports the binding removed. A slot still binding or loading gives -1; Release is the
// call for those.
std::int32_t CFileSystem::Unbind(CriFileName& key, std::uint32_t kind) {
    BinderSlot* slot = FindSlot(key, kind);
    if (slot == nullptr) {
        return -1;
    }
    switch (slot->m_state) {
    case kSlotFree:
    case kSlotRemoved:
        return 1;
    case kSlotBound:
    case kSlotLoaded:
        kit::FsBinderUnbind(slot->m_bindId);
        slot->m_state = kSlotUnbinding;
        return 0;
    case kSlotUnbinding:
        if (kit::FsBinderGetStatus(slot->m_bindId) == kit::FsBinderStatus::kRemoved) {
            slot->m_state = kSlotFree;
            return 1;
        }
        return 0;
    default:
        return -1;
    }
}

void CFileSystem::Release(CriFileName& key, std::uint32_t kind) {
    // With neither name nor hash there is nothing to look a slot up by.
    if (key.m_name == nullptr && key.m_hash == 0) {
        return;
    }
    BinderSlot* slot = FindSlot(key, kind);
    if (slot != nullptr) {
        ResetSlot(*slot);
    }
}

void ErrorCallback(platform::kit::FsError id, std::uintptr_t /*param1*/, std::uintptr_t /*param2*/) {
    platform::os::DebugPrint("CriFS error %s\n", platform::kit::FsGetErrorMessage(id));
}

} // namespace CriLib
