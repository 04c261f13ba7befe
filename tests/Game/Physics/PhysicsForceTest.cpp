/*
 * Tests the pool of physics forces through its free functions. A force handed to AddPhysicsForce
 * is only queued; UpdatePhysicsForce brings it in and from then on advances its strength, pulse
 * and life, and SamplePhysicsForce sums what reaches a point. The pool outlives a single test, so
 * the fixture empties it before and after, and the expected indices and mask bits count on that
 * start.
 */
#include "Game/Physics/PhysicsForce.h"

#include "Source_Dx11/System/Random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class PhysicsForceTest : public testing::Test {
protected:
    // The fixed seed makes any random draw repeat from run to run.
    void SetUp() override {
        ClearPhysicsForce();
        Vyxlib::SeedRand(1);
    }
    void TearDown() override { ClearPhysicsForce(); }

    // A stream along +x from the origin, 10 long, reaching 5 around its axis.
    static PhysicsForceParam Stream(float strength) {
        PhysicsForceParam p;
        p.m_kind = kForceStream;
        p.m_start = {0.0f, 0.0f, 0.0f, 1.0f};
        p.m_end = {10.0f, 0.0f, 0.0f, 1.0f};
        p.m_radius = 5.0f;
        p.m_strength = strength;
        p.m_nearScale = 1.0f;
        p.m_farScale = 1.0f;
        return p;
    }
    // A step of 0 is enough to bring the queued force in, so it can be sampled at once without
    // time passing.
    static std::int32_t AddNow(const PhysicsForceParam& p) {
        const std::int32_t index = AddPhysicsForce(p);
        UpdatePhysicsForce(0.0f);
        return index;
    }
    struct Sample {
        bool touched = false;
        Vector4 sum, a, b;
        std::uint64_t mask = 0;
        std::int32_t gust = 0;
    };
    // Owner 99 matches no force made in these tests, so a force is skipped for its owner only
    // where a test passes one.
    static Sample At(const Vector4& point, std::uint64_t owner = 99) {
        Sample s;
        s.touched = SamplePhysicsForce(point, point, 1.0f, &s.sum, s.a, s.b, owner, &s.mask, &s.gust);
        return s;
    }
};

TEST_F(PhysicsForceTest, swingRunsATriangleWaveRisingFirst) {
    PhysicsForceParam p = Stream(5.0f);
    p.m_swing = 2.0f;
    p.m_swingPeriod = 30.0f;
    const std::int32_t i = AddPhysicsForce(p);
    std::vector<float> current;
    for (int n = 1; n <= 32; ++n) {
        UpdatePhysicsForce(1.0f);
        current.push_back(GetPhysicsForce(i).m_current);
    }
    // The wave runs between 5 - 2 = 3 and 5 + 2 = 7 and climbs for half the period, 15 updates, so
    // one update adds 4 / 15. Update 15 reaches 7 and update 16 still reads 7; the low end is
    // likewise read twice, at updates 31 and 32.
    EXPECT_NEAR(current[0], 3.0f + 4.0f / 15.0f, 1e-5f);
    EXPECT_NEAR(current[14], 7.0f, 1e-5f);
    EXPECT_NEAR(current[15], 7.0f, 1e-5f);
    EXPECT_NEAR(current[30], 3.0f, 1e-5f);
    EXPECT_NEAR(current[31], 3.0f, 1e-5f);
}

TEST_F(PhysicsForceTest, pulseIsOnOnePeriodAndOffTheNext) {
    PhysicsForceParam p = Stream(1.0f);
    p.m_pulsePeriod = 10.0f;
    const std::int32_t i = AddPhysicsForce(p);
    std::vector<int> enabled;
    for (int n = 1; n <= 22; ++n) {
        UpdatePhysicsForce(1.0f);
        enabled.push_back(GetPhysicsForce(i).m_enabled);
    }
    // Index k holds the state after update k + 1: on at update 10, off at 11, still off at 21 and
    // on again at 22.
    EXPECT_EQ(enabled[9], 1);
    EXPECT_EQ(enabled[10], 0);
    EXPECT_EQ(enabled[20], 0);
    EXPECT_EQ(enabled[21], 1);
}

TEST_F(PhysicsForceTest, timedForceIsFreedOnItsLastFrame) {
    PhysicsForceParam p = Stream(1.0f);
    p.m_lifeMode = 1;
    p.m_life = 30.0f;
    const std::int32_t i = AddPhysicsForce(p);
    for (int n = 1; n < 30; ++n) {
        UpdatePhysicsForce(1.0f);
    }
    // After 29 steps of 1 the entry is in use; the 30th completes the life of 30 and frees it
    // within that same update.
    EXPECT_EQ(GetPhysicsForce(i).m_inUse, 1);
    UpdatePhysicsForce(1.0f);
    EXPECT_EQ(GetPhysicsForce(i).m_inUse, 0);
    EXPECT_EQ(GetPhysicsForceCount(), 0);
}

TEST_F(PhysicsForceTest, gustRampsHoldsAndFades) {
    PhysicsForceParam p = Stream(8.0f);
    p.m_kind = kForceGust;
    p.m_nearScale = 0.25f;
    p.m_farScale = 0.1f;
    p.m_pulsePeriod = 36.0f;
    p.m_life = 36.0f;
    const std::int32_t i = AddPhysicsForce(p);
    std::vector<float> current;
    for (int n = 1; n <= 36; ++n) {
        UpdatePhysicsForce(1.0f);
        current.push_back(GetPhysicsForce(i).m_current);
    }
    // Update n uses the progress (n - 1) / 36 of the one before.
    EXPECT_NEAR(current[0], 2.0f, 1e-5f);
    EXPECT_NEAR(current[9], 8.0f, 1e-4f);  // progress 0.25
    EXPECT_NEAR(current[12], 8.0f, 1e-4f); // progress 0.333
    EXPECT_LT(current[20], 8.0f);
    // Past progress 0.35 the strength falls in a line over the remaining 0.65: at 35 / 36 about
    // 0.043 of 8 is left, or 0.34. m_current can still be read here although this update also ends
    // the force.
    EXPECT_NEAR(current[35], 8.0f * (1.0f - (35.0f / 36.0f - 0.35f) / 0.65f), 1e-4f);
    EXPECT_EQ(GetPhysicsForce(i).m_inUse, 0);
}

TEST_F(PhysicsForceTest, aFullPoolRefusesAndAFreedEntryIsReused) {
    PhysicsForceParam p = Stream(1.0f);
    for (int n = 0; n < kPhysicsForceCount; ++n) {
        ASSERT_EQ(AddPhysicsForce(p), n);
    }
    // Queued adds already hold their entries, so the pool is full before any update. A removal
    // gives the index back at once, with no update in between.
    EXPECT_EQ(AddPhysicsForce(p), -1);
    UpdatePhysicsForce(1.0f);
    EXPECT_EQ(AddPhysicsForce(p), -1);
    RemovePhysicsForce(17);
    EXPECT_EQ(AddPhysicsForce(p), 17);
}

TEST_F(PhysicsForceTest, anAddIsSeenFromTheNextUpdateOnAndCanBeDroppedBeforeIt) {
    const std::int32_t i = AddPhysicsForce(Stream(1.0f));
    // The point lies on the stream's axis, yet a queued force touches nothing. Removing it now
    // must also drop it from the queue, or the update would bring it in and the count would be 1.
    EXPECT_FALSE(At({5.0f, 0.0f, 0.0f, 1.0f}).touched);
    RemovePhysicsForce(i);
    UpdatePhysicsForce(1.0f);
    EXPECT_EQ(GetPhysicsForceCount(), 0);
    AddNow(Stream(1.0f));
    EXPECT_TRUE(At({5.0f, 0.0f, 0.0f, 1.0f}).touched);
}

TEST_F(PhysicsForceTest, theOwnerIsNeverTouchedAndOwnerZeroTouchesEveryone) {
    PhysicsForceParam p = Stream(1.0f);
    p.m_owner = 7;
    AddNow(p);
    EXPECT_FALSE(At({5.0f, 0.0f, 0.0f, 1.0f}, 7).touched);
    EXPECT_TRUE(At({5.0f, 0.0f, 0.0f, 1.0f}, 8).touched);
    ClearPhysicsForce();
    AddNow(Stream(1.0f));
    EXPECT_TRUE(At({5.0f, 0.0f, 0.0f, 1.0f}, 7).touched);
}

TEST_F(PhysicsForceTest, pushOutsideItsRadiusTouchesAndAddsNothing) {
    PhysicsForceParam p = Stream(1.0f);
    p.m_kind = kForcePush;
    p.m_radius = 2.0f;
    AddNow(p);
    const Sample far = At({5.0f, 0.0f, 0.0f, 1.0f});
    // Touching and pushing are separate: 5 from the start, past the radius of 2, the force still
    // reports a touch and sets bit 0 but adds nothing.
    EXPECT_TRUE(far.touched);
    EXPECT_EQ(far.mask, 1u);
    EXPECT_EQ(far.sum.x, 0.0f);
    const Sample near = At({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_GT(near.sum.x, 0.0f); // away from the start point
}

TEST_F(PhysicsForceTest, aStreamAtItsStartGivesTheBaseStrengthInTheMainSum) {
    PhysicsForceParam p = Stream(3.0f);
    p.m_toChannelA = 1;
    AddNow(p);
    const Sample s = At({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(s.touched);
    // Channel A is asked for, but at the start point the full 3 goes to the main sum.
    EXPECT_FLOAT_EQ(s.sum.x, 3.0f);
    EXPECT_EQ(s.a.x, 0.0f);
}

TEST_F(PhysicsForceTest, channelBWinsOverChannelA) {
    PhysicsForceParam p = Stream(3.0f);
    p.m_toChannelA = 1;
    p.m_toChannelB = 1;
    AddNow(p);
    const Sample s = At({5.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(s.a.x, 0.0f);
    EXPECT_EQ(s.sum.x, 0.0f);
    EXPECT_GT(s.b.x, 0.0f);
    // Sample starts gust at 0, so the -1 is written by the call.
    EXPECT_EQ(s.gust, -1);
}

TEST_F(PhysicsForceTest, eachEntryOwnsOneBitOfTheTouchedMask) {
    PhysicsForceParam p = Stream(1.0f);
    for (int n = 0; n < kPhysicsForceCount; ++n) {
        AddPhysicsForce(p);
    }
    UpdatePhysicsForce(0.0f);
    for (int n = 0; n < kPhysicsForceCount; ++n) {
        // Bits 31 and 63 are the top bits of a 32-bit and a 64-bit word, where a shift in too
        // narrow a type would show.
        if (n != 31 && n != 63) {
            RemovePhysicsForce(n);
        }
    }
    EXPECT_EQ(At({5.0f, 0.0f, 0.0f, 1.0f}).mask, (1ull << 31) | (1ull << 63));
}

TEST_F(PhysicsForceTest, aTouchedShelteredGustIsTakenOffBelowItsHeight) {
    PhysicsForceParam p = Stream(4.0f);
    p.m_kind = kForceGust;
    p.m_nearScale = 0.0f;
    p.m_farScale = 0.5f;
    p.m_pulsePeriod = 10.0f;
    p.m_life = 10.0f;
    p.m_hasShelter = 1;
    p.m_shelterHeight = 1.0f;
    AddNow(p);
    UpdatePhysicsForce(1.0f);
    const Sample s = At({5.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(s.gust, 1);
    Vector4 v = s.sum;
    const float low[3] = {5.0f, 0.5f, 0.0f};
    const float high[3] = {5.0f, 2.0f, 0.0f};
    // Height is the point's y against the shelter height of 1. The refused call runs first on the
    // same vector and mask, so it must leave the gust's bit set for the second.
    EXPECT_FALSE(ShelterPhysicsForce(&v, high, &s.mask));
    EXPECT_TRUE(ShelterPhysicsForce(&v, low, &s.mask));
    EXPECT_NEAR(v.x, 4.0f * 0.1f, 1e-5f);
}

// Attacks add from cast jobs while the other characters' jobs sample: the adds only queue.
TEST_F(PhysicsForceTest, addsFromJobsWhileOthersSampleLandAtTheNextUpdate) {
    AddNow(Stream(1.0f));
    std::atomic<int> added{0};
    std::vector<std::thread> jobs;
    for (int c = 0; c < 10; ++c) {
        // c is captured by value because the loop variable changes while the thread runs; added is
        // shared and therefore atomic.
        jobs.emplace_back([c, &added] {
            for (int round = 0; round < 200; ++round) {
                if (c % 2 == 0 && round % 40 == 0) {
                    PhysicsForceParam p = Stream(1.0f);
                    // c + 1 keeps the owner off 0, which would touch everyone.
                    p.m_owner = static_cast<std::uint64_t>(c + 1);
                    p.m_lifeMode = 1;
                    p.m_life = 2.0f;
                    if (AddPhysicsForce(p) >= 0) {
                        added.fetch_add(1);
                    }
                }
                Vector4 a, b, sum;
                std::uint64_t mask = 0;
                SamplePhysicsForce({5.0f, 0.0f, 0.0f, 1.0f}, {5.0f, 0.0f, 0.0f, 1.0f}, 1.0f, &sum, a, b,
                                   static_cast<std::uint64_t>(c + 1), &mask, nullptr);
                EXPECT_NE(mask & 1u, 0u);
            }
        });
    }
    for (std::thread& t : jobs) {
        t.join();
    }
    // Five even jobs add at rounds 0, 40, 80, 120 and 160, which makes 25. The count stays 1 until
    // the update after the joins, and a life of 2 outlasts that step of 1.
    EXPECT_EQ(added.load(), 25);
    EXPECT_EQ(GetPhysicsForceCount(), 1);
    UpdatePhysicsForce(1.0f);
    EXPECT_EQ(GetPhysicsForceCount(), 26);
}

} // namespace
