/*
 * Turns a reload request into work spread over several frames. ReloadLocalizeFiles raises a flag,
 * and a later Sync collects the stale ids, lets the holders go, then frees and requests each file.
 * While pendingCount is above zero a pass is running, and further requests wait until it has
 * ended. The pass closes with the holders set up again in reverse order of registration.
 */
#include "Engine/File/LocalizeFiles.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <atomic>
#include <mutex>

namespace {

using platform::os::DebugPrint;

struct LocalizeState {
    std::atomic<bool> requested{false};
    // Main thread only, but read by IsIdle on the update worker.
    std::atomic<std::int32_t> pendingCount{0};
    // Entries at or past pendingCount are leftovers of earlier passes.
    std::array<FileId, CLocalizeFiles::kMaxFiles> pending{};
    std::atomic<std::int32_t> lastPassCount{0};
    std::mutex holderLock;
    std::array<ILocalizeFileHolder*, CLocalizeFiles::kMaxHolders> holders{};
    std::int32_t holderCount = 0;
};

LocalizeState g_localize;

// With language 2 current, a built file tagged 1 is stale, while one tagged 2 or -1 is not. A file
// still being read is not counted either.
bool IsStale(FileId id, std::int32_t language) {
    const sResWrk* record = CResManager::GetRecord(id);
    return record != nullptr && (record->m_flags.load(std::memory_order_acquire) & kResBuilt) != 0 &&
           record->m_language >= 0 && record->m_language != language;
}

// A pass ends when every file is built again, or when the loader has nothing left (a file that no
// longer reads stays missing, as any failed load does).
bool PassLoaded() {
    const std::int32_t count = g_localize.pendingCount.load();
    bool allBuilt = true;
    for (std::int32_t k = 0; k < count && allBuilt; ++k) {
        allBuilt = CResManager::IsBuilt(g_localize.pending[static_cast<std::size_t>(k)]);
    }
    return allBuilt || !CLoadManager::IsBusy();
}

// Copies the table and visits outside the lock, so a holder may call AddHolder or RemoveHolder
// from its callback without locking holderLock twice. The copied pointers must stay valid until
// the walk ends.
template <typename Visit> void ForEachHolder(Visit visit, bool reverse) {
    std::array<ILocalizeFileHolder*, CLocalizeFiles::kMaxHolders> holders{};
    std::int32_t count = 0;
    {
        const std::lock_guard guard(g_localize.holderLock);
        holders = g_localize.holders;
        count = g_localize.holderCount;
    }
    for (std::int32_t k = 0; k < count; ++k) {
        visit(*holders[static_cast<std::size_t>(reverse ? count - 1 - k : k)]);
    }
}

void StartPass() {
    const std::int32_t language = CFileNameInfo::GetLanguage();
    std::int32_t count = 0;
    for (FileId id = 0; id < CResManager::kRecordCount; ++id) {
        if (!IsStale(id, language)) {
            continue;
        }
        // With 70 stale files, 64 go now and the raised flag brings the other 6 in a pass after
        // this one.
        if (count == CLocalizeFiles::kMaxFiles) {
            // The rest go in the next pass.
            g_localize.requested.store(true);
            break;
        }
        g_localize.pending[static_cast<std::size_t>(count++)] = id;
    }
    if (count == 0) {
        return;
    }
    ForEachHolder([](ILocalizeFileHolder& holder) { holder.ReleaseLocalizeFiles(); }, false);
    for (std::int32_t k = 0; k < count; ++k) {
        const FileId id = g_localize.pending[static_cast<std::size_t>(k)];
        // Read before FreeData, which resets the category to -1.
        const std::int32_t category = CResManager::GetRecord(id)->m_category;
        CResManager::FreeData(id);
        CLoadManager::RequestLoad(id, category);
    }
    g_localize.pendingCount.store(count);
    g_localize.lastPassCount.store(count);
    DebugPrint("ReloadLocalizeFiles: %d files read again in language %d\n", count, language);
}

} // namespace

void ReloadLocalizeFiles() {
    g_localize.requested.store(true);
}

// Adding a registered holder again succeeds without a second entry.
bool CLocalizeFiles::AddHolder(ILocalizeFileHolder* holder) {
    const std::lock_guard guard(g_localize.holderLock);
    for (std::int32_t k = 0; k < g_localize.holderCount; ++k) {
        if (g_localize.holders[static_cast<std::size_t>(k)] == holder) {
            return true;
        }
    }
    if (holder == nullptr || g_localize.holderCount == kMaxHolders) {
        DebugPrint("CLocalizeFiles::AddHolder: no room for another holder\n");
        return false;
    }
    g_localize.holders[static_cast<std::size_t>(g_localize.holderCount++)] = holder;
    return true;
}

void CLocalizeFiles::RemoveHolder(ILocalizeFileHolder* holder) {
    const std::lock_guard guard(g_localize.holderLock);
    for (std::int32_t k = 0; k < g_localize.holderCount; ++k) {
        if (g_localize.holders[static_cast<std::size_t>(k)] != holder) {
            continue;
        }
        // Closing the gap by shifting keeps registration order, which the reversed restore depends
        // on.
        auto& holders = g_localize.holders;
        for (std::int32_t j = k + 1; j < g_localize.holderCount; ++j) {
            holders[static_cast<std::size_t>(j - 1)] = holders[static_cast<std::size_t>(j)];
        }
        holders[static_cast<std::size_t>(--g_localize.holderCount)] = nullptr;
        return;
    }
}

// One call either ends a pass or starts one, so a waiting request begins at the earliest one Sync
// after the restore.
void CLocalizeFiles::Sync() {
    if (g_localize.pendingCount.load() > 0) {
        if (!PassLoaded()) {
            return;
        }
        g_localize.pendingCount.store(0);
        ForEachHolder([](ILocalizeFileHolder& holder) { holder.RestoreLocalizeFiles(); }, true);
        DebugPrint("ReloadLocalizeFiles: done\n");
        return;
    }
    // Lowered before StartPass, so the flag StartPass raises for leftover files survives. Several
    // requests made before this point merge into one pass.
    if (g_localize.requested.exchange(false)) {
        StartPass();
    }
}

bool CLocalizeFiles::IsIdle() {
    return !g_localize.requested.load() && g_localize.pendingCount.load() == 0;
}

std::int32_t CLocalizeFiles::GetLastPassCount() {
    return g_localize.lastPassCount.load();
}
