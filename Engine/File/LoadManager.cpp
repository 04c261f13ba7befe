/*
 * Reads requested files into the resource cache and has them built, using one thread for each
 * stage. RequestLoad puts a file id in the load queue; the load thread takes it through bind,
 * cache allocation, read and unbind, then passes it to the deploy queue, where the deploy thread
 * calls CResManager::RegisterData. All state sits in g_load: the queues have their own locks,
 * while the counts and current indexes are atomics that other threads can test. Init must succeed
 * before a request is accepted. Callers then poll IsLoadEnd, which stops the threads once the
 * batch is finished, or CancelRequest, and the next request starts the threads again.
 */
#include "Engine/File/LoadManager.h"

#include "Engine/File/FileSystem.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include "Source_Dx11/System/EventFlag.h"
#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/Thread.h"

#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

using platform::os::DebugPrint;

// A free entry has m_active 0 and m_id -1. The entry stays active while its file is being read, so
// loadCount includes the file in progress.
struct LoadSlot {
    std::int32_t m_id;
    std::int32_t m_category;
    std::uint32_t m_placement;
    std::uint8_t m_active;
};

struct DeploySlot {
    std::int32_t m_id;
    std::uint8_t m_active;
};

struct LoadState {
    bool initialized = false;
    LoadSlot* loadQueue = nullptr;
    DeploySlot* deployQueue = nullptr;
    std::atomic<std::int32_t> loadCount{0};
    std::atomic<std::int32_t> deployCount{0};
    // Index into loadQueue of the file being read, -1 for none; currentDeploy is the same for
    // deployQueue.
    std::atomic<std::int32_t> currentLoad{-1};
    std::atomic<std::int32_t> currentDeploy{-1};
    // The read machine: touched by the load thread only (and by CancelRequest after joining it).
    std::uint32_t readStep = 0;
    FileId currentId = -1;
    void* currentBlock = nullptr;
    std::uint32_t currentSize = 0;
    bool allocFailureLogged = false;
    // Files whose failed bind was logged since Init: a screen may ask again for a missing file every
    // frame. Load thread only (Init clears it before the thread starts).
    std::bitset<CFileNameInfo::kRecordCount> notOpenLogged;
    // key.m_name points into this buffer, so the path must stay unchanged until FinishRead clears
    // both.
    char path[128] = {};
    CriFileName key;
    // Engine thread slots, -1 while not running.
    int loadThread = -1;
    int deployThread = -1;
    std::atomic<std::uint8_t> deployEnabled{1};
    std::atomic<std::uint8_t> residentSwitch{0};
    // The file-system library's work block, from Init to Exit (it lives in a memory region that
    // MemoryCtrl::Exit frees, so the library ends with the load manager).
    void* fsWork = nullptr;
    // The two stop events end the thread loops, cancel keeps the load thread from starting another
    // file, and the idle events tell callers that a queue has run empty.
    Vyxlib::CEventFlag loadStop, deployStop, cancel, loadIdle, deployIdle;
    // requestLock is the outer lock: take it before a queue lock, not after. The code here holds
    // only one queue lock at a time.
    Vyxlib::CMutex requestLock, loadQueueLock, deployQueueLock;
    // Told after every pass of either thread, for WaitIdle.
    std::mutex progressLock;
    std::condition_variable progress;
};

LoadState g_load;

// 64 loaders, 8 file slots, 2 archive slots, no installer. Init sizes the work block for these 10
// slots.
const CriLib::FileSystemConfig kFsConfig{64, 8, 2, 0};

// Takes the first free entry, and DeployProc also scans from the start, so builds need not follow
// arrival order: if entry 0 is freed and refilled while entry 1 waits, the newer file can be built
// first. The event is reset and the count raised under the lock that SignalDeployIdleIfEmpty
// takes.
void PushDeploy(FileId id) {
    Vyxlib::CMutexGuard guard(g_load.deployQueueLock);
    for (std::int32_t i = 0; i < CLoadManager::kDeploySlots; ++i) {
        DeploySlot& slot = g_load.deployQueue[i];
        if (slot.m_active == 0) {
            slot = {id, 1};
            g_load.deployIdle.Reset();
            g_load.deployCount.fetch_add(1);
            return;
        }
    }
    DebugPrint("CLoadManager::PushDeploy: deploy queue full, file %d is not built\n", id);
}

// Idle is decided under the lock that guards the count, so a request that raises the count either
// comes first (and idle is not signalled) or resets the event after it.
void SignalLoadIdleIfEmpty() {
    Vyxlib::CMutexGuard guard(g_load.loadQueueLock);
    if (g_load.loadCount.load() == 0) {
        g_load.loadIdle.Set();
    }
}

void SignalDeployIdleIfEmpty() {
    Vyxlib::CMutexGuard guard(g_load.deployQueueLock);
    if (g_load.deployCount.load() == 0) {
        g_load.deployIdle.Set();
    }
}

// The lock is taken before telling so that a waiter between its test and its wait does not miss it.
void TellProgress() {
    { const std::lock_guard guard(g_load.progressLock); }
    g_load.progress.notify_all();
}

// A read waits for cache room while the cache is full; the builds clear the mark, or the owner when it
// builds its files itself.
bool NothingLeftToDoAlone() {
    const bool reads = g_load.loadCount.load() == 0 || CResManager::IsCacheFull();
    const bool builds = g_load.deployCount.load() == 0 || g_load.deployEnabled.load() == 0;
    // With builds switched off, waiting entries no longer count as work, but a build already under
    // way does, so currentDeploy is tested separately.
    return reads && builds && g_load.currentDeploy.load() < 0;
}

// Returns the read machine to its start. Clearing key is what makes ReadFile work out a new path
// for the next file.
void FinishRead() {
    g_load.readStep = 0;
    g_load.currentId = -1;
    g_load.currentBlock = nullptr;
    g_load.currentSize = 0;
    g_load.allocFailureLogged = false;
    g_load.path[0] = '\0';
    g_load.key = {};
}

// Once per file: an id the file-name table does not name has the folder alone for its path, so the
// line names the id as well.
void LogNotOpen(FileId id) {
    const auto index = static_cast<std::size_t>(id);
    // An id outside the bitset cannot be remembered, so its failure is logged on each call.
    if (id >= 0 && index < g_load.notOpenLogged.size()) {
        if (g_load.notOpenLogged.test(index)) {
            return;
        }
        g_load.notOpenLogged.set(index);
    }
    if (CFileNameInfo::GetFileName(id)[0] == '\0') {
        DebugPrint("%s is Not Open: file %d has no name in the file-name table\n", g_load.path, id);
        return;
    }
    DebugPrint("%s is Not Open\n", g_load.path);
}

// One call per load step: 0 in progress, 1 done, -1 failed.
std::int32_t ReadFile(const LoadSlot& slot) {
    const FileId id = slot.m_id;
    // True only on the first poll of a file; later polls of step 0 keep the path and hash made
    // here.
    if (g_load.readStep == 0 && g_load.key.m_name == nullptr) {
        g_load.currentId = id;
        std::memset(g_load.path, 0, sizeof(g_load.path));
        CFileNameInfo::GetFilePath(id, g_load.path, sizeof(g_load.path));
        g_load.key = {g_load.path, 0, CalcStrCrc(g_load.path)};
    }
    if (g_load.readStep == 0) {
        // A file already marked as read ends here with no bind and no new build entry. RequestLoad
        // can queue such a file while builds are switched off.
        if ((CResManager::GetFlags(id) & kResRead) != 0) {
            return 1;
        }
        const std::int32_t bound = CriLib::CFileSystem::Bind(g_load.key, 0);
        if (bound == 0) {
            return 0;
        }
        if (bound < 0) {
            LogNotOpen(id);
            CriLib::CFileSystem::Release(g_load.key, 0);
            return -1;
        }
        const std::int64_t size = CriLib::CFileSystem::GetFileSize(g_load.key, 0);
        // The limit is the whole cache, not the free part: a larger file could not fit however
        // long it waited, while a smaller one may wait in step 1.
        if (size < 0 || static_cast<std::uint64_t>(size) > CResManager::GetCacheSize()) {
            DebugPrint("%s is larger than the file cache\n", g_load.path);
            CriLib::CFileSystem::Release(g_load.key, 0);
            return -1;
        }
        g_load.currentSize = static_cast<std::uint32_t>(size);
        g_load.currentBlock = CResManager::AllocWorkBuffer(id, g_load.currentSize, slot.m_category,
                                                           CFileNameInfo::GetFileType(id), slot.m_placement);
        // Set even when the allocation failed, so that the next poll retries the allocation alone
        // and the file stays bound meanwhile.
        g_load.readStep = 1;
        if (g_load.currentBlock == nullptr) {
            return 0;
        }
    }
    if (g_load.readStep == 1) {
        if (g_load.currentBlock == nullptr) {
            g_load.currentBlock = CResManager::AllocWorkBuffer(
                id, g_load.currentSize, slot.m_category, CFileNameInfo::GetFileType(id), slot.m_placement);
            if (g_load.currentBlock == nullptr) {
                // Once per file: the cache stays full for many polls while the scene frees.
                if (!g_load.allocFailureLogged) {
                    DebugPrint("LoadBuffer is Alloc Failure\n");
                    g_load.allocFailureLogged = true;
                }
                return 0;
            }
        }
        // Asks for the whole file from offset 0. The first call starts the read, and later polls
        // come back here with the same block and size.
        const std::int32_t loaded = CriLib::CFileSystem::Load(g_load.key, g_load.currentBlock,
                                                              g_load.currentSize, 0, g_load.currentSize, 0);
        if (loaded == 0) {
            return 0;
        }
        if (loaded < 0) {
            DebugPrint("%s is ReadError\n", g_load.path);
            CriLib::CFileSystem::Release(g_load.key, 0);
            CResManager::DropWorkBuffer(id);
            return -1;
        }
        // LoadEnd has to come before PushDeploy, because the deploy thread may pick the file up as
        // soon as it is queued. The build does not wait for the unbind, which step 2 polls
        // separately.
        CResManager::LoadEnd(id);
        PushDeploy(id);
        g_load.readStep = 2;
    }
    const std::int32_t unbound = CriLib::CFileSystem::Unbind(g_load.key, 0);
    if (unbound == 0) {
        return 0;
    }
    // LoadProc retires the entry for 1 and -1 alike; only 0 brings another poll.
    return unbound > 0 ? 1 : -1;
}

// Runs one step of the current file, or picks the first active entry when there is none.
void LoadProc() {
    std::int32_t current = g_load.currentLoad.load();
    if (current < 0) {
        // Cancel is tested only between files, so a file already started is read to its end as
        // long as the cache has room. Setting loadIdle answers the wait in CancelRequest.
        if (g_load.cancel.Wait(1)) {
            g_load.loadIdle.Set();
            return;
        }
        Vyxlib::CMutexGuard guard(g_load.loadQueueLock);
        for (std::int32_t i = 0; i < CLoadManager::kLoadSlots && current < 0; ++i) {
            if (g_load.loadQueue[i].m_active != 0) {
                current = i;
            }
        }
        FinishRead();
        if (current < 0) {
            return;
        }
        g_load.currentLoad.store(current);
    }
    LoadSlot slot;
    {
        // Works on a copy so that ReadFile runs without the lock and RequestLoad can add entries
        // during a read.
        Vyxlib::CMutexGuard guard(g_load.loadQueueLock);
        slot = g_load.loadQueue[current];
    }
    if (ReadFile(slot) == 0) {
        return;
    }
    Vyxlib::CMutexGuard guard(g_load.loadQueueLock);
    g_load.loadQueue[current] = {-1, -1, 0, 0};
    // ReadFile queued the build before the count drops here, so IsBusy sees no gap between the
    // read and the build of a file.
    g_load.loadCount.fetch_sub(1);
    g_load.currentLoad.store(-1);
    FinishRead();
}

std::uint32_t LoadThread(void* /*argument*/) {
    while (!g_load.loadStop.Wait(2)) {
        // A full cache also pauses a file that is partly through its steps. LoadProc is not called
        // then, so the branch below has to watch for a cancel itself.
        if (g_load.loadCount.load() != 0 && !CResManager::IsCacheFull()) {
            LoadProc();
        } else if (g_load.loadCount.load() != 0) {
            if (g_load.cancel.Wait(1)) {
                g_load.loadIdle.Set();
            }
        } else {
            SignalLoadIdleIfEmpty();
        }
        TellProgress();
    }
    return 0;
}

void DeployProc() {
    std::int32_t current = -1;
    FileId id = -1;
    {
        Vyxlib::CMutexGuard guard(g_load.deployQueueLock);
        // Tested before deployEnabled so that an empty queue is reported idle even with builds
        // switched off.
        if (g_load.deployCount.load() == 0) {
            g_load.deployIdle.Set();
            return;
        }
        if (g_load.deployEnabled.load() == 0) {
            return;
        }
        for (std::int32_t i = 0; i < CLoadManager::kDeploySlots && current < 0; ++i) {
            if (g_load.deployQueue[i].m_active != 0) {
                current = i;
                id = g_load.deployQueue[i].m_id;
            }
        }
        if (current < 0) {
            return;
        }
        // The index is published and the lock let go before the build, so the load thread can
        // queue more files while RegisterData runs. The entry stays active until the build has
        // returned.
        g_load.currentDeploy.store(current);
    }
    CResManager::RegisterData(id);
    Vyxlib::CMutexGuard guard(g_load.deployQueueLock);
    g_load.deployQueue[current] = {-1, 0};
    g_load.deployCount.fetch_sub(1);
    g_load.currentDeploy.store(-1);
}

std::uint32_t DeployThread(void* /*argument*/) {
    // At most one file is built per pass, and the stop event is tested between passes.
    while (!g_load.deployStop.Wait(20)) {
        DeployProc();
        TellProgress();
    }
    return 0;
}

// Starts only threads that are not running; a request that needs just a build passes false. The
// caller holds requestLock, which guards the two thread slots.
void StartThreads(bool load) {
    if (load && g_load.loadThread < 0) {
        // Reset before the thread is created, or the signal from an earlier StopThread could end
        // it at once.
        g_load.loadStop.Reset();
        g_load.loadThread = CThread::Create(LoadThread, nullptr);
        if (g_load.loadThread < 0) {
            DebugPrint("CLoadManager: the load thread did not start\n");
        }
    }
    if (g_load.deployThread < 0) {
        g_load.deployStop.Reset();
        g_load.deployThread = CThread::Create(DeployThread, nullptr);
        if (g_load.deployThread < 0) {
            DebugPrint("CLoadManager: the deploy thread did not start\n");
        }
    }
}

// Joins the thread before returning. Callers hold requestLock during the join, so work run on
// either thread must not wait for that lock.
void StopThread(int& thread, Vyxlib::CEventFlag& stop) {
    if (thread >= 0) {
        stop.Set();
        CThread::Wait(thread, 0, nullptr);
        thread = -1;
    }
}

void StopThreads() {
    StopThread(g_load.loadThread, g_load.loadStop);
    StopThread(g_load.deployThread, g_load.deployStop);
}

// Empties each queue together with its count under that queue's lock. The idle events and current
// indexes are left to the caller.
void ClearQueues() {
    {
        Vyxlib::CMutexGuard guard(g_load.loadQueueLock);
        for (std::int32_t i = 0; i < CLoadManager::kLoadSlots; ++i) {
            g_load.loadQueue[i] = {-1, -1, 0, 0};
        }
        g_load.loadCount.store(0);
    }
    Vyxlib::CMutexGuard guard(g_load.deployQueueLock);
    for (std::int32_t i = 0; i < CLoadManager::kDeploySlots; ++i) {
        g_load.deployQueue[i] = {-1, 0};
    }
    g_load.deployCount.store(0);
}

// A request that finds its file built ends at once; both idle events say so when nothing else runs.
void SignalBuilt() {
    SignalDeployIdleIfEmpty();
    SignalLoadIdleIfEmpty();
}

} // namespace

bool CLoadManager::Init() {
    if (g_load.initialized) {
        return true;
    }
    g_load.notOpenLogged.reset();
    if (!CriLib::CFileSystem::IsInitialized()) {
        const std::int32_t libraryWork = CriLib::CFileSystem::CalcWorkSize(kFsConfig);
        // The 10 is the 8 file slots plus the 2 archive slots of kFsConfig and has to change with
        // them. At 65584 bytes a slot that is 655840 bytes on top of the library's own work.
        const std::size_t workSize = static_cast<std::size_t>(libraryWork) +
                                     10 * static_cast<std::size_t>(CriLib::CFileSystem::kSlotBytes);
        // A negative size would turn into a huge unsigned one, so nothing is allocated and the
        // null test below reports the failure.
        if (libraryWork >= 0) {
            g_load.fsWork = MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, workSize);
        }
        if (g_load.fsWork == nullptr ||
            !CriLib::CFileSystem::Initialize(g_load.fsWork, workSize, kFsConfig)) {
            DebugPrint("CLoadManager::Init: the file system did not start\n");
            MemoryCtrl::Free(MemoryRegion::kResourceCpu, g_load.fsWork);
            g_load.fsWork = nullptr;
            return false;
        }
    }
    g_load.loadQueue = static_cast<LoadSlot*>(
        MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, sizeof(LoadSlot) * kLoadSlots));
    g_load.deployQueue = static_cast<DeploySlot*>(
        MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, sizeof(DeploySlot) * kDeploySlots));
    if (g_load.loadQueue == nullptr || g_load.deployQueue == nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, g_load.loadQueue);
        MemoryCtrl::Free(MemoryRegion::kGameCpu, g_load.deployQueue);
        g_load.loadQueue = nullptr;
        g_load.deployQueue = nullptr;
        return false;
    }
    ClearQueues();
    g_load.currentLoad = -1;
    g_load.currentDeploy = -1;
    FinishRead();
    g_load.deployEnabled = 1;
    for (Vyxlib::CEventFlag* event :
         {&g_load.loadStop, &g_load.deployStop, &g_load.cancel, &g_load.loadIdle, &g_load.deployIdle}) {
        event->Create();
    }
    // Set last: RequestLoad, IsLoadEnd and the other entry points test it before touching the
    // queues or events.
    g_load.initialized = true;
    return true;
}

void CLoadManager::Exit() {
    if (!g_load.initialized) {
        return;
    }
    Vyxlib::CMutexGuard guard(g_load.requestLock);
    // Both threads are joined before anything is freed, since they use the queues, the events and
    // the file system's slots.
    StopThreads();
    // A read cut off by the stop still holds a slot, and its loader must end while the library is
    // still running.
    if (g_load.currentLoad.load() >= 0) {
        CriLib::CFileSystem::Release(g_load.key, 0);
    }
    // Only a library this manager started; a test may start one of its own.
    if (g_load.fsWork != nullptr) {
        CriLib::CFileSystem::Finalize();
        MemoryCtrl::Free(MemoryRegion::kResourceCpu, g_load.fsWork);
        g_load.fsWork = nullptr;
    }
    MemoryCtrl::Free(MemoryRegion::kGameCpu, g_load.loadQueue);
    MemoryCtrl::Free(MemoryRegion::kGameCpu, g_load.deployQueue);
    g_load.loadQueue = nullptr;
    g_load.deployQueue = nullptr;
    g_load.loadCount = 0;
    g_load.deployCount = 0;
    g_load.currentLoad = -1;
    g_load.currentDeploy = -1;
    FinishRead();
    for (Vyxlib::CEventFlag* event :
         {&g_load.loadStop, &g_load.deployStop, &g_load.cancel, &g_load.loadIdle, &g_load.deployIdle}) {
        event->Close();
    }
    // The file system's slots live in the work block: both go with the manager, so that a later Init
    // (after the memory regions were given back and taken again) never finds slots in freed memory.
    if (g_load.fsWork != nullptr) {
        CriLib::CFileSystem::Finalize();
        MemoryCtrl::Free(MemoryRegion::kResourceCpu, g_load.fsWork);
        g_load.fsWork = nullptr;
    }
    g_load.initialized = false;
}

// Three outcomes: a built file only signals idle, a file read but not built goes straight to the
// deploy queue, and any other is queued for reading. An id out of range, or a call before Init, is
// ignored.
void CLoadManager::RequestLoad(FileId id, std::int32_t category) {
    if (id < 0 || id >= CResManager::kRecordCount || !g_load.initialized) {
        return;
    }
    Vyxlib::CMutexGuard guard(g_load.requestLock);
    const std::uint32_t flags = CResManager::GetFlags(id);
    const bool deploying = g_load.deployEnabled.load() != 0;
    if ((flags & kResRead) != 0 && deploying) {
        if ((flags & kResBuilt) != 0) {
            SignalBuilt();
            return;
        }
        // Limits repeats: the first repeated request for a file read but not built adds a build
        // entry and sets this flag, and the next one returns here.
        if ((flags & kResRequeued) != 0) {
            return;
        }
        CResManager::SetCategory(id, category);
        PushDeploy(id);
        CResManager::SetFlag(id, kResRequeued);
        StartThreads(false);
        return;
    }
    if ((flags & kResBuilt) != 0) {
        SignalBuilt();
        return;
    }
    {
        Vyxlib::CMutexGuard queueGuard(g_load.loadQueueLock);
        std::int32_t free = -1;
        for (std::int32_t i = 0; i < kLoadSlots && free < 0; ++i) {
            if (g_load.loadQueue[i].m_active == 0) {
                free = i;
            }
        }
        if (free < 0) {
            DebugPrint("CLoadManager::RequestLoad: load queue full, file %d is not read\n", id);
            return;
        }
        // Entry, count and idle reset change under one lock, so SignalLoadIdleIfEmpty sees all of
        // them or none. Resetting cancel ends an earlier CancelRequest; left set, it would keep
        // LoadProc from starting this file.
        g_load.loadQueue[free] = {id, category, 0, 1};
        g_load.loadCount.fetch_add(1);
        g_load.loadIdle.Reset();
        g_load.cancel.Reset();
    }
    StartThreads(true);
}

// A poll with short waits: false means ask again. With builds switched off it answers for the
// reads alone and leaves the threads running.
bool CLoadManager::IsLoadEnd() {
    // Without the loader no request was taken: nothing is pending.
    if (!g_load.initialized) {
        return true;
    }
    // Reads are waited for first because each finished read may add a build; in the other order
    // deployIdle could be seen just before a new build is queued.
    if (!g_load.loadIdle.Wait(10)) {
        return false;
    }
    const bool deploying = g_load.deployEnabled.load() != 0;
    if (!g_load.deployIdle.Wait(10) && deploying) {
        return false;
    }
    if (!deploying) {
        return true;
    }
    Vyxlib::CMutexGuard guard(g_load.requestLock);
    // A request may have come in since the waits: the batch ends only with both queues empty.
    if (IsBusy()) {
        return false;
    }
    StopThreads();
    return true;
}

// Repeat until it returns true. It is false while the load thread is still busy with a file; after
// that the waiting builds are dropped and both threads are joined.
bool CLoadManager::CancelRequest() {
    if (!g_load.initialized) {
        return true;
    }
    g_load.cancel.Set();
    if (!g_load.loadIdle.Wait(10) && g_load.loadCount.load() != 0) {
        return false;
    }
    Vyxlib::CMutexGuard guard(g_load.requestLock);
    {
        Vyxlib::CMutexGuard queueGuard(g_load.deployQueueLock);
        for (std::int32_t i = 0; i < kDeploySlots; ++i) {
            if (g_load.deployQueue[i].m_active != 0) {
                const FileId id = g_load.deployQueue[i].m_id;
                // Marks the files whose build is dropped. This has to happen before ClearQueues,
                // which wipes the ids.
                CResManager::SetFlag(id, kResCancelled);
                CResManager::ClearFlag(id, kResDeployPending | kResRequeued);
            }
        }
    }
    ClearQueues();
    // Set by hand because the threads are about to stop and may not make another pass to signal
    // it.
    g_load.loadIdle.Set();
    g_load.deployIdle.Set();
    StopThreads();
    // A read stopped while waiting for cache room still holds its binder slot and maybe a cache block.
    const std::int32_t current = g_load.currentLoad.load();
    if (current >= 0 && g_load.key.m_name != nullptr) {
        // Release comes first: it stops a loader that may still be writing into the cache block
        // dropped on the next line.
        CriLib::CFileSystem::Release(g_load.key, 0);
        CResManager::DropWorkBuffer(g_load.currentId);
    }
    g_load.currentLoad = -1;
    g_load.currentDeploy = -1;
    FinishRead();
    return true;
}

// Reads four atomics without a lock, so a false answer holds only while the caller keeps requests
// out through requestLock.
bool CLoadManager::IsBusy() {
    return g_load.loadCount.load() > 0 || g_load.deployCount.load() > 0 || g_load.currentLoad.load() >= 0 ||
           g_load.currentDeploy.load() >= 0;
}

// Returns false on timeout. True does not mean that all is finished: reads may be waiting on a
// full cache, or builds on SetDeployEnable. It does not start or stop threads.
bool CLoadManager::WaitIdle(std::uint32_t timeoutMs) {
    if (!g_load.initialized) {
        return true;
    }
    std::unique_lock guard(g_load.progressLock);
    return g_load.progress.wait_for(guard, std::chrono::milliseconds(timeoutMs), NothingLeftToDoAlone);
}

// Zero keeps the deploy thread from taking further files; a build already running completes, and
// queued entries stay until builds are enabled again or cancelled.
void CLoadManager::SetDeployEnable(std::uint8_t enable) {
    g_load.deployEnabled.store(enable);
}

std::uint8_t CLoadManager::IsDeployEnable() {
    return g_load.deployEnabled.load();
}

void CLoadManager::SetResidentSwitch(std::uint8_t on) {
    g_load.residentSwitch.store(on);
}

std::uint8_t CLoadManager::GetResidentSwitch() {
    return g_load.residentSwitch.load();
}

// Holds off RequestLoad, Exit and the closing parts of IsLoadEnd and CancelRequest until
// UnlockRequests. Files already queued go on being read and built.
void CLoadManager::LockRequests() {
    g_load.requestLock.Lock();
}

void CLoadManager::UnlockRequests() {
    g_load.requestLock.Unlock();
}
