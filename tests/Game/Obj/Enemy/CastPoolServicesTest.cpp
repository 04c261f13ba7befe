// The cast manager's player searches and sound broadcasts over the enemy controller's pools, through
// the character services table.
#include "Game/Global/GameWork.h"
#include "tests/Game/Obj/Enemy/EnemyFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using enemytest::Record;

// Runs the cast manager's searches and sound broadcasts with a bound services table whose entries
// note which cast they were called for. The entries are lambdas without captures, so their notes
// go to one global, which the fixture clears before each test. The fixture binds its table after
// the suite's set-up and puts the previous one back at the end. Characters come from the enemy
// controller's pools or are built by the test in its own buffers.
struct Calls {
    // Multisets keep repeated calls, so a cast silenced twice would show in the size.
    std::multiset<const CActCast*> paused, stopped, effectsStopped;
    std::set<const CActCast*> exempt;
};
Calls g_calls;

CastPoolCharaServices RecordingServices() {
    CastPoolCharaServices s;
    // Says yes for every cast, so whatever still rules a body out in the radius test comes from
    // the manager's own conditions.
    s.isDownAndWaiting = [](CActCast*) { return true; };
    s.isSoundExempt = [](CActCast* cast) { return g_calls.exempt.count(cast) != 0; };
    s.pauseSounds = [](CActCast* cast) { g_calls.paused.insert(cast); };
    s.stopSounds = [](CActCast* cast) { g_calls.stopped.insert(cast); };
    s.stopEffects = [](CActCast* cast) { g_calls.effectsStopped.insert(cast); };
    return s;
}

class CastPoolServicesTest : public enemytest::EnemySuite {
protected:
    void SetUp() override {
        EnemySuite::SetUp();
        g_calls = Calls{};
        // The table bound before is kept for TearDown, which also repairs the binding after a test
        // that unbinds with null.
        m_previous = SetCastPoolCharaServices(&m_services);
    }
    void TearDown() override { SetCastPoolCharaServices(m_previous); }
    CActCastManager& Manager() { return s_world->manager; }

    CastPoolCharaServices m_services = RecordingServices();
    const CastPoolCharaServices* m_previous = nullptr;
};

TEST_F(CastPoolServicesTest, aPlayerCastFindsThePlayableOfItsCastId) {
    std::vector<std::uint8_t> block(static_cast<std::size_t>(CCast::CalcCastBufferSize(CastCreate{})) + 64);
    // The serials start at 0, the id of every cast never built: a throwaway takes it.
    std::vector<std::uint8_t> own(block.size());
    CActZako throwaway;
    throwaway.ResetData();
    ASSERT_TRUE(throwaway.CreateCast(CastCreate{}, own.data(), static_cast<std::int64_t>(own.size())));
    throwaway.Exit();
    CActZako asking;
    asking.ResetData();
    // Reuses the throwaway's buffer, which is free since that cast has exited; the playable below
    // is alive at the same time and needs its own.
    ASSERT_TRUE(asking.CreateCast(CastCreate{}, own.data(), static_cast<std::int64_t>(own.size())));
    CActPlayable* second = Manager().GetPlayable(1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->CreateCast(CastCreate{}, block.data(), static_cast<std::int64_t>(block.size())));
    EXPECT_EQ(Manager().SearchPlayable(second), second) << "a playable is found by its own cast";
    // With the player type set, the search can fail only on the id.
    asking.SetObjType(OBJ_TYPE_PLAYER);
    EXPECT_EQ(Manager().SearchPlayable(&asking), nullptr) << "no playable has its id";
    second->SetObjType(OBJ_TYPE_CHARA2);
    EXPECT_EQ(Manager().SearchPlayable(second), nullptr) << "only player characters are asked about";
    EXPECT_EQ(Manager().SearchPlayable(nullptr), nullptr);
    // The playable belongs to the pool and outlives block, so it has to give up its cast before
    // that buffer is freed.
    second->Exit();
    asking.Exit();
}

TEST_F(CastPoolServicesTest, aDownPlayableIsFoundWithinTheRadius) {
    const std::int32_t i = [this] {
        EnemySlot* slot = enemies->Appear(Record(4, 3.0f, 0.0f, 0.0f), 1, false);
        enemies->AppearSetup();
        return static_cast<std::int32_t>(slot - enemies->GetActorAddr(0));
    }();
    CActCharacter* body = enemies->GetActor(i);
    body->SetVitality(0.0f);
    CActZako near;
    near.ResetData();
    near.SetPos(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    // The body was placed 3 away from the origin: inside 3.5, outside 2.5.
    EXPECT_EQ(Manager().SearchPlayableInRange(&near, 3.5f), enemies->GetActorAddr(i)->pPlayable);
    EXPECT_EQ(Manager().SearchPlayableInRange(&near, 2.5f), nullptr);
    body->SetVitality(10.0f);
    EXPECT_EQ(Manager().SearchPlayableInRange(&near, 3.5f), nullptr) << "a living one is not waiting";
    SetCastPoolCharaServices(nullptr);
    body->SetVitality(0.0f);
    EXPECT_EQ(Manager().SearchPlayableInRange(&near, 3.5f), nullptr) << "unbound: nobody waits";
    EXPECT_EQ(Manager().SearchNearGimicZako(&near), nullptr) << "no gimmick pool here";
}

TEST_F(CastPoolServicesTest, playablesAreThePlayerPoolsUnlessNetPlayRuns) {
    EXPECT_EQ(Manager().GetPlayable(0), Manager().GetPoolObject(kCastPoolPlayable, 0));
    EXPECT_EQ(Manager().GetPlayable(25), nullptr);
    // This is global work, so the test sets it back to 0 for those that follow.
    GetPlayWork().netPlay = 1;
    EXPECT_EQ(Manager().GetPlayable(0), nullptr) << "no network playables";
    GetPlayWork().netPlay = 0;
}

TEST_F(CastPoolServicesTest, stopAllSilencesEveryActiveCharacterButTheExempt) {
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(enemies->Appear(Record(70), 1, false), nullptr);
    }
    enemies->AppearSetup();
    CActCast* kept = enemies->GetActor(1);
    g_calls.exempt.insert(kept);
    Manager().StopCharaSoundAll();
    EXPECT_EQ(g_calls.stopped.size(), 2u);
    EXPECT_EQ(g_calls.effectsStopped.size(), 2u);
    EXPECT_EQ(g_calls.stopped.count(kept), 0u);
    g_calls = Calls{};
    g_calls.exempt.insert(kept);
    Manager().StopOrPauseCharaSoundAll();
    EXPECT_EQ(g_calls.stopped.size(), 2u);
    EXPECT_EQ(g_calls.paused.count(kept), 1u);
    Manager().PauseCharaSoundAll();
    // One pause is left from the call before, and this one adds all three characters, the exempt
    // one included: 1 + 3 = 4.
    EXPECT_EQ(g_calls.paused.size(), 4u);
}

} // namespace
