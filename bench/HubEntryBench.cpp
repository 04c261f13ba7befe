// From the title's decision to the hub's first frame, on the whole program with the sample data: a new
// game makes a save once (not timed), the save is marked as a cleared school 0, then five runs continue
// from it (the title menu's A, the load list's A) into school 0's hub. Each run times the wall clock from
// the frame whose pad takes the load list's A to the frame whose sync walk builds the room's characters
// and models (the first frame that draws the room, its characters and the menu). Frames run unpaced.
#include "Game/Global/IniFile.h"
#include "Game/Task/Control.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/support/SaveSlotEdit.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

class CSkipLogos : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        SetNextScene(10);
        return Vyxlib::kTaskEnd;
    }
};

constexpr int kDecideFrame = 470; // the load list's A, in the title's frames
constexpr const char* kContinue = "10 420 A\n10 470 A\n";
constexpr const char* kNewGame = "10 420 A\n10 470 A\n10 560 RIGHT\n10 600 RIGHT\n10 660 A\n";
constexpr const char* kTitleLine = "TControl: scene 10 ";
constexpr const char* kHubLine = "CMenuBeachQVX: school ";

class Program {
public:
    Program() : m_previous(std::filesystem::current_path()) {
        m_logos = ReplaceSceneTaskFactory(4, []() -> Vyxlib::CTask* { return new CSkipLogos; });
        m_ok = sampledata::WriteSampleData(m_home.Path() / "sample");
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~Program() {
        ReplaceSceneTaskFactory(4, m_logos);
        std::filesystem::current_path(m_previous);
    }

    // Runs the script until the hub's room is built; the seconds from the title's decision to then
    // and the frames between, or a negative time when the hub was not reached.
    double Run(const char* script, int* frames) {
        const std::filesystem::path path = m_home.Path() / "pad.txt";
        std::ofstream(path) << script;
        valkor::test::ScopedEnv pad("VALKOR_PAD_SCRIPT", path.c_str());
        m_titleSeen = false;
        m_hubSeen = false;
        if (AppInit() != 0) {
            return -1.0;
        }
        int titleStep = -1;
        int decideStep = -1;
        std::chrono::steady_clock::time_point decided;
        double seconds = -1.0;
        for (int step = 0; step < 20000; ++step) {
            if (titleStep < 0 && m_titleSeen.load()) {
                titleStep = step;
            }
            if (titleStep >= 0 && decideStep < 0 && step - titleStep >= kDecideFrame) {
                decideStep = step;
                decided = std::chrono::steady_clock::now();
            }
            RunFrame(false);
            if (decideStep >= 0 && m_hubSeen.load()) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - decided).count();
                *frames = step - decideStep + 1;
                break;
            }
        }
        AppExit();
        return seconds;
    }
    bool Ok() const { return m_ok; }
    std::filesystem::path Slot() const { return m_home.Path() / IniFile::kFolderName / "savedata001.dat"; }

private:
    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previous;
    SceneTaskFactory m_logos;
    bool m_ok = false;
    std::atomic<bool> m_titleSeen{false};
    std::atomic<bool> m_hubSeen{false};
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        if (line.find(kTitleLine) != std::string_view::npos) {
            m_titleSeen = true;
        }
        if (line.find(kHubLine) != std::string_view::npos) {
            m_hubSeen = true;
        }
    }};
};

void TitleDecideToFirstHubFrame(benchmark::State& state) {
    Program program;
    int frames = 0;
    if (!program.Ok() || program.Run(kNewGame, &frames) < 0.0 ||
        !valkor::test::SetSaveSchoolAndUnlock(program.Slot(), 0, 13445)) {
        state.SkipWithError("no sample data, no save or no hub");
        return;
    }
    std::vector<double> ms;
    std::vector<int> counts;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const double seconds = program.Run(kContinue, &frames);
            if (seconds < 0.0) {
                state.SkipWithError("the continue did not reach the hub");
                return;
            }
            ms.push_back(seconds * 1000.0);
            counts.push_back(frames);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::sort(counts.begin(), counts.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["min_ms"] = ms.front();
    state.counters["max_ms"] = ms.back();
    state.counters["median_frames"] = counts[counts.size() / 2];
}
BENCHMARK(TitleDecideToFirstHubFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
