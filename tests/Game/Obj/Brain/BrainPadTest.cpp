// The pad brain over scripted pad frames: what each frame's buttons and sticks make the character do.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tools/datakit/AIFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Vyxlib;


// A player body that records the commands it is given and takes none of them into its action machine.
class PadPlayer : public CActPlayable {
public:
    PadPlayer() { ResetData(); }
    ~PadPlayer() override { Exit(); }

    void CommandMove(const Vector4& d) override {
        moves.push_back(d);
        Log("move");
    }
    bool CommandMoveStart() override { return Log("movestart"); }
    bool CommandAction2() override { return Log("dash"); }
    bool CommandStep() override { return Log("step"); }
    bool CommandJump(bool) override { return Log("jump"); }
    bool CommandHold(std::int32_t input) override { return Log("hold" + std::to_string(input)); }
    // The attempt is logged whether or not it is taken, so Did("atk0") shows that the brain asked,
    // not that the body accepted.
    bool CommandAttack(std::int32_t kind) override {
        Log("atk" + std::to_string(kind));
        return attackTaken;
    }
    bool CommandFlag8() override {
        Log("lockon");
        return false;
    }
    bool CommandHishou() override {
        Log("entry");
        return entryTaken;
    }
    bool CommandGuard() override { return Log("special"); }
    // The refusal is fixed, which is what lets the left trigger test reach the action tried after
    // this one.
    bool CommandKachidoki() override {
        Log("gauge");
        return false;
    }
    bool CommandAppeal() override { return Log("appeal"); }
    bool CommandInteract() override { return Log("item"); }
    bool StartRankAttack() override { return Log("rank"); }
    void StartHisyo(std::int32_t kind) override { Log("art" + std::to_string(kind)); }
    float ScapegoatWait() const { return m_warpTime; }
    bool CommandStruggle(float amount) override {
        struggles.push_back(amount);
        return Log("struggle");
    }
    void RequestTenshin() override { Log("transform"); }
    // Leaves the request untouched and answers from the set alone, so a kind counts as a combo
    // just when the test lists it.
    bool SearchComboAttack(std::int32_t kind, ComboRequest*) const override { return combos.count(kind) != 0; }
    float GetCancelWindowSpan() const override { return window; }
    // On the ground state 0 is the one that answers true, in the air state 1. Flipping `ground`
    // therefore moves the body between the two without running its action machine.
    bool IsMoveState(std::int32_t state) const override { return state == (ground ? 0 : 1); }
    std::int32_t GetScore() const override { return score; }

    // Returns true so that a command can log itself and report success in one return statement.
    bool Log(const std::string& what) {
        log.push_back(what);
        return true;
    }
    // Compares whole entries, so "atk1" is not found in a log that holds "atk12".
    bool Did(const std::string& what) const {
        for (const std::string& entry : log) {
            if (entry == what) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> log;
    std::vector<Vector4> moves;
    std::vector<float> struggles;
    std::set<std::int32_t> combos;
    float window = -1.0f;
    bool ground = true;
    bool attackTaken = true;
    bool entryTaken = false;
    std::int32_t score = 0;
};

// The brain and the player point at each other. TearDown takes the brain out of the player first,
// because the brain, declared later, is destroyed before the player. The pad work is shared by the
// process, so it is reset on both sides of a test.
class PadBrain : public testing::Test {
protected:
    void SetUp() override {
        ResetPadWork();
        brain.Init();
        brain.AttachPlayable(&player);
        player.SetBrainPtr(&brain);
    }
    void TearDown() override {
        player.SetBrainPtr(nullptr);
        ResetPadWork();
    }

    // One update with `held` down (pressed: what was not down at the last frame).
    void Frame(std::uint32_t held, float step = 1.0f) {
        // Only new buttons count as pressed: after a frame with LB, a frame with LB and X reports
        // X as pressed and both as held. A test that wants a second press of the same button has
        // to release it with a frame in between.
        SetPadPressed(held & ~m_lastHeld);
        SetPadHeld(held);
        m_lastHeld = held;
        // Did therefore speaks about the latest update alone. The moves and struggles lists are
        // not cleared here and grow until a test empties them.
        player.log.clear();
        brain.Think(player, step);
    }
    void Frames(std::uint32_t held, int count) {
        for (int i = 0; i < count; ++i) {
            Frame(held);
        }
    }

    PadPlayer player;
    CBrainPad brain;
    std::uint32_t m_lastHeld = 0;
};

TEST_F(PadBrain, theStickMovesOnlyPastItsDeadZoneAndTurnsRelativeToTheCamera) {
    struct Row {
        float x, y;
        bool moves;
        float heading; // relative to the camera's view direction
    };
    constexpr float kPi = std::numbers::pi_v<float>;
    // The first row has a length of about 0.41 and still does not move, while 0.3 on one axis
    // does, so the dead zone applies to each axis and not to the length of the stick vector.
    const Row rows[] = {
        {0.29f, 0.29f, false, 0.0f},
        {0.3f, 0.0f, true, std::atan2(-0.3f, -0.0f)},
        {0.0f, -1.0f, true, 0.0f}, // up (the input layer's y is negative up): away from the camera
        {0.0f, 1.0f, true, kPi},
    };
    CCameraCtrl cameras;
    // The control is not handed to the brain anywhere in this test; creating and initialising it
    // is enough for the brain to turn the stick by its camera.
    cameras.Init();
    cameras.GetCamera()->SetEye(Vector4{0.0f, 2.0f, 0.0f, 1.0f});
    cameras.GetCamera()->SetTarget(Vector4{10.0f, 2.0f, 0.0f, 1.0f}); // looking along +x
    cameras.GetCamera()->Flip();
    // The arguments are x and then z, so yaw 0 looks along +z and this view along +x has yaw pi/2.
    // Stick up adds 0 and gives the move (1, 0) in x and z; stick right adds -pi/2 and gives (0,
    // 1).
    const float cameraYaw = std::atan2(10.0f, 0.0f);
    for (const Row& row : rows) {
        player.moves.clear();
        SetPadStickFloats(row.x, row.y, 0.0f, 0.0f);
        Frame(0);
        // Has to be an ASSERT, since moves[0] is read below and an empty list would make that read
        // invalid.
        ASSERT_EQ(!player.moves.empty(), row.moves) << row.x << "," << row.y;
        if (row.moves) {
            EXPECT_TRUE(player.Did("movestart"));
            const float heading = cameraYaw + row.heading;
            // Sine and cosine form a vector of length 1, so the stick at 0.3 is expected to give
            // the same length of move as the stick at full tilt.
            EXPECT_NEAR(player.moves[0].x, std::sin(heading), 1e-5f) << row.x << "," << row.y;
            EXPECT_NEAR(player.moves[0].z, std::cos(heading), 1e-5f) << row.x << "," << row.y;
            EXPECT_NEAR(brain.GetCameraYaw(), cameraYaw, 1e-5f);
        }
    }
    cameras.Exit();
}

TEST_F(PadBrain, aCommonEnemyBodyDashesWithTheStick) {
    // Replaces the attachment made in SetUp. The stick then logs a dash where the player
    // attachment logs a move start; the move itself goes out either way.
    brain.AttachZako(&player);
    EXPECT_EQ(brain.GetState(), kPadStateZako);
    SetPadStickFloats(0.0f, -1.0f, 0.0f, 0.0f);
    Frame(0);
    EXPECT_TRUE(player.Did("dash"));
    EXPECT_FALSE(player.Did("movestart"));
    EXPECT_TRUE(player.Did("move"));
}

TEST_F(PadBrain, theStickLeansADashingBodyTowardItsTurn) {
    struct Row {
        float x, y;
        bool dashing;
        std::int32_t state; // the lean state after one update
    };
    const Row rows[] = {
        {1.0f, 0.0f, true, 2},  // a quarter turn one way
        {-1.0f, 0.0f, true, 1}, // and the other
        {0.0f, -1.0f, true, 0}, // straight on: no side
        {1.0f, 0.0f, false, 0}, // walking does not lean
    };
    for (const Row& row : rows) {
        // Lean, command bit, heading and action are set afresh so that a row does not inherit the
        // side of the row before it. With the heading at 0, the stick direction alone decides the
        // turn.
        player.ResetLean();
        player.m_cmdMask = 0;
        player.m_vRot.y = 0.0f;
        player.m_actKind = row.dashing ? kActAction2 : 0;
        player.m_actNo = row.dashing ? 1 : 0;
        SetPadStickFloats(row.x, row.y, 0.0f, 0.0f);
        Frame(0);
        EXPECT_EQ(player.GetLeanState(), row.state) << row.x << "," << row.y;
        // The command bit follows the dash and not the side: the straight row expects the bit to
        // be set although its lean state is 0.
        EXPECT_EQ((player.m_cmdMask & kCmdLean) != 0, row.dashing) << row.x << "," << row.y;
    }
}

TEST_F(PadBrain, pressesWithinTheGapCountUpAndTryTheComboKindAtTheThreshold) {
    player.window = 25.0f; // threshold 2
    player.combos = {12};
    struct Press {
        int gap; // updates before the press
        std::int32_t count;
        const char* attack;
    };
    // With a threshold of 2, the first press gives the plain attack 0, and the second and third
    // both try combo kind 12. The gap of 30 is too long, so that press counts as 1 again and falls
    // back to attack 0.
    const Press presses[] = {{0, 1, "atk0"}, {20, 2, "atk12"}, {20, 3, "atk12"}, {30, 1, "atk0"}};
    for (const Press& press : presses) {
        // Two updates of each gap are made elsewhere: the release that ends the previous round and
        // the press itself. A gap of 20 is thus 1 release, 18 idle updates and the press on the
        // 20th.
        Frames(0, press.gap >= 2 ? press.gap - 2 : 0);
        Frame(kPadButtonX);
        EXPECT_EQ(brain.GetCountX(), press.count) << press.gap;
        EXPECT_TRUE(player.Did(press.attack)) << press.gap;
        Frame(0);
    }
}

TEST_F(PadBrain, theComboThresholdFollowsTheCancelWindow) {
    struct Row {
        float window;
        std::int32_t pressesToCombo;
    };
    // A window of 25 lowers the threshold to 2; 0, -1 and 39 leave it at 3, so values on either
    // side of the useful window have the same effect.
    for (const Row row : {Row{25.0f, 2}, Row{0.0f, 3}, Row{-1.0f, 3}, Row{39.0f, 3}}) {
        // A new brain for each window starts with no presses counted. It is driven by hand because
        // Frame would run the fixture's own brain.
        CBrainPad pad;
        pad.AttachPlayable(&player);
        player.window = row.window;
        player.combos = {12};
        std::int32_t comboAt = 0;
        // Stops at the first press that gives the combo, or after four. If none does, comboAt
        // stays 0 and matches no row.
        for (std::int32_t press = 1; press <= 4 && comboAt == 0; ++press) {
            SetPadPressed(kPadButtonX);
            SetPadHeld(kPadButtonX);
            player.log.clear();
            pad.Think(player, 1.0f);
            if (player.Did("atk12")) {
                comboAt = press;
            }
            SetPadPressed(0);
            SetPadHeld(0);
            pad.Think(player, 1.0f);
        }
        EXPECT_EQ(comboAt, row.pressesToCombo) << row.window;
    }
}

TEST_F(PadBrain, anActionChangeResetsLongRunsToOneAndShortOnesToZero) {
    struct Row {
        int presses;
        std::int32_t after;
    };
    for (const Row row : {Row{2, 1}, Row{3, 1}, Row{1, 0}}) {
        // Init takes the count back to the start for each row. Without it the single press of the
        // last row could add to the count left by the row before and end at 1 instead of 0.
        brain.Init();
        brain.AttachPlayable(&player);
        for (int i = 0; i < row.presses; ++i) {
            Frame(kPadButtonY);
            Frame(0);
        }
        // A changed action count is how the brain notices a new action. Two or three presses then
        // drop to 1, and a single press drops to 0.
        ++player.m_actCount;
        Frame(0);
        EXPECT_EQ(brain.GetCountY(), row.after) << row.presses;
    }
}

TEST_F(PadBrain, bJumpsOnAQuickReleaseAndDashesWhenHeldLong) {
    struct Row {
        bool ground;
        int heldUpdates;
        bool dash;
        bool jumpOnRelease;
    };
    // Six updates are still short enough for a jump on release, while ten have already turned into
    // a dash. The limit lies between these two; the rows do not fix it exactly.
    for (const Row row : {Row{true, 6, false, true}, Row{true, 10, true, false}}) {
        brain.Init();
        brain.AttachPlayable(&player);
        player.ground = row.ground;
        Frame(kPadButtonB);
        EXPECT_TRUE(brain.IsJumpPending());
        EXPECT_FALSE(player.Did("jump")) << "the decision waits";
        bool dashed = false;
        // Starts at 1 because the press above was already the first held update. The dash is
        // collected over the loop, since each Frame clears the log.
        for (int i = 1; i < row.heldUpdates; ++i) {
            Frame(kPadButtonB);
            dashed = dashed || player.Did("dash");
        }
        EXPECT_EQ(dashed, row.dash) << row.heldUpdates;
        // This release also leaves the last held buttons at 0, so B in the next row is a new
        // press.
        Frame(0);
        EXPECT_EQ(player.Did("jump"), row.jumpOnRelease) << row.heldUpdates;
        EXPECT_FALSE(brain.IsJumpPending());
    }
}

TEST_F(PadBrain, bInTheAirJumpsAtOnceAndHeldDashes) {
    // In the air there is no choice to wait for: the press jumps at once, nothing stays pending,
    // and the next held update already dashes.
    player.ground = false;
    Frame(kPadButtonB);
    EXPECT_TRUE(player.Did("jump"));
    EXPECT_FALSE(brain.IsJumpPending());
    Frame(kPadButtonB);
    EXPECT_TRUE(player.Did("dash"));
}

TEST_F(PadBrain, aTakenEntryCommandStopsTheJump) {
    // With the default refusal, the same press on the ground leaves a jump pending. Taking the
    // entry command is the one difference here.
    player.entryTaken = true;
    Frame(kPadButtonB);
    EXPECT_TRUE(player.Did("entry"));
    EXPECT_FALSE(brain.IsJumpPending());
}

TEST_F(PadBrain, lbWithAButtonAtARankGivesAnArtAndAtRankZeroTransforms) {
    player.score = 1000; // rank 1
    Frame(kPadButtonLB);
    // LB goes down one update earlier, so X is the new press while LB is merely held. That
    // combination selects the art.
    Frame(kPadButtonLB | kPadButtonX);
    EXPECT_TRUE(player.Did("art0"));
    EXPECT_TRUE(player.Did("atk0")) << "the X attack goes out in the same update";
    EXPECT_FALSE(player.Did("transform"));
    Frame(0);
    // One point below the first threshold gives rank 0, where LB alone asks for the
    // transformation. The release above makes this LB a new press.
    player.score = 999;
    Frame(kPadButtonLB);
    EXPECT_TRUE(player.Did("transform"));
}

TEST_F(PadBrain, yUsesANinjaItemInsteadOfItsAttack) {
    struct Row {
        std::int32_t item;
        bool used;
    };
    for (const Row row : {Row{12, true}, Row{8, false}, Row{19, false}, Row{-1, false}}) {
        // Clears the item of the previous row before the next one is set. Of the four values just
        // 12 is used up by Y; with 8, 19 and -1 the press goes out as attack 1.
        player.ClearHitReactId();
        player.SetHitReactId(row.item, true);
        Frame(kPadButtonY);
        EXPECT_EQ(player.Did("item"), row.used) << row.item;
        EXPECT_EQ(player.Did("atk1"), !row.used) << row.item;
        Frame(0);
    }
}

TEST_F(PadBrain, theLeftTriggerFallsBackFromTheGaugeActionToTheSpecialAttack) {
    // PadPlayer refuses the gauge action each time, so one press shows both the attempt and the
    // fallback. What happens when the gauge action is taken is not covered here.
    Frame(kPadButtonLT);
    EXPECT_TRUE(player.Did("gauge"));
    EXPECT_TRUE(player.Did("rank")) << "the gauge action was refused";
}

// The scapegoat escape puts the brain in its wait (state 8); Y ends the wait at the character's next
// step, and the vanish gives the pad back.
TEST_F(PadBrain, theScapegoatEscapeWaitsInStateEightUntilY) {
    // PadPlayer does not override this command, so the real escape runs. It reaches the brain
    // through the pointer that SetUp gave the player.
    player.CommandVanishEscape();
    EXPECT_EQ(brain.GetState(), kPadStateScapegoat);
    EXPECT_FLOAT_EQ(player.ScapegoatWait(), 1.0f);
    Frame(kPadButtonX);
    EXPECT_FALSE(player.Did("atk0")) << "no attacks while waiting";
    Frame(kPadButtonY);
    // Y does not end the wait itself but cuts the remaining time from 1 to 0.001, so that the
    // character's next step runs it out.
    EXPECT_FLOAT_EQ(player.ScapegoatWait(), 0.001f);
    // Called by hand because Frame updates the brain and not the character. Until this step the
    // brain stays in its waiting state.
    player.UpdateVanishEscape();
    EXPECT_EQ(brain.GetState(), kPadStateFull);
    Frame(kPadButtonX);
    EXPECT_TRUE(player.Did("atk0"));
}

TEST_F(PadBrain, theRightTriggerReleaseClearsTheLockOnWithoutAFollowTarget) {
    PadPlayer enemy;
    player.SetLockOnTarget(&enemy);
    CCameraCtrl cameras;
    // The control is given no target to follow, which is the condition this test depends on: the
    // release can clear a lock-on but has nothing to search from.
    cameras.Init();
    Frame(kPadButtonRT);
    EXPECT_EQ(player.GetLockOnTarget(), &enemy) << "only the release counts";
    Frame(0);
    EXPECT_EQ(player.GetLockOnTarget(), nullptr);
    EXPECT_FALSE(player.Did("lockon"));
    Frame(kPadButtonRT);
    Frame(0);
    EXPECT_EQ(player.GetLockOnTarget(), nullptr) << "without a follow target nothing is searched";
    cameras.Exit();
}

TEST_F(PadBrain, theStepAndTheAppealAndTheHoldsGoOutOnTheirButtons) {
    Frame(kPadButtonA | kPadUp);
    EXPECT_TRUE(player.Did("step"));
    EXPECT_TRUE(player.Did("appeal"));
    // The X hold counts once an action changed with X down, until X is let go.
    Frame(kPadButtonX);
    // Raising the action count while X is down marks the hold as valid, and the next held update
    // sends hold 0 together with attack 14. After a release the same two X updates send no hold,
    // because no action changed in between.
    ++player.m_actCount;
    Frame(kPadButtonX);
    EXPECT_TRUE(player.Did("hold0"));
    EXPECT_TRUE(player.Did("atk14"));
    Frame(0);
    Frame(kPadButtonX);
    Frame(kPadButtonX);
    EXPECT_FALSE(player.Did("hold0")) << "released since the last action change";
}

TEST_F(PadBrain, aBoundCharacterStrugglesAndReturnsToItsState) {
    // Chosen so that the state to come back to is the common enemy one. A brain that fell back to
    // the full state after the struggle would fail the last check.
    brain.AttachZako(&player);
    player.SetStateBit(5, true, 100.0f);
    // The pad is still neutral on this update, so the first row below is compared with zero sticks
    // and no buttons.
    Frame(0);
    EXPECT_EQ(brain.GetState(), kPadStateStruggle);
    EXPECT_TRUE(player.struggles.empty()) << "the first update only notes the sticks";
    struct Row {
        std::uint32_t held;
        float amount;
    };
    // A press, a hold, two presses, both releases: 0.25 an edge, nothing for holding.
    const Row rows[] = {{kPadButtonB, 0.25f}, {kPadButtonB, 0.0f}, {kPadButtonB | kPadButtonX | kPadButtonA, 0.5f}, {0, 0.75f}};
    for (const Row& row : rows) {
        player.struggles.clear();
        Frame(row.held);
        // One command per update is expected even when the amount is 0, as in the row that just
        // holds B. The last row lets go of three buttons and gets 3 times 0.25, or 0.75.
        ASSERT_EQ(player.struggles.size(), 1u);
        EXPECT_FLOAT_EQ(player.struggles[0], row.amount) << row.held;
    }
    player.struggles.clear();
    // Compared with the neutral sticks before it, one axis moves by 0.5 and another by 2, which is
    // clamped to 1. The sum is 1.5, and no button edge adds to it.
    SetPadStickFloats(0.5f, 0.0f, 0.0f, 2.0f);
    Frame(0);
    EXPECT_FLOAT_EQ(player.struggles[0], 1.5f) << "stick moves, each clamped to 1";
    player.SetStateBit(5, false, 0.0f);
    Frame(0);
    EXPECT_EQ(brain.GetState(), kPadStateZako);
}

TEST_F(PadBrain, nothingRunsWithoutACharacterOrTimeOrWhileDisabled) {
    struct Row {
        bool link;
        float step;
        bool enabled;
    };
    // Each row breaks a single condition: no linked character, a time step too small to count, or
    // a disabled brain. X is pressed in all three, so an attack would be logged if that one
    // condition were ignored.
    for (const Row row : {Row{false, 1.0f, true}, Row{true, 0.000001f, true}, Row{true, 1.0f, false}}) {
        CBrainPad pad;
        if (row.link) {
            pad.AttachPlayable(&player);
        }
        pad.SetEnable(row.enabled);
        SetPadPressed(kPadButtonX);
        SetPadHeld(kPadButtonX);
        player.log.clear();
        pad.Think(player, row.step);
        EXPECT_TRUE(player.log.empty()) << row.link << row.step << row.enabled;
    }
}

TEST_F(PadBrain, theAttachOperationsSetTheStateThatSuitsTheBody) {
    // Starts from a state that no attachment sets, so the checks below show that attaching
    // replaces whatever was there.
    brain.SetState(kPadStateEvent);
    brain.AttachZakoPassive(&player);
    EXPECT_EQ(brain.GetState(), kPadStatePassive);
    Frame(kPadButtonX);
    EXPECT_TRUE(player.log.empty()) << "a passive body is not driven";
    brain.AttachCharacter(&player);
    EXPECT_EQ(brain.GetState(), kPadStateFull);
    brain.SetCharacter(&player);
    // Releases X first. Otherwise the next frame would hold it without a new press, and the empty
    // log could come from that instead of from the missing attachment.
    Frame(0);
    Frame(kPadButtonX);
    EXPECT_TRUE(player.log.empty()) << "a link alone commands nothing";
    EXPECT_EQ(brain.GetCharacter(), &player);
    EXPECT_TRUE(CBrainPad::IsLockOnTargetType(11));
    EXPECT_FALSE(CBrainPad::IsLockOnTargetType(5));
}

// A mounted ride thinks with its rider's brain: the ride takes the commands, the seated rider none, and
// the rider's own player moves (the rank attack behind LT) wait for the brain to come back.
TEST_F(PadBrain, aRideCarryingTheBoundBodyTakesItsCommandsAndThePlayerMovesWait) {
    PadPlayer ride;
    const std::uint32_t buttons = kPadButtonX | kPadButtonLT;
    // Set by hand because Frame passes the player to Think, and here the ride has to be passed.
    // The last held buttons therefore stay at 0, and the later Frame sees X and LT as new presses.
    SetPadPressed(buttons);
    SetPadHeld(buttons);
    brain.Think(ride, 1.0f);
    EXPECT_TRUE(ride.Did("atk0"));
    EXPECT_FALSE(ride.Did("rank"));
    EXPECT_TRUE(player.log.empty()) << "the seated rider is given nothing";
    // Thinking for the ride borrows the commands without changing the link, which is why the rider
    // can be driven again below without attaching anything.
    EXPECT_EQ(brain.GetCharacter(), &player);
    Frame(0);
    for (int i = 0; i < 30; ++i) {
        Frame(0);
    }
    Frame(buttons);
    EXPECT_TRUE(player.Did("atk0")) << "its own update commands the rider again";
    EXPECT_TRUE(player.Did("rank"));
}

TEST_F(PadBrain, aPathWalkWithoutAPathSetEndsAtOnce) {
    // No path set was loaded for this walk, so the first update finds nothing to follow. It
    // returns to the full state and keeps the walk as the previous state.
    brain.StartPath(PathFollowState{0, 0});
    EXPECT_EQ(brain.GetState(), kPadStateAutoMove);
    Frame(0);
    EXPECT_EQ(brain.GetState(), kPadStateFull);
    EXPECT_EQ(brain.GetPreviousState(), kPadStateAutoMove);
}

// Lock-on through the camera control's real searches over the registry's list: three enemies in a line
// across the view of a camera looking down +z.
class PadLockOn : public PadBrain {
protected:
    void SetUp() override {
        PadBrain::SetUp();
        // Tells the camera's search which casts qualify: those with vitality above 0. The setting
        // outlives the fixture, so TearDown replaces it with an empty one.
        SetCameraTargetServices({[](const CActCast& cast) { return cast.GetVitality() > 0.0f; }, nullptr});
        registry->Init();
        cameras.Init();
        view.Init();
        view.SetEye({0, 0.5f, -10, 1});
        view.SetTarget({0, 0.5f, 0, 1});
        view.SetViewMode(Vyxlib::kViewModeLookAt);
        view.CalcView();
        view.CalcProjection();
        view.Flip();
        view.SetEye({0, 0.5f, -10, 1});
        view.SetTarget({0, 0.5f, 0, 1});
        // The control works with the fixture's own view, so the searches use the eye and target
        // set above. TearDown calls Exit on the control while that view still exists.
        cameras.m_pCamera = &view;
        player.CreateCast(CastCreate{}, nullptr, 0);
        player.SetObjType(OBJ_TYPE_PLAYER);
        player.SetTeam(0);
        player.SetPos({0, 0, -8, 1});
        player.SetActive(1);
        cameras.SetTarget(static_cast<const CActCast*>(&player));
        cameras.SetCastRegistry(registry.get());
        // The enemies stand 10 in front of the eye, at x -3, 0 and 3, so the outer two lie about
        // 17 degrees to either side of the view line, with the player at z -8 between them and the
        // camera.
        const float xs[3] = {-3.0f, 0.0f, 3.0f};
        for (int i = 0; i < 3; ++i) {
            PadPlayer& e = enemies[i];
            e.CreateCast(CastCreate{}, nullptr, 0);
            e.SetObjType(OBJ_TYPE_CHARA2);
            e.SetTeam(1);
            e.SetMaxVitality(50.0f);
            e.SetVitality(50.0f);
            e.SetPos({xs[i], 0, 0, 1});
            e.SetActive(1);
            registry->RegistCast(&e);
        }
        registry->RegistCast(&player);
        registry->ResetRegist();
    }
    void TearDown() override {
        cameras.Exit();
        registry->Exit();
        SetCameraTargetServices({});
        PadBrain::TearDown();
    }
    // The target a d-pad press switches to from the middle enemy.
    CActCharacter* SwitchFromMiddle(std::uint32_t dpad) {
        // Sets the lock-on directly, so each call starts from the middle enemy whatever the last
        // one chose. The empty frame releases the d-pad, which makes the next one a new press.
        player.SetLockOnTarget(&enemies[1]);
        Frame(0);
        Frame(dpad);
        return player.GetLockOnTarget();
    }

    std::unique_ptr<CActCastThreadCtrl> registry = std::make_unique<CActCastThreadCtrl>();
    CCameraCtrl cameras;
    CActCamera view;
    PadPlayer enemies[3];
};

TEST_F(PadLockOn, theFirstTriggerReleaseLocksOnAndTheSecondLetsGo) {
    Frame(kPadButtonRT);
    Frame(0);
    CActCharacter* target = player.GetLockOnTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(player.Did("lockon"));
    // Any of the three will do: the test checks that the search found an enemy, not which one it
    // prefers.
    EXPECT_TRUE(target == &enemies[0] || target == &enemies[1] || target == &enemies[2]);
    Frame(kPadButtonRT);
    Frame(0);
    EXPECT_EQ(player.GetLockOnTarget(), nullptr);
}

TEST_F(PadLockOn, bothDpadSidesSwitchToTheRight) {
    CActCharacter* right = SwitchFromMiddle(kPadRight);
    CActCharacter* left = SwitchFromMiddle(kPadLeft);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_NE(right, left);
    EXPECT_NE(right, &enemies[1]);
    // Pressed alone, the two sides lead to different enemies. Pressed together they give the same
    // one as right alone, so right takes precedence.
    EXPECT_EQ(SwitchFromMiddle(kPadRight | kPadLeft), right);
}

// Leaving an attack the lock-on target is judged by the stage's copy (its own job changes it meanwhile):
// down there, the camera's search picks the next one and tells it its hit part through the outbox.
TEST_F(PadLockOn, leavingAnAttackJudgesTheLockOnTargetByTheStagesCopy) {
    CBrainScene scene;
    // The stage is a shared pointer to this local scene. It has to be set back to null before the
    // test returns, or it would point to an object that no longer exists.
    CBrainScene::SetStage(&scene);
    for (PadPlayer& e : enemies) {
        scene.Add(CBrainScene::Capture(&e));
    }
    player.SetLockOnTarget(&enemies[1]);
    // Changes the live enemy after its copy was taken. The first LeaveAction still sees vitality
    // 50 in the copy, keeps the target and sends nothing.
    enemies[1].SetVitality(0.0f);
    player.LeaveAction(kActAttack, 0, kActStand, 0);
    EXPECT_EQ(player.GetLockOnTarget(), &enemies[1]) << "alive when the copy was taken";
    EXPECT_EQ(player.GetOutboxCount(), 0);

    // Taking the copies again brings the vitality of 0 into the scene, and the same call now drops
    // the middle enemy and looks for another.
    scene.Clear();
    for (PadPlayer& e : enemies) {
        scene.Add(CBrainScene::Capture(&e));
    }
    player.LeaveAction(kActAttack, 0, kActStand, 0);
    CActCharacter* next = player.GetLockOnTarget();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, &enemies[1]) << "down in the copy";
    EXPECT_EQ(player.GetOutboxCount(), 1) << "the found one's hit part";
    player.FlushOutbox();

    // Left out of the copy (not active when it was taken), and without a follow target nothing is searched.
    scene.Clear();
    // Without copies the current target counts as gone, and without a follow target no replacement
    // can be found, so the lock-on ends up null.
    cameras.SetTarget(static_cast<const CActCast*>(nullptr));
    player.LeaveAction(kActAttack, 0, kActStand, 0);
    EXPECT_EQ(player.GetLockOnTarget(), nullptr);
    CBrainScene::SetStage(nullptr);
}

TEST(PadRank, theRankFollowsTheScoreThresholds) {
    // The steps are at 1000, 5000, 10000 and 20000, each reached exactly at its value: 999 is
    // still rank 0 and 1000 is rank 1. Rank 4 is the highest, so a million points give no more.
    const std::pair<std::int32_t, std::int32_t> rows[] = {{0, 0},    {999, 0},    {1000, 1},   {5000, 2},
                                                          {10000, 3}, {20000, 4}, {40000, 4}, {1000000, 4}};
    for (const auto& [score, rank] : rows) {
        EXPECT_EQ(CharaRankOfScore(score), rank) << score;
    }
}

} // namespace

namespace {

// The rules that act through a bound player character, and their states' ends.
class RulePlayer : public PadPlayer {
public:
    bool IsHishouJoinable() const override { return joinable; }
    bool JoinHishou() override { return Log("join"); }
    bool CommandHishouReady() override { return Log("ready"); }
    bool TryRideOn() override { return Log("rideon"); }
    bool joinable = false;
};

class PlayerRuleBrain : public CBrainAI {
public:
    // Enters a state without going through StartRule, so what the rule does on starting is skipped
    // and the next ThinkState runs the state itself.
    void ForceState(std::uint32_t state) { m_State = state; }
};

class PlayerRules : public testing::Test {
protected:
    // Rule i of the file has kind kKinds[i].
    static constexpr std::int32_t kKinds[] = {12, 16, 17, 28, 29, 30, 31, 39};
    void SetUp() override {
        datakit::AIFileContent content;
        for (const std::int32_t kind : kKinds) {
            content.rules.push_back(datakit::MakeAIRule(kind, 10));
        }
        file = datakit::BuildAIFile(content);
        rules.resize(content.rules.size() + 1);
        ASSERT_TRUE(CAIData::CreateAIData(file.data(), file.size(), &data, rules.data()));
        brain.Init();
        brain.AttachPlayable(&player);
        brain.SetAIData(&data, 0);
        player.SetBrainPtr(&brain);
        // Category 0 is the neutral starting point. The secret art rules refuse to start in
        // categories 5 and 15, so a test has to choose a busy category itself.
        player.SetActKind(0);
    }
    void TearDown() override { player.SetBrainPtr(nullptr); }
    // Starts the rule of `kind`.
    void Start(std::int32_t kind) {
        // Translates a rule kind into its index in the file. A kind missing from kKinds starts
        // nothing and reports nothing, so a new test has to add its kind there first.
        for (std::size_t i = 0; i < std::size(kKinds); ++i) {
            if (kKinds[i] == kind) {
                brain.StartRule(static_cast<std::int32_t>(i), false);
            }
        }
    }

    std::vector<std::uint8_t> file;
    std::vector<sAIRule> rules;
    CAIData data;
    RulePlayer player;
    PlayerRuleBrain brain;
};

struct ArtCase {
    std::int32_t kind;
    const char* art;
};

TEST_F(PlayerRules, secretArtKindsStartTheirArtOutsideCategories15And5) {
    // Kinds 28, 29 and 30 give arts 0, 1 and 2, and kind 31 gives art 0 again, so the art number
    // is not simply the kind minus 28.
    for (const ArtCase c : {ArtCase{28, "art0"}, ArtCase{29, "art1"}, ArtCase{30, "art2"}, ArtCase{31, "art0"}}) {
        player.log.clear();
        // Returns the brain to waiting after the previous case. Without it the check for
        // AI_STATE_WAIT below could still see the secret art state of the run before.
        brain.EndState();
        player.SetActKind(0);
        Start(c.kind);
        // Compares the whole log, so a second command sent along with the art would fail as well.
        EXPECT_EQ(player.log, (std::vector<std::string>{c.art})) << c.kind;
        EXPECT_EQ(brain.GetState(), AI_STATE_SECRET_ART) << c.kind;
        for (const std::int32_t busy : {5, 15}) {
            player.log.clear();
            brain.EndState();
            player.SetActKind(busy);
            Start(c.kind);
            EXPECT_TRUE(player.log.empty()) << c.kind << " in category " << busy;
            EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
        }
    }
}

TEST_F(PlayerRules, theSelectedAttackEndsOutsideCategory9AndTheTransformationAfter180) {
    Start(12);
    EXPECT_EQ(brain.GetState(), AI_STATE_SELECTED_ATTACK);
    // The state lasts as long as the body stays in category 9. Both halves are tested, because
    // leaving on the first update would otherwise look the same as leaving at the end.
    player.SetActKind(9);
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_SELECTED_ATTACK) << "still in its special";
    player.SetActKind(0);
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);

    Start(16);
    EXPECT_TRUE(player.Did("transform"));
    EXPECT_EQ(brain.GetState(), AI_STATE_TRANSFORM);
    int thinks = 0;
    // The cap of 400 turns a state that does not end into a failed check instead of an endless
    // loop. The counter equals the number of updates run, and up to two more than 180 are
    // accepted.
    for (; thinks < 400 && brain.GetState() == AI_STATE_TRANSFORM; ++thinks) {
        brain.ThinkState();
    }
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
    EXPECT_GE(thinks, 180) << "it holds for 180 frames";
    EXPECT_LE(thinks, 182);
}

TEST_F(PlayerRules, theFlyingSpecialIsJoinedWhenItCanBeOrEnteredAndEndsOutsideCategory15) {
    for (const bool joinable : {true, false}) {
        player.log.clear();
        player.joinable = joinable;
        // Matters just for the second pass: a body that can join sends "join" alone, while the
        // other has to have its entry taken before "ready" follows.
        player.entryTaken = true;
        Start(39);
        EXPECT_EQ(brain.GetState(), AI_STATE_HISHOU_JOIN);
        const std::vector<std::string> expected =
            joinable ? std::vector<std::string>{"join"} : std::vector<std::string>{"entry", "ready"};
        EXPECT_EQ(player.log, expected);
        player.SetActKind(15);
        brain.ThinkState();
        EXPECT_EQ(brain.GetState(), AI_STATE_HISHOU_JOIN);
        player.SetActKind(0);
        brain.ThinkState();
        EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
    }
}

TEST_F(PlayerRules, theVanishEntersTheRankedModeAndTheRideOnTriesOnlyWithoutARide) {
    // The play work is shared by the process, so its flags are saved before the vanish and put
    // back once the style has been checked. Other tests then see them as they were.
    const std::uint32_t flags = GetPlayWork().flagBits;
    Start(17);
    EXPECT_EQ(brain.GetState(), AI_STATE_VANISH);
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
    EXPECT_GE(player.GetStyle(), 3) << "the ranked styles";
    GetPlayWork().flagBits = flags;

    brain.ForceState(AI_STATE_RIDE_ON);
    brain.ThinkState();
    EXPECT_TRUE(player.Did("rideon"));
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
    player.log.clear();
    CActCast ride;
    player.m_pRide = &ride;
    brain.ForceState(AI_STATE_RIDE_ON);
    brain.ThinkState();
    EXPECT_FALSE(player.Did("rideon")) << "already riding";
    // Removes the pointer before the local ride is destroyed, since the player belongs to the
    // fixture and lives longer.
    player.m_pRide = nullptr;
}

TEST(PlayerRulesWithoutAPlayer, endAtOnceOnAnEnemyBody) {
    datakit::AIFileContent content;
    content.rules = {datakit::MakeAIRule(12, 10), datakit::MakeAIRule(39, 10)};
    const std::vector<std::uint8_t> file = datakit::BuildAIFile(content);
    std::vector<sAIRule> rules(content.rules.size() + 1);
    CAIData data;
    ASSERT_TRUE(CAIData::CreateAIData(file.data(), file.size(), &data, rules.data()));
    CActCharacter enemy;
    enemy.ResetData();
    PlayerRuleBrain brain;
    brain.Init();
    // Attaches a plain character, not a playable one, so the two rules have no player to act
    // through. Starting each one and thinking once has to leave the brain waiting.
    brain.AttachCharacter(&enemy);
    brain.SetAIData(&data, 0);
    for (const std::int32_t rule : {0, 1}) {
        brain.StartRule(rule, false);
        brain.ThinkState();
        EXPECT_EQ(brain.GetState(), AI_STATE_WAIT) << rule;
    }
    // Called by hand because this is a bare CActCharacter; PadPlayer makes the same call in its
    // destructor.
    enemy.Exit();
}

} // namespace
