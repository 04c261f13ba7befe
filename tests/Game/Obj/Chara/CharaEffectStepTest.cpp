// The effects step: looping attached effects kept to their end frame and started again each loop, the
// four screen loops, the cap of 32 tracked attached effects, one-shots far from the camera, sustained
// effects claimed or released with the action, and the bosses' phase-named effects.
#include "Game/Camera/ActCamera.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Game/Scene/FieldCtrl.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tools/datakit/BossDataWriter.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A motion-action record whose effect lists the test fills.
struct EffectLists {
    std::vector<std::uint8_t> screens, attached;
    std::uint32_t screenCount = 0, attachedCount = 0;
    sAnimVarRecord record{};

    // Copies raw bytes into a record that starts at base. It does not grow the buffer, so the
    // caller must resize first.
    static void Put(std::vector<std::uint8_t>& out, std::size_t base, std::size_t offset, const void* v,
                    std::size_t n) {
        std::memcpy(out.data() + base + offset, v, n);
    }
    // Appends one 128-byte screen record: start frame at byte 4, end frame at 8, name from 12. The
    // resize fills new bytes with zero, so a name cut at 63 characters still ends in a null and
    // the fields not written here read as 0.
    void Screen(float frame, float end, const char* name) {
        const std::size_t base = screens.size();
        screens.resize(base + 128);
        Put(screens, base, 4, &frame, 4);
        Put(screens, base, 8, &end, 4);
        std::strncpy(reinterpret_cast<char*>(screens.data() + base + 12), name, 63);
        ++screenCount;
    }
    void Attached(float frame, float end, const char* name) {
        const std::size_t base = attached.size();
        attached.resize(base + 172);
        // Both fields must be written as -1, because the zero fill of the resize would otherwise
        // leave them naming index 0.
        const std::int32_t part = -1, enemy = -1;
        Put(attached, base, 4, &frame, 4);
        Put(attached, base, 8, &end, 4);
        std::strncpy(reinterpret_cast<char*>(attached.data() + base + 12), name, 63);
        Put(attached, base, 76, &part, 4);
        Put(attached, base, 168, &enemy, 4);
        ++attachedCount;
    }
    // The record keeps raw pointers into the two vectors. Bind only after the last record is
    // added, since a later append may move the storage and leaves the counts stale, and keep the
    // lists alive while the character steps.
    const sAnimVarRecord* Bind() {
        record.array[kMotListScreenEffect] = {screenCount, screens.data()};
        record.array[kMotListAttachEffect] = {attachedCount, attached.data()};
        return &record;
    }
};

template <class Base> class Stepper : public Base {
public:
    Stepper() { this->ResetData(); }
    ~Stepper() override { this->Exit(); }
    // Runs one effect step over the frames from prev to now, with no motion playing. A record
    // starts when its frame falls in that span, and a prev greater than now stands for the motion
    // wrapping round to its next loop.
    void Step(float prev, float now) {
        this->m_motFramePrev = prev;
        this->m_motFrame = now;
        this->UpdateEffect();
    }
};
using StepChara = Stepper<CActCharacter>;

class EffectStep : public testing::Test {
protected:
    void SetUp() override {
        // Names must be registered before a character asks for them. A negative result means the
        // test data was not taken, and no later count would mean anything.
        ASSERT_GE(rig.Register({fxgametest::Named("fx_loop"), fxgametest::Named("fx_once"),
                                fxgametest::Named("fx_scr"), fxgametest::Named("aura"),
                                fxgametest::Named("boss_phase01_aura"), fxgametest::Named("boss_phase02_aura")}),
                  0);
        control.Init();
        camera.Init();
        camera.SetView({0, 1, -5, 1}, {0, 1, 0, 1}, {0, 1, 0, 0});
        control.m_pCamera = control.m_pRequestCamera = &camera;
    }
    void TearDown() override { control.Exit(); }
    fxgametest::ControllerRig rig;
    CCameraCtrl control;
    CActCamera camera;
};

TEST_F(EffectStep, aLoopEndsAtItsEndFrameAndStartsAgainInTheNextLoop) {
    StepChara c;
    c.m_motEndFrame = 30.0f;
    EffectLists lists;
    // Starts at 2 and ends at 20 in a motion of 30 frames: the span 0 to 5 starts it, 5 to 19
    // leaves it running, and 19 to 21 passes the end frame.
    lists.Attached(2.0f, 20.0f, "fx_loop");
    c.m_pMotionAction = lists.Bind();
    c.Step(0.0f, 5.0f);
    ASSERT_EQ(c.m_effectCount, 1);
    // m_effectSlot is indexed by the record's place in the list and gives the index into
    // m_effectHandle. A slot of -1 means the record has nothing running and may start again.
    const EffectHandle first = c.m_effectHandle[c.m_effectSlot[0]];
    EXPECT_TRUE(rig.ctrl.IsEffectActive(first));
    c.Step(5.0f, 19.0f);
    EXPECT_EQ(c.m_effectCount, 1);
    c.Step(19.0f, 21.0f);
    EXPECT_EQ(c.m_effectCount, 0);
    EXPECT_EQ(c.m_effectSlot[0], -1);
    // The wrap from 21 to 1 has not reached frame 2, so nothing starts yet. The next span, 1 to 3,
    // crosses it and starts the loop a second time.
    c.Step(21.0f, 1.0f);
    EXPECT_EQ(c.m_effectCount, 0);
    c.Step(1.0f, 3.0f);
    EXPECT_EQ(c.m_effectCount, 1);
    // Leaving the action ends it.
    c.LeaveAction(0, 0, 1, 0);
    EXPECT_EQ(c.m_effectCount, 0);
}

TEST_F(EffectStep, aFifthScreenLoopEndsTheFour) {
    StepChara c;
    EffectLists lists;
    // The loops start at frames 1 to 5 and, with an end of -1, have no end frame of their own. The
    // span 0 to 4.5 starts four and fills the table; 4.5 to 5.5 brings the fifth.
    for (int i = 1; i <= 5; ++i) {
        lists.Screen(static_cast<float>(i), -1.0f, "fx_scr");
    }
    c.m_pMotionAction = lists.Bind();
    c.Step(0.0f, 4.5f);
    EXPECT_EQ(c.m_loopEffectNum, 4);
    const EffectHandle oldest = c.m_loopEffect[0];
    c.Step(4.5f, 5.5f);
    EXPECT_EQ(c.m_loopEffectNum, 1);
    rig.Frame();
    EXPECT_FALSE(rig.ctrl.IsEffectActive(oldest));
    // The fifth record has index 4 and now sits in place 0, because the four before it were
    // cleared and the table fills from the start again.
    EXPECT_EQ(c.m_loopEffectSlot[4], 0);
}

TEST_F(EffectStep, aLoopPastThirtyTwoTrackedIsNotStarted) {
    StepChara c;
    EffectLists lists;
    // The <= is deliberate: it adds 33 records, one more than the cap, all due on the same frame.
    // The last, at index 32, must get neither a slot nor a live effect.
    for (int i = 0; i <= kCharaEffectCount; ++i) {
        lists.Attached(1.0f, -1.0f, "fx_loop");
    }
    c.m_pMotionAction = lists.Bind();
    c.Step(0.0f, 2.0f);
    EXPECT_EQ(c.m_effectCount, kCharaEffectCount);
    EXPECT_EQ(c.m_effectSlot[kCharaEffectCount], -1);
    EXPECT_EQ(rig.ctrl.GetLiveCount(), kCharaEffectCount);
}

TEST_F(EffectStep, aOneShotIsNotMadeWithTheCameraAHundredUnitsAway) {
    // One distance on each side of the limit of 100, measured along z from the origin. Each pass
    // uses a new character, so nothing carries over but the rig.
    for (const float distance : {99.0f, 101.0f}) {
        StepChara c;
        EffectLists lists;
        lists.Attached(1.0f, -2.0f, "fx_once");
        c.m_pMotionAction = lists.Bind();
        camera.SetView({0, 0, -distance, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
        // The controller is shared by both passes and the first pass's effect may still be alive,
        // so the test compares the change in the count, not the count itself.
        const std::int32_t before = rig.ctrl.GetLiveCount();
        c.Step(0.0f, 2.0f);
        EXPECT_EQ(rig.ctrl.GetLiveCount() - before, distance < 100.0f ? 1 : 0) << distance;
        // An end of -2 marks a one-shot, which is not tracked: even when it is made, the count of
        // held effects stays 0.
        EXPECT_EQ(c.m_effectCount, 0);
    }
}

TEST_F(EffectStep, aSustainedEffectOutlivesItsActionOnlyWhenClaimed) {
    for (const bool claimed : {true, false}) {
        StepChara c;
        EffectLists first;
        first.Attached(1.0f, -3.0f, "aura");
        c.m_pMotionAction = first.Bind();
        c.Step(0.0f, 2.0f);
        ASSERT_EQ(c.m_loopEffect2Num, 1);
        const EffectHandle handle = c.m_loopEffect2[0].handle;
        c.LeaveAction(0, 0, 1, 0);
        // Leaving the action does not end a sustained effect. It only marks the entry with state
        // 1, and the next action's first step decides whether it stays.
        EXPECT_EQ(c.m_loopEffect2[0].state, 1);
        EffectLists next;
        // A claim is a record with start frame -3 and the same name. The claimed pass keeps the
        // very same handle, so the effect was not restarted; in the other pass the names differ
        // and the entry is released to -1.
        next.Attached(-3.0f, claimed ? -3.0f : -2.0f, claimed ? "aura" : "other");
        c.m_pMotionAction = next.Bind();
        c.Step(0.0f, 1.0f);
        EXPECT_EQ(c.m_loopEffect2Num, claimed ? 1 : 0);
        EXPECT_EQ(c.m_loopEffect2[0].handle, claimed ? handle : -1);
    }
}

using StepBoss = Stepper<CActBossZudize>;

TEST_F(EffectStep, aBossPlaysAPhasesEffectOnlyInThatPhaseAndEndsItWithThePhase) {
    StepBoss boss;
    const auto file = datakit::BuildBossData({{1, 50}, {1, 20}, {0, 0}}, {});
    boss.SetCharaId(96);
    ASSERT_TRUE(boss.BindBossData(file.data(), file.size(), kBossDataFileBase + 96));
    boss.SetMaxVitality(100.0f);
    boss.SetVitality(100.0f);
    EffectLists lists;
    // Modes count from 0, so phase01 belongs to mode 1. At full vitality the boss is in mode 0 and
    // only the plain aura starts.
    lists.Attached(1.0f, -3.0f, "boss_phase01_aura");
    lists.Attached(1.0f, -3.0f, "aura");
    boss.m_pMotionAction = lists.Bind();
    boss.Step(0.0f, 2.0f);
    EXPECT_EQ(boss.m_loopEffect2Num, 1);
    EXPECT_STREQ(boss.m_loopEffect2[0].name, "aura");
    // Leaves 40 of 100, below the first phase's 50 but above the second's 20, so the mode becomes
    // 1.
    boss.AddVitality(-60.0f);
    boss.UpdatePhase();
    ASSERT_EQ(boss.GetBossMode(), 1);
    // Now both start (sustained effects start whenever their frame comes round).
    boss.Step(0.0f, 2.0f);
    // The aura of the first step is still held, and this step adds the phase effect and a second
    // aura: 1 + 2 = 3. Ending phase 1 then takes away one and leaves the two auras.
    EXPECT_EQ(boss.m_loopEffect2Num, 3);
    // The phase named in the effect ends with its phase.
    boss.AddVitality(-100.0f);
    boss.UpdatePhase();
    ASSERT_EQ(boss.GetBossMode(), 2);
    EXPECT_EQ(boss.m_loopEffect2Num, 2);
    for (const SustainedEffect& e : boss.m_loopEffect2) {
        EXPECT_EQ(std::strstr(e.name, "phase01"), nullptr);
    }
}

} // namespace

namespace {

// The memory regions the field's heap block comes from.
struct Regions {
    Regions() {
        Vyxlib::InitMemoryTrack();
        // The shift is set before Init, and put back to 0 after Exit so that it does not reach
        // later tests in the same process.
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
    }
    ~Regions() {
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
};

// The sample stage's floor, walls, gate and water strip (y -0.5 over x -20..-10) as the field.
struct WaterField {
    // Must stay the first member: members are built in order and destroyed in reverse, so the
    // regions exist before the field is set up and outlast everything that uses them.
    Regions regions;
    datakit::Bytes floor = sampledata::StageFloorBlock(), wall = sampledata::StageWallBlock(),
                   gate = sampledata::StageSwitchBlock(), water = sampledata::StageWaterBlock();
    CFieldTouch touch;
    CFieldCtrl ctrl;
    bool ready = false;
    WaterField() {
        // The position in this array tells which part a block is, so the order floor, wall, gate,
        // water matters.
        const FieldTouchBlock blocks[kFieldPartCount] = {
            {floor.data(), floor.size()}, {wall.data(), wall.size()}, {gate.data(), gate.size()},
            {water.data(), water.size()}};
        ready = touch.Setup(blocks);
        ctrl.Init(&touch);
    }
    ~WaterField() {
        // The controller was given a pointer to touch, so it is shut down before touch is
        // released.
        ctrl.Exit();
        touch.Release();
    }
};

TEST_F(EffectStep, dustOnWaterBecomesASplashAtTheSurface) {
    ASSERT_GE(rig.Register({fxgametest::Named("com_water01")}, 14091), 0);
    WaterField field;
    ASSERT_TRUE(field.ready);
    // Only the splash is in the effect data: a live effect is the water variant.
    for (const float x : {-15.0f, 5.0f}) {
        StepChara c;
        c.SetPos({x, 0.0f, 0.0f, 1.0f});
        EffectLists lists;
        lists.Attached(1.0f, -2.0f, "com_smoke01");
        c.m_pMotionAction = lists.Bind();
        // The camera moves along with the character and stays about 5 units away, well inside the
        // one-shot limit of 100, so only the water decides the result.
        camera.SetView({x, 1, -5, 1}, {x, 1, 0, 1}, {0, 1, 0, 0});
        const std::int32_t before = rig.ctrl.GetLiveCount();
        c.Step(0.0f, 2.0f);
        EXPECT_EQ(rig.ctrl.GetLiveCount() - before, x < -10.0f ? 1 : 0) << x;
    }
}

TEST_F(EffectStep, oneRippleFollowsAStillCharacterInWaterNearTheCamera) {
    ASSERT_GE(rig.Register({fxgametest::Named("com_water_ntl")}, 14091), 0);
    WaterField field;
    ASSERT_TRUE(field.ready);
    StepChara c;
    EffectLists lists;
    // The lists are empty, so the motion itself starts nothing and the one live effect counted
    // below can only be the ripple.
    c.m_pMotionAction = lists.Bind();
    c.m_groundAttr = 5;
    c.SetPos({-15.0f, 0.0f, 0.0f, 1.0f});
    camera.SetView({-15, 1, -5, 1}, {-15, 1, 0, 1}, {0, 1, 0, 0});
    c.Step(0.0f, 1.0f);
    EXPECT_EQ(c.m_rippleHandle, -1); // it has just come
    // The position is the same as in the step before, so the character now counts as still and the
    // ripple starts.
    c.Step(1.0f, 2.0f);
    const EffectHandle ripple = c.m_rippleHandle;
    ASSERT_GE(ripple, 0);
    c.Step(2.0f, 3.0f);
    EXPECT_EQ(c.m_rippleHandle, ripple);
    EXPECT_EQ(rig.ctrl.GetLiveCount(), 1);
    // A step away ends it; so does a camera farther than 8.
    c.SetPos({-14.0f, 0.0f, 0.0f, 1.0f});
    c.Step(3.0f, 4.0f);
    EXPECT_EQ(c.m_rippleHandle, -1);
    // Still in the strip and not moved since the last step, so a new ripple begins. The camera
    // then goes back to z -9, which puts it about 9.1 away instead of 5.2.
    c.Step(4.0f, 5.0f);
    EXPECT_GE(c.m_rippleHandle, 0);
    camera.SetView({-15, 1, -9, 1}, {-15, 1, 0, 1}, {0, 1, 0, 0});
    c.Step(5.0f, 6.0f);
    EXPECT_EQ(c.m_rippleHandle, -1);
}

} // namespace
