// The pad's leader through the running program (the real frame loop, sample data, the smallest screen,
// 15 frames a second): it stands, walks with the stick and jumps with B, and the frames read back in
// each of the three differ from each other by far more than two frames of standing do.
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "tests/app/PadStageProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using LeaderPoseProgram = PadStageProgram;

// Each pixel's median of three frames: the rain's streaks, in a different place each frame, drop out.
std::vector<std::uint8_t> Median(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                 const std::vector<std::uint8_t>& c) {
    std::vector<std::uint8_t> m(a.size());
    for (std::size_t i = 0; i < a.size() && i < b.size() && i < c.size(); ++i) {
        m[i] = std::max(std::min(a[i], b[i]), std::min(std::max(a[i], b[i]), c[i]));
    }
    return m;
}

TEST_F(LeaderPoseProgram, standingWalkingAndJumpingReadBackAsDifferentFrames) {
    ASSERT_TRUE(StartOnStage()) << Log();
    CActCharacter* leader = Leader();
    ASSERT_NE(leader, nullptr);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Runs frames with the pad held at `state` until `reached` (at most `limit` frames); false if never.
    const auto runUntil = [&](const platform::input::XInputState& state, const std::function<bool()>& reached,
                              int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (reached()) {
                return true;
            }
            m_pad.Steer(state);
            Frame();
        }
        return reached();
    };
    const platform::input::XInputState still{};
    int standing = 0;
    ASSERT_TRUE(runUntil(
        still,
        [&] {
            standing =
                leader->IsAction(kActStand, -1) && leader->IsMoveState(kGroundStand) ? standing + 1 : 0;
            return standing >= 10;
        },
        120))
        << "the leader settles into its idle";
    // Three frames at the pad's state `state`, as their median.
    const auto settled = [&](const platform::input::XInputState& state) {
        std::vector<std::uint8_t> frames[3];
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                m_pad.Steer(state);
                Frame();
            }
            frames[i] = readback::ReadBackBuffer(&width, &height);
        }
        return Median(frames[0], frames[1], frames[2]);
    };
    Shot("leader_idle");
    const std::vector<std::uint8_t> idle = settled(still);
    m_pad.Steer(still);
    Frame();
    const std::vector<std::uint8_t> idleAgain = settled(still);

    platform::input::XInputState forward{};
    forward.thumbLY = 32000;
    int walking = 0;
    ASSERT_TRUE(runUntil(
        forward,
        [&] {
            walking = leader->GetActKind() == kActMove ? walking + 1 : 0;
            return walking >= 6;
        },
        60))
        << "the stick walks the leader";
    Shot("leader_walk");
    const std::vector<std::uint8_t> walk = settled(forward);

    platform::input::XInputState jump{};
    jump.buttons = platform::input::kXInputB;
    // A tap (one frame, four sixtieths): held longer, B asks for the dash.
    m_pad.Steer(jump);
    Frame();
    ASSERT_TRUE(runUntil(
        still, [&] { return leader->GetActKind() == kActJump; }, 20))
        << "B jumps";
    ASSERT_TRUE(runUntil(
        still, [&] { return leader->m_vPos.y > 0.4f; }, 20))
        << "the jump rises";
    Shot("leader_jump");
    const std::vector<std::uint8_t> aloft = settled(still);
    EXPECT_EQ(leader->GetActKind(), kActJump) << "still aloft over the three frames";
    ASSERT_FALSE(idle.empty());

    ASSERT_EQ(idleAgain.size(), idle.size());
    ASSERT_EQ(walk.size(), idle.size());
    ASSERT_EQ(aloft.size(), idle.size());
    const std::size_t still2 = readback::MovedMiddlePixels(idle, idleAgain, width, height);
    const std::size_t idleWalk = readback::MovedMiddlePixels(idle, walk, width, height);
    const std::size_t idleJump = readback::MovedMiddlePixels(idle, aloft, width, height);
    const std::size_t walkJump = readback::MovedMiddlePixels(walk, aloft, width, height);
    const std::size_t middle = std::size_t{width / 3} * (height * 3 / 4);
    std::printf(
        "moved pixels of the middle's %zu: idle/idle %zu, idle/walk %zu, idle/jump %zu, walk/jump %zu\n",
        middle, still2, idleWalk, idleJump, walkJump);
    const std::size_t floor = still2 * 3 + middle / 100;
    EXPECT_GT(idleWalk, floor) << "standing " << still2;
    EXPECT_GT(idleJump, floor) << "standing " << still2;
    EXPECT_GT(walkJump, floor) << "standing " << still2;
    Stop();
}

} // namespace
