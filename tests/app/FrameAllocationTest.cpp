// Steady frames of the running program allocate nothing on the heap: this program's operator new is
// the benchmarks' counting one.
#include "Game/Task/Control.h"
#include "app/AppMain.h"
#include "bench/AllocCounter.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

// A scene that updates and draws nothing of its own: the frame is the loop's and the engine's.
class QuietScene : public Vyxlib::CTask {
public:
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
};

class SteadyFrames : public testing::Test {
protected:
    SteadyFrames()
        : m_previous(ReplaceSceneTaskFactory(0, []() -> Vyxlib::CTask* { return new QuietScene; })) {}
    ~SteadyFrames() override { ReplaceSceneTaskFactory(0, m_previous); }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    SceneTaskFactory m_previous;
};

// The whole walk: sync walk, both workers, the frame's clears and finish, present, reap, service
// callbacks. The first frames link shader programs and fill the state caches.
TEST_F(SteadyFrames, ofTheFrameLoopMakeNoHeapAllocation) {
    ASSERT_EQ(AppInit(), 0);
    for (int i = 0; i < 20; ++i) {
        RunFrame(false);
    }
    const bench::CAllocationSpan span;
    for (int i = 0; i < 10; ++i) {
        RunFrame(false);
    }
    EXPECT_EQ(span.News(), 0u);
    AppExit();
}

} // namespace
