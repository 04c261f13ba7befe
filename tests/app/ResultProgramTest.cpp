// The result on the program with the sample data, headless, through the real frame loop (update
// worker, sync walk, render worker): in place of the notice a cleared mission is left as the stage
// leaves it and scene 16 asked for; A every 20 frames (at 15 a second) takes the result through its
// screens, the point gauge with its medals, the money, an unlock page, the save and the question, to
// the hub. Frames of each screen are read back; VALKOR_SHOT_DIR names a folder to write them to as
// PPM files. A failed mission goes the same way, books no clear and its question's first answer plays
// the mission again. What was booked is read back from the save file. A result save that fails asks
// whether to try again: yes writes the file, no keeps the previous one as it was.
#include "Game/Global/GameSave.h"
#include "Menu/Task/TaskTitle.h"
#include "platform/input/Source.h"
#include "platform/os/DurableFile.h"
#include "tests/app/ClearedMissionShortcut.h"
#include "tests/app/ResultShots.h"
#include "tests/app/RoadPad.h"
#include "tests/app/SaveReadBack.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using valkor::test::CClearedMissionShortcut;

// The program paces its frames at 15 a second here: the waits count a third of the frames they take
// at 60.
using valkor::test::kFifteenPerSecond;

constexpr std::int32_t kClearBit = 10874;  // + mission + 131 x difficulty
constexpr std::int32_t kPlayedBit = 10743; // + mission

bool IsSavedUnlock(const GameWork& saved, std::int32_t bit) {
    return (saved.unlock[bit / 32] >> (bit % 32) & 1u) != 0;
}

// A's every 20 frames of the result.
std::string DecideEveryTwentyFrames() {
    std::string script;
    for (int frame = 20; frame < 2000; frame += 20) {
        script += "16 " + std::to_string(frame) + " A\n";
    }
    return script;
}

// The pixels of a read-back frame (RGBA, `width` wide) inside [x0, x1) x [y0, y1) whose colour `is`
// takes.
template <typename Colour>
std::size_t PixelsOf(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                     std::array<std::uint32_t, 4> box, Colour is) {
    std::size_t n = 0;
    for (std::uint32_t y = box[1]; y < box[3]; ++y) {
        for (std::uint32_t x = box[0]; x < box[2]; ++x) {
            const std::size_t p = (static_cast<std::size_t>(y) * width + x) * 4;
            n += p + 3 < rgba.size() && is(rgba[p], rgba[p + 1], rgba[p + 2]) ? 1 : 0;
        }
    }
    return n;
}

// The gold of the record labels, (1.0, 0.68, 0.0).
bool IsGold(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return r > 220 && g >= 160 && g <= 185 && b < 40;
}
// The lights' yellow over the panels, (0.86, 0.73, 0.28).
bool IsLight(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return r >= 200 && r <= 235 && g >= 170 && g <= 200 && b >= 55 && b <= 95;
}
// The skin of the sample's faces, (235, 195, 160).
bool IsSkin(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return r >= 225 && g >= 185 && g <= 205 && b >= 150 && b <= 170;
}

class ResultProgram : public testing::Test {
protected:
    valkor::test::ScopedNoticeStandIn<CClearedMissionShortcut> m_standIn;
    valkor::test::ProgramRun m_program;
};

TEST_F(ResultProgram, showsEveryScreenSavesAndGoesToTheHub) {
    ASSERT_TRUE(m_program.Ok());
    m_program.SetFrameRateIndex(kFifteenPerSecond);
    const std::string script = DecideEveryTwentyFrames();
    std::uint32_t money = 0;
    std::uint32_t difficulty = 0;
    readback::CResultShots shots;
    m_program.Run(script, [&](int step) {
        shots.Step(step, [&](std::string_view line) { return m_program.Logged(line); });
        money = GetGameWork().money;
        difficulty = GetGameWork().difficulty;
        return m_program.Logged("TControl: scene 13 ");
    });
    const std::size_t at = m_program.Find("TControl: scene 16 CTaskResult");
    ASSERT_NE(at, std::string::npos) << m_program.Timeline();
    for (const char* line :
         {"CResultUiQVX: booked mission 0 character 0: cleared", "CTaskResult: yang points 900 -> 5200",
          "CTaskResult: skill medal 2", "CTaskResult: skill medal 3", "CTaskResult: money now",
          "CTaskResult: saved", "CTaskResult: next scene", "TControl: scene 13 ",
          // The unlock page names the two items found.
          "CUnlockListUiQVX: line 0 \"New: Paper crane\"", "CUnlockListUiQVX: line 1 \"New: Lacquer box\""}) {
        EXPECT_NE(m_program.Find(line, at), std::string::npos) << line << "\n" << m_program.Timeline();
    }
    for (const auto& shot : shots.Shots()) {
        EXPECT_FALSE(shot.pixels.empty()) << shot.name;
    }
    shots.Save("");
    const std::uint32_t width = shots.Width(), height = shots.Height();
    // Texts keep their colours: green and blue are not swapped on the way to the font.
    const std::vector<std::uint8_t>& result = shots.Pixels(readback::CResultShots::kResult);
    EXPECT_GT(PixelsOf(result, width, {0, 0, width, height}, IsGold), 30u) << "the record labels";
    // The lights stand at their rows and slots, none in the screen's middle.
    const std::uint32_t reach = width / 20;
    EXPECT_EQ(PixelsOf(result, width,
                       {width / 2 - reach, height / 2 - reach, width / 2 + reach, height / 2 + reach},
                       IsLight),
              0u);
    EXPECT_GT(PixelsOf(result, width, {width / 2, 0, width, height / 2}, IsSkin), 50u)
        << "the character's face, in the character panel's top";
    const auto saved = std::make_unique<GameWork>();
    ASSERT_TRUE(readback::ReadSavedGameWork(m_program.Home(), saved.get()));
    ASSERT_LT(difficulty, 3u);
    EXPECT_TRUE(IsSavedUnlock(*saved, kClearBit + 0 + 131 * static_cast<std::int32_t>(difficulty)))
        << "mission 0 cleared at difficulty " << difficulty;
    EXPECT_TRUE(IsSavedUnlock(*saved, kPlayedBit + 0));
    EXPECT_EQ(money, 200u) << "a tenth of the fight's experience; mission 0 gives no clear money";
    EXPECT_EQ(saved->money, money);
    EXPECT_EQ(saved->chara[0].experience, 2000u + 6000u) << "with the kill and damage bonus";
    EXPECT_EQ(saved->chara[0].statisticB, 5200u);
    EXPECT_EQ(saved->chara[0].level, 2u) << "8,000 experience passes the sample's 1,000 and 4,000";
}

class ResultFailedProgram : public testing::Test {
protected:
    valkor::test::ScopedNoticeStandIn<valkor::test::CFailedMissionShortcut> m_standIn;
    valkor::test::ProgramRun m_program;
};

TEST_F(ResultFailedProgram, booksNoClearSavesAndPlaysTheMissionAgain) {
    valkor::test::ProgramRun& program = m_program;
    ASSERT_TRUE(program.Ok());
    program.SetFrameRateIndex(kFifteenPerSecond);
    std::uint32_t money = 0;
    program.Run(DecideEveryTwentyFrames(), [&](int) {
        money = GetGameWork().money;
        return program.Logged("TControl: scene 12 ");
    });
    EXPECT_TRUE(program.InOrder(
        {"TControl: scene 16 CTaskResult", "CResultUiQVX: booked mission 0 character 0: failed",
         "CResultUiQVX: rank 4 shown", "CTaskResult: money now 200", "CTaskResult: saved",
         "CTaskResult: answer 3", "CTaskResult: mission 0 again", "CTaskResult: next scene 12",
         "TControl: scene 12 "}));
    EXPECT_EQ(money, 200u) << "a tenth of the fight's experience, no clear money";
    const auto saved = std::make_unique<GameWork>();
    ASSERT_TRUE(readback::ReadSavedGameWork(program.Home(), saved.get()));
    for (std::int32_t d = 0; d < 3; ++d) {
        EXPECT_FALSE(IsSavedUnlock(*saved, kClearBit + 131 * d)) << "difficulty " << d;
    }
    EXPECT_TRUE(IsSavedUnlock(*saved, kPlayedBit + 0));
    EXPECT_EQ(saved->money, 200u);
    EXPECT_EQ(saved->chara[0].experience, 2000u) << "no clear bonus";
}

// The cleared mission with a game save already on disk: the stand-in saves first and waits for it, so
// the result's save has a previous file to replace.
class CSavedClearedMissionShortcut : public CClearedMissionShortcut {
public:
    std::uint32_t Init() override {
        CGameSaveCtrl::RequestAutoSave();
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        if (CGameSaveCtrl::UpdateRequest() == 0) {
            return Vyxlib::kTaskRun;
        }
        return CClearedMissionShortcut::Init();
    }
};

struct SaveFaultCase {
    const char* name;
    platform::os::ReplaceFault fault; // every replace fails at this step until the question shows
    bool noFolder;                    // the settings folder is moved away until the question shows
    bool retry;                       // the answer: A tries again, B goes on without the save
};

constexpr SaveFaultCase kSaveFaultCases[] = {
    {"aShortWriteThenYesWritesTheSave", platform::os::ReplaceFault::kShortWrite, false, true},
    {"aFailedSyncThenNoKeepsTheOldFile", platform::os::ReplaceFault::kSync, false, false},
    {"aFailedRenameThenNoKeepsTheOldFile", platform::os::ReplaceFault::kRename, false, false},
    {"noFolderThenYesWritesTheSave", platform::os::ReplaceFault::kNone, true, true},
};

class ResultSaveFault : public testing::TestWithParam<SaveFaultCase> {
protected:
    valkor::test::ScopedNoticeStandIn<CSavedClearedMissionShortcut> m_standIn;
    valkor::test::ProgramRun m_program;
};

TEST_P(ResultSaveFault, asksWhetherToTryAgain) {
    const SaveFaultCase& row = GetParam();
    valkor::test::ProgramRun& program = m_program;
    ASSERT_TRUE(program.Ok());
    program.SetFrameRateIndex(kFifteenPerSecond);
    const std::filesystem::path folder = program.SaveSlot("").parent_path();
    const std::filesystem::path away = folder.string() + ".away";
    valkor::test::RoadPad pad(DecideEveryTwentyFrames());
    std::optional<platform::os::ScopedReplaceFault> fault;
    std::vector<std::uint8_t> before;
    int shownFrames = 0;
    bool broken = false;
    program.Run("", [&](int step) {
        // Between frames both workers wait: the fault and the folder change before the result's save.
        if (!broken && program.Logged("TControl: scene 16 ")) {
            broken = true;
            before = readback::ReadSaveBytes(program.Home());
            if (row.noFolder) {
                std::filesystem::rename(folder, away);
            } else {
                fault.emplace(row.fault);
            }
        }
        if (IsSaveFailureShown() && program.Logged("CTaskResult: the auto-save")) {
            ++shownFrames;
            if (row.retry) {
                fault.reset();
                if (std::filesystem::exists(away)) {
                    std::filesystem::rename(away, folder);
                }
            }
            pad.Press(row.retry ? platform::input::kXInputA : platform::input::kXInputB, step);
        }
        pad.Next();
        return program.Logged("TControl: scene 13 ") || step > 3000;
    });
    fault.reset();
    if (std::filesystem::exists(away)) {
        std::filesystem::rename(away, folder);
    }
    ASSERT_FALSE(before.empty()) << "the stand-in's save";
    EXPECT_GT(shownFrames, 0) << "the failure was told";
    EXPECT_TRUE(program.InOrder({"TControl: scene 16 CTaskResult", "CTaskResult: auto-save",
                                 "CTaskResult: the auto-save failed",
                                 row.retry ? "CTaskResult: saved" : "CTaskResult: going on without the save",
                                 "CTaskResult: next scene", "TControl: scene 13 "}));
    EXPECT_EQ(GetGameWork().money, 200u) << "the progress stays in the game work";
    const auto saved = std::make_unique<GameWork>();
    ASSERT_TRUE(readback::ReadSavedGameWork(program.Home(), saved.get()));
    if (row.retry) {
        EXPECT_EQ(saved->money, 200u) << "the second try wrote the result";
        EXPECT_TRUE(IsSavedUnlock(*saved, kPlayedBit + 0));
    } else {
        EXPECT_FALSE(program.Logged("CTaskResult: saved"));
        EXPECT_EQ(readback::ReadSaveBytes(program.Home()), before) << "the previous save, byte for byte";
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, ResultSaveFault, testing::ValuesIn(kSaveFaultCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
