// The developer pad script: which lines read, and on which frame of which run of a scene each press
// falls.
#include "app/PadScript.h"

#include "Source_Dx11/System/FrameTimer.h"
#include "platform/input/Source.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "tests/support/NamedRows.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using valkor::test::PrintTo;
namespace input = platform::input;

// One row of the parser's table. `lines` is compared for a script that reads and ignored for a
// refused one, so refused rows leave it 0.
struct ParseCase {
    const char* name;
    const char* text;
    bool reads;
    std::size_t lines;
};
// One bad line refuses the whole script, so each refused row holds a single fault. Comments, blank
// lines and the RATE line don't count as lines: the "rate" row has three lines of text and expects
// 1. Each `name` becomes part of a test's name, so it has to be unique and made of letters, digits
// or underscores.
const ParseCase kParseCases[] = {
    {"oneLine", "10 5 A\n", true, 1},
    {"runAndCombinedButtons", "13#2 0 LEFT+RIGHT+START\n", true, 1},
    {"commentsAndBlankLines", "# boot\n\n  \n2 1 B\n# end", true, 1},
    {"everyButtonName", "1 0 A+B+X+Y+START+BACK+UP+DOWN+LEFT+RIGHT+LB+RB+LT+RT", true, 1},
    {"holds", "12 40 B*12+X\n", true, 1},
    {"sticks", "12 40 LS 0.5 -1*30\n12 41 RS -1 0\n", true, 2},
    {"holdOfZeroFrames", "12 40 B*0\n", false, 0},
    {"holdWithoutFrames", "12 40 B*\n", false, 0},
    {"stickPastOne", "12 40 LS 1.5 0\n", false, 0},
    {"stickMissingY", "12 40 LS 0.5\n", false, 0},
    {"stickExtraWord", "12 40 LS 0 0 1\n", false, 0},
    {"stickNotANumber", "12 40 RS up 0\n", false, 0},
    {"emptyScript", "", true, 0},
    {"unknownButton", "10 5 Z\n", false, 0},
    {"lowerCaseButton", "10 5 a\n", false, 0},
    {"trailingPlus", "10 5 A+\n", false, 0},
    {"missingFrame", "10 A\n", false, 0},
    {"extraWord", "10 5 A B\n", false, 0},
    {"negativeFrame", "10 -1 A\n", false, 0},
    {"runZero", "10#0 1 A\n", false, 0},
    {"sceneTooLarge", "64 1 A\n", false, 0},
    {"sceneNotANumber", "title 1 A\n", false, 0},
    {"rate", "# paced\nRATE 15\n10 5 A\n", true, 1},
    {"rateOfZero", "RATE 0\n", false, 0},
    {"ratePastFourTimesTheGames", "RATE 241\n", false, 0},
    {"rateWithoutFrames", "RATE\n", false, 0},
    {"rateExtraWord", "RATE 15 steady\n", false, 0},
    {"twoRates", "RATE 15\nRATE 30\n", false, 0},
};

class PadScriptParse : public testing::TestWithParam<ParseCase> {};

TEST_P(PadScriptParse, readsOrRefusesTheWholeScript) {
    std::string error;
    const auto script = CPadScript::Parse(GetParam().text, &error);
    // An ASSERT, so a mismatch ends the test here and prints the parser's message, which says why
    // a row meant to read was refused.
    ASSERT_EQ(script.has_value(), GetParam().reads) << error;
    if (script.has_value()) {
        EXPECT_EQ(script->LineCount(), GetParam().lines);
    } else {
        // A refusal has to say which line it met, since a script's writer has only this message to
        // go by.
        EXPECT_NE(error.find("line "), std::string::npos);
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, PadScriptParse, testing::ValuesIn(kParseCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Steps a script through a sequence of scenes (one entry per frame) and lists the frames with buttons.
std::vector<std::pair<int, std::uint16_t>> Presses(const char* text,
                                                   const std::vector<std::int32_t>& scenes) {
    // `text` has to be a script that parses: the result is dereferenced below with no check, and
    // the null error pointer drops the reason for a refusal.
    auto script = CPadScript::Parse(text, nullptr);
    std::vector<std::pair<int, std::uint16_t>> presses;
    for (std::size_t frame = 0; frame < scenes.size(); ++frame) {
        // Step runs for every entry, pressed or not, because each call moves the script's frame
        // count on by one. Only buttons are listed; a frame with just a stick, trigger or key held
        // leaves no entry.
        if (const std::uint16_t buttons = script->Step(scenes[frame]).buttons; buttons != 0) {
            presses.emplace_back(static_cast<int>(frame), buttons);
        }
    }
    return presses;
}

// A scene's own count starts at 0 on its first frame. Scene 10 first appears at index 5, so its
// frame 2 is index 7, while START on scene 2's frame 0 falls at index 0.
TEST(PadScriptStep, pressesOnceOnTheFrameCountedFromTheSceneSwitch) {
    // Scene 2 for 5 frames, then 10 for 4.
    const auto presses = Presses("10 2 A\n2 0 START\n", {2, 2, 2, 2, 2, 10, 10, 10, 10});
    const std::vector<std::pair<int, std::uint16_t>> expected = {{0, input::kXInputStart},
                                                                 {7, input::kXInputA}};
    EXPECT_EQ(presses, expected);
}

// The second run of 13 starts at index 4, which puts its frame 1 at index 5. Index 1, the same
// frame of the first run, has to stay empty.
TEST(PadScriptStep, runNumberPicksTheRunOfTheScene) {
    // Scene 13 twice with 20 between: the second run's frame 1 only.
    const auto presses = Presses("13#2 1 B\n", {13, 13, 13, 20, 13, 13, 13});
    const std::vector<std::pair<int, std::uint16_t>> expected = {{5, input::kXInputB}};
    EXPECT_EQ(presses, expected);
}

TEST(PadScriptStep, linesOfOneFrameCombine) {
    const auto presses = Presses("4 1 LEFT\n4 1 RB\n", {4, 4, 4});
    const std::vector<std::pair<int, std::uint16_t>> expected = {
        {1, static_cast<std::uint16_t>(input::kXInputDpadLeft | input::kXInputRightShoulder)}};
    EXPECT_EQ(presses, expected);
}

// The length belongs to the one button it follows: B*3 from frame 1 covers frames 1, 2 and 3,
// while X, with no length, is down on frame 1 alone. Frame 4 shows B up again.
TEST(PadScriptStep, aHoldKeepsItsButtonDownForItsFrames) {
    const auto presses = Presses("4 1 B*3+X\n", {4, 4, 4, 4, 4, 4});
    const std::vector<std::pair<int, std::uint16_t>> expected = {
        {1, static_cast<std::uint16_t>(input::kXInputB | input::kXInputX)},
        {2, input::kXInputB},
        {3, input::kXInputB}};
    EXPECT_EQ(presses, expected);
}

TEST(PadScriptStep, sticksAndTriggersHoldTheirValues) {
    auto script = CPadScript::Parse("4 1 LS 0 -1*2\n4 2 RS 0.5 0\n4 2 LT\n4 1 RT*2\n", nullptr);
    ASSERT_TRUE(script.has_value());
    struct Expected {
        std::int16_t lx, ly, rx;
        std::uint8_t lt, rt;
    };
    // One row for each Step from frame 0. LS and RT start on frame 1 and last two frames, RS and
    // LT are there on frame 2 alone, and the last row shows everything back at rest.
    const Expected frames[] = {{0, 0, 0, 0, 0}, {0, 32767, 0, 0, 255}, {0, 32767, 16883, 255, 255}, {0, 0, 0, 0, 0}};
    for (std::size_t frame = 0; frame < std::size(frames); ++frame) {
        const input::XInputState state = script->Step(4);
        EXPECT_EQ(state.thumbLX, frames[frame].lx) << frame;
        EXPECT_EQ(state.thumbLY, frames[frame].ly) << frame << ": up is XInput's positive y";
        EXPECT_EQ(state.thumbRX, frames[frame].rx) << frame;
        EXPECT_EQ(state.leftTrigger, frames[frame].lt) << frame;
        EXPECT_EQ(state.rightTrigger, frames[frame].rt) << frame;
    }
}

TEST(PadScriptStep, keyboardKeysHoldTheirDirectInputCodes) {
    auto script = CPadScript::Parse("4 1 KEY_J*2+A\n4 2 KEY_ENTER\n4 1 KEY_0\n", nullptr);
    ASSERT_TRUE(script.has_value());
    (void)script->Step(4);
    // IsKeyHeld answers for the frame of the latest Step, so each group of checks follows its own
    // Step. This is frame 0, before any line has started.
    EXPECT_FALSE(script->IsKeyHeld(0x24));
    // Keys stay out of the pad state: the line holds J and A together, yet the buttons show A
    // alone.
    EXPECT_EQ(script->Step(4).buttons, input::kXInputA);
    EXPECT_TRUE(script->IsKeyHeld(0x24)) << "J";
    EXPECT_TRUE(script->IsKeyHeld(0x0B)) << "0";
    (void)script->Step(4);
    EXPECT_TRUE(script->IsKeyHeld(0x24));
    EXPECT_TRUE(script->IsKeyHeld(0x1C)) << "Enter";
    EXPECT_FALSE(script->IsKeyHeld(0x0B));
    (void)script->Step(4);
    EXPECT_FALSE(script->IsKeyHeld(0x24));
    EXPECT_FALSE(CPadScript::Parse("4 1 KEY_F13\n", nullptr).has_value()) << "an unknown key refuses the script";
}

// A scene number that no line can name, below zero or past the parser's limit, still has to be
// accepted by Step.
TEST(PadScriptStep, aSceneOutsideTheScriptsRangePressesNothing) {
    EXPECT_TRUE(Presses("4 0 A\n", {-1, 99, -1}).empty());
}

TEST(PadScriptRate, isReadFromItsLineAndNoneWithout) {
    EXPECT_EQ(CPadScript::Parse("RATE 20\n4 0 A\n", nullptr)->Rate(), 20);
    EXPECT_EQ(CPadScript::Parse("4 0 A\n", nullptr)->Rate(), 0);
}

// A script that names its rate runs the frame timer on its steady clock from the program's start to its
// end: each frame is one period of game time however long its work took, on the wall clock as well, and
// the settings' rate gives way to the script's after each frame.
TEST(PadScriptRate, holdsEveryFrameToOnePeriodOfItsRateWhateverTheFrameTook) {
    // The process id keeps test processes running at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pad_rate_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "RATE 20\n4 0 A\n";
    valkor::test::ScopedEnv script("VALKOR_PAD_SCRIPT", file.c_str());
    std::string log;
    // The sink has to be in place before StartPadScript, whose log line is checked below. `log` is
    // declared first so that it outlives the sink that appends to it.
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log.append(line); });
    Vyxlib::ResetFrameRate();
    StartPadScript();
    EXPECT_NE(log.find("20 frames a second on a steady clock"), std::string::npos) << log;
    EXPECT_EQ(Vyxlib::GetTargetFrameRate(), 20);
    const auto wallStart = std::chrono::steady_clock::now();
    // Read after StartPadScript, so both ends of the difference come from the steady clock; the
    // wall time is taken from std::chrono, which the script doesn't replace.
    const std::uint64_t gameStart = platform::os::MonotonicNanoseconds();
    constexpr int kFrames = 6;
    for (int frame = 0; frame < kFrames; ++frame) {
        // The sleeps are 0, 5, 80, 15, 20 and 25 ms against a period of 50 ms, so the third frame
        // overruns by 30 ms and the others have time left to wait out.
        Vyxlib::UpdateFrameTime();
        // Frames of very different lengths, one longer than the period.
        std::this_thread::sleep_for(std::chrono::milliseconds(frame == 2 ? 80 : frame * 5));
        Vyxlib::WaitFrame();
        // The factor counts sixtieths of a second: 60 / 20 = 3, also for the frame that overran.
        EXPECT_NEAR(Vyxlib::GetFrameFactor(), 3.0f, 1e-3f) << frame;
        Vyxlib::SetTargetFrameRate(60); // as the settings do once loaded
        SettlePadScriptFrame();
        EXPECT_EQ(Vyxlib::GetTargetFrameRate(), 20) << frame;
    }
    const double gameMs = static_cast<double>(platform::os::MonotonicNanoseconds() - gameStart) / 1e6;
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_NEAR(gameMs, kFrames * 50.0, 0.1) << "the program's clock counts the periods alone";
    // The sleeps add up to 145 ms, so reaching 250 ms takes real waiting in WaitFrame. There is no
    // upper bound, as a busy machine may take longer.
    EXPECT_GE(wallMs, (kFrames - 1) * 50.0) << "and the frames wait for the wall clock too";
    // The clock and the target rate are shared by the whole process, so they have to be given back
    // before another test runs. The checks in the loop are EXPECTs, which let a failing run still
    // get here.
    StopPadScript();
    EXPECT_FALSE(platform::os::IsClockReplaced()) << "the clock is the system's again";
    EXPECT_EQ(Vyxlib::GetTargetFrameRate(), 60);
    std::filesystem::remove(file);
}

} // namespace
