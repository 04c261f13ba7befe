// The festival dancers: no spot sends a dancer to fight, the leader and its followers start in step,
// a strike by an attack-hit on any dancer ends the whole spot's dance and frees it, the followers read
// the spot as the leader left it last frame, and the ring turn.
#include "Game/Obj/Zako/FestivalZako.h"

#include "Game/Obj/Zako/ZakoDanceSpots.h"
#include "tests/Game/Obj/Zako/FakeZakoBrain.h"
#include "tests/Game/Obj/Zako/ZakoTestData.h"
#include "tests/Game/Obj/Zako/ZakoTestHits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace charatest;

constexpr float kPiF = 3.14159265f;

// One spot; the leader's record becomes readable when the test latches it (the controller's sync walk).
class FakeSpots : public IZakoDanceSpots {
public:
    std::int32_t GetTemplateKind() const override { return templateKind; }
    Vector4 GetTemplatePosition() const override { return {5.0f, 0.0f, 5.0f, 1.0f}; }
    // Hands out slots in the order of asking, so the first dancer gets slot 0 and leads. Positions
    // are 2 apart along x. When free is false, the grant is returned as constructed, which the
    // dancer takes as having no spot.
    ZakoDanceGrant Reserve(const Vector4&) override {
        ZakoDanceGrant g;
        if (!free) {
            return g;
        }
        g.index = 0;
        g.centre = {0.0f, 0.0f, 0.0f, 1.0f};
        g.position = {2.0f * static_cast<float>(next), 0.0f, 2.0f, 1.0f};
        g.slot = next++;
        g.kind = kDanceSpotDances;
        return g;
    }
    // Gives the latched copy and not the current one, so a dancer sees what was written before the
    // last Latch. Any index but 0 is refused and leaves the output untouched.
    bool Read(std::int32_t index, ZakoDanceSpot* out) const override {
        if (index != 0) {
            return false;
        }
        *out = last;
        return true;
    }
    void WriteLeader(std::int32_t, float frame, std::int32_t kind, std::int32_t number) override {
        now.leaderFrame = frame;
        now.leaderKind = kind;
        now.leaderNumber = number;
    }
    // Marks the current record only. The dancers go on until a Latch has carried the mark over.
    void Interrupt(std::int32_t) override { now.interrupted = 1; }
    void Release(std::int32_t) override {
        ++releases;
        now.active = 0;
    }
    void Latch() { last = now; }

    std::int32_t templateKind = 0;
    bool free = true;
    std::int32_t next = 0;
    ZakoDanceSpot now{1, 0, 0.0f, 0, 0, 2.0f, 0};
    // Has to be declared after now, since it starts as a copy of it.
    ZakoDanceSpot last = now;
    int releases = 0;
};

class TestDancer : public CActFestivalZako {
public:
    TestDancer() { ResetData(); }
    ~TestDancer() override { Exit(); }
    // Makes the protected body frame readable, so the tests can compare how far the dancers are in
    // their motion.
    float BodyFrameNow() const { return BodyFrame(); }
};

class DanceFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.Ok());
        SetZakoDanceSpots(&spots);
    }
    // Dancers local to a test are destroyed before this runs, so their exit still finds a
    // registered table of spots.
    void TearDown() override { SetZakoDanceSpots(nullptr); }
    void Bind(TestDancer& d) {
        data.Bind(d, 85);
        d.SetTeam(1);
    }
    zakotest::ZakoData data;
    FakeSpots spots;
};

TEST_F(DanceFixture, aDancerWithoutASpotFights) {
    spots.free = false;
    TestDancer d;
    Bind(d);
    d.StartIdleAction(5);
    EXPECT_FALSE(d.IsDancing());
    EXPECT_EQ(d.GetSpotIndex(), -1);
    EXPECT_FALSE(d.IsFlag(4));
}

TEST_F(DanceFixture, aSoloDancerDancesUntilItsBrainSeesSomeoneNearThenFightsByAKind38Rule) {
    spots.templateKind = kDanceTemplateSolo;
    TestDancer d;
    Bind(d);
    zakotest::FakeZakoBrain brain;
    // The brain is only linked, not set as the dancer's own. The dancer asks it through this link
    // whether someone is near and tells it to start the festival attack.
    d.SetLinkObject(&brain);
    d.StartIdleAction(5);
    ASSERT_TRUE(d.IsSoloDancer());
    ASSERT_TRUE(d.IsDancing());
    d.Update(0, 1.0f, nullptr);
    EXPECT_TRUE(d.IsDancing());
    EXPECT_TRUE(brain.calls.empty());
    brain.near = true;
    d.Update(0, 1.0f, nullptr);
    EXPECT_FALSE(d.IsDancing());
    EXPECT_FALSE(d.IsSoloDancer());
    EXPECT_EQ(brain.calls, (std::vector<std::string>{"festival"}));
    // The brain is declared after the dancer and so destroyed first, which is why the link is cut
    // here.
    d.SetLinkObject(nullptr);
}

TEST_F(DanceFixture, followersStartWithin15FramesOfTheLeader) {
    std::vector<TestDancer> dancers(6);
    for (TestDancer& d : dancers) {
        Bind(d);
        d.StartIdleAction(5);
        // Latched after each start so that the next dancer can already read the leader's record
        // when it joins.
        spots.Latch();
        ASSERT_TRUE(d.IsDancing());
        EXPECT_TRUE(d.IsAction(kActStand, 1));
    }
    EXPECT_EQ(dancers[0].GetRingSlot(), 0);
    // The leader starts at frame 15 and is not updated here, so 15 frames to either side give the
    // range of 0 to 30 checked for the followers.
    EXPECT_FLOAT_EQ(dancers[0].BodyFrameNow(), 15.0f);
    for (std::size_t i = 1; i < dancers.size(); ++i) {
        EXPECT_GE(dancers[i].BodyFrameNow(), 0.0f) << i;
        EXPECT_LE(dancers[i].BodyFrameNow(), 30.0f) << i;
    }
}

TEST_F(DanceFixture, anAttackHitOnOneDancerEndsTheWholeSpotsDanceAndFreesIt) {
    std::vector<TestDancer> dancers(3);
    for (TestDancer& d : dancers) {
        Bind(d);
        d.StartIdleAction(5);
    }
    spots.Latch();
    CActCast attacker;
    CAtkHitObj hit;
    zakotest::StartStrike(hit, &attacker, 1.0f);
    // The dancer struck is a follower in slot 2, so the interruption has to travel through the
    // shared spot to reach the leader as well.
    dancers[2].Damage(&hit);
    for (TestDancer& d : dancers) {
        EXPECT_TRUE(d.IsDancing()); // until their next update reads the latched spot
    }
    // Carries the interruption into the readable copy. Without it the updates below would still
    // read an undisturbed spot and go on dancing.
    spots.Latch();
    for (TestDancer& d : dancers) {
        d.Update(0, 1.0f, nullptr);
        EXPECT_FALSE(d.IsDancing());
        EXPECT_FALSE(d.IsFlag(4));
    }
    EXPECT_GE(spots.releases, 1);
    // A strike by anything but an attack-hit object disturbs nothing.
    FakeSpots calm;
    SetZakoDanceSpots(&calm);
    TestDancer quiet;
    Bind(quiet);
    quiet.StartIdleAction(5);
    // The attacker itself is passed in place of an attack-hit object, so the spot must not be
    // interrupted.
    quiet.Damage(&attacker);
    EXPECT_EQ(calm.now.interrupted, 0);
}

TEST_F(DanceFixture, theLeaderWritesItsStepsAndFollowersSeeThemOnlyAfterTheLatch) {
    TestDancer leader;
    Bind(leader);
    leader.StartIdleAction(5);
    spots.Latch();
    leader.SetAnimFrame(leader.GetBodyPart(), 21.0f);
    leader.Update(0, 1.0f, nullptr);
    // The update has already written the new frame, but the readable copy still holds the 15 from
    // the leader's start.
    EXPECT_FLOAT_EQ(spots.last.leaderFrame, 15.0f);
    spots.Latch();
    EXPECT_GE(spots.last.leaderFrame, 21.0f);
}

TEST(DanceRing, theTurnLeadsAQuarterTurnPastTheCentreAndSteersBackInside) {
    const Vector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
    const Vector4 onTheRing{0.0f, 0.0f, -2.0f, 1.0f}; // the centre straight ahead (yaw 0)
    EXPECT_NEAR(CActFestivalZako::RingYaw(onTheRing, centre, 2.0f), -kPiF * 0.5f, 1e-5f);
    const Vector4 outside{0.0f, 0.0f, -3.0f, 1.0f};
    // The centre lies at yaw 0, so a turn of 90 - 3.1 = 86.9 degrees heads a little towards it and
    // brings the dancer back to the ring.
    EXPECT_NEAR(CActFestivalZako::RingYaw(outside, centre, 2.0f), -(90.0f - 3.1f) * kPiF / 180.0f, 1e-5f);
    // From within the ring the turn is larger than a quarter, 90 + (4 - 1) / 4 = 90.75 degrees,
    // which leads slightly outwards.
    const Vector4 inside{0.0f, 0.0f, -1.0f, 1.0f}; // d2 1, r2 4: a = 0.75
    EXPECT_NEAR(CActFestivalZako::RingYaw(inside, centre, 2.0f), -(90.75f) * kPiF / 180.0f, 1e-5f);
}

TEST_F(DanceFixture, aSpotRadiusOfZeroTurnsNoRing) {
    spots.now.ringRadius = 0.0f;
    // Both copies get the radius, because the dancer reads the latched one and starts before the
    // next Latch.
    spots.last = spots.now;
    TestDancer d;
    Bind(d);
    d.StartIdleAction(5);
    spots.Latch();
    const float before = d.m_vRot.y;
    d.UpdateTurn();
    EXPECT_FLOAT_EQ(d.m_vRot.y, before);
}

} // namespace
