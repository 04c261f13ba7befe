#pragma once
// The two frame workers. Each frame the main thread runs the sync phase (PreFrame and the sync walk),
// then starts the update worker and the render worker together and waits for both.

#include "Source_Dx11/System/EventFlag.h"
#include "Source_Dx11/System/GameClock.h"

#include <atomic>
#include <cstdint>

class CFrameWorker {
public:
    using Work = std::uint32_t (*)(void* argument);

    void Start(Work work);
    void Stop();
    // Sets the start event when the worker runs.
    void Kick();
    void WaitDone();
    bool IsRunning() const { return m_slot != -1; }

    static std::uint32_t ThreadLoop(void* worker);

private:
    Vyxlib::CEventFlag m_start;
    Vyxlib::CEventFlag m_done;
    Work m_work = nullptr;
    void* m_argument = nullptr;
    int m_slot = -1;
    std::atomic<std::uint8_t> m_running{1};
};

CFrameWorker& GetUpdateWorker();
CFrameWorker& GetRenderWorker();

void StartFrameWorkers();
void StopFrameWorkers();
void SyncFrame();
std::uint32_t UpdateFrameProc(void* argument);
std::uint32_t RenderFrameProc(void* argument);
