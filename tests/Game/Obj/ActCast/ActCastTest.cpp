/*
 * Exercises a single action cast without a stage or frame loop: its reset values, frame step,
 * cell, vitality, capsule and footing, then what happens when an attack reaches it. ProbeCast
 * overrides the virtual hooks and counts the calls the base class makes. The plain tests drive
 * Update and the setters directly; those that need a heap start it and shut it down themselves.
 * The ActHit tests share a fixture with camera, hit stop and effect queue, which the casts reach
 * without being handed them, and pass one attack object straight to Damage or AcceptHit. Expected
 * numbers mostly build on the reset values, such as a vitality of 50.
 */
#include "Game/Obj/ActCast/ActCast.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/HitStopCtrl.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Scene/TrainingSwitch.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Random.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A point has w = 1; the offsets and knock-backs in this file are written with w = 0.
Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

// Counts what the frame reaches of the cast and its subclass.
class ProbeCast : public CActCast {
public:
    // Resets at once, so every probe starts from the values the first test pins down.
    ProbeCast() { ResetData(); }
    ~ProbeCast() override { Exit(); }
    // Keeps the step as it was passed in, which lets a test compare it with the clamped time the
    // cast stores.
    void UpdateAnim(float dt) override {
        ++animSteps;
        lastAnimStep = dt;
    }
    void UpdateVisAnim(float) override {}
    void UpdateLogic() override { ++logicSteps; }
    // Switches whether an accepted hit adds to the hit power; it is off unless a test sets it.
    bool IsCountedAttack(std::int32_t) const override { return counted; }
    void OnStatusHit(std::int32_t index, float) override { statusHits |= 1u << index; }
    void OnTrainingStep(std::int32_t, bool) override { ++trainingSteps; }

    int animSteps = 0;
    float lastAnimStep = 0.0f;
    int logicSteps = 0;
    bool counted = false;
    std::uint32_t statusHits = 0;
    int trainingSteps = 0;
};

TEST(ActCast, resetGivesASmallHalfUnitSphereAtFullVitality) {
    ProbeCast cast;
    EXPECT_EQ(cast.GetShapeKind(), HIT_SHAPE_SPHERE);
    EXPECT_FLOAT_EQ(cast.GetHitRadius(0), 0.5f);
    EXPECT_TRUE(cast.IsSmallShape());
    EXPECT_EQ(cast.GetFlags(), 1u);
    EXPECT_FLOAT_EQ(cast.GetVitality(), 50.0f);
    EXPECT_FLOAT_EQ(cast.GetMaxVitality(), 50.0f);
    EXPECT_FLOAT_EQ(cast.GetWeight(), 50.0f);
    EXPECT_FLOAT_EQ(cast.GetHeightValue(), 1.0f);
    EXPECT_EQ(cast.GetTeam(), 0);
    EXPECT_EQ(cast.GetObjType(), 0);
    EXPECT_EQ(cast.GetCurHitPart(), -1);
    EXPECT_EQ(cast.CountHitParts(), 1);
    EXPECT_TRUE(cast.IsUpdateEnable() && cast.IsDrawEnable() && cast.IsGravity());
    EXPECT_FLOAT_EQ(cast.GetFrameTime(), 1.0f);
    EXPECT_EQ(cast.GetFrameCount(), 1);
}

// A step of 0 runs neither animation nor logic but still moves the current frame time into the
// previous one. This is why the reset value 1 shows up as the previous time.
TEST(ActCast, aZeroStepOnlyKeepsTheBooksAndALongOneIsClampedForTheCastOnly) {
    ProbeCast cast;
    cast.Update(0, 0.0f, nullptr);
    EXPECT_EQ(cast.animSteps, 0);
    EXPECT_EQ(cast.logicSteps, 0);
    EXPECT_FLOAT_EQ(cast.GetFrameTime(), 0.0f);
    EXPECT_FLOAT_EQ(cast.GetPrevFrameTime(), 1.0f);
    EXPECT_EQ(cast.GetFrameCount(), 0);

    cast.Update(0, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(cast.GetFrameFrac(), 0.5f);
    // The remainder 0.5 plus 8 gives 8 whole frames and 0.5 left over, so counting uses the full
    // step. The stored frame time is cut to the maximum, while the animation still receives 8.
    // Logic has run twice, as the zero step did not count.
    cast.Update(0, 8.0f, nullptr);
    EXPECT_EQ(cast.GetFrameCount(), 8);
    EXPECT_FLOAT_EQ(cast.GetFrameFrac(), 0.5f);
    EXPECT_FLOAT_EQ(cast.GetFrameTime(), CActCast::kFrameTimeMax);
    EXPECT_FLOAT_EQ(cast.lastAnimStep, 8.0f);
    EXPECT_EQ(cast.logicSteps, 2);
}

TEST(ActCast, aTrainingSwitchReachesEveryCastAfterItsDamping) {
    ProbeCast cast;
    cast.Update(0, 1.0f, nullptr);
    EXPECT_EQ(cast.trainingSteps, 0);
    // On for the middle one of three updates only, so the single training step also shows that the
    // switch has no effect once cleared.
    training::SetSwitch(2, true);
    cast.Update(0, 1.0f, nullptr);
    // The switches are global, not part of the cast; left on, they would reach casts in later
    // tests.
    training::ClearSwitches();
    cast.Update(0, 1.0f, nullptr);
    EXPECT_EQ(cast.trainingSteps, 1);
}

TEST(ActCast, cellsAreThreeUnitsWide) {
    ProbeCast cast;
    cast.SetHeightValue(0.0f);
    // Cells are centred on multiples of three: 4.5 / 3 = 1.5 goes up to 2, and -0.5 / 3 = -0.17
    // goes to 0 rather than -1.
    cast.UpdateCell(P(4.5f, 0.0f, -0.5f));
    EXPECT_EQ(cast.GetCell()->x, 2);
    EXPECT_EQ(cast.GetCell()->y, 0);
    EXPECT_EQ(cast.GetCell()->z, 0);
    EXPECT_EQ(cast.GetCell()->level, 2);
    cast.UpdateCell(P(-3.0f, 0.0f, 0.0f));
    EXPECT_EQ(cast.GetCell()->x, -1);

    ProbeCast other;
    other.SetHeightValue(0.0f);
    // -4 / 3 = -1.33 gives cell -1, the same as the first cast's. The -10 tried next gives -3, two
    // cells away and no longer near.
    other.UpdateCell(P(-4.0f, 0.0f, 1.0f));
    EXPECT_TRUE(cast.IsNearCell(*other.GetCell()));
    other.UpdateCell(P(-10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(cast.IsNearCell(*other.GetCell()));
    // A far or broken position (from a data file) takes the last cell.
    other.UpdateCell(P(-2.9e12f, 0.0f, std::nanf("")));
    // -2.9e12 / 3 does not fit 32 bits, so the cell stops at -2^28. The NaN in z becomes cell 0
    // instead of an undefined conversion.
    EXPECT_EQ(other.GetCell()->x, -268435456);
    EXPECT_EQ(other.GetCell()->z, 0);
    EXPECT_FALSE(cast.IsNearCell(*other.GetCell()));
}

TEST(ActCast, vitalityRatios) {
    ProbeCast cast;
    // 10 of 50 is exactly 20 percent and is not between: the lower bound is excluded. 11 is 22
    // percent and passes.
    cast.SetVitality(10.0f);
    EXPECT_FALSE(cast.IsVitalityBetween(50, 20));
    cast.SetVitality(11.0f);
    EXPECT_TRUE(cast.IsVitalityBetween(50, 20));
    cast.SetVitality(17.5f);
    // 17.5 of 50 is 35 percent, and (35 - 20) / (50 - 20) = 0.5.
    EXPECT_FLOAT_EQ(cast.GetVitalityBlend(50, 20), 0.5f);
    EXPECT_FLOAT_EQ(cast.GetVitalityPercent(), 35.0f);
    cast.AddVitality(100.0f);
    EXPECT_FLOAT_EQ(cast.GetVitality(), 50.0f);
    // With a maximum of 0 the percentage must come out as 0, not as the result of a division by
    // zero.
    cast.SetMaxVitality(0.0f);
    EXPECT_FLOAT_EQ(cast.GetVitalityPercent(), 0.0f);
}

TEST(ActCast, aCapsuleTurnsItsEndsWithTheCastWhenPlaced) {
    ProbeCast cast;
    cast.SetHitCapsule(0.3f, {0, 0, 1, 0}, {0, 1, 0, 0});
    // The turn is set before the position, as the ends are read straight after SetPos without an
    // Update in between. A quarter turn about y takes +z to +x, so end A lands at 2 + 1 = 3; end B
    // lies on the axis and keeps its offset.
    cast.SetRot({0.0f, 1.5707964f, 0.0f, 0.0f});
    cast.SetPos(P(2, 0, 3));
    const Vector4* a = cast.GetCapsuleEndA();
    const Vector4* b = cast.GetCapsuleEndB();
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->x, 3.0f, 1e-5f);
    EXPECT_NEAR(a->z, 3.0f, 1e-5f);
    EXPECT_NEAR(b->x, 2.0f, 1e-5f);
    EXPECT_NEAR(b->y, 1.0f, 1e-5f);
    Vector4 next;
    EXPECT_FLOAT_EQ(cast.GetNextPos(&next)->x, 2.0f);
}

TEST(ActCast, aCastFallenBelowTheFieldReturnsAboveItsLastFooting) {
    ProbeCast cast;
    cast.SetPos(P(1, 0, 1));
    cast.Update(0, 1.0f, nullptr); // standing: the footing is kept
    // Put in the air so that the fallen position is not taken as a new footing by the next update.
    cast.SetGroundState(kGroundAir);
    cast.SetPos(P(15, -31, 15));
    cast.Update(0, 1.0f, nullptr);
    Vector4 p;
    cast.GetPos(&p);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    // Two units above the footing at height 0, so the cast drops back onto it instead of starting
    // inside the ground.
    EXPECT_FLOAT_EQ(p.y, 2.0f);
}

TEST(ActCast, aMoveTooShortToMakeKeepsTheGroundState) {
    ProbeCast cast;
    cast.SetPos(P(0, 0, 0));
    // A hit stop's step: the frame move is under a thousandth.
    cast.Update(0, 0.05f, nullptr);
    cast.UpdateMove();
    // UpdateMove must not read the tiny move as having left the ground, or a cast would lose its
    // footing during a hit stop.
    EXPECT_EQ(cast.GetGroundState(), kGroundStand);
}

TEST(ActCastPool, thePoolsLendPlainActionCasts) {
    // Must come before Create, which needs a class for every kind with a count.
    RegisterActCastPoolKind(); // as the top controller does at start-up
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::SetSizeShift(6);
    MemoryCtrl::Init();
    {
        // The inner scope ends the manager before the heap is shut down; its block comes from that
        // heap.
        CActCastManager manager;
        manager.Init();
        // Two plain casts; the other kinds are zero through the initialiser.
        std::int32_t counts[kCastPoolCount] = {2};
        ASSERT_TRUE(manager.Create(counts));
        CActCast* cast = manager.LendCast(1);
        ASSERT_NE(cast, nullptr);
        EXPECT_STREQ(cast->GetClassName(), "CActCast");
        cast->ResetData();
        EXPECT_FLOAT_EQ(cast->GetVitality(), 50.0f);
        manager.Exit();
    }
    MemoryCtrl::Exit();
    MemoryCtrl::SetSizeShift(0);
    Vyxlib::ExitMemoryTrack();
}

TEST(ActCastField, theDropPointFindsTheGroundUnderIt) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::SetSizeShift(6);
    MemoryCtrl::Init();
    {
        // Declared ahead of the touch object and so destroyed after it: the data stays valid for
        // as long as the touch could read it.
        const std::vector<std::uint8_t> floor = sampledata::StageFloorBlock();
        const std::vector<std::uint8_t> wall = sampledata::StageWallBlock();
        CFieldTouch touch;
        ASSERT_TRUE(touch.Setup(floor.data(), floor.size(), wall.data(), wall.size()));
        ProbeCast cast;
        Vector4 out;
        cast.SetDropPoint(P(12, 5, 0));
        EXPECT_FLOAT_EQ(cast.GetDropGround(&out)->y, 5.0f); // no field control: the point itself
        CFieldCtrl field;
        // Nothing is passed to the cast: once Init has run, the cast finds the field control by
        // itself, and the same call now gives the ground.
        field.Init(&touch);
        // The ramp starts at x = 10 and climbs 0.2 per unit, so at x = 12 it is 0.4 high.
        EXPECT_NEAR(cast.GetDropGround(&out)->y, 0.4f, 1e-4f); // the ramp above the floor
        EXPECT_FLOAT_EQ(out.w, 1.0f);
        cast.SetDropPoint(P(15, 5, 15));
        EXPECT_FLOAT_EQ(cast.GetDropGround(&out)->y, 5.0f); // over the pit nothing is hit
        // The control goes before the touch data it was initialised with.
        field.Exit();
        touch.Release();
    }
    MemoryCtrl::Exit();
    MemoryCtrl::SetSizeShift(0);
    Vyxlib::ExitMemoryTrack();
}

// The scene around a hit: camera control following the player, a hit stop, effects.
class ActHit : public testing::Test {
protected:
    ActHit() {
        // A fixed seed makes the random draws repeat from run to run.
        Vyxlib::SeedStageRand(7);
        m_camera.Init();
        m_camera.SetEye(P(0, 2, -10));
        m_camera.SetTarget(P(0, 1, 0));
        m_control.Init();
        m_control.m_pCamera = &m_camera;
        m_stop.Init();
        m_effects.Init();
        m_player.m_iObjType = OBJ_TYPE_PLAYER;
        m_player.SetTeam(0);
        // Makes the player the followed cast, which the camera tests below depend on.
        m_control.m_pTarget = &m_player;
        for (ProbeCast& enemy : m_enemies) {
            enemy.m_iObjType = OBJ_TYPE_CHARA2;
            enemy.SetTeam(1);
        }
        m_enemies[0].SetPos(P(0, 0, 1));
        m_enemies[1].SetPos(P(1, 0, 1));
        m_enemies[2].SetPos(P(-1, 0, 1));
    }
    ~ActHit() override {
        m_effects.Exit();
        m_stop.Exit();
        m_control.Exit();
    }
    // Starts the fixture's one attack object anew and returns it, so a reference from an earlier
    // call then means the new attack. The player is the owner, and the attack stands at (0, 0.5,
    // 0.5), between the player and the first enemy.
    CAtkHitObj& Attack(float damage, bool nonLethal = false) {
        AtkHitParam param;
        param.m_pOwner = &m_player;
        param.m_pos = P(0, 0.5f, 0.5f);
        param.m_damage = damage;
        param.m_bNonLethal = nonLethal ? 1 : 0;
        param.m_hitStop = 10.0f;
        param.m_knockBack = {0.0f, 0.0f, 0.5f, 0.0f};
        param.m_decay = 0.9f;
        param.m_shape.kind = HIT_SHAPE_SPHERE;
        param.m_shape.d[0] = 1.0f;
        m_hit.Start(param);
        return m_hit;
    }

    Vyxlib::CCamera m_camera;
    CCameraCtrl m_control;
    CHitStopCtrl m_stop;
    CEffectCtrl m_effects;
    ProbeCast m_player;
    ProbeCast m_enemies[3];
    CAtkHitObj m_hit;
};

// From 20, damage of 30 stops at 1. A target already at 0.5 keeps it, since lifting it to 1 would
// heal, and one at 0 stays defeated.
TEST_F(ActHit, nonLethalDamageLeavesOneButNeverHealsNorRevives) {
    struct Case {
        const char* name;
        float vitality;
        float after;
    };
    const Case cases[] = {
        {"fromTwenty", 20.0f, 1.0f}, {"alreadyUnderOne", 0.5f, 0.5f}, {"defeated", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        ProbeCast target;
        target.SetVitality(c.vitality);
        target.Damage(&Attack(30.0f, true));
        EXPECT_FLOAT_EQ(target.GetVitality(), c.after) << c.name;
    }
}

// Both calls pass the same started attack, so the damage of 5 is taken once: 50 - 5 = 45.
TEST_F(ActHit, anAttackTouchingTwiceHitsOnce) {
    ProbeCast& target = m_enemies[0];
    CAtkHitObj& hit = Attack(5.0f);
    target.Damage(&hit);
    target.Damage(&hit);
    EXPECT_FLOAT_EQ(target.GetVitality(), 45.0f);
    // Anything but an attack-hit object does nothing.
    target.Damage(&m_enemies[1]);
    EXPECT_FLOAT_EQ(target.GetVitality(), 45.0f);
}

TEST_F(ActHit, oneAttackOnThreeEnemiesStopsOnceAndIsRingedOnce) {
    CAtkHitObj& hit = Attack(5.0f);
    for (ProbeCast& enemy : m_enemies) {
        enemy.Damage(&hit);
        if (&enemy == &m_enemies[0]) {
            EXPECT_TRUE(m_stop.IsActive());
            EXPECT_FLOAT_EQ(m_stop.GetRemaining(), 10.0f);
            // Takes one off the remaining 10 between the first and second enemy. Without it, a
            // stop started again would look the same as one left running.
            m_stop.Update(1.0f);
        }
    }
    // A second stop would have restarted the remaining time.
    EXPECT_FLOAT_EQ(m_stop.GetRemaining(), 9.0f);
    // All three enemies take damage, but the owner's ring holds the attack a single time, so it is
    // no longer new to the owner.
    EXPECT_EQ(m_player.GetAtkRing().count, 1);
    EXPECT_FALSE(m_player.IsNewAttack(&hit));
    for (ProbeCast& enemy : m_enemies) {
        EXPECT_FLOAT_EQ(enemy.GetVitality(), 45.0f);
    }
}

// Stronger knock-backs give more power, in the steps 0, 1, 3 and 6. The rows 0.1 and 0.2 fall on
// different steps, and 0.01 is too weak to count.
TEST_F(ActHit, theKnockBackDecidesTheHitPowerOfACountedAttack) {
    struct Case {
        const char* name;
        Vector4 knock;
        std::int32_t power;
    };
    const Case cases[] = {{"upAndAway", {0, 0.2f, 1.0f, 0}, 6},
                          {"aNudge", {0.1f, 0, 0, 0}, 1},
                          {"aPush", {0.2f, 0, 0, 0}, 3},
                          {"nothing", {0.01f, 0, 0, 0}, 0}};
    m_player.counted = true;
    for (const Case& c : cases) {
        // The power adds up on the attacker, so each row needs a new one.
        ProbeCast attacker;
        attacker.counted = true;
        AtkHitParam param;
        param.m_knockBack = c.knock;
        param.m_pOwner = &attacker;
        CAtkHitObj hit;
        hit.Start(param);
        attacker.AcceptHit(&hit, &m_enemies[0], true);
        EXPECT_EQ(attacker.GetHitPower(), c.power) << c.name;
    }
}

// The strength is 0.5 in both rows. In the first the target stands on the +x side of the attack;
// in the second it stands on the +z side but is still pushed along +x, the way the owner faces.
TEST_F(ActHit, theKnockBackTurnsAwayFromTheAttackOrWithTheOwner) {
    struct Case {
        const char* name;
        std::uint8_t ownerDir;
        Vector4 target;
        Vector4 knock;
    };
    // The attack stands at (0, 0.5, 0.5); the owner faces +x.
    const Case cases[] = {{"awayFromTheAttack", 0, P(2, 0.5f, 0.5f), {0.5f, 0, 0, 0}},
                          {"withTheOwner", 1, P(0, 0.5f, 2), {0.5f, 0, 0, 0}}};
    m_player.SetRot({0, 1.5707964f, 0, 0});
    for (const Case& c : cases) {
        ProbeCast target;
        target.SetPos(c.target);
        CAtkHitObj& hit = Attack(1.0f);
        // A copy of the running attack's settings is changed and started again, so everything else
        // stays as Attack set it.
        AtkHitParam param = hit.GetParam();
        param.m_bOwnerDir = c.ownerDir;
        hit.Start(param);
        target.Damage(&hit);
        // Velocity slot 3 holds the knock-back, apart from the cast's other velocities.
        EXPECT_NEAR(target.GetVelocity(3).x, c.knock.x, 1e-5f) << c.name;
        EXPECT_NEAR(target.GetVelocity(3).z, c.knock.z, 1e-5f) << c.name;
    }
}

// Damage of 5 on a vitality of 1 defeats the target, and its knock-back is then scaled by a random
// factor. Twenty draws test the range, from 0.4 to 0.697.
TEST_F(ActHit, aDefeatedTargetsKnockBackIsScaledWithin) {
    for (int i = 0; i < 20; ++i) {
        ProbeCast target;
        target.SetPos(P(0, 0, 1));
        target.SetVitality(1.0f);
        CAtkHitObj& hit = Attack(5.0f);
        target.Damage(&hit);
        const Vector4& knock = target.GetVelocity(3);
        // Pushed away from the attack's point, along +z, by 0.5 times a factor in [0.8, 1.394].
        EXPECT_GE(knock.z, 0.5f * 0.8f - 1e-6f);
        EXPECT_LE(knock.z, 0.5f * 1.394f + 1e-6f);
    }
}

TEST_F(ActHit, theFollowedPlayersHitPowerBecomesTheCameraImpact) {
    struct Case {
        const char* name;
        std::int32_t power;
        float impact;
    };
    const Case cases[] = {{"clamped", 150, 2.0f}, {"half", 50, 1.5f}};
    for (const Case& c : cases) {
        m_player.counted = true;
        // Cleared so that the first row's impact cannot stand in for the second's.
        m_control.m_fImpact = m_control.m_fImpactCur = m_control.m_fImpactTime = 0.0f;
        // 25 hits of power 6 at most: build up the count by accepting hits.
        for (std::int32_t gathered = 0; gathered < c.power;) {
            // Goes in sixes while they fit, then in ones: 50 is eight hits of 6 and two of 1, 150
            // is twenty-five hits of 6.
            const std::int32_t step = c.power - gathered >= 6 ? 6 : 1;
            AtkHitParam param;
            param.m_knockBack = step == 6 ? Vector4{0, 0, 1, 0} : Vector4{0.1f, 0, 0, 0};
            CAtkHitObj hit;
            hit.Start(param);
            m_player.AcceptHit(&hit, &m_enemies[0], true);
            gathered += step;
        }
        ASSERT_EQ(m_player.GetHitPower(), c.power) << c.name;
        m_player.ApplyCameraEffect();
        EXPECT_FLOAT_EQ(m_control.m_fImpact, c.impact) << c.name;
        EXPECT_FLOAT_EQ(m_control.m_fImpactTime, 30.0f) << c.name;
        // Applying the effect uses up the power, so the next row gathers from 0 again.
        EXPECT_EQ(m_player.GetHitPower(), 0) << c.name;
    }
}

TEST_F(ActHit, theFollowedPlayersHitShakesTheCamera) {
    CAtkHitObj& hit = Attack(5.0f);
    AtkHitParam param = hit.GetParam();
    param.m_ownerShake = 30.0f;
    hit.Start(param);
    m_enemies[0].Damage(&hit);
    // The shake of 30 reaches the camera control as a hundredth of that, and only because the
    // owner is the followed cast.
    EXPECT_FLOAT_EQ(m_control.m_Shake.strength, 0.3f);
    EXPECT_FLOAT_EQ(m_control.m_Shake.total, 16.0f);
}

// While the stop runs, the power of 6 is already turned into 1.06 and cleared, but the value waits
// on the cast. The first call after the stop hands it to the camera control and empties the cast's
// copy.
TEST_F(ActHit, theImpactWaitsForTheHitStopToEnd) {
    AtkHitParam param;
    param.m_knockBack = {0, 0, 1, 0};
    CAtkHitObj hit;
    hit.Start(param);
    m_player.counted = true;
    m_player.AcceptHit(&hit, &m_enemies[0], true);
    m_stop.Start(3.0f, 0.1f);
    m_player.ApplyCameraEffect();
    EXPECT_FLOAT_EQ(m_control.m_fImpact, 0.0f);
    EXPECT_EQ(m_player.GetHitPower(), 0);
    EXPECT_FLOAT_EQ(m_player.GetImpact(), 1.06f);
    m_stop.Reset();
    m_player.ApplyCameraEffect();
    EXPECT_FLOAT_EQ(m_control.m_fImpact, 1.06f);
    EXPECT_FLOAT_EQ(m_player.GetImpact(), 0.0f);
}

TEST_F(ActHit, anEffectTooNearTheEyeIsNotRequested) {
    ProbeCast target;
    target.SetHeightValue(0.0f);
    // Half a unit from the eye at (0, 2, -10), too close. The second position is about ten units
    // away and is accepted; the queue count of 1 shows that the first left nothing behind.
    target.SetPos(P(0, 2, -9.5f));
    EXPECT_FALSE(target.PlayEffectInView(1, -1));
    target.SetPos(P(0, 1, 0));
    EXPECT_TRUE(target.PlayEffectInView(1, -1));
    EXPECT_EQ(m_effects.GetQueueCount(), 1);
}

// The camera looks along +z from (0, 2, -10). The cast under the eye is 0.1 to the side and no
// distance ahead; the one far to the side is ahead by 1 but off by 30, so being ahead is not
// enough.
TEST_F(ActHit, aCastIsInFrontOfTheCameraOnlyAheadOfItAndNotUnderIt) {
    struct Case {
        const char* name;
        Vector4 at;
        bool front;
    };
    const Case cases[] = {{"ahead", P(1, 0, 0), true},
                          {"behind", P(0, 0, -20), false},
                          {"underTheEye", P(0.1f, 0, -10), false},
                          {"farOffToTheSide", P(30, 0, -9), false}};
    for (const Case& c : cases) {
        ProbeCast cast;
        cast.SetPos(c.at);
        EXPECT_EQ(cast.IsInCameraFront(&m_camera), c.front) << c.name;
    }
}

TEST_F(ActHit, aVanishedCastAsksForItsSmoke) {
    ProbeCast cast;
    // Made active first, so that the inactive state checked below is the work of Vanish.
    cast.SetActive(1);
    cast.Vanish();
    EXPECT_FALSE(cast.IsActive());
    EffectRequest request;
    // The fixture's queue starts empty, so entry 0 is this cast's request. The test stops if there
    // is none, as the fields below would hold nothing useful.
    ASSERT_TRUE(m_effects.GetQueued(0, &request));
    EXPECT_STREQ(request.name, "com_doron00");
    EXPECT_FLOAT_EQ(request.scale[0], 0.8f);
    EXPECT_FLOAT_EQ(request.position[1], 0.5f);
}

} // namespace
