#pragma once
// The enemy tests' suite: one shared world of pools and controller, a fresh controller state a test.
#include "tests/Game/Obj/Enemy/EnemyWorld.h"

#include <gtest/gtest.h>

namespace enemytest {

// A suite over one shared world; each test starts from a fresh controller state.
class EnemySuite : public testing::Test {
protected:
    static void SetUpTestSuite() { s_world = new EnemyWorld; }
    static void TearDownTestSuite() {
        delete s_world;
        s_world = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(s_world->created);
        s_world->Reset();
        enemies = s_world->enemies.get();
        enemies->failSlot = -1;
        enemies->builds = 0;
    }

    static inline EnemyWorld* s_world = nullptr;
    TestEnemyCtrl* enemies = nullptr;
};

} // namespace enemytest
