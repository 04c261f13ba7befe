#include "Game/Obj/ActCast/CastWorkers.h"

#include "Source_Dx11/System/Thread.h"
#include "platform/os/DebugLog.h"

namespace {

// Rounds of one frame follow each other within microseconds: a short spin saves a sleep and a wake.
constexpr int kSpinRounds = 256;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

void AwaitChange(const std::atomic<std::uint32_t>& value, std::uint32_t seen) {
    for (int spin = 0; spin < kSpinRounds; ++spin) {
        if (value.load(std::memory_order_acquire) != seen) {
            return;
        }
        Pause();
    }
    while (value.load(std::memory_order_acquire) == seen) {
        value.wait(seen, std::memory_order_acquire);
    }
}

} // namespace

CCastWorkers::~CCastWorkers() {
    Exit();
}

int CCastWorkers::Init() {
    for (Worker& worker : m_workers) {
        if (worker.slot >= 0) {
            continue;
        }
        worker.owner = this;
        worker.quit.store(false, std::memory_order_relaxed);
        worker.start.store(0, std::memory_order_relaxed);
        worker.done.store(0, std::memory_order_relaxed);
        worker.slot = CThread::Create(&CCastWorkers::Entry, &worker);
        if (worker.slot < 0) {
            platform::os::DebugPrint("CCastWorkers::Init no engine thread for worker %d\n",
                                     static_cast<int>(&worker - m_workers));
        }
    }
    return GetRunningCount();
}

void CCastWorkers::Exit() {
    for (Worker& worker : m_workers) {
        if (worker.slot < 0) {
            continue;
        }
        worker.quit.store(true, std::memory_order_relaxed);
        worker.start.fetch_add(1, std::memory_order_release);
        worker.start.notify_one();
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

std::uint32_t CCastWorkers::Entry(void* argument) {
    Worker& worker = *static_cast<Worker*>(argument);
    std::uint32_t seen = 0;
    for (;;) {
        AwaitChange(worker.start, seen);
        seen = worker.start.load(std::memory_order_acquire);
        if (worker.quit.load(std::memory_order_relaxed)) {
            return 0;
        }
        worker.job(worker.argument);
        worker.done.store(seen, std::memory_order_release);
        worker.done.notify_one();
    }
}

void CCastWorkers::Dispatch(Worker& worker, Job job, void* argument) {
    worker.job = job;
    worker.argument = argument;
    worker.start.fetch_add(1, std::memory_order_release);
    worker.start.notify_one();
}

void CCastWorkers::WaitDone(Worker& worker) {
    const std::uint32_t target = worker.start.load(std::memory_order_relaxed);
    std::uint32_t done = worker.done.load(std::memory_order_acquire);
    while (done != target) {
        AwaitChange(worker.done, done);
        done = worker.done.load(std::memory_order_acquire);
    }
}

void CCastWorkers::RunShared(Job job, void* argument) {
    bool started[kWorkerCount] = {};
    for (int w = 0; w < kWorkerCount; ++w) {
        if (m_workers[w].slot >= 0) {
            Dispatch(m_workers[w], job, argument);
            started[w] = true;
        }
    }
    for (int w = 0; w < kWorkerCount; ++w) {
        if (!started[w]) {
            job(argument);
        }
    }
    for (int w = 0; w < kWorkerCount; ++w) {
        if (started[w]) {
            WaitDone(m_workers[w]);
        }
    }
}
