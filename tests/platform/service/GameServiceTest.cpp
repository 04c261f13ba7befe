#include "platform/service/GameService.h"

#include "platform/os/DurableFile.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <ostream>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace platform::service {
namespace {

Schema TwoAchievements() {
    return Schema{77, {"FIRST", "SECOND"}};
}

class GameService : public testing::Test {
protected:
    ~GameService() override { Shutdown(); }
    valkor::test::ScopedDataHome m_home;
};

TEST_F(GameService, startsWithAReachableStoreAndReportsItsSchema) {
    ASSERT_TRUE(Init(TwoAchievements()));
    EXPECT_TRUE(IsRunning());
    EXPECT_EQ(GetAppId(), 77u);
    EXPECT_EQ(GetNumAchievements(), 2u);
    EXPECT_EQ(GetAchievementName(1), "SECOND");
    EXPECT_EQ(GetAchievementName(2), "");
    EXPECT_TRUE(IsLoggedOn());
    EXPECT_NE(GetLocalUserId(), 0u);
    EXPECT_EQ(GetFriendCount(), 0);
    EXPECT_EQ(GetFriendByIndex(0), 0u);
}

TEST_F(GameService, failsToStartWhenMadeToFail) {
    ScopedStartFailure failure;
    EXPECT_FALSE(Init(TwoAchievements()));
    EXPECT_FALSE(IsRunning());
    EXPECT_FALSE(RequestCurrentStats());
}

TEST_F(GameService, failsToStartWhenItsStoreCannotBeMade) {
    const auto blocker = m_home.Path() / "file";
    std::ofstream(blocker) << "x";
    valkor::test::ScopedEnv env("XDG_DATA_HOME", blocker.c_str());
    EXPECT_FALSE(Init(TwoAchievements()));
}

TEST_F(GameService, storedUnlocksAndStatsSurviveARestart) {
    ASSERT_TRUE(Init(TwoAchievements()));
    EXPECT_TRUE(SetAchievement("SECOND"));
    EXPECT_FALSE(SetAchievement("UNKNOWN"));
    EXPECT_TRUE(SetStat("kills", std::int32_t{12}));
    EXPECT_TRUE(SetStat("distance", 2.5f));
    EXPECT_TRUE(StoreStats());
    EXPECT_TRUE(SetAchievement("FIRST")); // set but never stored
    Shutdown();

    ASSERT_TRUE(Init(TwoAchievements()));
    bool achieved = true;
    EXPECT_TRUE(GetAchievement("FIRST", &achieved));
    EXPECT_FALSE(achieved);
    EXPECT_TRUE(GetAchievement("SECOND", &achieved));
    EXPECT_TRUE(achieved);
    std::int32_t kills = 0;
    float distance = 0.0f;
    EXPECT_TRUE(GetStat("kills", &kills));
    EXPECT_TRUE(GetStat("distance", &distance));
    EXPECT_EQ(kills, 12);
    EXPECT_EQ(distance, 2.5f);
    EXPECT_TRUE(ClearAchievement("SECOND"));
    EXPECT_TRUE(StoreStats());
    Shutdown();
    ASSERT_TRUE(Init(TwoAchievements()));
    EXPECT_TRUE(GetAchievement("SECOND", &achieved));
    EXPECT_FALSE(achieved);
}

TEST_F(GameService, aStoreThatFailsHalfwayKeepsTheStoredOneWhole) {
    ASSERT_TRUE(Init(TwoAchievements()));
    EXPECT_TRUE(SetAchievement("SECOND"));
    EXPECT_TRUE(StoreStats());
    EXPECT_TRUE(SetAchievement("FIRST"));
    {
        os::ScopedReplaceFault full(os::ReplaceFault::kShortWrite);
        EXPECT_FALSE(StoreStats());
    }
    Shutdown();
    ASSERT_TRUE(Init(TwoAchievements()));
    bool achieved = false;
    EXPECT_TRUE(GetAchievement("SECOND", &achieved));
    EXPECT_TRUE(achieved) << "the earlier store is whole";
    EXPECT_TRUE(GetAchievement("FIRST", &achieved));
    EXPECT_FALSE(achieved);
}

TEST_F(GameService, theStartRemovesTheTemporaryOfAStoreWriteThatWasKilled) {
    ASSERT_TRUE(Init(TwoAchievements()));
    EXPECT_TRUE(StoreStats());
    Shutdown();
    const auto folder = m_home.Path() / "game-service" / "77";
    const auto left = folder / "stats.txt.tmpQ1w2E3";
    std::ofstream(left) << "half";
    std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(Init(TwoAchievements()));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(folder / "stats.txt"));
}

TEST_F(GameService, callbacksArriveOnlyWhenRunAndGoToTheirKind) {
    ASSERT_TRUE(Init(TwoAchievements()));
    std::vector<std::string> seen;
    const int received = RegisterCallback(CallbackKind::kUserStatsReceived, [&](const void* payload) {
        seen.push_back("received " + std::to_string(static_cast<const UserStatsReceived*>(payload)->gameId));
    });
    const int stored = RegisterCallback(CallbackKind::kUserStatsStored, [&](const void* payload) {
        seen.push_back("stored " + std::to_string(static_cast<const UserStatsStored*>(payload)->result));
    });
    EXPECT_TRUE(RequestCurrentStats());
    EXPECT_TRUE(StoreStats());
    EXPECT_TRUE(seen.empty());
    RunCallbacks();
    EXPECT_EQ(seen, (std::vector<std::string>{"received 77", "stored 1"}));
    UnregisterCallback(received);
    UnregisterCallback(stored);
    RequestCurrentStats();
    RunCallbacks();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GameService, theOverlayIsReportedShownAndClosedAtTheFollowingRun) {
    ASSERT_TRUE(Init(TwoAchievements()));
    std::vector<int> states;
    const int handle = RegisterCallback(CallbackKind::kOverlayActivated, [&](const void* payload) {
        states.push_back(static_cast<const OverlayActivated*>(payload)->active);
    });
    ActivateGameOverlay("Achievements");
    RunCallbacks();
    RunCallbacks();
    RunCallbacks();
    EXPECT_EQ(states, (std::vector<int>{1, 0}));
    EXPECT_EQ(Calls().lastOverlayDialog, "Achievements");
    UnregisterCallback(handle);
}

struct LanguageRow {
    const char* locale;
    const char* chosen;
    const char* expected;
};
void PrintTo(const LanguageRow& row, std::ostream* out) {
    *out << (row.locale != nullptr ? row.locale : "no locale") << " / "
         << (row.chosen != nullptr ? row.chosen : "none");
}

class GameServiceLanguage : public GameService, public testing::WithParamInterface<LanguageRow> {};

TEST_P(GameServiceLanguage, comesFromTheSettingElseFromTheLocale) {
    const LanguageRow& row = GetParam();
    valkor::test::ScopedEnv all("LC_ALL", nullptr);
    valkor::test::ScopedEnv messages("LC_MESSAGES", nullptr);
    valkor::test::ScopedEnv lang("LANG", row.locale);
    valkor::test::ScopedEnv chosen("VALKOR_GAME_LANGUAGE", row.chosen);
    EXPECT_EQ(GetCurrentGameLanguage(), "");
    ASSERT_TRUE(Init(TwoAchievements()));
    EXPECT_EQ(GetCurrentGameLanguage(), row.expected);
}

const LanguageRow kLanguageRows[] = {
    {"ja_JP.UTF-8", nullptr, "japanese"},
    {"ko_KR.UTF-8", nullptr, "koreana"},
    {"zh_TW.UTF-8", nullptr, "tchinese"},
    {"zh_CN.UTF-8", nullptr, "schinese"},
    {"fr_FR.UTF-8", nullptr, "french"},
    {"de_DE", nullptr, "german"},
    {"C", nullptr, "english"},
    {nullptr, nullptr, "english"},
    {"ja_JP.UTF-8", "french", "french"},
};

INSTANTIATE_TEST_SUITE_P(Rows, GameServiceLanguage, testing::ValuesIn(kLanguageRows));

} // namespace
} // namespace platform::service
