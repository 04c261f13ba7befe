// The in-mission event player on a recording stage: the groups and their slots, the handlers' timing,
// the bars and pulses, and every bad value of the event files ending the command (logged), not the read.
#include "Adv/MissionEventCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/MissionTriggerWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

namespace ev = datakit::event;
using datakit::EventCommand;

// Runs the mission event player against a stage and a talk window that record what they are asked,
// then compares the recorded calls and their frames with the expected timing. Test data is built
// in memory: the fixture fills the stage's file map, Play writes a command list for event 0, and
// Start hands the files to the player and starts it. Frame then advances the stage's shared frame
// counter, updates the player and syncs it. That counter stamps the log lines and also times the
// talk window, so the expected frames are absolute. The two ids here are the characters the stage
// knows from the start, and they appear as 3 and 7 in the logged calls.
constexpr std::int32_t kPlayer = 3;
constexpr std::int32_t kFriend = 7;

// Records what the event asks; characters stand where they are placed and step a unit per move.
class RecordingStage : public IMissionEventStage {
public:
    std::int32_t GetPlayState() override { return playState; }
    void SetPlayState(std::int32_t state) override { playState = state; }
    void SetEventSwitches(bool on) override { switches = on; }
    std::int32_t GetPlayerChara() override { return kPlayer; }
    bool CanPlayerTakeAction() override { return true; }
    void ResetPlayerSubStates() override {}
    // Leaves pos untouched for an unknown character. The methods below that index the map directly
    // add a missing character at the origin, after which this one finds it.
    bool GetCharaPos(std::int32_t chara, float pos[3]) override {
        auto it = charas.find(chara);
        if (it == charas.end()) {
            return false;
        }
        std::memcpy(pos, it->second.pos, sizeof(it->second.pos));
        return true;
    }
    void PlaceChara(std::int32_t chara, const float pos[3]) override {
        std::memcpy(charas[chara].pos, pos, sizeof(float) * 3);
        Log("place " + std::to_string(chara));
    }
    // With wall set the request is dropped without a sign, which is how a test makes a move stall.
    // Height is never changed here; only PlaceChara sets it.
    void MoveChara(std::int32_t chara, float dx, float dz) override {
        if (wall) {
            return;
        }
        charas[chara].pos[0] += dx * step;
        charas[chara].pos[2] += dz * step;
    }
    bool IsEventMode(std::int32_t chara) override { return charas[chara].eventMode; }
    void SetEventMode(std::int32_t chara, bool on) override { charas[chara].eventMode = on; }
    // Angles are logged as whole thousandths of a radian, so a quarter turn, 1.5708, reads 1571
    // and tests can compare text.
    void TurnChara(std::int32_t chara, float radians) override {
        Log("turn " + std::to_string(chara) + " " + std::to_string(std::lround(radians * 1000)));
    }
    void TurnCamera(float radians) override { Log("camera turn " + std::to_string(std::lround(radians * 1000))); }
    // Turns event mode on just as the log line is written; ReturnToAction turns it off again. The
    // end of an event relies on this flag to find characters that still have to go back to action
    // 0.
    void PlayEventMotion(std::int32_t chara, const MissionEventMotion* m, std::int32_t count,
                         std::int32_t core) override {
        charas[chara].eventMode = true;
        Log("motion " + std::to_string(chara) + " " + std::to_string(m[0].motion) + " x" + std::to_string(count) +
            " core " + std::to_string(core));
    }
    void ReturnToAction(std::int32_t chara) override {
        charas[chara].eventMode = false;
        Log("action0 " + std::to_string(chara));
    }
    void SetCharaUpdate(std::int32_t chara, bool on) override { Log("update " + std::to_string(chara) + (on ? " on" : " off")); }
    void AddLiveEnemy() override { Log("live+1"); }
    void RebindBrainTarget(std::int32_t chara) override { Log("target " + std::to_string(chara)); }
    void HideCharaParts(std::int32_t chara) override { Log("parts off " + std::to_string(chara)); }
    // Stays on until RequestPlayCamera, so IsEventCamera tells the player whether there is an
    // event camera to leave.
    void RequestEventCamera(const MissionEventCamera& c) override {
        eventCamera = true;
        Log("event camera " + std::to_string(c.targetMode) + (c.record != nullptr ? " record" : " no record"));
    }
    bool IsEventCamera() override { return eventCamera; }
    void RequestPlayCamera() override {
        eventCamera = false;
        Log("play camera");
    }
    void CameraScreenCommand(float) override { Log("camera screen"); }
    void StartFlash(float frames) override { Log("flash " + std::to_string(std::lround(frames))); }
    // Keeps the frame as a number for measuring the spacing of pulses, while the log line carries
    // the strength in percent: 0.35 reads 35.
    void StartPulse(const MissionEventPulse& p) override {
        pulses.push_back(frame);
        Log("pulse " + std::to_string(std::lround(p.strength * 100)));
    }
    void Fade(MissionEventFade f, float frames) override {
        Log("fade " + std::to_string(static_cast<int>(f)) + " " + std::to_string(std::lround(frames)));
    }
    std::int32_t CreateEffect(const char* name, std::int32_t, bool attached, std::int32_t joint,
                              const float*) override {
        if (liveEffects >= 192) {
            return -1;
        }
        Log(std::string("effect ") + name + (attached ? " on " + std::to_string(joint) : " free"));
        // Handles count up from 10 on a fresh stage, so the first effect of a test is the one
        // stopped as "stop effect 10".
        return nextHandle++;
    }
    void StopEffect(std::int32_t handle, bool immediate) override {
        Log("stop effect " + std::to_string(handle) + (immediate ? " now" : ""));
    }
    // The returned 50 differs from PlayMusic's 60, so a test can tell from the player's music
    // handle which of the two calls supplied it.
    std::int32_t PlayCue(const char* cue, std::int32_t player) override {
        Log(std::string("cue ") + cue + " " + std::to_string(player));
        return 50;
    }
    void StopCue(const char* cue) override { Log(std::string("stop cue ") + cue); }
    void StopSheet(std::int32_t sheet) override { Log("stop sheet " + std::to_string(sheet)); }
    std::int32_t PlayMusic(std::int32_t id) override {
        Log("music " + std::to_string(id));
        return 60;
    }
    // The pointer leads into the vector held by the map. Replacing a file's contents can
    // invalidate it, so the player has to be given the data again after such a change.
    const std::uint8_t* GetFile(FileId id, std::uint64_t* size) override {
        auto it = files.find(id);
        if (it == files.end()) {
            *size = 0;
            return nullptr;
        }
        *size = it->second.size();
        return it->second.data();
    }

    // The frame comes first because FrameOf reads it back from the start of the line.
    void Log(const std::string& line) { calls.push_back(std::to_string(frame) + ": " + line); }
    // Matches any part of a line: "cue x" is also found in "stop cue x", and "cue s1" in "cue
    // s15". Add a trailing space or more of the line where that matters.
    bool Called(const std::string& what) const {
        for (const std::string& c : calls) {
            if (c.find(what) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    struct Chara {
        float pos[3] = {};
        bool eventMode = false;
    };
    std::map<std::int32_t, Chara> charas{{kPlayer, {}}, {kFriend, {}}};
    std::map<FileId, std::vector<std::uint8_t>> files;
    std::vector<std::string> calls;
    std::vector<std::int32_t> pulses;
    // Advanced by the fixture, not by the stage. CountingTalk reads it through a pointer.
    std::int32_t frame = 0;
    std::int32_t playState = 0;
    std::int32_t liveEffects = 0;
    std::int32_t nextHandle = 10;
    float step = 1.0f;
    bool switches = false;
    bool eventCamera = false;
    bool wall = false;
};

// A window that ends a set number of frames after it was shown and hides the frame after Hide.
class CountingTalk : public IMissionEventTalk {
public:
    void Show(const char* text, std::int32_t speaker) override {
        shown = text;
        shownSpeaker = speaker;
        // frame must point at a counter before the first Show; the fixture's SetUp sees to it.
        shownAt = *frame;
        // Forgets an earlier Hide, so a window used for a second talk does not count as hidden
        // already.
        hiddenAt = -1;
    }
    // Never ended before the first Show. Shown at frame 4 with length 10, it ends at frame 14.
    bool IsEnd() override { return shownAt >= 0 && *frame - shownAt >= length; }
    void Hide() override { hiddenAt = *frame; }
    // Strictly later than Hide: hidden at frame 14, it reports so from frame 15, which makes the
    // player wait at least one frame.
    bool IsHidden() override { return hiddenAt >= 0 && *frame > hiddenAt; }

    const std::int32_t* frame = nullptr;
    std::int32_t length = 10;
    std::string shown;
    std::int32_t shownSpeaker = -1;
    std::int32_t shownAt = -1;
    std::int32_t hiddenAt = -1;
};

class MissionEvent : public testing::Test {
protected:
    // Some tests call this again by hand to begin a second run in the same test body, so it has to
    // rebuild everything a fresh stage lacks.
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        // Stays valid when a test assigns a new RecordingStage, since assignment replaces the
        // contents and not the object's address.
        talk.frame = &stage.frame;
        // The handler rows depend on these values: motion 1 plays two records starting with 5,
        // motion 2 plays the single record 9. Changing the table means changing those
        // expectations.
        stage.files[kEventMotionTable] = datakit::MissionEventMotionTable(
            {{5, 1, 2, 8, 0, 0}, {6, 0, 0, 8, 1, 0}, {0, 0, 0, 0, 0, 0}, {9, 0, 0, 4, 1, 0}});
        // Message numbers count from 0, so message 1 is "Second line." and 9 lies past the table.
        stage.files[kEventMessageFile] = datakit::MissionEventMessageFile({"First line.", "Second line."});
        // Two records: a camera command with record 1 gets one, a command with record 9 gets none.
        stage.files[kEventCameraFile] = std::vector<std::uint8_t>(2 * kEventCameraRecordSize, 0);
        ctrl.SetStage(&stage);
        ctrl.SetTalk(&talk);
        ASSERT_TRUE(ctrl.Init());
    }

    // Event 0: the cast record, then the commands.
    void Play(std::vector<EventCommand> commands) {
        // The list is taken by value, so the caller's vector does not gain the cast record. -1
        // leaves a cast place empty.
        commands.insert(commands.begin(), ev::Cast(kPlayer, {kFriend, -1, -1}));
        stage.files[kEventCommandFile] = datakit::MissionEventCommandFile({commands});
        Start();
    }
    // `friendFlags`: the friend's cast flags as the trigger found them.
    void Start(std::uint32_t friendFlags = 0) {
        // Comes after the test has put its files in place and before Start, so the player works on
        // the current contents.
        ctrl.SetData();
        MissionEventStart start;
        start.cast[1].flags = friendFlags;
        start.eventId = 0;
        // The sound command of kind 5 plays this id, not the name it carries.
        start.musicId = 77;
        // An event position away from the origin shows whether a move adds it: offset 0 gives x
        // 100 in mode 0 but 0 where the event's position is not used.
        start.pos[0] = 100.0f;
        // A failed ASSERT leaves this helper only; the test body that called it goes on.
        ASSERT_TRUE(ctrl.Start(start));
    }
    // Frames until the event ends (at most limit): the frame the commands ran out.
    std::int32_t RunToEnd(std::int32_t limit = 2000) {
        // The limit is compared with the stage's frame counter, not with frames spent in this
        // call. A test that plays several events on one stage draws them all from the same 2000
        // frames.
        while (ctrl.IsRunning() && stage.frame < limit) {
            Frame();
        }
        return stage.frame;
    }
    // The counter moves first, so the first update logs as frame 1. Sync follows Update because
    // the draw-side values change only there.
    void Frame() {
        ++stage.frame;
        ctrl.Update(1.0f);
        ctrl.Sync();
    }
    // Gives the first matching line's frame; stoi stops at the colon after the number. -1 means
    // the call was never made.
    std::int32_t FrameOf(const std::string& what) const {
        for (const std::string& c : stage.calls) {
            if (c.find(what) != std::string::npos) {
                return std::stoi(c);
            }
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the player goes before the stage and the talk
    // window it points to.
    RecordingStage stage;
    CountingTalk talk;
    CMissionEventCtrl ctrl;
};

TEST_F(MissionEvent, aTalkRunsBesideAWaitAndAWaitBeforeItDelaysIt) {
    // Step 0 and the runner's two sub-steps take frames 1-3; the first group runs from frame 4.
    Play({ev::Talk(12, 1), ev::Wait(2.0f), ev::GroupEnd(), ev::Sound("after", 0)});
    RunToEnd();
    EXPECT_EQ(talk.shownAt, 4) << "the talk starts at once";
    EXPECT_EQ(talk.shown, "Second line.");
    EXPECT_EQ(talk.shownSpeaker, 12);
    // Two seconds are 120 frames, 4 to 123, and the next group starts on 124.
    EXPECT_EQ(FrameOf("cue after"), 4 + 120) << "the group ends when the longer wait does, the next starts after";

    MissionEvent::TearDown();
    // A new stage starts again at frame 0 with an empty log and no files; SetUp then refills the
    // files and initialises the player again.
    stage = RecordingStage{};
    SetUp();
    Play({ev::Wait(2.0f), ev::Talk(120, 0)});
    RunToEnd();
    // One frame earlier than the sound above: a later slot of the same group runs on the frame the
    // wait runs out, 123, while a new group needs the frame after.
    EXPECT_EQ(talk.shownAt, 4 + 119) << "the wait holds the later slot back until it has run out";
    EXPECT_EQ(talk.shownSpeaker, kEventSpeakerStandIn) << "speakers from 102 speak as 59";
}

TEST_F(MissionEvent, groupEndsSplitTheListAndTheNextGroupStartsTheFrameAfter) {
    // Two group ends in a row make an empty group. The groups start on frames 4, 5, 6 and 7, the
    // empty one taking 6.
    Play({ev::Turn(kFriend, 90.0f), ev::GroupEnd(), ev::Turn(kFriend, 180.0f), ev::Turn(kEventCameraCast, -90.0f),
          ev::GroupEnd(), ev::GroupEnd(), ev::Sound("last", 1)});
    const std::int32_t end = RunToEnd();
    EXPECT_EQ(FrameOf("turn 7 1571"), 4);
    EXPECT_EQ(FrameOf("turn 7 3142"), 5) << "the second group starts the frame after the first finished";
    EXPECT_EQ(FrameOf("camera turn -1571"), 5) << "id 104 turns the stage's camera";
    EXPECT_EQ(FrameOf("cue last 0"), 7) << "an empty group waits a frame of its own";
    EXPECT_GT(end, 7);
}

TEST_F(MissionEvent, sixteenSlotsMakeAGroupAndTheRestFollows) {
    // Seventeen sounds without a group end. The cast record that Play puts in front takes no slot,
    // so s0 to s15 fill the first group and s16 opens the second.
    std::vector<EventCommand> commands;
    for (int i = 0; i < 17; ++i) {
        commands.push_back(ev::Sound("s" + std::to_string(i), 0));
    }
    Play(commands);
    RunToEnd();
    EXPECT_EQ(FrameOf("cue s15 "), 4);
    EXPECT_EQ(FrameOf("cue s16 "), 5);
}

TEST_F(MissionEvent, aMoveEndsWithinATenthAndAStalledMoveGivesUpAfter120Frames) {
    // The target is x 100 and the friend stands 0.05 away, inside the tenth that counts as
    // arrived.
    stage.charas[kFriend].pos[0] = 100.05f; // the event stands at x 100
    Play({ev::Move(0, kFriend, 0.0f, 0.0f, 0.0f, false), ev::Sound("moved", 0)});
    RunToEnd();
    EXPECT_EQ(FrameOf("cue moved"), 4) << "already there: the move ends on its first frame and the next slot runs";

    MissionEvent::TearDown();
    stage = RecordingStage{};
    SetUp();
    stage.step = 0.5f;
    // Mode 2 does not add the event's position: the friend ends at x 3, not 103. The way is 5
    // units long, from 3 and 4, hence ten steps of 0.5 on frames 4 to 13, arrival on 14 and the
    // sound on 15.
    Play({ev::Move(2, kFriend, 3.0f, 0.0f, 4.0f, false), ev::GroupEnd(), ev::Sound("moved", 0)});
    RunToEnd();
    EXPECT_NEAR(stage.charas[kFriend].pos[0], 3.0f, 0.1f);
    EXPECT_NEAR(stage.charas[kFriend].pos[2], 4.0f, 0.1f);
    EXPECT_EQ(FrameOf("cue moved"), 4 + 10 + 1) << "ten half-unit steps, the arrival, the next group";

    MissionEvent::TearDown();
    stage = RecordingStage{};
    SetUp();
    stage.wall = true;
    std::string log;
    // Declared after the string it writes to, so the sink is removed before the string is
    // destroyed. It must stay alive through the run to catch the line.
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
    Play({ev::Move(2, kFriend, 30.0f, 0.0f, 0.0f, false), ev::GroupEnd(), ev::Sound("moved", 0)});
    RunToEnd();
    EXPECT_EQ(FrameOf("cue moved"), 4 + 120 + 1) << "120 frames no nearer than on the first, then the next group";
    EXPECT_NE(log.find("came no nearer for 120 frames"), std::string::npos) << log;
}

TEST_F(MissionEvent, aWarpPlacesAtOnceRelativeToTheCharacter) {
    stage.charas[kFriend].pos[0] = 5.0f;
    // The last argument makes the offset relative to the character: 5 + 1 = 6, with the event's x
    // of 100 left out.
    Play({ev::Move(1, kFriend, 1.0f, 2.0f, 3.0f, true)});
    RunToEnd();
    EXPECT_FLOAT_EQ(stage.charas[kFriend].pos[0], 6.0f);
    EXPECT_FLOAT_EQ(stage.charas[kFriend].pos[1], 2.0f);
    EXPECT_EQ(FrameOf("place 7"), 4);
}

TEST_F(MissionEvent, theBarsSlideInOver60FramesAndOutOver30AndDrawOnlyWhatTheSyncHandedOver) {
    // The wait's 180 frames outlast the 60-frame slide, so the bars are fully in before the event
    // starts to close.
    Play({ev::Wait(3.0f)});
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    // Frame 1 is step 0; the bars grow from frame 2.
    EXPECT_NEAR(ctrl.GetBars(), 29.0f / 60.0f, 1e-4f);
    // Update without Sync, done by hand, to catch the moment when the two sides differ: the update
    // side is at 30/60, the draw side still at 29/60.
    ++stage.frame;
    ctrl.Update(1.0f);
    EXPECT_NEAR(ctrl.GetDrawBars(), 29.0f / 60.0f, 1e-4f) << "the draw side keeps the last sync's";
    ctrl.Sync();
    EXPECT_NEAR(ctrl.GetDrawBars(), 30.0f / 60.0f, 1e-4f);
    while (ctrl.GetStep() != 6) {
        Frame();
    }
    // Step 6 is where the bars slide out. They are still full on the frame it is entered, so the
    // 30 frames count from the next one.
    const std::int32_t outFrom = stage.frame;
    EXPECT_FLOAT_EQ(ctrl.GetBars(), 1.0f);
    for (int i = 0; i < 15; ++i) {
        Frame();
    }
    EXPECT_NEAR(ctrl.GetBars(), 0.5f, 1e-4f);
    EXPECT_EQ(RunToEnd(), outFrom + 30);
    EXPECT_FALSE(ctrl.IsRunning());
    EXPECT_TRUE(ctrl.IsFinished());
    EXPECT_FLOAT_EQ(ctrl.GetBars(), 0.0f);
}

TEST_F(MissionEvent, pulsesStartEveryTenthRemainingFrame) {
    // The one-second wait keeps the event going beyond the 35 frames of the pulse timer.
    Play({ev::Screen(7, 35.0f), ev::Wait(1.0f)});
    RunToEnd();
    // Pulses start from the frame after the command (remaining 35 .. 1): at 30, 20 and 10 remaining.
    ASSERT_EQ(stage.pulses.size(), 3u);
    EXPECT_EQ(stage.pulses[1] - stage.pulses[0], 10);
    EXPECT_EQ(stage.pulses[2] - stage.pulses[1], 10);
    // The command runs on frame 4 and the timer reads 35 on frame 5, so it reaches 30 five frames
    // later, on frame 10.
    EXPECT_EQ(stage.pulses[0], 5 + 5);
}

TEST_F(MissionEvent, aPulseTimerPastTheIntRangeRunsToTheEventsEnd) {
    // A float this large cannot be converted to int with a defined result, and taking 1 from it
    // gives the same float, so the timer cannot run out by itself. The 25-second wait is 1500
    // frames, which fits RunToEnd's limit.
    Play({ev::Screen(7, 1.0e34f), ev::Wait(25.0f)});
    RunToEnd();
    EXPECT_TRUE(ctrl.IsFinished());
}

TEST_F(MissionEvent, eachHandlerAsksTheStage) {
    // One command per row and a part of the call it must lead to. The rows share one stage, so
    // frames, effect handles and character state carry over from row to row.
    const struct {
        EventCommand command;
        const char* call;
    } rows[] = {
        {ev::Motion(kFriend, 1), "motion 7 5 x2 core 9"},
        {ev::Motion(kFriend, 2), "motion 7 9 x1 core 10"}, // a looping first record plays alone
        {ev::Motion(kFriend, 0), "action0 7"},
        {ev::Show(0, kFriend, false), "update 7 off"},
        {ev::Show(1, kFriend, false), "parts off 7"},
        {ev::Show(1, kFriend, true), "target 7"},
        {ev::Camera(0, kFriend, 1, 0, {3, 4}, 0, {0, 10, 0}), "event camera 0 record"},
        {ev::Camera(0, kFriend, 9, 4, {3, 4}, 0, {0, 10, 0}), "event camera 4 no record"},
        {ev::Screen(0, 20.0f), "flash 20"},
        {ev::Screen(1, 20.0f), "pulse 35"},
        {ev::Screen(3, 40.0f), "fade 1 40"},
        {ev::Screen(4, 0.05f), "fade 2 0"},
        {ev::Screen(8, 0.0f), "fade 4 0"},
        {ev::Effect(true, kFriend, "spark", false, 1, false, {0, 1, 0}), "effect spark on 1"},
        {ev::Effect(true, kFriend, "spark", true, 0, false, {0, 1, 0}), "effect spark free"},
        {ev::Sound("se_hit", 2), "stop cue se_hit"},
        {ev::Sound("bgm_a", 3), "cue bgm_a 2"},
        {ev::Sound("bgm_a", 4), "stop sheet 4"},
        {ev::Sound("bgm_a", 5), "music 77"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        // Without this a call logged by an earlier row could satisfy a later one.
        stage.calls.clear();
        Play({row.command});
        RunToEnd();
        EXPECT_TRUE(stage.Called(row.call));
    }
}

TEST_F(MissionEvent, theEndGivesControlBackAndStopsTheKeptEffects) {
    // A value other than the default 0, so that restoring the old state at the end can be told
    // from resetting it.
    stage.playState = 2;
    Play({ev::Motion(kFriend, 1), ev::Effect(true, kFriend, "aura", false, 0, true, {}), ev::Sound("bgm", 6),
          ev::Camera(0, kFriend, 0, 1, {0, 0}, 0, {}), ev::GroupEnd(), ev::Camera(1, 0, 0, 0, {0, 0}, 0, {})});
    // Checked before the first frame: Start itself takes over the play state and the switches.
    EXPECT_EQ(stage.playState, 6);
    EXPECT_TRUE(stage.switches);
    RunToEnd();
    EXPECT_EQ(stage.playState, 2);
    EXPECT_FALSE(stage.switches);
    EXPECT_TRUE(stage.Called("flash 30")) << "back to the play camera through a flash";
    EXPECT_TRUE(stage.Called("play camera"));
    EXPECT_TRUE(stage.Called("action0 7")) << "the friend left in event mode returns to action 0";
    EXPECT_TRUE(stage.Called("stop effect 10 now"));
    EXPECT_TRUE(stage.Called("target 3"));
    EXPECT_EQ(ctrl.GetFlags() & (CMissionEventCtrl::kMusicTaken | CMissionEventCtrl::kLoopSound),
              CMissionEventCtrl::kMusicTaken | CMissionEventCtrl::kLoopSound);
    // 50 is what the stage returns for a cue, so the handle comes from the kind 6 sound and not
    // from PlayMusic.
    EXPECT_EQ(ctrl.GetMusic(), 50);
}

TEST_F(MissionEvent, showingAFlaggedMemberCountsOneLiveEnemy) {
    const struct {
        std::uint32_t flags;
        bool shown;
        int live;
    } rows[] = {{1, true, 1}, {0, true, 0}, {1, false, 0}};
    // The flag and showing must come together: flags 1 shown counts one, flags 0 shown and flags 1
    // hidden count none.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags << " shown " << row.shown);
        stage.calls.clear();
        // Written out instead of using Play, which has no way to pass the friend's flags to Start.
        stage.files[kEventCommandFile] = datakit::MissionEventCommandFile(
            {{ev::Cast(kPlayer, {kFriend, -1, -1}), ev::Show(0, kFriend, row.shown)}});
        Start(row.flags);
        RunToEnd();
        // Counts the lines, since Called would also accept an enemy added twice.
        EXPECT_EQ(std::count_if(stage.calls.begin(), stage.calls.end(),
                                [](const std::string& c) { return c.find("live+1") != std::string::npos; }),
                  row.live);
        EXPECT_EQ(FrameOf("live+1"), row.live == 0 ? -1 : FrameOf("update 7 on")) << "with the show itself";
    }
}

TEST_F(MissionEvent, anEventWithoutCommandsEndsAtOnce) {
    // Event 0 has a talk and event 1 has nothing, so any text in the window would show that the
    // wrong list was played.
    stage.files[kEventCommandFile] = datakit::MissionEventCommandFile({{ev::Talk(1, 0)}, {}});
    ctrl.SetData();
    MissionEventStart start;
    start.eventId = 1;
    ASSERT_TRUE(ctrl.Start(start));
    EXPECT_LT(RunToEnd(), 40);
    EXPECT_TRUE(talk.shown.empty());
}

// Each row spoils one value; the event plays on with the command dropped and a line naming the file.
struct BadRow {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they work
    // through the stage they are given.
    void (*spoil)(RecordingStage& stage);
    const char* logged;
};

// Adds an empty entry when there is no command file yet, as is the case here: these tests call
// Start directly, without Play.
std::vector<std::uint8_t>& EventBlockOf(RecordingStage& stage) {
    return stage.files[kEventCommandFile];
}

const BadRow kBadRows[] = {
    {"messagePastTheTable",
     [](RecordingStage& s) {
         EventBlockOf(s) = datakit::MissionEventCommandFile({{ev::Cast(kPlayer, {-1, -1, -1}), ev::Talk(1, 9)}});
     },
     "message 9 is not in the message table"},
    {"motionPastTheTable",
     [](RecordingStage& s) {
         EventBlockOf(s) = datakit::MissionEventCommandFile({{ev::Cast(kPlayer, {kFriend, -1, -1}), ev::Motion(kFriend, 40)}});
     },
     "motion 40 is not in the motion table"},
    {"unknownOpcode",
     [](RecordingStage& s) {
         EventCommand c = ev::Wait(1.0f);
         // The first byte of a command is its opcode, so a valid wait becomes an unknown command
         // with the rest intact.
         c.bytes[0] = 40;
         EventBlockOf(s) = datakit::MissionEventCommandFile({{c}});
     },
     "opcode 40"},
    {"effectNameUnended",
     [](RecordingStage& s) {
         EventCommand c = ev::Effect(true, kPlayer, "x", true, 0, false, {});
         // Fills the whole name field, leaving no zero byte in it to end the string.
         std::memset(c.bytes.data() + kEventNameOffset, 'a', kEventNameBytes);
         EventBlockOf(s) = datakit::MissionEventCommandFile({{c}});
     },
     "an effect name not ended"},
    {"cueNameUnended",
     [](RecordingStage& s) {
         EventCommand c = ev::Sound("x", 0);
         std::memset(c.bytes.data() + kEventNameOffset, 'a', kEventNameBytes);
         EventBlockOf(s) = datakit::MissionEventCommandFile({{c}});
     },
     "a cue name not ended"},
    {"messageCountPastTheFile",
     [](RecordingStage& s) {
         // A single message makes the count 1, the value the search below looks for.
         s.files[kEventMessageFile] = datakit::MissionEventMessageFile({"a"});
         // The count of section 0's entry: the last four-byte word that reads 1.
         std::vector<std::uint8_t>& f = s.files[kEventMessageFile];
         // Goes backwards from the end and stops at the first match, so an earlier word that also
         // reads 1 stays as it is.
         for (std::size_t at = f.size() - 8; at > 0; at -= 4) {
             std::uint32_t v = 0;
             std::memcpy(&v, f.data() + at, 4);
             if (v == 1) {
                 v = 0x10000000;
                 std::memcpy(f.data() + at, &v, 4);
                 break;
             }
         }
         EventBlockOf(s) = datakit::MissionEventCommandFile({{ev::Talk(1, 0)}});
     },
     "16426"},
    {"motionCountPastTheFile",
     [](RecordingStage& s) {
         std::vector<std::uint8_t>& f = s.files[kEventMotionTable];
         // The table begins with its record count. 1000 replaces the real 4 while the file keeps
         // its size, so the records would run past its end.
         const std::uint32_t count = 1000;
         std::memcpy(f.data(), &count, 4);
         EventBlockOf(s) = datakit::MissionEventCommandFile({{ev::Cast(kPlayer, {kFriend, -1, -1}), ev::Motion(kFriend, 1)}});
     },
     "16425: 1000 motion records pass"},
    {"noEventList",
     [](RecordingStage& s) { EventBlockOf(s) = datakit::MissionEventCommandFile({{}}); },
     "has no command list"},
};

class MissionEventBad : public MissionEvent, public testing::WithParamInterface<BadRow> {};

TEST_P(MissionEventBad, dropsTheCommandWithALineAndPlaysOn) {
    const BadRow& row = GetParam();
    row.spoil(stage);
    std::string log;
    // In place before Start, so that lines logged while the files are handed over are caught along
    // with those from the run.
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
    Start();
    // The stage is new for each row, so this bounds the whole event. A dropped command must not
    // leave its group waiting.
    EXPECT_LT(RunToEnd(), 100) << "the event still ends";
    EXPECT_TRUE(ctrl.IsFinished());
    EXPECT_NE(log.find(row.logged), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Rows, MissionEventBad, testing::ValuesIn(kBadRows),
                         [](const testing::TestParamInfo<BadRow>& row) { return std::string(row.param.name); });

} // namespace
