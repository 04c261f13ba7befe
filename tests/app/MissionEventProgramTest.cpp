// A story event in a mission on the program with the sample data, through the real frame loop (update
// worker, sync walk, render worker): in play the stage's event player starts the sample event; the pad
// brain is held in its event state, the cinema bars slide in and are drawn over the frame's top and
// bottom edges, the two lines show in the talk window and advance with A, the leader steps forward;
// then the bars leave, the pad comes back and play goes on. On the event stage the leader, walked by the
// pad, steps into the event's area ahead of the start, which starts the event by itself; its second
// cast member, a player body of the stage, is bound from the stage's bodies and plays its motion; once
// the event has played, play resumes and the spent area starts nothing more.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/MissionEventPlayer.h"
#include "Engine/Motion/BlendRuvInstance.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/GameActionScene.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/RoadPad.h"
#include "tests/app/StagePadProgram.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleMissionEvent.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kLoadCap = 3000;
constexpr int kWaitCap = 600;

class MissionEventProgram : public StagePadProgram {
protected:
    MissionEventProgram() : StagePadProgram(kWaitCap) {}
    explicit MissionEventProgram(SceneTaskFactory select) : StagePadProgram(kWaitCap, select) {}

    // The program started, the intro confirmed until play; the stage's event player, or null.
    CMissionEventPlayer* StartPlay() {
        const bool playing = StartToPlay(kLoadCap);
        const StoryModeHooks& story = GetStoryModeHooks();
        auto* player = story.missionEventPlayer != nullptr
                           ? dynamic_cast<CMissionEventPlayer*>(story.missionEventPlayer())
                           : nullptr;
        return playing && player != nullptr && player->GetStage() != nullptr
                   ? player
                   : nullptr;
    }
    std::int32_t PadState(CMissionEventPlayer& player) {
        return player.GetStage()->Work().playerCtrl.GetPadBrain().GetState();
    }
    // Play begun: the event player, the party leader and the pad's state before any event; false when
    // play did not begin.
    bool BeginPlay() {
        m_player = StartPlay();
        m_leader = m_player != nullptr ? m_player->GetStage()->Work().playerCtrl.GetPlayable(0) : nullptr;
        if (m_leader == nullptr) {
            return false;
        }
        m_padBefore = PadState(*m_player);
        return true;
    }
    // The share of black pixels in rows [y0, y1) and columns [x0, x1) (thousandths of the frame) of the
    // frame read back.
    static double BlackShare(std::uint32_t y0, std::uint32_t y1, std::uint32_t x0, std::uint32_t x1) {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::vector<std::uint8_t> pixels = readback::ReadBackBuffer(&width, &height);
        std::uint32_t black = 0;
        std::uint32_t all = 0;
        for (std::uint32_t y = y0 * height / 1000; y < y1 * height / 1000; ++y) {
            for (std::uint32_t x = x0 * width / 1000; x < x1 * width / 1000; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                black += p[0] < 8 && p[1] < 8 && p[2] < 8 ? 1 : 0;
                ++all;
            }
        }
        return all > 0 ? static_cast<double>(black) / all : 0.0;
    }

    CMissionEventPlayer* m_player = nullptr;
    CActPlayable* m_leader = nullptr;
    std::int32_t m_padBefore = 0;
};

TEST_F(MissionEventProgram, theEventTakesThePadForItsScenesAndPlayGoesOn) {
    ASSERT_TRUE(BeginPlay()) << Log();
    CMissionEventPlayer* player = m_player;
    CMissionEventCtrl& ctrl = player->Ctrl();
    CActPlayable* leader = m_leader;
    const std::int32_t padBefore = m_padBefore;
    Vector4 from{};
    leader->GetPos(&from);

    // Between frames both workers wait: the event starts as the stage's trigger would start it.
    MissionEventStart start;
    start.eventId = 0;
    start.pos[0] = from.x;
    start.pos[2] = from.z;
    ASSERT_TRUE(ctrl.Start(start));
    EXPECT_EQ(PadState(*player), kPadStateEvent);

    ASSERT_TRUE(RunUntil([&] { return ctrl.GetDrawBars() >= 1.0f; })) << Log();
    // The frame drawn after that sync.
    Frame();
    Frame();
    // The bars cover the top and bottom 7.5 % of the frame (the talk window stands over the bottom bar's
    // middle); the middle shows the stage.
    EXPECT_GT(BlackShare(0, 70, 300, 700), 0.99);
    EXPECT_GT(BlackShare(930, 1000, 0, 60), 0.99);
    EXPECT_LT(BlackShare(400, 600, 300, 700), 0.9);
    readback::SaveFrameShot("mission_event_bars");
    CAdvLayout* layout = ctrl.GetLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->IsTalkShown(true)) << "the first line waits in the talk window";

    // A moves the first line on; the second group steps the leader 4 ahead of where it stands.
    const auto moving = [&] {
        const CMissionEventCtrl::Slot& slot = ctrl.GetSlot(0);
        return slot.active != 0 && slot.started != 0 && slot.command[0] == kEventOpMove;
    };
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, moving)) << Log();
    const float target[2] = {ctrl.GetSlot(0).work[0], ctrl.GetSlot(0).work[1]};

    // Once there the leader waves (motion 1: the wave of file 16424 once, then its idle looping) with
    // the action machine off.
    IStageFiles& files = player->GetStage()->StageFiles();
    const Vyxlib::CRuv* wave = files.GetRuv(kEventMotionList, sampledata::kSampleEventWave);
    const Vyxlib::CRuv* idle = files.GetRuv(kEventMotionList, sampledata::kSampleEventIdle);
    ASSERT_TRUE(wave != nullptr && idle != nullptr) << "file 16424 holds the sample's motions";
    const auto bodyMotion = [&] { return leader->m_pParts[leader->GetBodyPart()].motion->GetMotion(); };
    ASSERT_TRUE(RunUntil([&] { return leader->IsEventMode(); })) << Log();
    EXPECT_EQ(bodyMotion(), wave);
    EXPECT_EQ(leader->GetEventValue(), 9) << "the character takes motion number 1 + 8";
    ASSERT_TRUE(RunUntil([&] { return bodyMotion() != wave; })) << Log();
    EXPECT_EQ(bodyMotion(), idle) << "the second request follows once the wave has ended";
    EXPECT_TRUE(leader->IsEventMode());
    for (int frame = 0; frame < 100; ++frame) {
        Frame();
    }
    EXPECT_EQ(bodyMotion(), idle) << "the idle loops";

    // A moves the second line on. Once the commands have run out the bars leave while the pad still
    // waits.
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, [&] { return ctrl.GetStep() == 6; })) << Log();
    Vector4 to{};
    leader->GetPos(&to);
    EXPECT_NEAR(to.x, target[0], 0.1f) << "the move arrived";
    EXPECT_NEAR(to.z, target[1], 0.1f);
    EXPECT_EQ(PadState(*player), kPadStateEvent);
    ASSERT_TRUE(RunUntil([&] { return !ctrl.IsRunning(); })) << Log();
    EXPECT_TRUE(ctrl.IsFinished());
    EXPECT_EQ(PadState(*player), padBefore) << "the pad is the player's again";
    EXPECT_FLOAT_EQ(ctrl.GetBars(), 0.0f);
    EXPECT_FALSE(leader->IsEventMode()) << "motion 0 gave the leader back to the action machine";

    // Play goes on: the stage stays in play for a second more.
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
    }
    EXPECT_EQ(player->GetStage()->GetPhase(), PLAY_PHASE_UPDATE);
}

class EventStageProgram : public MissionEventProgram {
protected:
    EventStageProgram()
        : MissionEventProgram([]() -> Vyxlib::CTask* {
              // Clear kind 8 waits for a goal the event stage has none of: the mission never clears.
              return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 8, 1, sampledata::kEventStage>;
          }) {}

    // The left stick turned towards `to` as the play camera sees it, one frame; true once within `reach`.
    bool StepTowards(const CActCharacter& leader, float toX, float toZ, float reach) {
        Vector4 at{};
        leader.GetPos(&at);
        const float dx = toX - at.x;
        const float dz = toZ - at.z;
        platform::input::XInputState state;
        if (std::sqrt(dx * dx + dz * dz) > reach) {
            const float angle = std::atan2(dx, dz) - valkor::test::PlayCameraYaw();
            state.thumbLX = static_cast<std::int16_t>(-std::sin(angle) * 32000.0f);
            state.thumbLY = static_cast<std::int16_t>(std::cos(angle) * 32000.0f);
        }
        m_source.SetXInput(0, state);
        Frame();
        return state.thumbLX == 0 && state.thumbLY == 0;
    }
};

TEST_F(EventStageProgram, walkingIntoTheEventAreaPlaysTheEventAndPlayResumes) {
    ASSERT_TRUE(BeginPlay()) << Log();
    CMissionEventPlayer* player = m_player;
    CMissionEventCtrl& ctrl = player->Ctrl();
    CActPlayable* leader = m_leader;
    const std::int32_t padBefore = m_padBefore;
    Vector4 start{};
    leader->GetPos(&start);
    EXPECT_FALSE(ctrl.IsRunning()) << "nothing plays before the area, the party stands at " << start.x << ", "
                                   << start.z;

    // Through the area's middle and on: the event takes the pad on the way.
    bool started = false;
    for (int frame = 0; frame < kWaitCap && !started; ++frame) {
        StepTowards(*leader, sampledata::kEventAreaX, sampledata::kEventAreaZ + 3.0f, 0.2f);
        started = ctrl.IsRunning();
    }
    m_source.SetXInput(0, {});
    ASSERT_TRUE(started) << Log();
    EXPECT_TRUE(Logged("CMissionEventPlayer: event 0 starts")) << Log();
    EXPECT_EQ(CEnemyCtrl::GetInstance()->GetEventLiveCount(), 0);
    EXPECT_EQ(PadState(*player), kPadStateEvent);
    Vector4 at{};
    leader->GetPos(&at);
    EXPECT_LT(std::fabs(at.x - sampledata::kEventAreaX), sampledata::kEventAreaSize) << "it started in the area";
    EXPECT_LT(std::fabs(at.z - sampledata::kEventAreaZ), sampledata::kEventAreaSize);

    // The second cast member is the stage's player body, not a party member: it waves too.
    CActPlayable* bodies[kEnemyPlayableNum] = {};
    const std::int32_t count = CEnemyCtrl::GetInstance()->ListPlayableEnemies(bodies, false);
    CActPlayable* rival = nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        rival = bodies[i]->GetCharaId() == sampledata::kSampleEventRival ? bodies[i] : rival;
    }
    ASSERT_NE(rival, nullptr) << "the player body stands on the stage " << Log();
    EXPECT_EQ(player->FindChara(sampledata::kSampleEventRival), rival) << "bound from the stage's bodies";
    EXPECT_FALSE(Logged("no character 1 on the stage")) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, [&] { return rival->IsEventMode(); })) << Log();
    const Vyxlib::CRuv* wave =
        player->GetStage()->StageFiles().GetRuv(kEventMotionList, sampledata::kSampleEventWave);
    EXPECT_EQ(rival->m_pParts[rival->GetBodyPart()].motion->GetMotion(), wave);
    EXPECT_EQ(rival->GetEventValue(), 9);

    // A reads both lines; the event ends and the stage takes its end.
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, [&] { return !ctrl.IsRunning(); })) << Log();
    EXPECT_FALSE(rival->IsEventMode()) << "motion 0 gave the body back to its actions";
    EXPECT_EQ(CEnemyCtrl::GetInstance()->GetEventLiveCount(), 1) << "the rival the event showed is a live enemy";
    ASSERT_TRUE(RunUntil([&] { return Logged("CMissionEventPlayer: the event finished: play resumes"); })) << Log();
    EXPECT_EQ(PadState(*player), padBefore) << "the pad is the player's again";

    // Back through the spent area: play goes on and the event does not start again.
    for (int frame = 0; frame < 90; ++frame) {
        StepTowards(*leader, sampledata::kEventAreaX, sampledata::kEventAreaZ - 2.0f, 0.2f);
    }
    m_source.SetXInput(0, {});
    EXPECT_FALSE(ctrl.IsRunning());
    const std::string log = Log();
    EXPECT_EQ(log.find("CMissionEventPlayer: event 0 starts"), log.rfind("CMissionEventPlayer: event 0 starts"));
    EXPECT_EQ(player->GetStage()->GetPhase(), PLAY_PHASE_UPDATE);
}

} // namespace
