// The group enemy's tornado hit by transformed form and think state, and the shared broken flag: one
// hit in state 19 ends every tornado in the next step, whatever the order of the parallel steps and
// however many of them change state meanwhile.
#include "Game/Obj/Zako/GrpZako.h"

#include "Game/Obj/AtkHitSink.h"
#include "tests/Game/Obj/Zako/FakeZakoBrain.h"
#include "tests/Game/Obj/Zako/PoolSink.h"
#include "tests/Game/Obj/Zako/ZakoTestHits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using zakotest::FakeZakoBrain;

using zakotest::PoolSink;

class TestGrp : public CActGrpZako {
public:
    TestGrp() { SetCharaId(82); }
    ~TestGrp() override { Exit(); }
};

class GrpFixture : public testing::Test {
protected:
    void SetUp() override { SetAtkHitSink(&sink); }
    void TearDown() override { SetAtkHitSink(nullptr); }
    PoolSink sink;
};

struct TornadoCase {
    const char* name;
    bool transformed;
    bool running;
    std::uint32_t before, state;
    bool made;
    float value;
    float wy, wz;
};
const TornadoCase kTornadoCases[] = {
    {"state13", false, true, 13, 13, true, 80.0f, 0.45f, 0.0f},
    {"state15", false, true, 15, 15, true, 50.0f, 0.45f, 0.0f},
    {"state17", false, true, 17, 17, true, 100.0f, 0.45f, 0.0f},
    {"state19", false, true, 19, 19, true, 150.0f, 0.45f, 0.5f},
    {"notRunning", false, false, 13, 13, false, 0.0f, 0.0f, 0.0f},
    {"otherState", false, true, 20, 20, false, 0.0f, 0.0f, 0.0f},
    {"transformedInto19AtOnce", true, false, 0, 19, true, 150.0f, 0.30f, 0.0f},
    {"transformedInto15", true, true, 0, 15, false, 0.0f, 0.0f, 0.0f},
    {"transformedStaying15", true, true, 15, 15, true, 80.0f, 0.45f, 0.0f},
    {"transformedStaying17", true, true, 17, 17, true, 100.0f, 0.45f, 0.0f},
};
class GrpTornado : public GrpFixture, public testing::WithParamInterface<TornadoCase> {};
TEST_P(GrpTornado, isMadeByFormAndState) {
    const TornadoCase& c = GetParam();
    FakeZakoBrain brain;
    {
        TestGrp grp;
        grp.SetBrain(&brain);
        grp.SetTransform(c.transformed);
        brain.state = c.before;
        grp.UpdateTornado();
        sink.made.clear();
        grp.SetActKind(c.running ? kActAction2 : kActStand);
        brain.state = c.state;
        grp.UpdateTornado();
        ASSERT_EQ(sink.made.size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_FLOAT_EQ(sink.made[0].m_guardDamage, c.value);
            EXPECT_FLOAT_EQ(sink.made[0].m_knockBack.y, c.wy);
            EXPECT_FLOAT_EQ(sink.made[0].m_knockBack.z, c.wz);
            EXPECT_EQ(sink.made[0].m_pOwner, &grp);
            EXPECT_GE(grp.GetTornadoHit(), 0);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(States, GrpTornado, testing::ValuesIn(kTornadoCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GrpFixture, leavingTheTornadoStatesEndsTheHit) {
    FakeZakoBrain brain;
    TestGrp grp;
    grp.SetBrain(&brain);
    grp.SetActKind(kActAction2);
    brain.state = 13;
    grp.UpdateTornado();
    ASSERT_EQ(grp.GetTornadoHit(), 0);
    brain.state = 2;
    grp.UpdateTornado();
    EXPECT_EQ(grp.GetTornadoHit(), -1);
    EXPECT_LE(sink.hits[0].GetLife(), 0.0f);
}

TEST_F(GrpFixture, aBrainOfAnotherControllerCarriesNoTornado) {
    FakeZakoBrain brain;
    brain.ctrlKind = 1;
    TestGrp grp;
    grp.SetBrain(&brain);
    grp.SetActKind(kActAction2);
    brain.state = 13;
    grp.UpdateTornado();
    EXPECT_TRUE(sink.made.empty());
}

// Eight group enemies carry their tornados; one of them lands a hit in state 19 in the pair step. The
// next round's steps run on eight threads in a shuffled order, one enemy leaving the state (which clears
// the live flag) among them: every tornado still ends.
TEST_F(GrpFixture, oneHitInState19EndsEveryTornadoInTheNextStep) {
    std::mt19937 order(7);
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        sink.used = 0;
        std::vector<FakeZakoBrain> brains(8);
        std::vector<TestGrp> grps(8);
        for (std::size_t i = 0; i < grps.size(); ++i) {
            grps[i].SetBrain(&brains[i]);
            grps[i].SetTransform(true);
            brains[i].state = 19;
            grps[i].UpdateTornado(); // into 19: the hit at once
            ASSERT_GE(grps[i].GetTornadoHit(), 0);
        }
        grps[0].Sync();
        // The pair step: enemy k's tornado strikes.
        const std::size_t k = order() % grps.size();
        CActCast victim;
        CAtkHitObj strike;
        zakotest::StartStrike(strike, &grps[k], 1.0f);
        grps[k].AcceptHit(&strike, &victim, true);
        ASSERT_TRUE(CActGrpZako::IsTornadoBroken());
        // The rest of this round still reads the latched value: nothing ends yet.
        grps[(k + 1) % grps.size()].UpdateTornado();
        EXPECT_GT(sink.hits[grps[(k + 1) % grps.size()].GetTornadoHit()].GetLife(), 0.0f);
        // The sync walk, then the next round on eight threads.
        grps[0].Sync();
        brains[order() % brains.size()].state = 2; // leaves the tornado (and clears the live flag)
        std::vector<std::size_t> jobs(grps.size());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            jobs[i] = i;
        }
        std::shuffle(jobs.begin(), jobs.end(), order);
        std::vector<std::thread> threads;
        for (std::size_t i : jobs) {
            threads.emplace_back([&grps, i] { grps[i].UpdateTornado(); });
        }
        for (std::thread& t : threads) {
            t.join();
        }
        for (std::int32_t h = 0; h < sink.used; ++h) {
            EXPECT_LE(sink.hits[h].GetLife(), 0.0f) << h;
        }
    }
}

} // namespace
