// One whole frame step of the main loop without pacing (sync phase, both workers, present, reap,
// service callbacks), and the real pacing of 600 frames at 60 Hz.
#include "Game/Task/Control.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameTimer.h"
#include "app/FrameWorker.h"
#include "platform/os/Clock.h"
#include "platform/service/GameService.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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

// A hidden window with its GL context, the top controller with `tasks` tasks under it, both workers.
class Shell {
public:
    explicit Shell(int tasks) {
        m_window = platform::window::Window::Create({"Application", 640, 360, false, false});
        if (m_window) {
            m_window->MakeCurrent();
            m_window->SetSwapInterval(0);
        }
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
    }
    void FrameStep() {
        SyncFrame();
        if (m_window) {
            m_window->SwapBuffers();
        }
        Vyxlib::CTask::ReapTree(g_pControl->m_child);
        platform::service::RunCallbacks();
    }

private:
    platform::window::SdlSystem m_sdl;
    std::unique_ptr<platform::window::Window> m_window;
};

void BM_FrameStep(benchmark::State& state) {
    Shell shell(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        shell.FrameStep();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameStep)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PacingAt60Hz(benchmark::State& state) {
    Shell shell(0);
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
BENCHMARK(BM_PacingAt60Hz)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
