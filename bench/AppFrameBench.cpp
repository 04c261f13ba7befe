// One whole frame step of the main loop without pacing (sync phase, both workers, present, reap,
// service callbacks), and the real pacing of 600 frames at 60 Hz.
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/Composition.h"
#include "app/FrameWorker.h"
#include "platform/os/Clock.h"
#include "platform/service/GameService.h"
#include "platform/window/SdlSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

class BusyTask : public Vyxlib::CTask {
public:
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override {
        benchmark::DoNotOptimize(++m_counter);
        return Vyxlib::kTaskRun;
    }
    void Draw() override { benchmark::DoNotOptimize(m_counter); }
    void Sync() override { benchmark::DoNotOptimize(m_counter); }

private:
    std::uint32_t m_counter = 0;
};

// The engine started headless in a 1280 x 720 window without vertical sync, the top controller with
// `tasks` tasks under it, both workers.
class Shell {
public:
    // Without the engine the frame is the sync phase and the two workers only (no device, no present).
    Shell(int tasks, bool engine) {
        SetScreenModeValue(kScreenWindowed);
        SetResolutionIndex(4);
        m_started = !engine || (m_sdl.Ok() && Vyxlib::InitSystem());
        m_engine = engine && m_started;
        SetVsync(false);
        ComposeProgram();
        g_pControl = new TControl;
        for (int i = 0; i < tasks; ++i) {
            auto* task =
                Vyxlib::CTask::AddChild(g_pControl, new BusyTask, static_cast<std::uint32_t>(i % 32));
            task->m_sync = i % 2;
        }
        StartFrameWorkers();
    }
    ~Shell() {
        StopFrameWorkers();
        delete g_pControl;
        g_pControl = nullptr;
        if (m_engine) {
            Vyxlib::ExitSystem();
        }
    }
    bool Started() const { return m_started; }
    void FrameStep() {
        SyncFrame();
        DeviceDx11* device = GetDeviceObject();
        ExecuteCommandLists(device);
        PresentSwapChain(device);
        Vyxlib::CTask::ReapTree(g_pControl->m_child);
        platform::service::RunCallbacks();
    }

private:
    platform::window::SdlSystem m_sdl;
    bool m_started = false;
    bool m_engine = false;
};

// Arguments: the number of tasks, and 1 for the whole step with clear and present through the engine
// (llvmpipe here) or 0 for the sync phase and the two workers alone.
void BM_FrameStep(benchmark::State& state) {
    Shell shell(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!shell.Started()) {
        state.SkipWithError("no window or device");
        return;
    }
    for (auto _ : state) {
        shell.FrameStep();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameStep)
    ->Args({0, 1})
    ->Args({1000, 1})
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

// Argument 1: the whole frame with present; 0: the timer and the workers alone.
void BM_PacingAt60Hz(benchmark::State& state) {
    Shell shell(0, state.range(0) != 0);
    if (!shell.Started()) {
        state.SkipWithError("no window or device");
        return;
    }
    constexpr int kFrames = 600;
    for (auto _ : state) {
        Vyxlib::ResetFrameRate();
        Vyxlib::UpdateFrameTime();
        std::vector<double> periods;
        std::uint64_t last = platform::os::MonotonicNanoseconds();
        for (int i = 0; i < kFrames; ++i) {
            shell.FrameStep();
            Vyxlib::WaitFrame();
            Vyxlib::UpdateFrameTime();
            const std::uint64_t now = platform::os::MonotonicNanoseconds();
            periods.push_back(static_cast<double>(now - last) / 1000.0);
            last = now;
        }
        double sum = 0.0;
        for (const double period : periods) {
            sum += period;
        }
        const double mean = sum / kFrames;
        double squares = 0.0;
        double worst = 0.0;
        for (const double period : periods) {
            squares += (period - mean) * (period - mean);
            worst = std::max(worst, std::abs(period - mean));
        }
        state.counters["mean_us"] = mean;
        state.counters["stddev_us"] = std::sqrt(squares / kFrames);
        state.counters["max_dev_us"] = worst;
        state.counters["factor"] = static_cast<double>(Vyxlib::GetFrameFactor());
    }
}
BENCHMARK(BM_PacingAt60Hz)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
