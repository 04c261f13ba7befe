#pragma once
// Eight persistent worker threads for the cast registry's jobs, taken from the engine thread table at
// Init and joined at Exit. Starting a thread per job costs tens of microseconds; a frame of the
// registry runs up to about thirty job rounds.

#include <atomic>
#include <cstdint>

class CCastWorkers {
public:
    static constexpr int kWorkerCount = 8;
    using Job = void (*)(void* argument);

    CCastWorkers() = default;
    ~CCastWorkers();
    CCastWorkers(const CCastWorkers&) = delete;
    CCastWorkers& operator=(const CCastWorkers&) = delete;

    // Starts the workers that the thread table can give; returns how many run. A second call starts
    // only those that do not run yet.
    int Init();
    // Stops and joins every running worker. Nothing may be running on them.
    void Exit();

    bool IsRunning(int worker) const;
    int GetRunningCount() const;

    // One round: every running worker runs job(argument) once, all at once, and the call returns when
    // all have ended; the job for a worker that does not run is run on the calling thread, never
    // skipped. The job shares out its own work (e.g. through an atomic cursor). One caller at a time.
    void RunShared(Job job, void* argument);

private:
    struct alignas(64) Worker {
        std::atomic<std::uint32_t> start{0}; // rounds handed out, by the caller
        std::atomic<std::uint32_t> done{0};  // rounds finished, by the worker
        std::atomic<bool> quit{false};
        Job job = nullptr;        // written by the caller before start grows
        void* argument = nullptr; // likewise
        int slot = -1;            // engine thread slot; caller only
        CCastWorkers* owner = nullptr;
    };

    static std::uint32_t Entry(void* worker);
    void Dispatch(Worker& worker, Job job, void* argument);
    static void WaitDone(Worker& worker);

    Worker m_workers[kWorkerCount];
};
