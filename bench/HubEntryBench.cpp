// From the title's decision to the hub's first frame, on the whole program with the sample data: a new
// game makes a save once (not timed), the save is marked as a cleared school 0, then five runs continue
// from it (the title menu's A, the load list's A) into school 0's hub. Each run times the wall clock from
// the frame whose pad takes the load list's A to the frame whose sync walk builds the room's characters
// and models (the first frame that draws the room, its characters and the menu). Frames run unpaced.
#include "tests/support/ProgramRun.h"
#include "tests/support/SaveSlotEdit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kDecideFrame = 470; // the load list's A, in the title's frames
constexpr const char* kContinue = "10 420 A\n10 470 A\n";
constexpr const char* kNewGame = "10 420 A\n10 470 A\n10 560 RIGHT\n10 600 RIGHT\n10 660 A\n";
constexpr const char* kTitleLine = "TControl: scene 10 ";
constexpr const char* kHubLine = "CMenuBeachQVX: school ";

// Runs the script unpaced until the hub's room is built; the seconds from the title's decision to then
// and the frames between, or a negative time when the hub was not reached.
double TimeToHub(valkor::test::ProgramRun& program, const char* script, int* frames) {
    int titleStep = -1;
    int decideStep = -1;
    std::chrono::steady_clock::time_point decided;
    double seconds = -1.0;
    program.Run(
        script,
        [&](int step) {
            if (titleStep < 0 && program.Logged(kTitleLine)) {
                titleStep = step;
            }
            // The frame the script presses the load list's A on (to a frame).
            if (titleStep >= 0 && decideStep < 0 && step - titleStep >= kDecideFrame) {
                decideStep = step;
                decided = std::chrono::steady_clock::now();
            }
            if (decideStep >= 0 && program.Logged(kHubLine)) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - decided).count();
                *frames = step - decideStep;
                return true;
            }
            return false;
        },
        false);
    return seconds;
}

void TitleDecideToFirstHubFrame(benchmark::State& state) {
    valkor::test::ProgramRun program;
    int frames = 0;
    if (!program.Ok() || TimeToHub(program, kNewGame, &frames) < 0.0 ||
        !valkor::test::SetSaveSchoolAndUnlock(program.SaveSlot("savedata001.dat"), 0, 13445)) {
        state.SkipWithError("no sample data, no save or no hub");
        return;
    }
    std::vector<double> ms;
    std::vector<int> counts;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const double seconds = TimeToHub(program, kContinue, &frames);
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
