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

namespace Vyxlib {

// This frame's time values. The update side is written by the update worker at the start of its
// step; draw-side code reads the copy that the sync phase takes of the same values.
struct FrameTime {
    float frameFactorCopy = 1.0f;
    float scaledFactor = 1.0f;
    float gameClock = 0.0f; // seconds
};

const GameTimeState& GetGameTime();
FrameTime GetDrawFrameTime();
void SetGameSpeed(float speed);
// Game clock in seconds. It is counted in 64 bits and the f32 is derived, so it keeps advancing
// however long the program runs.
float GetGameClock();
void SetGameClock(double seconds);
void ResetGameTime();

} // namespace Vyxlib
