#pragma once
// Eight persistent worker threads for the cast registry's jobs, taken from the engine thread table at
// Init and joined at Exit. Starting a thread per job costs tens of microseconds; a frame of the
// registry runs about twenty job rounds.
//
// A round is a number of items that the running workers take one at a time. The round ends when its
// items have ended, not when every worker has looked in: on a busy machine a worker may not be woken
// for milliseconds, and the other workers take its share meanwhile.

#include <atomic>
#include <cstdint>

class CCastWorkers {
public:
    static constexpr int kWorkerCount = 8;
    using Job = void (*)(void* argument, std::int32_t item);

    CCastWorkers() = default;
    ~CCastWorkers();
    CCastWorkers(const CCastWorkers&) = delete;
    CCastWorkers& operator=(const CCastWorkers&) = delete;

    // Starts the workers that the thread table can give; returns how many run. A second call starts
    // only those that do not run yet.
    int Init();
    // Stops and joins every running worker. No round may be running.
    void Exit();

    bool IsRunning(int worker) const;
    int GetRunningCount() const;

    // One round: job(argument, item) once for every item 0..count-1, each on one running worker, and
    // the call returns when all have ended. With no worker running, the calling thread runs them in
    // order, never skipped. One caller at a time.
    void Run(Job job, void* argument, std::int32_t count);

    // The background lane: long items (a body's physics build) that an idle worker takes between
    // rounds, never while a round is open, and never on every worker at once, so a round never waits
    // for a worker inside one. No item may be queued or running at Exit.
    static constexpr int kBackgroundSlots = 32;
    enum BackgroundState : std::int32_t { kBackgroundFree = 0, kBackgroundQueued = 1, kBackgroundRunning = 2,
                                          kBackgroundDone = 3, kBackgroundFilling = 4 };
    // Any thread: job(argument, item) queued; its ticket, or -1 when the lane is full or no worker runs
    // (the caller then runs the item itself).
    int QueueBackground(Job job, void* argument, std::int32_t item);
    // Any thread: a ticket's state; a ticket outside the lane reads as free.
    std::int32_t GetBackgroundState(int ticket) const;
    // Frees a done ticket; false (and nothing freed) while it is queued or running.
    bool ReleaseBackground(int ticket);

private:
    struct Worker {
        int slot = -1; // engine thread slot; caller only
    };

    static std::uint32_t Entry(void* owner);
    // Takes and runs items of the current round until none is left.
    void TakeItems();
    // Runs one queued background item when no round is open; false when it ran none.
    bool TakeBackground();

    struct Background {
        std::atomic<std::int32_t> state{kBackgroundFree};
        Job job = nullptr;          // written while filling, read by the worker that took it
        void* argument = nullptr;   // likewise
        std::int32_t item = 0;      // likewise
    };

    // The current round: its item count << 32 | the next item to take, which every look of a worker
    // advances. A worker owns the item its increment returned when that lies below the count; the
    // caller stores a new round only when every item of the last has ended, so a worker that slept
    // through a round takes nothing of it, and the job and argument it reads are those of the round
    // it took from.
    alignas(64) std::atomic<std::uint64_t> m_claim{0};
    std::atomic<std::uint32_t> m_wake{0}; // grows with every round and at Exit; the workers sleep on it
    std::atomic<bool> m_quit{false};
    std::atomic<std::int32_t> m_spinning{0}; // idle workers in their wait, spinning or asleep
    Job m_job = nullptr;        // written by the caller between rounds
    void* m_argument = nullptr; // likewise
    alignas(64) std::atomic<std::int32_t> m_done{0}; // items of this round that have ended, added once
                                                     // a worker and round
    Worker m_workers[kWorkerCount];
    std::atomic<bool> m_roundOpen{false};
    std::atomic<std::int32_t> m_backgroundQueued{0};
    std::atomic<std::int32_t> m_backgroundRunning{0};
    Background m_background[kBackgroundSlots];
};
