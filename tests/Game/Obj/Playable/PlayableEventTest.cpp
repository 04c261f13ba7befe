// The player's event actions: which events exist, their end by motion frame, a second event under the
// event camera, the end of the transformation, the partner's defeat cut-in after a pair finisher, and
// the table events' camera through the outbox with the control switch.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/CastCtrlBase.h"
#include "tests/Game/Camera/CameraMotion.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/CastField.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include "tools/datakit/PlacementWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace charatest;
using namespace playertest;

using EventPlayer = LentPlayer;

// The common motions with the event motions (15, 0), (15, 7), the charges (15, 8) and (15, 9), the tear
// (15, 32), (15, 38) and (15, 41).
datakit::AnimInfoFile EventMotions() {
    // Slot 442 + n holds the event motion (15, n). The slot numbers and the motions are parallel
    // lists, so both must be pushed in the same turn of the loop.
    datakit::AnimInfoFile file = CommonMotions();
    for (const std::int32_t n : {0, 7, 8, 9, 32, 38, 41}) {
        file.secondSlots.push_back(442 + n);
        file.seconds.push_back(Motion(("e" + std::to_string(n)).c_str(), 2000.0f));
    }
    return file;
}

class PlayerEvents : public testing::Test {
protected:
    // Members are built in the order of their declaration, not of this list. The view is made from
    // params, so params must stay declared before it.
    PlayerEvents() : motions(EventMotions()), actions(PlayerActionFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        // A failed ASSERT here keeps the test body from running, so no test works on a player
        // bound to broken data.
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        BindPlayer(player, motions, actions, view);
    }
    void TearDown() override {
        // The brains and the camera control are declared after the player and so are destroyed
        // before it. The brain is taken off here while it still exists.
        player.SetBrainPtr(nullptr);
        cameras.Exit();
    }
    // The camera control with its stream camera current, as while an event's camera motion runs.
    void StreamCamera() {
        // The kind is written straight into the control, without a request or a playing stream. A
        // test that calls this in a loop calls cameras.Exit before the next turn.
        cameras.Init();
        cameras.m_eKind = CAMERA_KIND_STREAM;
    }

    PlayWorkGuard playWork;
    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    EventPlayer player;
    CBrainBase pad{kBrainKindPad};
    // A brain of a kind other than the pad's, standing for an AI character.
    CBrainBase ai{2};
    CCameraCtrl cameras;
};

TEST_F(PlayerEvents, anEventWithoutMotionOrOutsideTheTableIsRefused) {
    // Number 3 has no motion in the set, 50 and 160 are table events whose entry is not loaded,
    // and 161 and -1 lie outside the table. A refusal leaves the player standing with event number
    // -1, so the next number can be tried on the same player.
    for (const std::int32_t n : {3, 50, 160, 161, -1}) {
        player.StartEventAction(n);
        EXPECT_TRUE(player.IsAction(kActStand, 0)) << n;
        EXPECT_EQ(player.GetEventNo(), -1) << n;
    }
    player.StartEventAction(0);
    EXPECT_TRUE(player.IsAction(kActScript, 0));
    EXPECT_EQ(player.GetEventNo(), 0);
    EXPECT_EQ(player.m_HisyoActive, 1);
}

TEST_F(PlayerEvents, thePoseOfAnAiCharacterEndsAtItsFrame) {
    struct Row {
        std::int32_t chara;
        bool padBrain;
        float frame;
        bool ended;
    };
    // An AI's character 0 ends the pose exactly at frame 350, with 349 still playing. Character 41
    // has a later end: it goes on at 350 and is over by 1100. With the pad brain the pose is not
    // cut at 350.
    const Row rows[] = {{0, false, 349.0f, false}, {0, false, 350.0f, true}, {41, false, 350.0f, false},
                        {41, false, 1100.0f, true}, {0, true, 350.0f, false}};
    for (const Row& row : rows) {
        EventPlayer p;
        BindPlayer(p, motions, actions, view);
        p.SetCharaId(row.chara);
        p.SetBrainPtr(row.padBrain ? &pad : &ai);
        p.StartEventAction(0);
        ASSERT_TRUE(p.IsAction(kActScript, 0));
        // The frame is set by hand, so the end is judged at exactly this frame without playing the
        // motion up to it.
        p.m_motFrame = row.frame;
        p.UpdateEventAction();
        EXPECT_EQ(p.IsAction(kActStand, 0), row.ended) << row.chara << " " << row.frame;
        EXPECT_EQ(p.GetEventNo(), row.ended ? -1 : 0);
        p.SetBrainPtr(nullptr);
    }
}

TEST_F(PlayerEvents, aSecondEventUnderTheEventCameraEndsTheFirst) {
    StreamCamera();
    player.StartEventAction(7);
    EXPECT_TRUE(player.IsEventCamera());
    // Lowered so that the refill shows: event 0 does not bring the vitality to 300, the end of
    // event 7 does. The costume set below is the second trace of that end.
    player.SetVitality(100.0f);
    player.StartEventAction(0);
    EXPECT_EQ(player.GetEventNo(), 0);
    EXPECT_FLOAT_EQ(player.GetVitality(), 300.0f) << "the transformation's end ran first";
    EXPECT_EQ(player.GetRole().GetCostumeSet(), 1);
}

TEST_F(PlayerEvents, theEndOfTheTransformationRefillsTheVitalityInTheSecondCostume) {
    player.StartEventAction(7);
    player.SetVitality(10.0f);
    // The same refill and costume change as in the test above, reached here by a plain cancel with
    // no event camera running.
    player.CancelEventAction();
    EXPECT_FLOAT_EQ(player.GetVitality(), 300.0f);
    EXPECT_EQ(player.GetRole().GetCostumeSet(), 1);
    EXPECT_TRUE(player.IsAction(kActStand, 0));
    EXPECT_EQ(player.GetEventNo(), -1);
}

TEST_F(PlayerEvents, theTransformationsEndUnderItsCameraStopsTheCheeringLayerAtOnceWhileTheMotionPlays) {
    fxgametest::ControllerRig rig;
    ASSERT_GE(rig.Register({fxgametest::Named("fx_a")}), 0);
    struct Row {
        bool streamPlaying;
        bool cheeringLive;
    };
    // A stop that is not immediate lets the effect wind down: still live in the next frame.
    for (const Row row : {Row{true, false}, Row{false, true}}) {
        StreamCamera();
        // Kind and request both name the stream, so the rows differ in the playing flag alone.
        cameras.m_eRequest = CAMERA_KIND_STREAM;
        cameras.m_StreamCamera.m_iPlaying = row.streamPlaying ? 1 : 0;
        player.StartEventAction(7);
        EffectRequest cheer = fxgametest::Request("fx_a");
        // The two effects share one name and differ in who made them: this one comes from the
        // player, the other straight from the controller. Only the first may be touched by the
        // event's end.
        const EffectHandle cheering = player.CreateEffect(cheer);
        EffectRequest plain = fxgametest::Request("fx_a");
        const EffectHandle other = rig.ctrl.CreateEffect(plain);
        ASSERT_GE(cheering, 0);
        ASSERT_GE(other, 0);
        // One frame brings both effects to life before the cancel. The frame after the cancel then
        // tells an immediate stop, already gone, from one that winds down and is still live.
        rig.Frame();
        player.CancelEventAction();
        rig.Frame();
        EXPECT_EQ(rig.ctrl.IsEffectActive(cheering), row.cheeringLive) << "stream playing " << row.streamPlaying;
        EXPECT_TRUE(rig.ctrl.IsEffectActive(other)) << "other layers stay";
        // Clears what the row left alive, so that the next row counts only its own effects.
        rig.ctrl.StopAllEffect(true);
        rig.Frame();
        // The flag was set by hand with no stream behind it, so it is taken back by hand before
        // the control exits.
        cameras.m_StreamCamera.m_iPlaying = 0;
        cameras.Exit();
    }
}

TEST_F(PlayerEvents, onlyThePadPlayersOwnEventsShowTheirParts) {
    player.SetBrainPtr(&ai);
    // A true result means that the parts are shown. Events 8 and 43 are on the pad player's list
    // and give false for an AI; 7 and 41 are not on it and give true for the AI as well.
    EXPECT_FALSE(player.IsPadOnlyCutin(8));
    EXPECT_FALSE(player.IsPadOnlyCutin(43));
    EXPECT_TRUE(player.IsPadOnlyCutin(7));
    EXPECT_TRUE(player.IsPadOnlyCutin(41));
    player.SetBrainPtr(&pad);
    EXPECT_TRUE(player.IsPadOnlyCutin(8));
}

TEST_F(PlayerEvents, thePairFinishersEndStartsThePartnersDefeatCutInInTheSyncWalk) {
    FakeCutinField field;
    EventPlayer partner;
    BindPlayer(partner, motions, actions, view);
    StreamCamera();
    player.SetBrainPtr(&pad);
    player.StartEventAction(38);
    ASSERT_EQ(player.GetEventNo(), 38);
    // The pair is joined by hand, as no throw has run. The cancel takes this pointer and clears
    // it, and the cut-in waits for the sync walk.
    player.m_pCutinPartner = &partner;
    player.CancelEventAction();
    EXPECT_EQ(player.m_pCutinPartner, nullptr);
    EXPECT_TRUE(field.starts.empty()) << "not from the player's job";
    // Update stands for the player's job and Sync for the walk after it. The cut-in appears after
    // the two together, with the partner, not the player, as its caster.
    player.Update(0, 1.0f, nullptr);
    player.Sync();
    ASSERT_EQ(field.starts.size(), 1u);
    EXPECT_EQ(field.starts[0].kind, 17);
    EXPECT_EQ(field.starts[0].caster, &partner);
}

// The stage's field as the player's sync walk asks it to fade.
class FadingField : public ICastField {
public:
    FadingField() { SetCastField(this); }
    ~FadingField() override { ClearCastField(this); }
    CFieldTouch* GetTouch() const override { return nullptr; }
    bool CheckLineHit(const Vector4&, const Vector4&, TouchHit*, std::uint32_t, bool) const override { return false; }
    void LockQueries() const override {}
    void UnlockQueries() const override {}
    // Only x is kept, as the grey level; the other components of the target are not checked.
    void StartColorFade(const Vector4& target, float duration) override { fades.push_back({target.x, duration}); }
    std::vector<std::pair<float, float>> fades; // grey level, time
};

// The pad player's charges grey the stage over 30 and bring it back over 20 however they end; an AI's
// only bring it back. The pair finish brings it back too, and counts a costume break when the partner
// was torn to its last stage. Nothing reaches the field from the player's job.
TEST_F(PlayerEvents, theChargesAndThePairFinishFadeTheStageInTheSyncWalk) {
    FadingField field;
    // The end of the pair finish also starts a cut-in, which needs a field to receive it.
    FakeCutinField cutins;
    // One update and sync walk; the fades the field was asked for since the last.
    const auto frame = [&] {
        player.Update(0, 1.0f, nullptr);
        player.Sync();
        std::vector<std::pair<float, float>> asked;
        // The swap empties the record, so the result holds just the fades of this frame and a
        // repeated fade would show up in the next one.
        asked.swap(field.fades);
        return asked;
    };
    using Fades = std::vector<std::pair<float, float>>;
    // The pad's charge darkens the stage to grey 0.6 over 30. The AI's start asks for nothing, yet
    // both are expected to return it to 1.0 over 20 at the cancel.
    struct Row {
        CBrainBase* brain;
        Fades start;
    } rows[] = {{&pad, {{0.6f, 30.0f}}}, {&ai, {}}};
    for (const Row& row : rows) {
        player.SetBrainPtr(row.brain);
        player.StartEventAction(8);
        ASSERT_EQ(player.GetEventNo(), 8);
        EXPECT_TRUE(field.fades.empty()) << "not from the job";
        EXPECT_EQ(frame(), row.start);
        player.CancelEventAction();
        EXPECT_EQ(frame(), (Fades{{1.0f, 20.0f}}));
    }
    GetPlayWork().gameMode = 0;
    // The stage is given as a plain number, so the partner needs no real costume breaks to count
    // as torn.
    struct TornPartner : EventPlayer {
        std::int32_t GetCosBreakStage() const override { return stage; }
        std::int32_t stage = 0;
    } partner;
    BindPlayer(partner, motions, actions, view);
    StreamCamera();
    player.SetBrainPtr(&pad);
    // Stage 4 is the last one and adds one costume break; stage 3 adds none. The fade back comes
    // in both cases.
    for (const auto& [stage, counted] : {std::pair{4, 1u}, std::pair{3, 0u}}) {
        partner.stage = stage;
        // The counter adds up over the rows, so it is compared with its value at the start of the
        // row. It must be unchanged right after the cancel and move only in the sync walk.
        const std::uint32_t breaks = CGameCom::GetProgressCounter(ProgressCounter::kCostumeBreak);
        player.StartEventAction(38);
        player.m_pCutinPartner = &partner;
        player.CancelEventAction();
        EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kCostumeBreak), breaks) << "not from the job";
        EXPECT_EQ(frame(), (Fades{{1.0f, 20.0f}}));
        EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kCostumeBreak), breaks + counted) << stage;
    }
}

// The tear (15, 32) breaks the costume to its last stage as the finishing break does, in view.
TEST_F(PlayerEvents, theTearBreaksTheCostumeToTheLastStage) {
    // The costume is updated before each reading of the break stage, here so that the 0 before the
    // event is a settled value and not one still pending.
    player.GetRole().UpdateCostume();
    ASSERT_EQ(player.GetCosBreakStage(), 0);
    player.StartEventAction(32);
    ASSERT_EQ(player.GetEventNo(), 32);
    player.GetRole().UpdateCostume();
    EXPECT_EQ(player.GetCosBreakStage(), 4);
    EXPECT_TRUE(player.GetRole().IsEventView()) << "the pad-only list leaves it shown for any brain";
}

// The motions interpolate between frames for the pad player always, for an AI by their step, and for
// nobody under an event's camera.
TEST_F(PlayerEvents, theEventCameraStopsTheMotionsInterpolationThePadAlwaysHasIt) {
    // The last two rows ask for interpolation by step and still get none, so the event's camera
    // outranks both the pad and the step. Without an event the AI's answer is just its step flag,
    // and the pad's is true even with that flag off.
    struct Row {
        CBrainBase* brain;
        bool event;
        bool byStep;
        bool expected;
    } rows[] = {
        {&pad, false, false, true}, {&ai, false, false, false}, {&ai, false, true, true},
        {&pad, true, true, false},  {&ai, true, true, false},
    };
    for (const Row& row : rows) {
        player.SetBrainPtr(row.brain);
        if (row.event) {
            StreamCamera();
            player.StartEventAction(0);
            ASSERT_TRUE(player.IsEventCamera());
        }
        EXPECT_EQ(player.IsPartsSubFrame(0, row.byStep), row.expected)
            << (row.brain == &pad ? "pad" : "ai") << " event " << row.event << " by step " << row.byStep;
        // The event and the stream camera are undone within the row, or the following row would
        // start under an event's camera.
        if (row.event) {
            player.CancelEventAction();
            cameras.Exit();
        }
    }
}

// The end of event 41 marks the character's placement record done; without one it marks nothing.
TEST_F(PlayerEvents, theEndOfEventFortyOneMarksThePlacementRecordDone) {
    datakit::PlacementWriter writer;
    datakit::EnemyPlacement placed;
    // Two records in the same place of the file, so that marking the wrong index would show.
    writer.AddEnemy(0, 0, placed);
    writer.AddEnemy(0, 0, placed);
    std::vector<std::uint8_t> file = writer.Build();
    CPlacementData placement;
    placement.Bind(1, file.data(), file.size());
    player.StartEventAction(41);
    ASSERT_EQ(player.GetEventNo(), 41);
    // The first run has no placement set and must end without touching one. The second is tied to
    // record 1, so record 0 still being 0 covers both runs.
    player.CancelEventAction();
    player.SetPlacement(&placement, 0, 1);
    player.StartEventAction(41);
    player.CancelEventAction();
    EXPECT_EQ(placement.IsRecordDone(0, 0), 0);
    EXPECT_EQ(placement.IsRecordDone(0, 1), 1);
    // The player belongs to the fixture and outlives the local placement data, so the pointer is
    // taken back before that goes away.
    player.SetPlacement(nullptr, 0, -1);
    placement.Init();
}

TEST_F(PlayerEvents, leavingPlayInsideAnEventEndsItFirst) {
    player.StartEventAction(7);
    player.SetVitality(10.0f);
    // The end of event 7 would fill the vitality to 300. A final 0 shows the order: the event ends
    // first and the defeat clean-up has the last word.
    player.Release(true);
    EXPECT_EQ(player.GetEventNo(), -1);
    EXPECT_FALSE(player.IsActive());
    EXPECT_EQ(player.GetVitality(), 0.0f) << "the event's end does not outlive the defeat";
}

// The cut-in motion table holds entry `index` with a ten-frame body and camera motion.
class PlayerTableEvents : public PlayerEvents {
protected:
    // Unlike StreamCamera, this leaves the control in its initial state. The stream has to be
    // reached through the player's outbox and an applied request.
    void SetUp() override {
        PlayerEvents::SetUp();
        cameras.Init();
        player.SetBrainPtr(&pad);
    }
    // The progress bits and the control switch are shared by the whole process, so they are put
    // back before the base class lets go of the player and the cameras.
    void TearDown() override {
        GetGameWork().progress = savedProgress;
        SetCharaControlEnable(1);
        PlayerEvents::TearDown();
    }
    // Event n plays table entry n - 46, so event 50 needs index 4. Another index leaves the event
    // without its body motion.
    void Load(std::int32_t index) {
        field.tableIndex = index;
        field.tableMotion = &body.kaz;
        field.tableCamera = &camera.kaz;
    }
    // What the stage does after the round and in the sync walk.
    void Round() {
        // The flush hands the player's camera requests to the control, and ApplyRequest then makes
        // the camera current. In the reverse order a request would wait for the next round.
        player.FlushOutbox();
        cameras.ApplyRequest();
    }
    // The event's step over the body frames (prev, now), then the stage's hand-over.
    void Step(float prev, float now) {
        // Both frames are given because the step looks at the span between them. The hand-over
        // follows the update, so what an update asks for is first visible to the next step.
        player.m_motFramePrev = prev;
        player.m_motFrame = now;
        player.UpdateEventAction();
        Round();
    }

    FakeCutinField field;
    // The body motion is longer than the camera motion, 30 against 10, so the camera can run out
    // while the event goes on.
    cameratest::SlideMotion body{30};
    cameratest::SlideMotion camera{10};
    // Read when the fixture is built, before a test sets its own bits.
    std::uint32_t savedProgress = GetGameWork().progress;
};

TEST_F(PlayerTableEvents, anEntryWithoutItsBodyMotionChangesNothing) {
    // Event 50 looks for entry 4, and only entry 5 is loaded.
    Load(5);
    player.StartEventAction(50);
    EXPECT_TRUE(player.IsAction(kActStand, 0));
    EXPECT_EQ(player.GetEventNo(), -1);
    EXPECT_TRUE(field.costumeSetups.empty());
}

TEST_F(PlayerTableEvents, anEntryPlaysInPlaceOfAnActionAndItsCameraStreamsUntilItsLengthPasses) {
    ASSERT_TRUE(body.ok && camera.ok);
    Load(4);
    // Home and position differ, so the checks can tell that the event stands the player at x 2 and
    // keeps x 7 as the position saved.
    player.SetHome({2.0f, 0.0f, 3.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
    player.SetPos({7.0f, 0.0f, 7.0f, 1.0f});
    player.StartEventAction(50);
    ASSERT_TRUE(player.IsAction(kActScript, 50));
    EXPECT_EQ(player.GetEventNo(), 50);
    EXPECT_EQ(player.m_motionIndex, 459);
    EXPECT_FLOAT_EQ(player.m_vPos.x, 2.0f) << "stands at its home";
    EXPECT_FLOAT_EQ(player.GetSavedPos().x, 7.0f);
    EXPECT_FALSE(player.IsGravity());
    EXPECT_TRUE(player.GetRole().IsEventView());
    ASSERT_EQ(field.costumeSetups.size(), 1u);
    EXPECT_EQ(field.costumeSetups[0].first, 4);
    // The start alone does not raise the flag; the first step does.
    EXPECT_FALSE(player.GetPhysics()->IsEventFlag());

    Step(0.0f, 1.0f);
    EXPECT_TRUE(player.GetPhysics()->IsEventFlag()) << "the chains know a table event plays";
    std::uint32_t kind = 0;
    cameras.GetCamera(&kind);
    EXPECT_EQ(kind, CAMERA_KIND_STREAM) << "the entry's camera motion took the camera";
    EXPECT_EQ(cameras.m_pTarget, &player);
    EXPECT_EQ(player.m_EventCameraTaken, 1);
    EXPECT_TRUE(IsCharaControlEnable()) << "switched off only once the stream holds";
    // In the first step the stream was only requested, and it became current after the update.
    // This update is the first to find it running, so it switches the control off.
    Step(1.0f, 2.0f);
    EXPECT_FALSE(IsCharaControlEnable());
    EXPECT_TRUE(player.IsEventCameraTarget());

    // Frame 12 is past the camera's 10, so this step gives the camera back. The control switch
    // follows one step later, as it did at the start, while the 30-frame body still plays.
    Step(11.0f, 12.0f);
    cameras.GetCamera(&kind);
    EXPECT_NE(kind, CAMERA_KIND_STREAM) << "past the camera motion's length the play camera is back";
    Step(12.0f, 13.0f);
    EXPECT_TRUE(IsCharaControlEnable());
    EXPECT_TRUE(player.GetPhysics()->IsEventFlag()) << "for the whole event, not the camera's length";

    // The event is left by a change of action, not by a cancel, and its end runs all the same.
    player.SetAction(kActStand, 0);
    EXPECT_FALSE(player.GetPhysics()->IsEventFlag()) << "the event's end clears it";
}

TEST_F(PlayerTableEvents, withTheLimitBitOnlyTheLateEntriesUseTheirCamera) {
    GetGameWork().progress |= 1u << 18;
    // Event 50 still starts and plays under the limit bit but asks for no stream; 106 and 160 do.
    // Their table entries are 4, 60 and 114.
    for (const auto& [event, streams] : {std::pair{50, false}, std::pair{106, true}, std::pair{160, true}}) {
        EventPlayer p;
        BindPlayer(p, motions, actions, view);
        p.SetBrainPtr(&pad);
        Load(event - 46);
        p.StartEventAction(event);
        ASSERT_EQ(p.GetEventNo(), event);
        p.m_motFramePrev = 0.0f;
        p.m_motFrame = 1.0f;
        p.UpdateEventAction();
        // Only the outbox is flushed, with no ApplyRequest: IsStreamCamera already answers for a
        // camera that has been requested.
        p.FlushOutbox();
        EXPECT_EQ(cameras.IsStreamCamera(), streams) << event;
        // Takes back the stream request of this row, which would otherwise be read as the next
        // row's answer.
        cameras.RequestDefaultCamera(false);
        p.SetBrainPtr(nullptr);
    }
}

TEST_F(PlayerTableEvents, leavingTheEventGivesTheCameraBackAndAnAisCharacterLeavesPlay) {
    Load(4);
    player.SetBrainPtr(&ai);
    player.SetActive(1);
    player.SetVitality(120.0f);
    player.StartEventAction(50);
    // No step has run, so the camera is marked as taken by hand. Leaving the event does not clear
    // the mark; RestoreEventCamera does, and the camera itself returns with the flush.
    player.m_EventCameraTaken = 1;
    player.SetAction(kActStand, 0);
    EXPECT_EQ(player.GetEventNo(), -1);
    EXPECT_FALSE(player.IsActive()) << "the performances up to 105 end in the defeat clean-up";
    EXPECT_EQ(player.GetVitality(), 0.0f);
    player.RestoreEventCamera();
    EXPECT_EQ(player.m_EventCameraTaken, 0);
    player.FlushOutbox();
    EXPECT_FALSE(cameras.IsStreamCamera());
    EXPECT_EQ(cameras.m_pTarget, nullptr) << "no local player here: the camera follows nobody";
}

TEST_F(PlayerTableEvents, thePadPlayerPlaysOnAfterItsPerformanceWithItsVitality) {
    // Event 46 is table entry 0 and 105 is the last of the performances that end an AI's
    // character. With the pad brain both ends of that range leave the player active with its 120
    // vitality.
    for (const std::int32_t event : {46, 105}) {
        EventPlayer p;
        BindPlayer(p, motions, actions, view);
        p.SetActive(1);
        p.SetBrainPtr(&pad);
        p.SetVitality(120.0f);
        Load(event - 46);
        p.StartEventAction(event);
        ASSERT_EQ(p.GetEventNo(), event);
        p.SetAction(kActStand, 0);
        EXPECT_EQ(p.GetEventNo(), -1) << event;
        EXPECT_TRUE(p.IsActive()) << event;
        EXPECT_FLOAT_EQ(p.GetVitality(), 120.0f) << event;
        EXPECT_TRUE(p.IsAction(kActStand, 0)) << event << ": not downed";
        p.FlushOutbox();
        p.SetBrainPtr(nullptr);
    }
}

TEST_F(PlayerEvents, aChargeTakesTheLastAttackRecordPlayingItsMotion) {
    datakit::ActionTableFile file = PlayerActionFile();
    const auto attackOf = [](std::int32_t motion) {
        datakit::ActionTableFile::AttackContent attack;
        sAtkMotionVariant variant;
        variant.motion = motion;
        attack.variants = {variant};
        return attack;
    };
    // The table already holds attacks, so the three added ones are addressed from here: first with
    // motion 393, first + 1 with 396, first + 2 with 393 again.
    const std::size_t first = file.attacks.size();
    file.attacks.push_back(attackOf(393));
    file.attacks.push_back(attackOf(396));
    file.attacks.push_back(attackOf(393));
    const ActionTable charges(file);
    ASSERT_TRUE(charges.ok);
    player.SetActionData(nullptr, motions.info.get(), &charges.table, nullptr);
    player.StartEventAction(8);
    ASSERT_EQ(player.GetEventNo(), 8);
    // The first and third records have the same content, so the addresses are compared. Event 8
    // looks for motion 393 and must land on the later one; event 9 looks for 396, which exists
    // once.
    EXPECT_EQ(player.GetAttack(), &charges.table.attacks[first + 2]) << "a later match replaces an earlier";
    player.CancelEventAction();
    player.StartEventAction(9);
    EXPECT_EQ(player.GetAttack(), &charges.table.attacks[first + 1]);
}

TEST_F(PlayerEvents, thePosesEndTurnsTheBackCameraBehindItsTarget) {
    cameras.Init();
    player.StartEventAction(0);
    player.CancelEventAction();
    // The turn is a request in the outbox, so the camera is unchanged until the flush.
    EXPECT_FALSE(cameras.m_BackCamera.IsAutoTurn());
    player.FlushOutbox();
    EXPECT_TRUE(cameras.m_BackCamera.IsAutoTurn());
}

TEST_F(PlayerEvents, leavingPlayUnderTheEventsStreamLetsTheBrainsRunAgain) {
    for (const bool exit : {false, true}) {
        EventPlayer p;
        BindPlayer(p, motions, actions, view);
        StreamCamera();
        p.StartEventAction(7);
        // Set by hand to the state a running stream leaves behind. The switch is global, so a
        // player that goes away without turning it on again would leave every brain stopped.
        SetCharaControlEnable(0);
        if (exit) {
            p.Exit();
        } else {
            p.Release(true);
        }
        EXPECT_TRUE(IsCharaControlEnable()) << (exit ? "Exit" : "Release");
        EXPECT_EQ(p.GetEventNo(), -1);
        cameras.Exit();
    }
}

} // namespace
