// The monkey's wall search, its crowding along the wall, the actions it keeps while hanging, its fall
// when struck and its leave when the wall time runs out.
#include "Game/Obj/Zako/ZKSaru.h"

#include "Game/Obj/Zako/ZakoCrowd.h"
#include "tests/Game/Obj/Zako/ZakoTestData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace charatest;

// A wall along z = 2 in front of the origin; a probe meets it when it crosses z = 2.
class TestSaru : public CActZKSaru {
public:
    TestSaru() { ResetData(); }
    ~TestSaru() override { Exit(); }
    bool Probe(const Vector4& start, const Vector4& end, TouchHit* hit) override {
        ++probes;
        if (!wall || (start.z - 2.0f) * (end.z - 2.0f) > 0.0f || start.z == end.z) {
            return false;
        }
        const float t = (2.0f - start.z) / (end.z - start.z);
        hit->point = {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, 2.0f, 1.0f};
        hit->normal = {0.0f, 0.0f, -1.0f, 0.0f};
        hit->t = t;
        return true;
    }
    bool wall = true;
    int probes = 0;
};

// Every place near the first wall point is crowded; `open` says whether the rings are free.
class FakeCrowd : public IZakoCrowd {
public:
    std::int32_t CountKindNear(std::int32_t, const Vector4& at, float) const override {
        return at.x == 0.0f && at.y == 0.8f ? 2 : (open ? 0 : 1);
    }
    bool open = false;
};

class SaruFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.Ok());
        data.Bind(saru, 72);
        saru.SetHeightValue(1.6f);
        saru.SetFlags(4 | 1);
    }
    void TearDown() override { SetZakoCrowd(nullptr); }
    zakotest::ZakoData data;
    TestSaru saru;
};

TEST_F(SaruFixture, withoutAWallItStaysOnTheGround) {
    saru.wall = false;
    saru.StartIdleAction(5);
    EXPECT_EQ(saru.probes, 4);
    EXPECT_FALSE(saru.IsHanging());
    EXPECT_TRUE(saru.IsAction(kActStand, 0));
}

TEST_F(SaruFixture, itSettlesOnTheNearestWallIgnoringHitsFor180Frames) {
    saru.StartIdleAction(3);
    ASSERT_TRUE(saru.IsHanging());
    EXPECT_NEAR(saru.m_vPos.z, 2.0f, 1e-5f);
    EXPECT_NEAR(saru.m_vPos.y, 0.0f, 1e-5f);
    EXPECT_EQ(saru.GetZakoFlags(), kZakoIgnoreHits | kZakoInert);
    EXPECT_FLOAT_EQ(saru.GetWallTime(), 180.0f);
    EXPECT_FALSE(saru.IsFlag(0x20));
    EXPECT_TRUE(saru.IsAction(kActStand, 3));
    saru.SetAction(kActStand, 0);
    EXPECT_TRUE(saru.IsAction(kActStand, 2)); // the wall idle
}

TEST_F(SaruFixture, aSecondMonkeyTakesAFreeRingAndStaysDownWhenAllAreTaken) {
    FakeCrowd crowd;
    SetZakoCrowd(&crowd);
    saru.StartIdleAction(3);
    EXPECT_FALSE(saru.IsHanging()); // every ring blocked
    EXPECT_TRUE(saru.IsAction(kActStand, 0));
    crowd.open = true;
    TestSaru second;
    data.Bind(second, 72);
    second.SetHeightValue(1.6f);
    second.StartIdleAction(3);
    ASSERT_TRUE(second.IsHanging());
    EXPECT_GT(second.m_vPos.y, 0.0f); // half a ring up the wall, beside the taken point
    EXPECT_NE(second.m_vPos.x, 0.0f);
}

TEST_F(SaruFixture, hangingItRefusesWalkAndJumpButAttacks) {
    saru.StartIdleAction(3);
    ASSERT_TRUE(saru.IsHanging());
    EXPECT_FALSE(saru.IsEnableAction(kActMove, 0));
    EXPECT_FALSE(saru.IsEnableAction(kActJump, 0));
    EXPECT_TRUE(saru.IsEnableAction(kActAttack, 0));
}

TEST_F(SaruFixture, aStrikeDropsItAndItFallsAgain) {
    saru.StartIdleAction(3);
    ASSERT_TRUE(saru.IsHanging());
    saru.SetAction(kActDamage, 1);
    saru.Update(0, 1.0f, nullptr);
    EXPECT_FALSE(saru.IsHanging());
    EXPECT_TRUE(saru.IsFlag(0x20));
    EXPECT_TRUE(saru.IsFlag(1));
    EXPECT_FALSE(saru.IsFlag(4));
    // Falling needs its gravity step: no longer inert.
    EXPECT_EQ(saru.GetZakoFlags() & kZakoInert, 0u);
}

TEST_F(SaruFixture, after180FramesItLeavesTheWall) {
    saru.StartIdleAction(3);
    ASSERT_TRUE(saru.IsHanging());
    for (int f = 0; f < 179; ++f) {
        saru.Update(0, 1.0f, nullptr);
    }
    EXPECT_EQ(saru.GetZakoFlags(), kZakoIgnoreHits | kZakoInert);
    saru.Update(0, 1.0f, nullptr);
    EXPECT_EQ(saru.GetZakoFlags(), 0u);
    EXPECT_TRUE(saru.IsFlag(4));
    EXPECT_FALSE(saru.IsFlag(1));
    EXPECT_FLOAT_EQ(saru.GetWallTime(), 0.0f);
}

} // namespace
