// A story event in a mission on the program with the sample data, through the real frame loop (update
// worker, sync walk, render worker): in play the stage's event player starts the sample event; the pad
// brain is held in its event state, the cinema bars slide in and are drawn over the frame's top and
// bottom edges, the two lines show in the talk window and advance with A, the leader steps forward;
// then the bars leave, the pad comes back and play goes on.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/MissionEventPlayer.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/GameActionScene.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/StagePadProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kLoadCap = 3000;
constexpr int kWaitCap = 600;

class MissionEventProgram : public StagePadProgram {
protected:
    MissionEventProgram() : StagePadProgram(kWaitCap) {}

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
};

TEST_F(MissionEventProgram, theEventTakesThePadForItsScenesAndPlayGoesOn) {
    CMissionEventPlayer* player = StartPlay();
    ASSERT_NE(player, nullptr) << Log();
    CMissionEventCtrl& ctrl = player->Ctrl();
    CActPlayable* leader = player->GetStage()->Work().playerCtrl.GetPlayable(0);
    ASSERT_NE(leader, nullptr);
    const std::int32_t padBefore = PadState(*player);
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

    // Play goes on: the stage stays in play for a second more.
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
    }
    EXPECT_EQ(player->GetStage()->GetPhase(), PLAY_PHASE_UPDATE);
}

} // namespace
