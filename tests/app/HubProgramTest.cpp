// The hub on the program with the sample data, headless, through the real frame loop: the title's pad
// script (new game into the first slot, school 2, its start demo) goes on inside the hub. The room
// draws and moves, the school's seal whole beside the menu and the current character's face beside the
// seal; down plays the first move and the second view; the save slots blur the room behind them and
// save into the second slot; the school select opens over the room and comes back; cancel and yes go
// back to the title through the auto-save. A prepared school-0 slot whose first story is cleared
// continues straight into school 0's hub with both room models.
#include "Game/Global/PcSaveSystem.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SaveSlotEdit.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleHubRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using valkor::test::kFifteenPerSecond;
using valkor::test::kNewGameToSchool2;

// The program paces its frames at 15 a second here (frame-rate index 0), so every frame is at least four
// sixtieths of game time: the scripts wait a third of the frames the same waits take at 60 (a quarter
// leaves no room for the school select's close), never less than 20 frames between two presses. The
// scripts start with the new game of school 2.
constexpr int kFrameLimit = 1500;

// The centre of a picture model's quad (layout units: origin at the screen centre, y up).
std::array<float, 2> ModelCentre(const char* name) {
    std::vector<datakit::UiModelSpec> models;
    sampledata::AddHubMenuModels(models);
    for (const datakit::UiModelSpec& model : models) {
        if (model.name == name) {
            return model.objects.at(0).centre;
        }
    }
    ADD_FAILURE() << "no model " << name;
    return {};
}

// Whether the read-back frame shows a colour at a layout point.
bool ShowsColour(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                 std::array<float, 2> at, std::array<std::uint8_t, 3> colour) {
    const auto x = static_cast<std::size_t>((960.0f + at[0]) / 1920.0f * static_cast<float>(width));
    const auto y = static_cast<std::size_t>((540.0f - at[1]) / 1080.0f * static_cast<float>(height));
    const std::size_t i = (y * width + x) * 4;
    if (x >= width || y >= height || i + 2 >= pixels.size()) {
        return false;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(pixels[i + c] - colour[c]) > 12) {
            return false;
        }
    }
    return true;
}

// How one frame's pixels stand against another's: brighter or darker by more than a sixteenth of the
// range in their brightest channel.
struct Lift {
    std::size_t brighter = 0;
    std::size_t darker = 0;
};
Lift CompareBrightness(const std::vector<std::uint8_t>& with, const std::vector<std::uint8_t>& without) {
    Lift lift;
    for (std::size_t i = 0; i + 3 < with.size() && i + 3 < without.size(); i += 4) {
        const int a = std::max({with[i], with[i + 1], with[i + 2]});
        const int b = std::max({without[i], without[i + 1], without[i + 2]});
        lift.brighter += a > b + 16 ? 1 : 0;
        lift.darker += b > a + 16 ? 1 : 0;
    }
    return lift;
}

// The sharp edges of the screen's side strips (an eighth of the width each, below the top bars), where the
// room shows beside the menus: pixels whose brightness steps to a neighbour by more than 16 a channel.
std::size_t SideEdges(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height) {
    const auto brightness = [&](std::uint32_t x, std::uint32_t y) {
        const std::size_t i = (std::size_t{y} * width + x) * 4;
        return i + 2 < pixels.size() ? pixels[i] + pixels[i + 1] + pixels[i + 2] : 0;
    };
    std::size_t edges = 0;
    for (std::uint32_t y = height / 10; y + 1 < height; ++y) {
        for (std::uint32_t x = 0; x + 1 < width; ++x) {
            if (x >= width / 8 && x < width - width / 8) {
                continue;
            }
            const int here = brightness(x, y);
            edges += std::abs(brightness(x + 1, y) - here) + std::abs(brightness(x, y + 1) - here) > 48 ? 1 : 0;
        }
    }
    return edges;
}

class HubProgram : public testing::Test {
protected:
    // The smallest screen: the software rasteriser draws the room four times faster, and the pictures
    // are checked at layout points and as shares of the screen.
    HubProgram() { actiontest::WriteSmallScreenConfig(m_program.Home()); }
    // Runs the script until `untilLine` shows in the log after `afterLine`; `eachFrame` after every frame.
    void Run(const std::string& script, const char* afterLine, const char* untilLine,
             const std::function<void(int)>& eachFrame = {}) {
        ASSERT_TRUE(m_program.Ok());
        m_program.SetFrameRateIndex(kFifteenPerSecond);
        m_program.Run(script, [&](int step) {
            if (eachFrame) {
                eachFrame(step);
            }
            const std::size_t after = m_program.Find(afterLine);
            // Well past the scripts' last press: a road that went wrong ends with its timeline shown.
            return step > kFrameLimit ||
                   (after != std::string::npos && m_program.Find(untilLine, after) != std::string::npos);
        });
    }
    bool Logged(const char* line) { return m_program.Logged(line); }
    void ExpectInOrder(std::initializer_list<const char*> lines) { EXPECT_TRUE(m_program.InOrder(lines)); }
    std::filesystem::path Slot(const char* name) const { return m_program.SaveSlot(name); }

    valkor::test::ProgramRun m_program;
};

TEST_F(HubProgram, theRoomMenuLeadsToItsScenesAndBackToTheTitle) {
    // The hub's frames count from its switch. Its load and two-second opening move come first; each
    // cursor move then waits for its one-second stream (fewer frames when frames run long).
    std::string script = kNewGameToSchool2;
    script += "13 70 DOWN\n" // entry 1: move stream 1, then view 9
              "13 100 UP\n"  // back to the mission select
              "13 135 UP\n"  // quit (the move wraps through stream 7)
              "13 160 UP\n"  // options: no move between quit and options
              "13 180 UP\n"  // the save slots
              "13 205 A\n"
              "13 275 A\n"  // save
              "13 305 A\n"  // the slot list stands on the first empty slot: the second
              "13 345 B\n"  // back to the room, the cursor on the save slots
              "13 385 UP\n" // the school select
              "13 415 A\n"
              "13 475 B\n"  // cancelled: back to the room
              "13 535 B\n"  // back to the title?
              "13 565 A\n"; // yes
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> later;
    std::vector<std::uint8_t> again;
    std::vector<std::uint8_t> plain;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> saveOpening;
    std::vector<std::uint8_t> saveShown;
    int roomAt = -1;
    int saveAt = -1;
    Run(script, "TControl: scene 13 ", "TControl: scene 10 ", [&](int step) {
        if (roomAt < 0 && Logged("CMenuBeachQVX: school 2 room with")) {
            roomAt = step;
        }
        // The save slots' first frame, the room still sharp, and once their blur has eased in.
        if (saveAt < 0 && Logged("CTaskMenuQVX: scene 0 -> 5\n")) {
            saveAt = step;
            saveOpening = readback::ReadBackBuffer(&width, &height);
        } else if (saveAt >= 0 && step == saveAt + 40) {
            saveShown = readback::ReadBackBuffer(&width, &height);
            readback::SaveShot("hub_save_opening", saveOpening, width, height);
            readback::SaveShot("hub_save_shown", saveShown, width, height);
        }
        // Before the first cursor move, a quarter of the flag's swing apart at 15 frames a second.
        if (roomAt >= 0 && step == roomAt + 25) {
            first = readback::ReadBackBuffer(&width, &height);
        } else if (roomAt >= 0 && step == roomAt + 25 + sampledata::kSampleFlagFrames / 16) {
            later = readback::ReadBackBuffer(&width, &height);
        } else if (roomAt >= 0 && step == roomAt + 29 + sampledata::kSampleFlagFrames / 16) {
            again = readback::ReadBackBuffer(&width, &height);
            // The school's look blurs the distance and glows: off for as many frames, to compare.
            SetDofEnable(false);
            SetGlareEnable(false);
        } else if (roomAt >= 0 && step == roomAt + 33 + sampledata::kSampleFlagFrames / 16) {
            plain = readback::ReadBackBuffer(&width, &height);
            SetDofEnable(true);
            SetGlareEnable(true);
            readback::SaveShot("hub_look_on", again, width, height);
            readback::SaveShot("hub_look_off", plain, width, height);
        }
    });
    ExpectInOrder({"TControl: scene 20 CTaskStartDemo\n", "TControl: scene 13 CTaskMenuQVX\n",
                   "CMenuBeachQVX: school 2 room with 5 of 5 characters and 0 room models\n",
                   "CMenuBeachQVX: camera slot 0 forward\n", "CMenuBeachQVX: camera slot 8 looped\n",
                   "CMenuBeachQVX: camera slot 1 forward\n", "CMenuBeachQVX: camera slot 9 looped\n",
                   "CMenuBeachQVX: camera slot 1 reversed\n", "CMenuBeachQVX: camera slot 7 reversed\n",
                   "CMenuBeachQVX: camera slot 6 reversed\n", "CTaskMenuQVX: scene 0 -> 5\n",
                   "savedata002.dat ] SaveComplete", "CTaskMenuQVX: scene 5 -> 0\n",
                   "CMenuBeachQVX: camera slot 5 reversed\n", "CTaskMenuQVX: scene 0 -> 7\n",
                   "CTaskMenuQVX: scene 7 -> 0\n", "] SaveComplete!!", "TControl: scene 10 CTaskTitleQVX\n"});
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(later.empty());
    EXPECT_GT(readback::LitPixels(first), first.size() / 4 / 4) << "a quarter of the screen shows the room";
    EXPECT_GT(readback::ChangedPixels(first, later), 200u);
    ASSERT_FALSE(plain.empty());
    // The school's glare only adds light: with it many pixels are brighter than without, few darker
    // (the blur alone moves light both ways).
    const Lift lift = CompareBrightness(again, plain);
    EXPECT_GT(lift.brighter, 4 * lift.darker + again.size() / 4 / 100)
        << "the room's look: " << lift.brighter << " pixels brighter with it, " << lift.darker << " darker";
    // The seal's disc shows whole over the room and under the menus.
    const std::array<float, 2> seal = ModelCentre("hub_seal");
    for (const float dy : {50.0f, 0.0f, -50.0f}) {
        EXPECT_TRUE(ShowsColour(first, width, height, {seal[0], seal[1] + dy}, {80, 200, 90}))
            << "seal row " << dy;
    }
    // The current character's face: the skin in the middle, its own colour at both sides.
    const std::array<float, 2> face = ModelCentre("hub_menu_face");
    EXPECT_TRUE(ShowsColour(first, width, height, face, {235, 195, 160})) << "face middle";
    const std::array<std::uint8_t, 3> own = sampledata::SampleFaceColour(sampledata::SampleFacePicture(10));
    for (const float dx : {-70.0f, 70.0f}) {
        EXPECT_TRUE(ShowsColour(first, width, height, {face[0] + dx, face[1]}, own)) << "face side " << dx;
    }
    // Behind the save slots the room blurs: beside the menus its sharp edges of the first frame soften.
    ASSERT_FALSE(saveOpening.empty());
    ASSERT_FALSE(saveShown.empty());
    const std::size_t sharp = SideEdges(saveOpening, width, height);
    const std::size_t blurred = SideEdges(saveShown, width, height);
    EXPECT_GT(sharp, 100u) << "the room shows edges beside the menus";
    EXPECT_LT(blurred * 4, sharp) << "the room's sharp edges beside the save slots: " << blurred
                                  << " against " << sharp << " before the blur";
    EXPECT_TRUE(std::filesystem::exists(Slot("savedata001.dat")));
    ASSERT_TRUE(std::filesystem::exists(Slot("savedata002.dat")));
    EXPECT_EQ(std::filesystem::file_size(Slot("savedata002.dat")), kGameSaveFileSize);
    EXPECT_FALSE(Logged("failed")) << "no save failed";
    // The members' whole character sets, the room and the menus: every file asked for is named and read.
    EXPECT_FALSE(Logged("is Not Open"));
}

TEST_F(HubProgram, aClearedSchoolZeroSlotContinuesIntoItsHub) {
    Run(kNewGameToSchool2, "TControl: scene 13 ", "CMenuBeachQVX: school 2 room with");
    // The first slot, marked as a cleared school 0: continue takes it into school 0's hub without its
    // start demo.
    ASSERT_TRUE(valkor::test::SetSaveSchoolAndUnlock(Slot("savedata001.dat"), 0, 13445));
    // A press every 50 frames: with a save on the slot list the title's menu is slower to take presses
    // (a later press after the slot's load is not read).
    Run("10 240 A\n10 290 A\n10 340 A\n10 390 A\n10 440 A\n10 490 A\n", "TControl: scene 13 ",
        "CMenuBeachQVX: school 0 room with");
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "TControl: scene 13 CTaskMenuQVX\n",
                   "CMenuBeachQVX: school 0 room with 8 of 8 characters and 2 room models\n"});
    EXPECT_FALSE(Logged("TControl: scene 20 ")) << "no start demo for a cleared school";
    EXPECT_FALSE(Logged("is Not Open")) << m_program.Timeline();
}

} // namespace
