#pragma once
// The whole program on the sample data, written into a temporary data home that is the working folder
// meanwhile, the logos skipped (the first check goes straight to the title), run frame by frame through
// the real loop with a pad script; its debug log is kept with the frame of each line.

#include "Game/Global/IniFile.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/support/FrameClock.h"
#include "tests/support/InOrder.h"
#include "tests/support/PadScriptFile.h"
#include "tests/support/QuietDisk.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace valkor::test {

// New game into the first slot, school 2 (right, right, A), at 15 frames a second. The title's menu
// opens once its files and music have loaded and the logo has played its opening; with the disk work
// finished between frames that takes the same frames on any machine: its first press comes 8 seconds
// of frames in.
inline constexpr const char* kNewGameToSchool2 = "10 120 A\n10 170 A\n10 200 RIGHT\n10 230 RIGHT\n10 260 A\n";

class ProgramRun {
public:
    ProgramRun() : m_previous(std::filesystem::current_path()) {
        m_logos = ReplaceSceneTaskFactory(4, []() -> Vyxlib::CTask* { return new CSkipLogos; });
        m_ok = PutSampleData(m_home.Path() / "sample");
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~ProgramRun() {
        ReplaceSceneTaskFactory(4, m_logos);
        std::filesystem::current_path(m_previous);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Ok() const { return m_ok; }
    // The rate paced frames hold to, as an index of the frame-rate table (3: the program's 60 a second),
    // set again before every frame: the system save's settings set the game's own rate once loaded. At
    // 15 a second every frame is at least four sixtieths of game time, so a script that counts its frames
    // at that rate needs a quarter of the frames of one counted at 60.
    void SetFrameRateIndex(std::int32_t index) { m_rateIndex = index; }
    // A steady clock: every paced frame is one period of game time whatever it took, for runs that must
    // repeat exactly.
    void SetSteadyClock(bool steady) { m_steady = steady; }

    // Runs the program with `script` until `done` (asked after every frame with its number) says so, the
    // program quits, or 20,000 frames have run. Paced frames run on a FrameClock: none waits, each is at
    // least one period of the rate long, and the disk work finished between two frames takes no game
    // time. The frames run.
    int Run(const std::string& script, const std::function<bool(int)>& done, bool paced = true) {
        // No script: the pad is the test's own source.
        std::optional<ScopedPadScript> pad;
        if (!script.empty()) {
            pad.emplace(m_home.Path(), script);
        }
        {
            std::lock_guard guard(m_lock);
            m_log.clear();
            m_timeline.clear();
        }
        std::optional<FrameClock> clock;
        if (paced) {
            clock.emplace(m_steady);
        }
        if (AppInit() != 0) {
            return 0;
        }
        Vyxlib::SetFrameRate(m_rateIndex.value_or(3));
        int step = 0;
        for (; step < 20000; ++step) {
            m_step = step;
            if (m_rateIndex) {
                Vyxlib::SetFrameRate(*m_rateIndex);
            }
            if (paced) {
                if (!MainLoopStep()) {
                    break;
                }
            } else {
                RunFrame(false);
            }
            if (clock) {
                clock->Stopped(FinishStartedDiskWork);
            } else {
                FinishStartedDiskWork();
            }
            if (done(step)) {
                break;
            }
        }
        AppExit();
        Vyxlib::ResetFrameRate();
        return step;
    }

    // Where `line` stands in this run's log at or after `from`; npos when it does not.
    std::size_t Find(std::string_view line, std::size_t from = 0) {
        std::lock_guard guard(m_lock);
        return m_log.find(line, from);
    }
    bool Logged(std::string_view line) { return Find(line) != std::string::npos; }
    // Whether this run's log holds the lines in this order; a failure shows the timeline.
    testing::AssertionResult InOrder(std::initializer_list<const char*> lines) {
        std::lock_guard guard(m_lock);
        return test::InOrder(m_log, lines, m_timeline);
    }
    // The log with the frame of each line.
    std::string Timeline() {
        std::lock_guard guard(m_lock);
        return m_timeline;
    }
    // The data home the program's settings folder lies in, to write a settings file before a run.
    const std::filesystem::path& Home() const { return m_home.Path(); }
    std::filesystem::path SaveSlot(const char* name) const { return m_home.Path() / IniFile::kFolderName / name; }

private:
    class CSkipLogos : public Vyxlib::CTask {
    public:
        std::uint32_t Init() override {
            SetNextScene(10);
            return Vyxlib::kTaskEnd;
        }
    };

    ScopedDataHome m_home;
    ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previous;
    SceneTaskFactory m_logos = nullptr;
    bool m_ok = false;
    std::optional<std::int32_t> m_rateIndex;
    bool m_steady = false;
    std::atomic<int> m_step{0};
    std::mutex m_lock;
    std::string m_log;
    std::string m_timeline;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard guard(m_lock);
        m_log += line;
        m_timeline += std::to_string(m_step.load()) + " " + std::string(line);
    }};
};

} // namespace valkor::test
