#include "app/AppMain.h"

#include "Game/Global/IniFile.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "app/FrameWorker.h"
#include "platform/service/GameService.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Counts the frames it sees on each side.
class CountingScene : public Vyxlib::CTask {
public:
    CountingScene() { s_live = this; }
    ~CountingScene() override { s_live = nullptr; }
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override {
        ++s_updates;
        return Vyxlib::kTaskRun;
    }
    void Draw() override { ++s_draws; }
    static inline CountingScene* s_live = nullptr;
    static inline int s_updates = 0;
    static inline int s_draws = 0;
};

class Application : public testing::Test {
protected:
    Application()
        : m_previous(ReplaceSceneTaskFactory(0, []() -> Vyxlib::CTask* { return new CountingScene; })) {}
    ~Application() override { ReplaceSceneTaskFactory(0, m_previous); }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_lang{"LANG", "ja_JP.UTF-8"};
    SceneTaskFactory m_previous;
};

TEST_F(Application, startsRunsFramesOnBothWorkersAndShutsDownInOrder) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_NE(g_pControl, nullptr);
    EXPECT_TRUE(platform::service::IsRunning());
    EXPECT_TRUE(GetUpdateWorker().IsRunning());
    EXPECT_TRUE(GetRenderWorker().IsRunning());
    EXPECT_TRUE(std::filesystem::exists(m_home.Path() / "Valkor Quilax Vorne OvDarel" / "config.ini"));
    EXPECT_EQ(IniFile::GetLanguage(), 5);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(MainLoopStep());
    }
    ASSERT_NE(CountingScene::s_live, nullptr);
    EXPECT_GE(CountingScene::s_updates, 7);
    EXPECT_GE(CountingScene::s_draws, 6);
    EXPECT_EQ(GetCurrentScene(), 0);
    AppExit();
    EXPECT_EQ(g_pControl, nullptr);
    EXPECT_EQ(CountingScene::s_live, nullptr);
    EXPECT_FALSE(GetUpdateWorker().IsRunning());
    EXPECT_FALSE(platform::service::IsRunning());
    EXPECT_FALSE(stw::isInitialized());
}

TEST_F(Application, aServiceThatFailsToStartEndsTheStartWithOneAndStartsNothingElse) {
    platform::service::ScopedStartFailure failure;
    EXPECT_EQ(AppInit(), 1);
    EXPECT_EQ(g_pControl, nullptr);
    EXPECT_FALSE(GetUpdateWorker().IsRunning());
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() / "Valkor Quilax Vorne OvDarel"));
}

} // namespace
