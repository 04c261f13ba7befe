#include "Game/Obj/ActCast/CastWorkers.h"

#include "Source_Dx11/System/Thread.h"
#include "platform/os/DebugLog.h"

namespace {

// Rounds of one frame follow each other within microseconds: a spin of about a couple of hundred
// microseconds saves a sleep and a wake per round. A wake costs tens of microseconds, most on an idle
// machine, whose cores sleep deeply: with a spin of 256 an empty frame of 21 rounds took 0.45-0.86 ms.
constexpr int kSpinRounds = 4096;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Only this many idle workers spin for the next round; the others sleep at once. Eight spinning
// workers burnt about 4.6 ms of CPU a frame on a busy machine, while the first spinner alone already
// starts a round within microseconds and the sleepers join it once woken.
constexpr std::int32_t kSpinningWorkers = 1;

template <class T> void AwaitChange(const std::atomic<T>& value, T seen, int spinRounds = kSpinRounds) {
    for (int spin = 0; spin < spinRounds; ++spin) {
        if (value.load(std::memory_order_acquire) != seen) {
            return;
        }
        Pause();
    }
    while (value.load(std::memory_order_acquire) == seen) {
        value.wait(seen, std::memory_order_acquire);
    }
}

constexpr std::uint64_t ClaimWord(std::int32_t count) {
    return static_cast<std::uint64_t>(count) << 32;
}
constexpr std::int32_t ClaimCount(std::uint64_t word) {
    return static_cast<std::int32_t>(word >> 32);
}
constexpr std::uint32_t ClaimNext(std::uint64_t word) {
    return static_cast<std::uint32_t>(word);
}

} // namespace

CCastWorkers::~CCastWorkers() {
    Exit();
}

int CCastWorkers::Init() {
    if (GetRunningCount() == 0) {
        m_quit.store(false, std::memory_order_relaxed);
    }
    for (Worker& worker : m_workers) {
        if (worker.slot >= 0) {
            continue;
        }
        worker.slot = CThread::Create(&CCastWorkers::Entry, this);
        if (worker.slot < 0) {
            platform::os::DebugPrint("CCastWorkers::Init no engine thread for worker %d\n",
                                     static_cast<int>(&worker - m_workers));
        }
    }
    return GetRunningCount();
}

void CCastWorkers::Exit() {
    if (GetRunningCount() == 0) {
        return;
    }
    m_quit.store(true, std::memory_order_release);
    m_wake.fetch_add(1, std::memory_order_release);
    m_wake.notify_all();
    for (Worker& worker : m_workers) {
        if (worker.slot < 0) {
            continue;
        }
        std::uint32_t code = 0;
        if (CThread::Wait(worker.slot, 0, &code) != 1) {
            platform::os::DebugPrint("CCastWorkers::Exit worker slot %d did not end\n", worker.slot);
        }
        worker.slot = -1;
    }
}

bool CCastWorkers::IsRunning(int worker) const {
    return worker >= 0 && worker < kWorkerCount && m_workers[worker].slot >= 0;
}

int CCastWorkers::GetRunningCount() const {
    int count = 0;
    for (const Worker& worker : m_workers) {
        count += worker.slot >= 0 ? 1 : 0;
    }
    return count;
}

std::uint32_t CCastWorkers::Entry(void* owner) {
    CCastWorkers& self = *static_cast<CCastWorkers*>(owner);
    // The wake count is read before the items are looked at, so a round published meanwhile is
    // never slept through.
    std::uint32_t seen = self.m_wake.load(std::memory_order_acquire);
    for (;;) {
        if (self.m_quit.load(std::memory_order_acquire)) {
            return 0;
        }
        self.TakeItems();
        if (self.TakeBackground()) {
            continue;
        }
        const bool spins = self.m_spinning.fetch_add(1, std::memory_order_acq_rel) < kSpinningWorkers;
        AwaitChange(self.m_wake, seen, spins ? kSpinRounds : 0);
        self.m_spinning.fetch_sub(1, std::memory_order_acq_rel);
        seen = self.m_wake.load(std::memory_order_acquire);
    }
}

void CCastWorkers::TakeItems() {
    std::int32_t ran = 0;
    std::int32_t count = 0;
    for (;;) {
        const std::uint64_t word = m_claim.fetch_add(1, std::memory_order_acq_rel);
        count = ClaimCount(word);
        const std::uint32_t item = ClaimNext(word);
        if (item >= static_cast<std::uint32_t>(count)) {
            break;
        }
        // The round cannot end before this item has, so its job and argument stay as they are.
        m_job(m_argument, static_cast<std::int32_t>(item));
        ++ran;
    }
    // One count a worker and round: the round is done when the counts add up to its items.
    if (ran > 0 && m_done.fetch_add(ran, std::memory_order_acq_rel) + ran == count) {
        m_done.notify_one();
    }
}

void CCastWorkers::Run(Job job, void* argument, std::int32_t count) {
    if (count <= 0) {
        return;
    }
    if (GetRunningCount() == 0) {
        for (std::int32_t item = 0; item < count; ++item) {
            job(argument, item);
        }
        return;
    }
    m_job = job;
    m_argument = argument;
    m_roundOpen.store(true, std::memory_order_release);
    m_done.store(0, std::memory_order_relaxed);
    m_claim.store(ClaimWord(count), std::memory_order_release);
    m_wake.fetch_add(1, std::memory_order_release);
    m_wake.notify_all();
    for (std::int32_t done = m_done.load(std::memory_order_acquire); done < count;
         done = m_done.load(std::memory_order_acquire)) {
        AwaitChange(m_done, done);
    }
    m_roundOpen.store(false, std::memory_order_release);
    // A worker that looked at the lane while the round was open went to sleep: wake one for it.
    if (m_backgroundQueued.load(std::memory_order_acquire) > 0) {
        m_wake.fetch_add(1, std::memory_order_release);
        m_wake.notify_all();
    }
}

bool CCastWorkers::TakeBackground() {
    if (m_roundOpen.load(std::memory_order_acquire) || m_backgroundQueued.load(std::memory_order_acquire) <= 0) {
        return false;
    }
    // One worker always stays free for the rounds.
    std::int32_t running = m_backgroundRunning.load(std::memory_order_acquire);
    do {
        if (running >= kWorkerCount - 1) {
            return false;
        }
    } while (!m_backgroundRunning.compare_exchange_weak(running, running + 1, std::memory_order_acq_rel));
    bool ran = false;
    for (Background& slot : m_background) {
        std::int32_t queued = kBackgroundQueued;
        if (slot.state.compare_exchange_strong(queued, kBackgroundRunning, std::memory_order_acq_rel)) {
            m_backgroundQueued.fetch_sub(1, std::memory_order_acq_rel);
            slot.job(slot.argument, slot.item);
            slot.state.store(kBackgroundDone, std::memory_order_release);
            slot.state.notify_all();
            ran = true;
            break;
        }
    }
    m_backgroundRunning.fetch_sub(1, std::memory_order_acq_rel);
    return ran;
}

int CCastWorkers::QueueBackground(Job job, void* argument, std::int32_t item) {
    if (GetRunningCount() == 0) {
        return -1;
    }
    for (int ticket = 0; ticket < kBackgroundSlots; ++ticket) {
        Background& slot = m_background[ticket];
        std::int32_t free = kBackgroundFree;
        if (!slot.state.compare_exchange_strong(free, kBackgroundFilling, std::memory_order_acq_rel)) {
            continue;
        }
        slot.job = job;
        slot.argument = argument;
        slot.item = item;
        m_backgroundQueued.fetch_add(1, std::memory_order_acq_rel);
        slot.state.store(kBackgroundQueued, std::memory_order_release);
        m_wake.fetch_add(1, std::memory_order_release);
        m_wake.notify_all();
        return ticket;
    }
    return -1;
}

std::int32_t CCastWorkers::GetBackgroundState(int ticket) const {
    if (ticket < 0 || ticket >= kBackgroundSlots) {
        return kBackgroundFree;
    }
    return m_background[ticket].state.load(std::memory_order_acquire);
}

bool CCastWorkers::ReleaseBackground(int ticket) {
    if (ticket < 0 || ticket >= kBackgroundSlots) {
        return false;
    }
    std::int32_t done = kBackgroundDone;
    return m_background[ticket].state.compare_exchange_strong(done, kBackgroundFree, std::memory_order_acq_rel);
}
