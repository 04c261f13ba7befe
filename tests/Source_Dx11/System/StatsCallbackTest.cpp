/*
 * Runs the achievement and statistics code against the game service, using its call counters and
 * queued callbacks to see what was sent and when. The service is initialised first, then marked as
 * started, then achieve::setup is called; the table appears only once RunCallbacks delivers the
 * statistics. This state lives outside the fixture, so the fixture's destructor has to clear it
 * for the next test.
 */
#include "Source_Dx11/System/StatsCallback.h"

#include "platform/service/GameService.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace stw {
namespace {

namespace service = platform::service;

// Names are the prefix plus an index, so Schema(3) gives ACH_0 to ACH_2 under the program's own
// application id.
service::Schema Schema(int count, const char* prefix = "ACH_") {
    service::Schema schema{kAppId, {}};
    for (int i = 0; i < count; ++i) {
        schema.achievementNames.push_back(prefix + std::to_string(i));
    }
    return schema;
}

class Achievements : public testing::Test {
protected:
    // This body runs before m_home is destroyed, so the service stops while its data folder is
    // still in place. Some tests have already released and shut down by then, so both calls must
    // bear repeating.
    ~Achievements() override {
        achieve::release();
        shutdown();
    }
    // Returns void because the ASSERT macros leave the function with a plain return.
    void Start(const service::Schema& schema) {
        ASSERT_TRUE(service::Init(schema));
        setInitialized(true);
        ASSERT_TRUE(achieve::setup());
    }
    valkor::test::ScopedDataHome m_home;
};

TEST_F(Achievements, theTableIsBuiltByTheFirstStatisticsCallback) {
    Start(Schema(5));
    EXPECT_FALSE(achieve::isLoaded());
    // -1 means not loaded yet, which keeps that state apart from a loaded table without entries.
    EXPECT_EQ(achieve::count(), -1);
    service::RunCallbacks();
    EXPECT_TRUE(achieve::isLoaded());
    EXPECT_EQ(achieve::count(), 5);
    EXPECT_STREQ(achieve::entry(4)->name, "ACH_4");
}

TEST_F(Achievements, unlockingTwiceSendsOneSetAndOneStore) {
    Start(Schema(5));
    service::RunCallbacks();
    achieve::unlock(2);
    achieve::unlock(2);
    EXPECT_EQ(achieve::isUnlocked(2), 1);
    EXPECT_EQ(service::Calls().setAchievement, 1);
    EXPECT_EQ(service::Calls().storeStats, 1);
}

TEST_F(Achievements, unlockingBeforeTheFirstCallbackDoesNothingAndIsNotRemembered) {
    Start(Schema(5));
    achieve::unlock(1);
    service::RunCallbacks();
    EXPECT_EQ(achieve::isUnlocked(1), 0);
    EXPECT_EQ(service::Calls().setAchievement, 0);
}

TEST_F(Achievements, aCallbackForAnotherGameChangesNothing) {
    Start(Schema(5));
    // Restarting the service drops what Start had pending, so the callback queued below, with a
    // different application id, is the one under test.
    service::Shutdown();
    ASSERT_TRUE(service::Init(Schema(5)));
    service::QueueUserStatsReceived({kAppId + 1, 1, 0});
    service::RunCallbacks();
    EXPECT_FALSE(achieve::isLoaded());
}

TEST_F(Achievements, longNamesAreCutToThirtyCharacters) {
    Start(Schema(1, "A_NAME_OF_MORE_THAN_THIRTY_CHARACTERS_"));
    service::RunCallbacks();
    // The full name has 39 characters; a length of exactly 30 also shows that the cut copy is
    // terminated.
    EXPECT_EQ(std::strlen(achieve::entry(0)->name), 30u);
    EXPECT_EQ(std::strncmp(achieve::entry(0)->name, "A_NAME_OF_MORE_THAN_THIRTY_CHA", 30), 0);
}

TEST_F(Achievements, numbersOutsideTheTableAreIgnored) {
    Start(Schema(3));
    service::RunCallbacks();
    // -1 and 3 lie just outside a table of three entries, and 1 << 30 would overflow a 32-bit byte
    // offset if it were scaled before the check.
    for (const int n : {-1, 3, 50, 1 << 30}) {
        achieve::unlock(n);
        achieve::clear(n);
        EXPECT_EQ(achieve::isUnlocked(n), 0);
        EXPECT_EQ(achieve::entry(n), nullptr);
    }
    EXPECT_EQ(service::Calls().setAchievement, 0);
    EXPECT_EQ(service::Calls().storeStats, 0);
}

TEST_F(Achievements, aLaterLargerCallbackGrowsTheTable) {
    Start(Schema(3));
    service::RunCallbacks();
    achieve::unlock(1);
    service::ReplaceSchema(Schema(60));
    service::QueueUserStatsReceived({kAppId, 1, 0});
    service::RunCallbacks();
    EXPECT_EQ(achieve::tableSize(), 60);
    // The unlock made while the table had three entries must still be set after it has grown to
    // 60.
    EXPECT_EQ(achieve::isUnlocked(1), 1);
    achieve::unlock(59);
    EXPECT_EQ(achieve::isUnlocked(59), 1);
}

TEST_F(Achievements, unlocksSurviveARestartOfTheProgram) {
    // startService takes the place of Start, so the count comes from the program's own schema.
    // m_home stays the same across both runs, which is what lets the unlock persist.
    ASSERT_TRUE(startService());
    setInitialized(true);
    ASSERT_TRUE(achieve::setup());
    service::RunCallbacks();
    EXPECT_EQ(achieve::count(), kAchievementCount);
    achieve::unlock(7);
    achieve::release();
    shutdown();
    EXPECT_FALSE(service::IsRunning());

    ASSERT_TRUE(startService());
    setInitialized(true);
    ASSERT_TRUE(achieve::setup());
    // A fresh table knows nothing until its first callback, so a saved unlock reads as 0 before
    // it.
    EXPECT_EQ(achieve::isUnlocked(7), 0);
    service::RunCallbacks();
    EXPECT_EQ(achieve::isUnlocked(7), 1);
    EXPECT_EQ(achieve::isUnlocked(8), 0);
    achieve::clear(7);
    EXPECT_EQ(achieve::isUnlocked(7), 0);
}

TEST_F(Achievements, boundStatsAreWrittenAndReadInTableOrder) {
    // Two achievements also give two places for bound statistics, which is why the third
    // registration below finds no room.
    Start(Schema(2));
    std::int32_t kills = 0;
    achieve::registerIntStat("kills", &kills); // no table yet: not bound
    service::RunCallbacks();
    float distance = 1.5f;
    kills = 9;
    achieve::registerIntStat("kills", &kills);
    achieve::registerFloatStat("distance", &distance);
    std::int32_t extra = 0;
    achieve::registerIntStat("extra", &extra); // both entries taken
    achieve::writeStats();
    // Clearing the variables shows that readStats writes back through the bound pointers, which
    // must therefore stay valid while bound.
    kills = 0;
    distance = 0.0f;
    achieve::readStats();
    EXPECT_EQ(kills, 9);
    EXPECT_EQ(distance, 1.5f);
    std::int32_t stored = -1;
    EXPECT_TRUE(service::GetStat("extra", &stored));
    EXPECT_EQ(stored, 0);
}

TEST_F(Achievements, theOverlayFlagFollowsTheService) {
    Start(Schema(1));
    achieve::showOverlay();
    // showOverlay raises the flag in one round of callbacks and the next round lowers it, whereas
    // ScriptOverlay sends a single change each time.
    service::RunCallbacks();
    EXPECT_TRUE(isOverlayActive());
    service::RunCallbacks();
    EXPECT_FALSE(isOverlayActive());
    service::ScriptOverlay(true);
    service::RunCallbacks();
    EXPECT_TRUE(isOverlayActive());
    service::ScriptOverlay(false);
    service::RunCallbacks();
    EXPECT_FALSE(isOverlayActive());
}

TEST_F(Achievements, shutDownHappensOnceAndOnlyWhenMarkedStarted) {
    ASSERT_TRUE(startService());
    // The service is running but not yet marked as started, so this call must leave it alone.
    shutdown();
    EXPECT_TRUE(service::IsRunning());
    setInitialized(true);
    shutdown();
    EXPECT_FALSE(service::IsRunning());
    EXPECT_FALSE(isInitialized());
}

// A program that never releases the statistics callback (a benchmark, an early exit) ends cleanly.
TEST(AchievementsAtExit, aCallbackLeftSetUpEndsTheProcessCleanly) {
    // The block runs in a child process. std::exit destroys static objects but not locals, so the
    // callback is still set up while the statics are torn down.
    EXPECT_EXIT(
        {
            valkor::test::ScopedDataHome home;
            service::Init(Schema(3));
            setInitialized(true);
            achieve::setup();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace stw
