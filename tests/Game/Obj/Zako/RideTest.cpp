// The ride: who may hit and target it, mounting and dismounting in the sync walk, the weapon's
// cool-down, the self-destruction on the first request to get off, the damage smoke, the ride-time
// warning and the turn factor.
#include "Game/Obj/Zako/Ride.h"

#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/BulletSink.h"
#include "tests/Game/Obj/Zako/ZakoTestData.h"
#include "tests/Game/Obj/Zako/ZakoTestHits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The ride and its rider are stepped by hand, each test calling just the updates whose effect it
// checks. Mounting and dismounting are requests that take effect in Sync(), and the rider's pose
// follows there too, so tests call Sync() before they look at the rider. The ride's own action
// moves on in UpdateActionState(), its clocks in UpdateTimer() by the frame time set beforehand.
// While mounted, the ride holds the rider's brain and team, and both go back when the rider gets
// off. A second fixture gives the rider a pad brain before mounting, for the behaviour that
// depends on it.
constexpr float kPiF = 3.14159265f;

class TestRide : public CActRide {
public:
    TestRide() { ResetData(); }
    ~TestRide() override { Exit(); }
    void SetFrameTime(float t) { m_fFrameTime = t; }
    void SetInAir(bool air) { m_iGroundState = air ? kGroundAir : kGroundStand; }
    float RiseSpeed() const { return m_vVel[1].y; }
    std::uint32_t CommandBits() const { return m_cmdMask; }
    float TurnTarget() const { return m_cmdYaw.y; }
    // Starting a frame does more than clear: this frame's stick becomes the held one. One call
    // after a move command therefore keeps the stick for movement, and a second call without a new
    // command drops it.
    void ClearCommands() { BeginFrame(); }
    void SetGuardGauge(float now, float max) {
        m_guardGauge = now;
        m_guardGaugeMax = max;
    }
    bool IsMotionLooping() const { return m_bodyLoop != 0; }
    // Reaching the loop frame counts as the end for a motion that plays once.
    void EndBodyMotion() { m_motFrame = m_motLoopFrame; }
    // The self-destruction's attack over and its body motion at its end.
    void EndAttackMotion() {
        // All three are set together: the attack is gone, the loop is off and the frame stands at
        // the end, so the next attack update finds the motion finished.
        m_pAttack = nullptr;
        m_bodyLoop = 0;
        m_motFrame = m_motLoopFrame;
    }
};

class TestRider : public CActCharacter {
public:
    TestRider() { ResetData(); }
    ~TestRider() override { Exit(); }
    void SetGuardGauge(float now, float max) {
        m_guardGauge = now;
        m_guardGaugeMax = max;
    }
};

class RideFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.Ok());
        data.Bind(ride, 89);
        // The ride's own team differs from the rider's team 0, so taking over the team and giving
        // it back both show.
        ride.SetTeam(1);
        ride.StartIdleAction(5);
        data.Bind(rider, 0);
        rider.SetTeam(0);
        rider.SetBrainPtr(&riderBrain);
        // These bits must survive a ride; mounting adds the bit 2 beside them and dismounting
        // takes just that one away.
        rider.SetFlags(0x11);
    }
    // The rider gets on in the sync walk; the ride's next action step leaves the waiting pose.
    void MountNow() {
        ride.Mount(&rider);
        ride.Sync();
        ride.UpdateActionState();
    }
    // The strike helper fills in a complete hit; its parameters are then copied, given the wanted
    // team and used to start the same hit again.
    void StartOfTeam(CAtkHitObj& hit, std::int32_t team) {
        zakotest::StartStrike(hit, &other, 1.0f);
        AtkHitParam p = hit.GetParam();
        p.m_team = static_cast<std::uint32_t>(team);
        hit.Start(p);
    }
    // Members are destroyed in reverse order, so the ride goes first, while the rider, the brains
    // and the data it was bound to still exist. Keep the ride last.
    zakotest::ZakoData data;
    CBrainBase riderBrain{2};
    CBrainBase padBrain{kBrainKindPad};
    CActCast other;
    TestRider rider;
    TestRide ride;
};

TEST_F(RideFixture, aWaitingRideTakesOnlyHitsOfTeam12AndIsNobodysEnemy) {
    ASSERT_TRUE(ride.IsWaiting());
    CAtkHitObj team0;
    CAtkHitObj team12;
    StartOfTeam(team0, 0);
    StartOfTeam(team12, 12);
    EXPECT_TRUE(ride.IsHitImmune(&team0));
    EXPECT_FALSE(ride.IsHitImmune(&team12));
    EXPECT_FALSE(ride.IsEnemy(&rider));
    EXPECT_FALSE(ride.CanBeTargetedBy(&rider));
}

TEST_F(RideFixture, mountingInTheSyncWalkTakesTheRidersBrainAndTeamAndDismountingGivesThemBack) {
    ride.Mount(&rider);
    EXPECT_EQ(ride.GetRider(), nullptr); // not from the caller's job
    ride.Sync();
    ASSERT_EQ(ride.GetRider(), &rider);
    EXPECT_TRUE(ride.IsWaiting()) << "still in its waiting pose";
    ride.UpdateActionState();
    EXPECT_TRUE(ride.IsRideMode2());
    EXPECT_TRUE(ride.IsAction(kActDamage, 59)) << "it rises out of the waiting pose";
    // Standing, it seats its rider in the next sync walk, never from its own step.
    ride.SetAction(kActStand, 0);
    // The step after standing up leaves the rider untouched; the seat pose 5 arrives with the sync
    // below.
    ride.UpdateActionState();
    EXPECT_FALSE(rider.IsAction(kActStand, 5));
    ride.Sync();
    EXPECT_TRUE(rider.IsAction(kActStand, 5));
    // The brain moves rather than being shared: the rider has none while the ride holds it, so one
    // brain never commands both.
    EXPECT_EQ(ride.GetBrain(), &riderBrain);
    EXPECT_EQ(rider.GetBrain(), nullptr);
    EXPECT_EQ(ride.GetTeam(), 0);
    EXPECT_TRUE(rider.IsFlag(2));
    EXPECT_TRUE(rider.IsMainThreadUpdate()); // the rider runs after its ride
    // Mounted it is a target of the other side, no free enemy.
    CActCast enemy;
    // Team 1 is the ride's own team, yet this character may target it, because the mounted ride
    // counts as the rider's team 0.
    enemy.SetTeam(1);
    EXPECT_FALSE(ride.IsEnemy(&enemy));
    EXPECT_TRUE(ride.CanBeTargetedBy(&enemy));
    ride.Dismount();
    ride.Sync();
    EXPECT_EQ(ride.GetRider(), nullptr);
    EXPECT_EQ(ride.GetLastRider(), &rider);
    EXPECT_EQ(rider.GetBrain(), &riderBrain);
    EXPECT_EQ(ride.GetBrain(), nullptr);
    EXPECT_EQ(ride.GetTeam(), 1);
    // The mask 0x13 covers the two starting bits and the mounted bit 2; the result 0x11 shows the
    // start restored and the mounted bit gone.
    EXPECT_EQ(rider.GetFlags() & 0x13u, 0x11u);
    EXPECT_FALSE(rider.IsMainThreadUpdate());
    EXPECT_TRUE(rider.IsAction(kActJump, 10));
}

TEST_F(RideFixture, theWeaponFiresOncePerCooldown) {
    CActionCtrl::RideParam param;
    // The cool-down is looked up by ride kind, and costume variant 2 makes kind 2, so this entry
    // is the one that applies.
    param.coolDown[2] = 40;
    ride.SetRideParam(param);
    ride.SetCostumeVariant(2);
    ASSERT_EQ(ride.GetRideKind(), 2);
    EXPECT_TRUE(ride.CommandAttack(kRideWeaponAttack));
    EXPECT_TRUE(ride.IsWeaponFired());
    EXPECT_FLOAT_EQ(ride.GetWeaponCooldown(), 40.0f);
    EXPECT_FALSE(ride.CommandAttack(kRideWeaponAttack));
    // 40 less 39 leaves 1 frame, and the weapon still refuses; the further single frame brings it
    // to 0 and it fires.
    ride.SetFrameTime(39.0f);
    ride.UpdateTimer();
    EXPECT_FALSE(ride.CommandAttack(kRideWeaponAttack));
    ride.SetFrameTime(1.0f);
    ride.UpdateTimer();
    EXPECT_TRUE(ride.CommandAttack(kRideWeaponAttack));
}

TEST_F(RideFixture, theFirstRequestToGetOffBlowsTheRideUpAndTheSecondDismounts) {
    MountNow();
    ride.RequestGetOff();
    EXPECT_TRUE(ride.IsDestroyed());
    EXPECT_EQ(ride.GetTeam(), kRideBlastTeam);
    ride.Sync();
    // The blast changes the rider's pose in the sync walk but does not take it off; that needs the
    // second request.
    EXPECT_TRUE(rider.IsAction(kActStand, 24));
    EXPECT_EQ(ride.GetRider(), &rider);
    ride.RequestGetOff();
    ride.Sync();
    EXPECT_EQ(ride.GetRider(), nullptr);
    // A destroyed ride takes no hits at all.
    CAtkHitObj team12;
    // Team 12 is the team a waiting ride does take hits from, so being immune to it here comes
    // from the destruction.
    StartOfTeam(team12, 12);
    EXPECT_TRUE(ride.IsHitImmune(&team12));
}

TEST_F(RideFixture, aRideReleasedWithItsRiderOnLetsTheRiderOffFirst) {
    MountNow();
    ride.SetActive(0);
    ride.Release();
    EXPECT_EQ(ride.GetRider(), &rider) << "an inactive ride is not released";
    ride.SetActive(1);
    // Release lets the rider off at once, with no Sync() between the call and the checks.
    ride.Release();
    EXPECT_EQ(ride.GetRider(), nullptr);
    EXPECT_EQ(rider.GetBrain(), &riderBrain);
    EXPECT_EQ(ride.GetLastRider(), &rider);
    EXPECT_TRUE(rider.IsAction(kActJump, 10));
}

TEST_F(RideFixture, theAimFollowsACharacterTargetAndKeepsItsLastForAnyOtherObject) {
    MountNow();
    ride.SetAction(kActStand, 0); // risen out of its poses, which take no aim
    TestRider target;
    target.SetObjType(OBJ_TYPE_CHARA2);
    target.SetPos({3.0f, 0.0f, 0.0f, 1.0f});
    ride.SetLockOnTarget(&target);
    ride.UpdateLookYaw();
    // Yaw is measured from +z towards +x, so a target at +x gives a quarter turn.
    EXPECT_NEAR(ride.GetLookYaw(), kPiF * 0.5f, 1e-5f);
    // The shoulders pitch to the target's centre from two thirds of the ride's height, within their range.
    Vector4 centre;
    target.GetCenterPos(&centre);
    const float dy = centre.y - ride.GetHeightValue() * 2.0f / 3.0f;
    // The pitch is a quarter turn times the sine of the elevation, not the elevation itself, and
    // negative means up. The 9 is the squared distance of 3 along x.
    EXPECT_NEAR(ride.GetAimPitch(), -kPiF * 0.5f * dy / std::sqrt(9.0f + dy * dy), 1e-5f);
    target.SetPos({0.0f, 50.0f, 0.1f, 1.0f});
    ride.UpdateLookYaw();
    EXPECT_NEAR(ride.GetAimPitch(), -kPiF * 0.5f, 1e-3f) << "straight above";
    // Mirrored below, the formula would give nearly +1.57, but the downward side stops at about
    // 0.898, well before the upward one.
    target.SetPos({0.0f, -50.0f, 0.1f, 1.0f});
    ride.UpdateLookYaw();
    EXPECT_NEAR(ride.GetAimPitch(), 0.8975979f, 1e-6f) << "below, no lower than the range";
    // The aim is first brought back to +x. The item then stands at -z, which would mean a yaw of a
    // half turn, so a kept quarter turn proves the item was ignored.
    target.SetPos({3.0f, 0.0f, 0.0f, 1.0f});
    ride.UpdateLookYaw();
    target.SetObjType(OBJ_TYPE_ITEM);
    target.SetPos({0.0f, 0.0f, -3.0f, 1.0f});
    ride.UpdateLookYaw();
    EXPECT_NEAR(ride.GetLookYaw(), kPiF * 0.5f, 1e-5f);
    // The target is local to this test and ends before the fixture's ride does, so the lock-on is
    // dropped while it still exists.
    ride.SetLockOnTarget(nullptr);
    ride.Dismount();
    ride.Sync();
}

struct SmokeCase {
    float percent;
    std::int32_t level;
};
TEST(RideSmoke, thickensBelow75_50And25PercentAndStopsAt3) {
    // Each quarter lost adds a level, and the level stays at 3 for an empty vitality and for one
    // far below zero.
    const SmokeCase cases[] = {{100.0f, 0}, {75.5f, 0}, {74.0f, 1}, {49.0f, 2}, {24.0f, 3}, {0.0f, 3}, {-80.0f, 3}};
    for (const SmokeCase& c : cases) {
        EXPECT_EQ(RideSmokeLevel(c.percent, 100.0f), c.level) << c.percent;
    }
}

TEST_F(RideFixture, theSmokeNeverStepsDownAndTheRideTimeWarnsOnceAt300) {
    ride.SetMaxVitality(100.0f);
    ride.SetVitality(40.0f);
    ride.UpdateEffect();
    EXPECT_EQ(ride.GetDamageLevel(), 2);
    // Ninety of 100 would be level 0 by itself; the level 2 reached at 40 is held.
    ride.SetVitality(90.0f);
    ride.UpdateEffect();
    EXPECT_EQ(ride.GetDamageLevel(), 2);
    CActionCtrl::RideParam param;
    param.rideSeconds = 10; // 600 frames
    ride.SetRideParam(param);
    MountNow();
    ASSERT_FLOAT_EQ(ride.GetRideTime(), 600.0f);
    // 600 less 299 leaves 301, just above the warning point. The next 2 frames pass it at 299, and
    // the repeated update at 297 must not warn again.
    ride.SetFrameTime(299.0f);
    ride.UpdateTimer();
    EXPECT_EQ(ride.GetRideWarnings(), 0);
    ride.SetFrameTime(2.0f);
    ride.UpdateTimer();
    ride.UpdateTimer();
    EXPECT_EQ(ride.GetRideWarnings(), 1);
    // One frame more than what is left takes the clock below zero, whatever the earlier steps left
    // on it.
    ride.SetFrameTime(ride.GetRideTime() + 1.0f);
    ride.UpdateTimer();
    EXPECT_TRUE(ride.IsDestroyed()); // out of ride time
}

TEST_F(RideFixture, theTurnFactorGrowsWithTheAimsAngleAndStandsStillUnder45) {
    MountNow();
    ride.SetActKind(kActMove);
    ride.SetRot({0.0f, 0.0f, 0.0f, 0.0f});
    ride.SetLookYaw(0.0f);
    // While moving, the factor is small but not zero even when the ride already faces its aim, and
    // at 45 degrees it has grown to 0.25.
    EXPECT_NEAR(ride.GetTurnFactor(), 0.0225f, 1e-6f);
    ride.SetLookYaw(45.0f * kPiF / 180.0f);
    EXPECT_NEAR(ride.GetTurnFactor(), 0.25f, 1e-5f);
    // The same ride standing does not turn at all for an aim 30 degrees off.
    ride.SetActKind(kActStand);
    ride.SetLookYaw(30.0f * kPiF / 180.0f);
    EXPECT_FLOAT_EQ(ride.GetTurnFactor(), 0.0f);
    ride.Dismount();
    ride.Sync();
}

// Counts what reaches the bullet controller and who owns it.
class CountedBullets : public IBulletSink {
public:
    std::int32_t CountLive() override { return live; }
    void Shoot(const BulletParam&, CActCast* owner, const BulletImpactParam*) override { owners.push_back(owner); }
    // One call adds one owner whatever the shot count, so the list counts calls, not bullets.
    void ShootAt(const BulletParam*, std::int32_t, CActCast* owner, const BulletImpactParam*) override {
        owners.push_back(owner);
    }
    std::vector<CActCast*> owners;
    std::int32_t live = 0;
};

TEST_F(RideFixture, at270LiveBulletsASingleShotDropsAVolleyDoesNotAndTheRiderOwnsThem) {
    CountedBullets bullets;
    SetBulletSink(&bullets);
    const BulletParam shot{};
    // 269 is the last count at which a single shot goes out; at 270 it is dropped, while the
    // volley passes. That leaves two entries, both owned by the ride because nobody is mounted
    // yet.
    bullets.live = 269;
    ride.ShootBullet(shot, nullptr);
    bullets.live = 270;
    ride.ShootBullet(shot, nullptr);
    ride.ShootBulletMulti(&shot, nullptr, 1);
    EXPECT_EQ(bullets.owners, (std::vector<CActCast*>{&ride, &ride})) << "the single shot at 270 dropped";
    MountNow();
    ride.ShootBulletMulti(&shot, nullptr, 1);
    ASSERT_EQ(bullets.owners.size(), 3u);
    EXPECT_EQ(bullets.owners.back(), &rider);
    // The sink is a local object, so it is unregistered before the test ends.
    SetBulletSink(nullptr);
    ride.Dismount();
    ride.Sync();
}

TEST_F(RideFixture, theRiderOwnsTheRidesHitsUntilTheRideBlowsUp) {
    const auto ownerOf = [this] {
        AtkHitParam p;
        p.m_pOwner = &ride;
        // The call rewrites the owner in the parameters it is given, which is why the lambda reads
        // it back from the same block.
        ride.RegistAttackHit(p);
        return p.m_pOwner;
    };
    EXPECT_EQ(ownerOf(), &ride);
    MountNow();
    EXPECT_EQ(ownerOf(), &rider);
    ride.RequestGetOff(); // the first request blows it up
    ASSERT_TRUE(ride.IsDestroyed());
    EXPECT_EQ(ownerOf(), &ride);
    ride.Dismount();
    ride.Sync();
}

TEST_F(RideFixture, aShotFliesAtACharacterTargetsCentreAndAnyOtherTargetLeavesItsWay) {
    TestRider target;
    target.SetPos({0.0f, 0.0f, 10.0f, 1.0f});
    ride.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    const sAtkShot shot{};
    Vector4 pos;
    Vector4 own;
    // This first call has no target, so it yields the launch point and the ride's own direction,
    // against which the item case is compared.
    ride.GetShotLaunch(shot, &pos, &own);
    Vector4 centre;
    target.GetCenterPos(&centre);
    const float dx = centre.x - pos.x;
    const float dy = centre.y - pos.y;
    const float dz = centre.z - pos.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    ASSERT_GT(len, 0.0f);
    struct Case {
        std::int32_t type;
        Vector4 dir;
    };
    // The character row expects the unit vector from the launch point to the target's centre, the
    // item row the untouched direction of the first call.
    const Case cases[] = {{OBJ_TYPE_CHARA2, {dx / len, dy / len, dz / len, 0.0f}}, {OBJ_TYPE_ITEM, own}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        target.SetObjType(c.type);
        ride.SetLockOnTarget(&target);
        Vector4 aimed;
        ride.GetShotLaunch(shot, &pos, &aimed);
        EXPECT_NEAR(aimed.x, c.dir.x, 1e-5f);
        EXPECT_NEAR(aimed.y, c.dir.y, 1e-5f);
        EXPECT_NEAR(aimed.z, c.dir.z, 1e-5f);
    }
    ride.SetLockOnTarget(nullptr);
}

TEST_F(RideFixture, aRiderSitsWhereTheRideStandsAndFacesAsItDoesWithoutAThoraxJoint) {
    ride.SetPos({4.0f, 1.0f, -2.0f, 1.0f});
    ride.SetRot({0.0f, 0.5f, 0.0f, 0.0f});
    MountNow();
    Vector4 at;
    rider.GetPos(&at);
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    EXPECT_FLOAT_EQ(at.z, -2.0f);
    EXPECT_NEAR(rider.m_vRot.y, 0.5f, 1e-5f);
    ride.Dismount();
    ride.Sync();
}

// Driven at the pad: the leader's brain is a pad brain.
class PadRideFixture : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        // The brain is swapped before mounting, because mounting is when the ride takes it over.
        rider.SetBrainPtr(&padBrain);
        MountNow();
        ASSERT_TRUE(ride.IsPadBrain());
    }
    void TearDown() override {
        ride.Dismount();
        ride.Sync();
    }
};

struct RiderPoseCase {
    const char* name;
    std::int32_t kind;
    std::int32_t number;
    bool transformed;
    std::int32_t pose;
};

TEST_F(PadRideFixture, theRidersPoseFollowsTheRidesActionInTheSyncWalk) {
    const RiderPoseCase cases[] = {
        {"stand", kActStand, 0, false, 5},  {"walk", kActMove, 0, false, 6},  {"dash 0", kActMove, 0, true, 7},
        {"dash 3", kActMove, 3, true, 10},  {"take-off", kActJump, 0, false, 11}, {"jump 4", kActJump, 4, false, 15},
    };
    for (const RiderPoseCase& c : cases) {
        // Each row starts from the same pose, so its action is a real change of kind; two rows in
        // a row can share a kind, as the two dashes do.
        ride.SetAction(kActDamage, 59); // a pose of the ride leaves the rider as it is
        ride.Sync();
        rider.SetAction(kActStand, 0);
        // The transform tells a dash from a walk: move 0 gives pose 6 without it and 7 with it.
        // Dash poses count up from 7 and jump poses from 11, so dash 3 is 10 and jump 4 is 15.
        ride.SetTransform(c.transformed);
        ride.SetAction(c.kind, c.number);
        ride.SetTransform(false);
        EXPECT_NE(rider.GetActNo(), c.pose) << c.name << ": not from the ride's own step";
        ride.Sync();
        EXPECT_TRUE(rider.IsAction(kActStand, c.pose)) << c.name << ": " << rider.GetActNo();
    }
    // Already walking, a second walk number leaves the rider as it is.
    ride.SetAction(kActMove, 0);
    ride.Sync();
    // Pose 9 is a marker here: seating the rider again for the walk would turn it into 6.
    rider.SetAction(kActStand, 9);
    ride.SetAction(kActMove, 1);
    ride.Sync();
    EXPECT_TRUE(rider.IsAction(kActStand, 9));
}

TEST_F(PadRideFixture, theWeaponsFiringPoseOutlastsStandingAndWalkingButNotAJump) {
    ride.SetAction(kActStand, 0);
    ride.Sync();
    ASSERT_TRUE(ride.CommandAttack(kRideWeaponAttack));
    ride.Sync();
    EXPECT_TRUE(rider.IsAction(kActStand, 17));
    EXPECT_TRUE(ride.IsFirePose());
    // A walk would normally put the rider in pose 6; the firing pose holds that back.
    ride.SetAction(kActMove, 0);
    ride.UpdateActionState();
    ride.Sync();
    EXPECT_TRUE(rider.IsAction(kActStand, 17)) << "walking on, still firing";
    // A jump has its own rider pose, 11, which replaces the firing pose and ends it.
    ride.SetAction(kActJump, 0);
    ride.Sync();
    EXPECT_TRUE(rider.IsAction(kActStand, 11));
    EXPECT_FALSE(ride.IsFirePose());
}

TEST_F(PadRideFixture, theStickMovesTheRideInItsOwnFrameAndTheRideFacesItsAim) {
    ride.SetRot({0.0f, kPiF * 0.5f, 0.0f, 0.0f}); // facing +x
    ride.SetLookYaw(kPiF * 0.5f);
    ride.CommandMove({0.0f, 0.0f, 1.0f, 0.0f}); // world +z: the ride's left
    const Vector4 local = ride.GetLocalMoveDir();
    EXPECT_NEAR(local.x, -1.0f, 1e-5f);
    EXPECT_NEAR(local.z, 0.0f, 1e-5f);
    EXPECT_NE(ride.CommandBits() & kCmdMove, 0u);
    // The stick points along +z, which would be a yaw of 0, so the quarter turn can come from the
    // aim alone.
    ride.UpdateTurn();
    EXPECT_NEAR(ride.TurnTarget(), kPiF * 0.5f, 1e-5f) << "it turns to its aim, not to the stick";
    // Walking, it moves along the stick at the walk speed, scaled by last frame's stick.
    ride.SetAction(kActMove, 0);
    ride.ClearCommands(); // last frame's stick becomes the held one
    bool scaled = true;
    // The first speed is the one used: local x of -1 times 0.2 gives -0.2. The flag comes back
    // false, so it must be set to true beforehand to show that.
    const Vector4 v = ride.GetActionMoveVector(0.2f, 0.4f, 0.0f, 0.0f, 0.0f, &scaled);
    EXPECT_FALSE(scaled);
    EXPECT_NEAR(v.x, -0.2f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
    ride.ClearCommands(); // stick let go
    EXPECT_NEAR(ride.GetActionMoveVector(0.2f, 0.4f, 0.0f, 0.0f, 0.0f, &scaled).x, 0.0f, 1e-6f);
}

TEST_F(PadRideFixture, anAttackAtThePadStartsFacingTheAim) {
    ride.SetRot({0.0f, 0.0f, 0.0f, 0.0f});
    ride.SetLookYaw(1.0f);
    ride.StartAttack(4, 0, 0);
    // The facing is set in the same call, without a turn over several frames.
    EXPECT_FLOAT_EQ(ride.m_vRot.y, 1.0f);
}

TEST_F(RideFixture, aHostileRideTurnsToItsMoveLikeAnyCharacter) {
    // This takes the ride out of its waiting pose without a rider, so no pad brain is involved:
    // the stick sets the turn target directly and the local direction stays zero.
    ride.StartIdleAction(0);
    ride.SetRot({0.0f, 0.0f, 0.0f, 0.0f});
    ride.CommandMove({1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(ride.TurnTarget(), kPiF * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(ride.GetLocalMoveDir().x, 0.0f);
    EXPECT_EQ(ride.GetNetRecord(), nullptr) << "offline there is no network record";
}

struct DashCase {
    const char* name;
    bool moving;
    Vector4 direction;
    std::int32_t move;
};

TEST_F(PadRideFixture, aStepDashesByTheSticksSideOfTheFacingAndEndsItsWayOnly) {
    // The direction numbers run 1 ahead, 2 for +x, 3 behind and 4 for -x, with ahead as the choice
    // when the stick is idle. The action number is one less and the rider's pose six more: behind
    // is 3, so action 2 and pose 9.
    const DashCase cases[] = {
        {"no stick", false, {}, 1},
        {"ahead", true, {0.0f, 0.0f, 1.0f, 0.0f}, 1},
        {"behind", true, {0.0f, 0.0f, -1.0f, 0.0f}, 3},
        {"+x", true, {1.0f, 0.0f, 0.0f, 0.0f}, 2},
        {"-x", true, {-1.0f, 0.0f, 0.0f, 0.0f}, 4},
    };
    for (const DashCase& c : cases) {
        ride.SetRot({0.0f, 0.0f, 0.0f, 0.0f}); // facing +z
        // The previous row's dash must end first, and its stick be cleared, or the next row would
        // start from them.
        ride.SetAction(kActStand, 0);
        ride.ClearCommands();
        if (c.moving) {
            ride.CommandMove(c.direction);
        }
        ASSERT_TRUE(ride.CommandStep()) << c.name;
        EXPECT_EQ(ride.GetMoveState(), c.move) << c.name;
        EXPECT_TRUE(ride.IsAction(kActMove, c.move - 1)) << c.name;
        EXPECT_FALSE(ride.IsTransform()) << c.name;
        EXPECT_FALSE(ride.IsEnableAction(kActMove, 2)) << c.name << ": a dash takes only another dash";
        ride.Sync();
        EXPECT_TRUE(rider.IsAction(kActStand, 6 + c.move)) << c.name;
    }
    ride.SetInAir(true);
    ride.SetAction(kActStand, 0);
    EXPECT_FALSE(ride.CommandStep()) << "no dash in the air";
    EXPECT_EQ(ride.GetMoveState(), 0);
}

TEST_F(PadRideFixture, aDashPlaysOnceAndEndsStandingWhileTheWaitingSwayLoops) {
    ride.SetAction(kActStand, 0);
    ride.ClearCommands();
    ASSERT_TRUE(ride.CommandStep());
    ASSERT_TRUE(ride.IsDashing());
    EXPECT_FALSE(ride.IsMotionLooping()) << "the walk's motion plays once as a dash";
    // The motion is put at its end, and the next action step turns the finished dash into
    // standing.
    ride.EndBodyMotion();
    ride.UpdateActionState();
    EXPECT_FALSE(ride.IsDashing());
    EXPECT_TRUE(ride.IsAction(kActStand, 0));
    ride.StartIdleAction(5);
    EXPECT_TRUE(ride.IsMotionLooping()) << "the waiting sway loops";
}

TEST_F(PadRideFixture, aJumpTakesOffAndHoversRisingWhileItsHoverTimeLasts) {
    CActionCtrl::RideParam param;
    param.hoverSeconds = 2;
    param.hoverThrust = 0.01f;
    param.riseSpeedMax = 0.015f;
    ride.SetRideParam(param);
    ride.SetAction(kActStand, 0);
    ride.SetFrameTime(1.0f);
    ASSERT_TRUE(ride.CommandJump(false));
    EXPECT_TRUE(ride.IsAction(kActJump, 0));
    // Two seconds at 60 frames each give 120 frames of hover.
    EXPECT_FLOAT_EQ(ride.GetHoverTime(), 120.0f);
    EXPECT_FALSE(ride.CommandJump(false)) << "one take-off";
    ride.SetInAir(true);
    EXPECT_FALSE(ride.CommandJump(false)) << "no hover before the jump's second number";
    // From number 3 the held jump is accepted, and it moves the ride to number 2, the hover,
    // adding one thrust of 0.01 to its rise.
    ride.SetAction(kActJump, 3);
    const float before = ride.RiseSpeed();
    ASSERT_TRUE(ride.CommandJump(false));
    EXPECT_TRUE(ride.IsAction(kActJump, 2));
    EXPECT_NEAR(ride.RiseSpeed(), before + 0.01f, 1e-6f);
    // This loop ends because each command still adds thrust below the limit; once the limit is
    // reached, a further command changes nothing.
    while (ride.RiseSpeed() < 0.015f) {
        ride.CommandJump(false);
    }
    const float top = ride.RiseSpeed();
    ride.CommandJump(false);
    EXPECT_FLOAT_EQ(ride.RiseSpeed(), top) << "no faster than the highest rising speed";
    ride.UpdateActionState(); // jump held this frame
    // The many jump commands above cost no hover time; the single action step does, taking 120 to
    // 119.
    EXPECT_FLOAT_EQ(ride.GetHoverTime(), 119.0f);
    ride.ClearCommands();
    ride.UpdateActionState();
    EXPECT_FLOAT_EQ(ride.GetHoverTime(), 119.0f) << "let go, the hover time keeps";
}

TEST_F(PadRideFixture, aDestroyedRideRefusesJumpsAndEveryActionButItsPoses) {
    ride.RequestGetOff();
    ASSERT_TRUE(ride.IsDestroyed());
    EXPECT_FALSE(ride.CommandJump(false));
    // The action is refused by SetAction itself, not just reported as closed, so callers that skip
    // the check cannot move a destroyed ride either.
    ride.SetAction(kActMove, 0);
    EXPECT_FALSE(ride.IsAction(kActMove, 0));
    ride.SetAction(kActDamage, 58);
    EXPECT_TRUE(ride.IsAction(kActDamage, 58));
    EXPECT_FALSE(ride.IsEnableAction(kActStand, 0));
}

TEST_F(RideFixture, aRideTakesNoLossWaitingOrDestroyedAndALossPastZeroBlowsItUp) {
    ride.SetMaxVitality(100.0f);
    ride.SetVitality(100.0f);
    ASSERT_TRUE(ride.IsWaiting());
    ride.AddVitality(-30.0f);
    EXPECT_FLOAT_EQ(ride.GetVitality(), 100.0f) << "waiting";
    // Leaving the waiting pose makes the ride open to losses, without needing a rider.
    ride.StartIdleAction(0);
    ride.AddVitality(-30.0f);
    EXPECT_FLOAT_EQ(ride.GetVitality(), 70.0f);
    EXPECT_FALSE(ride.IsDestroyed());
    // 70 less 80 would be -10. The ride is destroyed instead, and the value stays at 70 because
    // the loss is not written.
    ride.AddVitality(-80.0f);
    EXPECT_TRUE(ride.IsDestroyed()) << "a loss past zero";
    EXPECT_FLOAT_EQ(ride.GetVitality(), 70.0f);
    EXPECT_EQ(ride.GetTeam(), kRideBlastTeam);
    ride.AddVitality(-10.0f);
    EXPECT_FLOAT_EQ(ride.GetVitality(), 70.0f) << "destroyed";
}

TEST_F(PadRideFixture, aDestroyedRideGoesOnceItsMotionEndsItsRiderGettingOffFirst) {
    ride.SetActive(1); // as its pool hands it out
    ride.RequestGetOff();
    ASSERT_TRUE(ride.IsDestroyed());
    ride.UpdateAttack();
    EXPECT_TRUE(ride.IsActive()) << "the blast's motion runs";
    ride.EndAttackMotion();
    // With the motion over, this update asks the rider to get off but leaves the ride active; the
    // sync in between lets the rider off, and the next update retires the ride.
    ride.UpdateAttack();
    EXPECT_TRUE(ride.IsActive()) << "its rider gets off first";
    EXPECT_EQ(ride.GetRider(), &rider) << "in the sync walk, not from the ride's step";
    ride.Sync();
    EXPECT_EQ(ride.GetRider(), nullptr);
    ride.UpdateAttack();
    EXPECT_FALSE(ride.IsActive());
}

TEST_F(RideFixture, aRidersWorldMatrixIsTheSeatUnlessItClingsAndItsOwnAgainOnceOff) {
    ride.SetPos({4.0f, 1.0f, -2.0f, 1.0f});
    ride.SetRot({0.0f, 0.5f, 0.0f, 0.0f});
    MountNow();
    rider.SetPos({0.0f, 7.0f, 0.0f, 1.0f}); // its own place strays from the seat until the next sync
    rider.SetRot({0.0f, -1.0f, 0.0f, 0.0f});
    const Matrix44 seat = ride.GetSeatMatrix();
    Matrix44 world;
    rider.GetWorldMatrix(&world, nullptr);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(world.m[r][c], seat.m[r][c]) << r << "," << c;
        }
    }
    // Row 3 of the matrix holds the position, so its second entry is the height: 7 is the rider's
    // own, where the seat would give the ride's.
    rider.m_actKind = kActWall;
    rider.GetWorldMatrix(&world, nullptr);
    EXPECT_FLOAT_EQ(world.m[3][1], 7.0f) << "clinging keeps the wall's own matrix";
    rider.m_actKind = kActStand;
    ride.Dismount();
    ride.Sync();
    rider.SetPos({0.0f, 7.0f, 0.0f, 1.0f});
    rider.GetWorldMatrix(&world, nullptr);
    EXPECT_FLOAT_EQ(world.m[3][1], 7.0f) << "off the ride, its own matrix";
}

} // namespace

namespace {

TEST_F(RideFixture, aBlowThatEmptiesAGuardGaugeLeavesTheRidesFull) {
    // A waiting ride would be immune to this hit of team 0, so it has to leave that pose first.
    ride.StartIdleAction(0);
    ride.SetAction(kActStand, 0);
    rider.SetAction(kActStand, 0);
    // The rider starts on the hit's own team 0 and is moved to the other side, so the same blow
    // strikes both.
    rider.SetTeam(1);
    CAtkHitObj hit;
    zakotest::StartStrike(hit, &other, 1.0f);
    AtkHitParam p = hit.GetParam();
    p.m_guardDamage = 50.0f;
    p.m_team = 0;
    hit.Start(p);
    // Both gauges hold 5 of 10 against a guard damage of 50. The ride's is refilled to its
    // maximum, while the rider's stays empty at 0.
    ride.SetGuardGauge(5.0f, 10.0f);
    rider.SetGuardGauge(5.0f, 10.0f);
    ride.Damage(&hit);
    rider.Damage(&hit);
    EXPECT_FLOAT_EQ(ride.GetGuardGauge(), 10.0f);
    EXPECT_FALSE(ride.IsAction(kActDamage, -1)) << "it takes the blow standing";
    EXPECT_FLOAT_EQ(rider.GetGuardGauge(), 0.0f);
    EXPECT_TRUE(rider.IsAction(kActDamage, -1)) << "a character without the rule reacts";
}

} // namespace
