/*
 * Runs worker threads from a fixed table of slots. Create claims a free slot under the table's
 * lock and starts the thread, ThreadEntry stores the exit code and raises the slot's event, and
 * Wait sleeps on that event before it frees the slot and joins the thread. The index from Create
 * is the handle for Wait, and a finished thread keeps its slot until a Wait collects it.
 */
#include "Source_Dx11/System/Thread.h"

#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/System/FormatText.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

struct CThread::Slot {
    std::thread thread;
    Vyxlib::CEventFlag done;
    std::atomic<std::uint32_t> flags{0};
    Entry entry = nullptr;
    void* argument = nullptr;
    Vyxlib::CEventFlag* doneEvent = nullptr;
    std::uint32_t exitCode = 0;
};

namespace {

constexpr std::uint32_t kSlotInUse = 1u;

struct ThreadTable {
    std::array<CThread::Slot, CThread::kSlotCount> slots;
    int cursor = 0;
    // Guards the slots' changes and the cursor: Create is reached from the main thread and the update
    // worker at once.
    std::mutex lock;
};

// Kept through the exit steps: a thread nobody waited for may still run while the process ends, and
// destroying its joinable handle would abort the process.
constinit Vyxlib::CStaticSlot<ThreadTable> threadTable("thread table", true);

ThreadTable& Table() {
    return threadTable.Get();
}

CThread::Slot* SlotAt(int index) {
    return &Table().slots[static_cast<std::size_t>(index)];
}

} // namespace

Vyxlib::CStaticSlotBase& ThreadTableStatic() {
    return threadTable;
}

int CThread::Create(Entry entry, void* argument) {
    std::lock_guard<std::mutex> guard(Table().lock);
    int& cursor = Table().cursor;
    int found = -1;
    // The search starts at the cursor and wraps, so slots are handed out in turn. With the cursor
    // at 62 and slots 62 and 63 in use it takes slot 0 and leaves the cursor at 1.
    for (int looked = 0; looked < kSlotCount; ++looked) {
        if ((SlotAt(cursor)->flags.load() & kSlotInUse) == 0) {
            found = cursor;
            break;
        }
        cursor = (cursor + 1) % kSlotCount;
    }
    if (found < 0) {
        return -1;
    }
    cursor = (found + 1) % kSlotCount;

    Slot* slot = SlotAt(found);
    slot->entry = entry;
    slot->argument = argument;
    slot->doneEvent = &slot->done;
    slot->exitCode = 0;
    slot->done.Create();
    try {
        // The thread starts after the fields are filled, because ThreadEntry reads them as soon as
        // it runs.
        slot->thread = std::thread(&CThread::ThreadEntry, slot);
    } catch (const std::system_error&) {
        // The in-use flag is not set yet, so the slot stays free for a later Create.
        slot->done.Close();
        return -1;
    }
    slot->flags.store(kSlotInUse);
    return found;
}

void CThread::ThreadEntry(Slot* slot) {
    // The exit code is stored before the event is set, since a woken waiter goes on to read it.
    slot->exitCode = slot->entry(slot->argument);
    slot->doneEvent->Set();
}

int CThread::Wait(int slot, std::uint32_t timeoutMs, std::uint32_t* exitCode) {
    if (!IsUsed(slot)) {
        return -1;
    }
    Slot* record = SlotAt(slot);
    const std::uint32_t limit = timeoutMs == 0 ? Vyxlib::CEventFlag::kInfinite : timeoutMs;
    if (!record->done.Wait(limit)) {
        char message[512];
        Vyxlib::FormatText(message, sizeof message, "error CThread::Wait[%d]\n", slot);
        platform::os::DebugWrite(message);
        return 0;
    }
    std::thread finished;
    std::uint32_t code = 0;
    {
        std::lock_guard<std::mutex> guard(Table().lock);
        if ((record->flags.load() & kSlotInUse) == 0) {
            return -1; // another waiter took it first
        }
        // Moving the handle out leaves the slot's thread object empty. Create assigns a new thread
        // to it, and assigning over a joinable one would end the process.
        finished = std::move(record->thread);
        code = record->exitCode;
        record->done.Close();
        record->flags.store(0);
    }
    finished.join();
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    return 1;
}

bool CThread::IsUsed(int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return false;
    }
    return (SlotAt(slot)->flags.load() & kSlotInUse) != 0;
}

void CThread::ResetCursor() {
    std::lock_guard<std::mutex> guard(Table().lock);
    Table().cursor = 0;
}
