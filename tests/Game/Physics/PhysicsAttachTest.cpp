#include "Game/Physics/PhysicsAttach.h"

#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

class Owner : public IPhysicsAttachOwner {
public:
    bool IsAction(std::int32_t c, std::int32_t n) const override {
        // An n of -1 matches any number, so a caller can ask about the category alone.
        return c == category && (n == -1 || n == number);
    }
    std::int32_t GetActionNumber() const override { return number; }
    // The method is const but hands out a mutable pointer, hence the cast. It points into this
    // Owner, so it is good only while the Owner stays alive and in place.
    CPhyGex2Instance* GetBodyInstance() const override { return const_cast<CPhyGex2Instance*>(&instance); }
    std::int32_t category = kHitActionCategory;
    std::int32_t number = 0;
    CPhyGex2Instance instance;
};

// The first vector is the rest pose and the second the starting angles. y is twice x, so a mix-up
// of the axes shows.
PhysicsAttachRequest Sway(float from, float duration = 90.0f) {
    return {{0.0f, 0.0f, 0.0f, 0.0f}, {from, from * 2.0f, 0.0f, 0.0f}, 3, duration};
}

class PhysicsAttachTest : public testing::Test {
protected:
    void SetUp() override { InitPhysicsAttach(); }
    void TearDown() override { ExitPhysicsAttach(); }
    std::array<Owner, 3> m_Owners;
};

TEST_F(PhysicsAttachTest, anEntryBlendsFromTheHitAnglesBackToRest) {
    const std::int32_t i = AddPhysicsAttach(Sway(0.9f), &m_Owners[0]);
    ASSERT_EQ(i, 0);
    UpdatePhysicsAttach(0.0f);
    EXPECT_FLOAT_EQ(GetPhysicsAttach(i).m_current.x, 0.9f);
    // Half of the 90 has passed, so half of each angle is left: 0.9 to 0.45 in x and 1.8 to 0.9 in
    // y.
    UpdatePhysicsAttach(45.0f);
    EXPECT_FLOAT_EQ(GetPhysicsAttach(i).m_current.x, 0.45f);
    EXPECT_FLOAT_EQ(GetPhysicsAttach(i).m_current.y, 0.9f);
    // Time now equals the duration exactly, which already ends the entry and clears its angles.
    UpdatePhysicsAttach(45.0f);
    EXPECT_EQ(GetPhysicsAttach(i).m_inUse, 0);
    EXPECT_EQ(GetPhysicsAttach(i).m_current.x, 0.0f);
}

TEST_F(PhysicsAttachTest, theEntryEndsWhenTheOwnerLeavesItsHitReaction) {
    struct Row {
        std::int32_t category, number;
        bool ends;
    };
    // Number 8 ends the sway although 7 in the same category lets it run on.
    for (const Row row : {Row{13, 7, false}, Row{13, 8, true}, Row{12, 0, true}}) {
        InitPhysicsAttach();
        m_Owners[0].category = row.category;
        m_Owners[0].number = row.number;
        AddPhysicsAttach(Sway(0.5f), &m_Owners[0]);
        UpdatePhysicsAttach(1.0f);
        EXPECT_EQ(GetPhysicsAttach(0).m_inUse == 0, row.ends) << row.category << " " << row.number;
    }
}

TEST_F(PhysicsAttachTest, durationZeroEndsOnTheFirstUpdate) {
    AddPhysicsAttach(Sway(0.5f, 0.0f), &m_Owners[0]);
    UpdatePhysicsAttach(0.0f);
    EXPECT_EQ(GetPhysicsAttach(0).m_inUse, 0);
}

TEST_F(PhysicsAttachTest, aReHitReusesTheOwnersEntryEvenWithALowerOneFree) {
    AddPhysicsAttach(Sway(0.5f), &m_Owners[0]);
    AddPhysicsAttach(Sway(0.5f), &m_Owners[1]);
    UpdatePhysicsAttach(10.0f);
    RemovePhysicsAttach(0);
    // Entry 0 is free, yet owner 1 gets its own entry 1 back, restarted at time 0 with the new
    // angles.
    EXPECT_EQ(AddPhysicsAttach(Sway(0.7f), &m_Owners[1]), 1);
    UpdatePhysicsAttach(0.0f);
    EXPECT_FLOAT_EQ(GetPhysicsAttach(1).m_current.x, 0.7f);
    EXPECT_EQ(GetPhysicsAttach(1).m_time, 0.0f);
    EXPECT_EQ(GetPhysicsAttach(0).m_inUse, 0);
    EXPECT_EQ(GetPhysicsAttachCount(), 3);
}

TEST_F(PhysicsAttachTest, twoHitsInOneRoundTakeOneEntry) {
    EXPECT_EQ(AddPhysicsAttach(Sway(0.5f), &m_Owners[0]), 0);
    // No update runs between the two hits, so the later one replaces the first: 0.8 is what shows
    // below.
    EXPECT_EQ(AddPhysicsAttach(Sway(0.8f), &m_Owners[0]), 0);
    EXPECT_EQ(AddPhysicsAttach(Sway(0.1f), &m_Owners[1]), 1);
    UpdatePhysicsAttach(0.0f);
    EXPECT_FLOAT_EQ(GetPhysicsAttach(0).m_current.x, 0.8f);
}

TEST_F(PhysicsAttachTest, aReleasedOwnerTakesItsEntriesAlong) {
    AddPhysicsAttach(Sway(0.5f), &m_Owners[0]);
    UpdatePhysicsAttach(0.0f);
    // This second add has not been through an update when its owner is released, so both a running
    // and a fresh entry are covered.
    AddPhysicsAttach(Sway(0.5f), &m_Owners[1]);
    ReleasePhysicsAttach(&m_Owners[0]);
    ReleasePhysicsAttach(&m_Owners[1]);
    UpdatePhysicsAttach(1.0f);
    EXPECT_EQ(GetPhysicsAttach(0).m_inUse, 0);
    EXPECT_EQ(GetPhysicsAttach(1).m_inUse, 0);
    EXPECT_EQ(AddPhysicsAttach(Sway(0.5f), &m_Owners[2]), 0);
}

TEST_F(PhysicsAttachTest, aFullPoolAndAMissingJointAreRefused) {
    std::vector<Owner> others(kPhysicsAttachCount);
    for (Owner& o : others) {
        ASSERT_GE(AddPhysicsAttach(Sway(0.5f), &o), 0);
    }
    EXPECT_EQ(AddPhysicsAttach(Sway(0.5f), &m_Owners[0]), -1);
    UpdatePhysicsAttach(1.0f);
    EXPECT_EQ(AddPhysicsAttach(Sway(0.5f), &m_Owners[0]), -1);
    // A full pool still takes a re-hit, because the owner already holds entry 5 and needs no new
    // one.
    EXPECT_EQ(AddPhysicsAttach(Sway(0.5f), &others[5]), 5);
    InitPhysicsAttach();
    PhysicsAttachRequest noJoint = Sway(0.5f);
    noJoint.m_joint = -1;
    EXPECT_EQ(AddPhysicsAttach(noJoint, &m_Owners[0]), -1);
}

TEST_F(PhysicsAttachTest, hitsFromJobsWhileOthersApplyLandAtTheNextUpdate) {
    std::vector<Owner> cast(10);
    std::vector<std::thread> jobs;
    for (std::size_t c = 0; c < cast.size(); ++c) {
        jobs.emplace_back([c, &cast] {
            for (int round = 0; round < 100; ++round) {
                if (c % 2 == 0) {
                    // Threads 0, 2, 4, 6 and 8 hit owners 2, 4, 6, 8 and 0, while each target's
                    // own thread applies its sway. That makes 500 adds for five distinct owners,
                    // hence five entries in use at the end.
                    AddPhysicsAttach(Sway(0.5f), &cast[(c + 2) % cast.size()]);
                }
                ApplyPhysicsAttach(cast[c].GetBodyInstance());
            }
        });
    }
    for (std::thread& t : jobs) {
        t.join();
    }
    UpdatePhysicsAttach(1.0f);
    std::int32_t inUse = 0;
    for (std::int32_t i = 0; i < kPhysicsAttachCount; ++i) {
        inUse += GetPhysicsAttach(i).m_inUse;
    }
    EXPECT_EQ(inUse, 5);
}

} // namespace

namespace {

// The sway of a hit by where it lands round a character facing +z (yaw 0) or +x (yaw pi/2), radius
// 0.5: the side it came from gives the sign about y, the distance the size up to the radius.
TEST(MakeHitJolt, theSideAndDistanceOfTheHitChooseTheSway) {
    struct Row {
        Vector4 toHit;
        float yaw;
        float radius;
        float side; // expected y over its full size
    };
    const Row rows[] = {
        {{0.5f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.5f, 1.0f},        // on the left, at the radius
        {{-0.25f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.5f, -0.5f},     // on the right, half way
        {{0.0f, 0.0f, -2.0f, 0.0f}, 0.0f, 0.5f, 1.0f},       // straight behind: pi, the full side
        {{0.0f, 0.0f, 0.5f, 0.0f}, 1.5707964f, 0.5f, -1.0f}, // turned: ahead of it is now its right
        {{0.3f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.3f},        // no radius counts as 1
    };
    for (const Row& row : rows) {
        // 6290 is the middle of the tilt range, giving x = 0, and 50 gives the lowest spread, 0.5.
        // The second row thus expects -0.5 * 2.042035 * 0.5, about -0.51.
        const PhysicsAttachRequest r = MakeHitJolt(row.toHit, row.yaw, row.radius, 7, 6290, 50);
        EXPECT_EQ(r.m_joint, 7);
        EXPECT_FLOAT_EQ(r.m_duration, 90.0f);
        EXPECT_FLOAT_EQ(r.m_from.x, 0.0f);
        EXPECT_NEAR(r.m_from.y, row.side * 2.042035f * 0.5f, 1e-5f) << row.toHit.x << " " << row.toHit.z;
        EXPECT_FLOAT_EQ(r.m_to.y, 0.0f);
    }
    // The random values: the tilt spans +-0.629, the spread 0.5 to 0.99 of the side angle.
    EXPECT_NEAR(MakeHitJolt({1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0, 0, 49).m_from.x, -0.629f, 1e-5f);
    // Tilt moves by 0.0001 a step from -0.629, so 12579 gives 0.6289. A spread value of 49 gives
    // 0.99, while 50 above gave 0.5.
    EXPECT_NEAR(MakeHitJolt({1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0, 12579, 49).m_from.y, 2.042035f * 0.99f, 1e-5f);
    EXPECT_NEAR(MakeHitJolt({1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0, 12579, 49).m_from.x, 0.6289f, 1e-5f);
}

} // namespace
