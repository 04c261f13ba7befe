// The mission select on the program with the sample data, headless, through the real frame loop: a new
// game of school 2 goes into its hub, Missions opens the select over the room, the two first-visit
// tutorials are read, the school's chapter is chosen, then its first mission, and yes starts it: the hub
// leaves for the action stage with the mission, its character and the difficulty in the play work.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Trophy.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using valkor::test::kFifteenPerSecond;
using valkor::test::kNewGameToSchool2;
// Well past the hub's place in a road that goes as scripted: one that went wrong ends with its timeline.
constexpr int kHubLimit = 2000;

TEST(MissionSelectProgram, missionsLeadsFromTheHubThroughAChapterAndAMissionToTheStage) {
    valkor::test::ProgramRun program;
    ASSERT_TRUE(program.Ok());
    program.SetFrameRateIndex(kFifteenPerSecond);
    // Once the hub's menu stands, A and START by turns: A takes Missions, the chapter, the mission
    // and yes, START closes each tutorial. Presses that come while a part opens are not read.
    std::string script = kNewGameToSchool2;
    for (int frame = 60; frame <= 400; frame += 10) {
        script += "13 " + std::to_string(frame) + " A\n13 " + std::to_string(frame + 5) + " START\n";
    }
    std::vector<std::uint8_t> chapters;
    std::vector<std::uint8_t> carousel;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int chaptersAt = -1;
    int carouselAt = -1;
    int hubAt = -1;
    program.Run(script, [&](int step) {
        if (hubAt < 0 && program.Logged("TControl: scene 13 ")) {
            hubAt = step;
        }
        if (chaptersAt < 0 && program.Logged("CMenuMissionQVX: school 2")) {
            chaptersAt = step;
        }
        if (carouselAt < 0 && program.Logged("CMenuMissionQVX: chapter 7")) {
            carouselAt = step;
        }
        // The chapter list as it stood just before the chapter was chosen (the tutorials closed).
        if (chaptersAt >= 0 && carouselAt < 0 && step % 2 == 0) {
            chapters = readback::ReadBackBuffer(&width, &height);
        }
        if (carouselAt >= 0 && step == carouselAt + 5) {
            carousel = readback::ReadBackBuffer(&width, &height);
        }
        const std::size_t hub = program.Find("TControl: scene 13 ");
        // The script's presses end 400 frames into the hub: no need to wait past them.
        return (hub != std::string::npos && program.Find("TControl: scene 12 ", hub) != std::string::npos) ||
               (hubAt >= 0 && step > hubAt + 450) || (hubAt < 0 && step > kHubLimit);
    });
    ASSERT_TRUE(program.InOrder({"TControl: scene 13 CTaskMenuQVX\n", "CTaskMenuQVX: scene 0 -> 1\n",
                                 "CMenuMissionQVX: school 2, 2 chapters\n",
                                 "CMenuMissionQVX: chapter 7, 1 missions, cursor on mission 111\n",
                                 "CMenuMissionQVX: mission 111, character 10, difficulty 1\n",
                                 "TControl: scene 12 "}));
    EXPECT_EQ(GetPlayWork().mission, 111);
    // Every file the hub and the select ask for is in the sample, the fighter's voice bank among them.
    const std::size_t hub = program.Find("TControl: scene 13 ");
    const std::size_t missing = program.Find("has no name in the file-name table", hub);
    EXPECT_TRUE(missing == std::string::npos || missing > program.Find("TControl: scene 12 ", hub))
        << program.Timeline();
    // A mission past the first ones started on difficulty 1 earns its achievement's mark.
    EXPECT_TRUE(CGameCom::IsUnlock(kTrophyUnlockBase + 32));
    EXPECT_FALSE(CGameCom::IsUnlock(kTrophyUnlockBase + 33));
    ASSERT_FALSE(chapters.empty());
    ASSERT_FALSE(carousel.empty());
    readback::SaveShot("mission_select_chapters", chapters, width, height);
    readback::SaveShot("mission_select_carousel", carousel, width, height);
    EXPECT_GT(readback::ChangedPixels(chapters, carousel), 1000u)
        << "the carousel and the panel replace the list";
    EXPECT_FALSE(program.Logged("CMenuBeachQVX: entry 0 refused"));
}

} // namespace
