// The result on the program with the sample data, headless, through the real frame loop (update
// worker, sync walk, render worker): in place of the notice a cleared mission is left as the stage
// leaves it and scene 16 asked for; A every 20 frames (at 15 a second) takes the result through its
// screens, the point gauge with its medals, the money, an unlock page, the save and the question, to
// the hub. Frames of each screen are read back; VALKOR_RESULT_SHOTS names a folder to write them to as
// PPM files. A failed mission goes the same way, books no clear and its question's first answer plays
// the mission again. What was booked is read back from the save file.
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/ClearedMissionShortcut.h"
#include "tests/app/SaveReadBack.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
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

// The pixels of a read-back frame (RGBA) at the gold of the record labels, (1.0, 0.68, 0.0).
std::size_t GoldPixels(const std::vector<std::uint8_t>& rgba) {
    std::size_t n = 0;
    for (std::size_t p = 0; p + 3 < rgba.size(); p += 4) {
        n += rgba[p] > 220 && rgba[p + 1] >= 160 && rgba[p + 1] <= 185 && rgba[p + 2] < 40 ? 1 : 0;
    }
    return n;
}

struct Shot {
    const char* name;
    const char* after; // the log line; the frame is read 8 frames later
    std::vector<std::uint8_t> pixels;
};

class ResultProgram : public testing::Test {
protected:
    ResultProgram() {
        m_notice = ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CClearedMissionShortcut; });
    }
    ~ResultProgram() override { ReplaceSceneTaskFactory(2, m_notice); }

    void Save(const Shot& shot) const {
        const char* folder = std::getenv("VALKOR_RESULT_SHOTS");
        if (folder == nullptr || shot.pixels.empty()) {
            return;
        }
        std::ofstream out(std::string(folder) + "/" + shot.name + ".ppm", std::ios::binary);
        out << "P6\n" << m_width << " " << m_height << "\n255\n";
        for (std::size_t p = 0; p + 3 < shot.pixels.size(); p += 4) {
            out.write(reinterpret_cast<const char*>(&shot.pixels[p]), 3);
        }
    }

    valkor::test::ProgramRun m_program;
    SceneTaskFactory m_notice = nullptr;
    std::uint32_t m_width = 0, m_height = 0;
};

TEST_F(ResultProgram, showsEveryScreenSavesAndGoesToTheHub) {
    ASSERT_TRUE(m_program.Ok());
    m_program.SetFrameRateIndex(kFifteenPerSecond);
    const std::string script = DecideEveryTwentyFrames();
    std::uint32_t money = 0;
    std::uint32_t difficulty = 0;
    std::vector<Shot> shots = {{"result", "CResultUiQVX: rank ", {}},
                               {"bonus", "CBonusUiQVX: total money", {}},
                               {"gauge", "CTaskResult: yang points", {}},
                               {"medal", "CTaskResult: skill medal", {}},
                               {"unlock", "CUnlockListUiQVX: page", {}}};
    std::vector<int> shotAt(shots.size(), -1);
    m_program.Run(
        script,
        [&](int step) {
            for (std::size_t k = 0; k < shots.size(); ++k) {
                if (shotAt[k] < 0 && m_program.Logged(shots[k].after)) {
                    shotAt[k] = step + 8;
                }
                if (step == shotAt[k]) {
                    shots[k].pixels = readback::ReadBackBuffer(&m_width, &m_height);
                }
            }
            money = GetGameWork().money;
            difficulty = GetGameWork().difficulty;
            return m_program.Logged("TControl: scene 13 ");
        });
    const std::size_t at = m_program.Find("TControl: scene 16 CTaskResult");
    ASSERT_NE(at, std::string::npos) << m_program.Timeline();
    for (const char* line :
         {"CResultUiQVX: booked mission 0 character 0: cleared", "CTaskResult: yang points 900 -> 5200",
          "CTaskResult: skill medal 2", "CTaskResult: skill medal 3", "CTaskResult: money now",
          "CTaskResult: saved", "CTaskResult: next scene", "TControl: scene 13 "}) {
        EXPECT_NE(m_program.Find(line, at), std::string::npos) << line << "\n" << m_program.Timeline();
    }
    for (const Shot& shot : shots) {
        EXPECT_FALSE(shot.pixels.empty()) << shot.name;
        Save(shot);
    }
    // Texts keep their colours: green and blue are not swapped on the way to the font.
    EXPECT_GT(GoldPixels(shots[0].pixels), 30u) << "the record labels";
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
}

class ResultFailedProgram : public testing::Test {
protected:
    ResultFailedProgram() {
        m_notice =
            ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CClearedMissionShortcut(false); });
    }
    ~ResultFailedProgram() override { ReplaceSceneTaskFactory(2, m_notice); }

    valkor::test::ProgramRun m_program;
    SceneTaskFactory m_notice = nullptr;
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

} // namespace
