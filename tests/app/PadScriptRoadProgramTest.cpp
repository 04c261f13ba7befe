// The winning pad script tests/app/pad/win_mission111.txt on the program with the sample data, headless,
// through the real frame loop at 15 frames a second on a steady clock: nothing but the script's presses,
// read by the program's own reader from VALKOR_PAD_SCRIPT, take the title's new game of school 2 to the
// hub, the mission select's mission 111, the stage's whole fight to its clear, the result booked and
// auto-saved, and the hub again, whose select now passes over the cleared mission. The save file is read
// back. The script's stage lines are a player's at the pad, recorded by the second test when asked.
#include "Game/Global/ActionData.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Task/Control.h"
#include "tests/app/PostEffectsOff.h"
#include "tests/app/RoadPad.h"
#include "tests/app/SaveReadBack.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/ProgramRun.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleCharacter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using valkor::test::ProgramRun;

constexpr std::int32_t kMission = 111;
// The stage's frames at 15 a second: four sixtieths of game time each.
constexpr float kSecondsPerFrame = 4.0f / 60.0f;
constexpr float kTimeLimitSeconds = 180.0f;
constexpr const char* kScriptName = "win_mission111.txt";
// The hub's last press after the result: the one that opens the chapter.
constexpr int kLastHubPress = 110;

// The road's program on the smallest screen with the post effects off: no check reads a pixel, and the
// software rasteriser draws its hub and stage frames faster. Every frame is the same game time in every
// run: on the test's steady clock when the test plays the pad itself (`steady`), else on the one the
// script's rate runs, while the test's own keeps up with real time.
struct ScriptRoad {
    explicit ScriptRoad(bool steady) {
        program.SetFrameRateIndex(valkor::test::kFifteenPerSecond);
        program.SetSteadyClock(steady);
        actiontest::WriteSmallScreenConfig(program.Home());
    }

    // Runs the road with `script` (empty: the pad's own source), calling `between` after every frame,
    // until the hub shows its select again after the result or a limit is passed; false on a limit.
    template <class Between> bool Run(const std::string& script, Between between) {
        bool back = false;
        program.Run(script, [&](int step) {
            actiontest::KeepPostEffectsOff();
            between(step);
            if (resultAt == std::string::npos) {
                resultAt = program.Find("TControl: scene 16 ");
            } else {
                back = program.Find("CMenuMissionQVX: chapter 7", resultAt) != std::string::npos;
            }
            if (playAt < 0 && program.Logged("CGameActionScene::SetPhase 5")) {
                playAt = step;
            }
            if (playAt >= 0 && clearAt < 0 && program.Logged("CGameActionScene::SetPhase 7")) {
                clearAt = step;
            }
            // A road that went wrong gives up: the hub, the stage's play, the fight and the whole road
            // each have their limit, and a failure ends it.
            givenUp = (!program.Logged("TControl: scene 13 ") && step > 2000) ||
                      (playAt < 0 && step > 4000) || (playAt >= 0 && clearAt < 0 && step > playAt + 2700) ||
                      step > 8000 ||
                      (playAt >= 0 && clearAt < 0 && program.Logged("CGameActionScene::SetPhase 8"));
            return back || givenUp;
        });
        return back && !givenUp;
    }

    ProgramRun program;
    std::size_t resultAt = std::string::npos;
    int playAt = -1;
    int clearAt = -1;
    bool givenUp = false;
};

std::string ReadScript() {
    std::ifstream in(std::string(VALKOR_PAD_SCRIPTS) + "/" + kScriptName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PadScriptRoad, theWinningScriptAloneClearsMission111ToItsSavedResultAndTheHubShowsItCleared) {
    const std::string script = ReadScript();
    ASSERT_FALSE(script.empty()) << kScriptName;
    ScriptRoad road(false);
    ProgramRun& program = road.program;
    ASSERT_TRUE(program.Ok());
    // The result's record area as the result booked and saved it (the hub clears it when it leaves).
    std::optional<ProfileWork> booked;
    const bool back = road.Run(script, [&](int) {
        if (!booked && program.Logged("CTaskResult: saved")) {
            booked = GetProfileWork();
        }
    });
    ASSERT_TRUE(back) << "gave up\n" << program.Timeline();
    ASSERT_TRUE(program.InOrder(
        {"PadScript: ", " lines, 15 frames a second on a steady clock\n", "TControl: scene 10 ",
         "TControl: scene 13 CTaskMenuQVX\n",
         "CMenuMissionQVX: chapter 7, 1 missions, cursor on mission 111\n",
         "CMenuMissionQVX: mission 111, character 10, difficulty 1\n", "TControl: scene 12 ",
         "CGameActionScene::SetPhase 5", "CEventCtrl: group 1", "CEventCtrl: group 6", "CEventCtrl: group 7",
         "CGameActionScene::SetPhase 7", "TControl: scene 16 CTaskResult",
         "CResultUiQVX: booked mission 111 character 10: cleared", "CTaskResult: saved",
         "TControl: scene 13 ",
         // The cleared mission is ranked: the carousel stands on the one its clear opened.
         "CMenuMissionQVX: chapter 7, ", "cursor on mission 112\n"}));
    EXPECT_FALSE(program.Logged("CGameActionScene::SetPhase 8"));
    // Three quarters: with enemies that fight back the recorded fight takes about 125 s of the 180.
    EXPECT_LT(static_cast<float>(road.clearAt - road.playAt) * kSecondsPerFrame, kTimeLimitSeconds * 0.75f)
        << "won well inside the limit";
    // The script guards as well as strikes.
    const std::string log = program.Timeline();
    EXPECT_NE(log.find(") -> (16, "), std::string::npos) << "the leader guards";
    ASSERT_TRUE(booked.has_value());
    const ProfileEntry& record = booked->entry[sampledata::kSampleStartChara];
    EXPECT_EQ(record.word[0], 12u) << "defeated: the placed pair, area 0's group with its scout, its second "
                                      "wave and the last brute";
    EXPECT_GE(record.word[1], 3u) << "the best combo: the three-hit combo at least";
    EXPECT_GT(record.word[3], 0u) << "experience, with the clear bonus";
    const std::uint32_t money = GetGameWork().money;
    const std::uint32_t experience = GetGameWork().chara[sampledata::kSampleStartChara].experience;
    GameWork saved{};
    ASSERT_TRUE(readback::ReadSavedGameWork(program.Home(), &saved));
    EXPECT_GE(saved.money, booked->totalB) << "the booked money is in the save";
    EXPECT_EQ(saved.money, money);
    EXPECT_GT(saved.chara[sampledata::kSampleStartChara].experience, 0u);
    EXPECT_EQ(saved.chara[sampledata::kSampleStartChara].experience, experience)
        << "the booked experience is in the save";
    GetGameWork() = saved;
    EXPECT_TRUE(CMissionCtrl::IsMissionClearOf(0, kMission)) << "the clear bit is in the save";
}

// A player at the pad on the stage, whose every frame is also a script line: it walks into area 0's
// fight, then walks to the nearest standing enemy and strikes it with the combo (X on every other frame)
// and now and then the launcher (Y), and guards (RB) once in a while when an enemy swings at it close by.
// The stick takes one of 16 directions at full tilt, written with two decimals, so the script's reader
// gives the very thumb values this pad held.
class CWinningPad {
public:
    // The pad state for the stage's next frame, which the script counts as `frame`.
    platform::input::XInputState Play(CActCharacter& leader, bool grouped, int frame) {
        platform::input::XInputState state;
        Vector4 at;
        leader.GetPos(&at);
        const CActCharacter* enemy = grouped ? valkor::test::NearestEnemy(at) : nullptr;
        Vector4 goal{0.0f, 0.0f, sampledata::kAreaFightZ, 1.0f};
        if (enemy != nullptr) {
            enemy->GetPos(&goal);
        }
        const float distance = std::hypot(goal.x - at.x, goal.z - at.z);
        m_guardWait = std::max(m_guardWait - 1, 0);
        if (enemy != nullptr && m_guardWait == 0 && distance < kGuardReach &&
            enemy->m_actKind == kActAttack) {
            m_guardFrames = kGuardFrames;
            m_guardWait = kGuardWait;
        }
        if (m_guardFrames > 0) {
            --m_guardFrames;
            state.buttons = platform::input::kXInputRightShoulder;
            Line(frame, "RB");
        } else if (enemy != nullptr ? distance > valkor::test::RoadPad::kReach
                                    : !grouped && distance > 0.5f) {
            constexpr float kSector = 6.2831853f / 16.0f;
            const float angle =
                std::round((std::atan2(goal.x - at.x, goal.z - at.z) - valkor::test::PlayCameraYaw()) /
                           kSector) *
                kSector;
            // Script values as written: x right, y down (up walks away from the camera).
            const float x = std::round(-std::sin(angle) * 100.0f) / 100.0f;
            const float y = std::round(-std::cos(angle) * 100.0f) / 100.0f;
            state.thumbLX = CPadScript::ThumbOf(x);
            state.thumbLY = CPadScript::ThumbOf(-y);
            char stick[32];
            std::snprintf(stick, sizeof(stick), "LS %.2f %.2f", static_cast<double>(x),
                          static_cast<double>(y));
            Line(frame, stick);
        } else if (enemy != nullptr && ++m_attacks % 2 == 0) {
            const bool launcher = m_attacks % 16 == 0;
            state.buttons = launcher ? platform::input::kXInputY : platform::input::kXInputX;
            Line(frame, launcher ? "Y" : "X");
        }
        return state;
    }
    // A once, on the stage's `frame` kIntroSkip: the intro's skip.
    platform::input::XInputState SkipIntro(int frame) {
        platform::input::XInputState state;
        if (frame == kIntroSkip) {
            state.buttons = platform::input::kXInputA;
            Line(frame, "A");
        }
        return state;
    }
    // Past the load on any machine (116 to 127 frames seen) and its intro's first second, before its
    // flight ends by itself (60 frames): play then begins on the same frame of the scene however long the
    // load took, and the world waits unchanged through the intro.
    static constexpr int kIntroSkip = 155;
    // The stage's lines, a stick held over frames in a row written once with its length.
    std::string Lines() const {
        std::string text;
        for (std::size_t i = 0; i < m_lines.size();) {
            std::size_t run = 1;
            while (m_lines[i].second.rfind("LS ", 0) == 0 && i + run < m_lines.size() &&
                   m_lines[i + run].second == m_lines[i].second &&
                   m_lines[i + run].first == m_lines[i].first + run) {
                ++run;
            }
            text += "12 " + std::to_string(m_lines[i].first) + " " + m_lines[i].second;
            text += run > 1 ? "*" + std::to_string(run) + "\n" : "\n";
            i += run;
        }
        return text;
    }

private:
    void Line(int frame, std::string what) { m_lines.emplace_back(frame, std::move(what)); }

    static constexpr float kGuardReach = 2.5f;
    static constexpr int kGuardFrames = 6;
    static constexpr int kGuardWait = 60;
    std::vector<std::pair<std::size_t, std::string>> m_lines;
    int m_attacks = 0;
    int m_guardFrames = 0;
    int m_guardWait = 0;
};

// The script's menus: new game of school 2; in the hub A and START by turns (Missions, the two first-visit
// tutorials, the chapter, the mission and yes); in the result A every 20 frames and B between (its screens
// on, no to the next mission); in the hub again A takes Missions and the chapter, and no more (one more
// would choose a mission).
std::string MenuLines(bool beforeStage) {
    std::string lines;
    if (beforeStage) {
        lines = "# The title: new game, school 2.\n" + std::string(valkor::test::kNewGameToSchool2) +
                "# The hub: Missions, the chapter, the mission, its start.\n";
        for (int frame = 60; frame <= 400; frame += 10) {
            lines += "13 " + std::to_string(frame) + " A\n13 " + std::to_string(frame + 5) + " START\n";
        }
        return lines;
    }
    lines = "# The result: its screens on, then no to the next mission.\n";
    for (int frame = 1; frame < 1000; frame += 2) {
        lines += "16 " + std::to_string(frame) + ((frame + 1) % 20 == 0 ? " A\n" : " B\n");
    }
    lines += "# The hub again: Missions and the chapter, where mission 111 shows cleared.\n";
    for (int frame = 60; frame <= kLastHubPress; frame += 10) {
        lines += "13#2 " + std::to_string(frame) + " A\n";
    }
    return lines;
}

// The script file's opening comment, one line of the file a line here.
constexpr const char* kScriptHeader[] = {
    "# Wins mission 111 from a new game: the title's new game in school 2, the hub's Missions, mission 111;",
    "# on the stage the leader walks into area 0's fight, then to the nearest standing enemy, striking with",
    "# the combo (X), now and then the launcher (Y), and guarding (RB) when one swings at it close by, until",
    "# every enemy is down; the result books the clear and saves, and the hub shows it cleared.",
    "# RATE 15: the program plays it at 15 frames a second on a steady clock however it is started, here",
    "# or by scripts/run.sh VALKOR_PAD_SCRIPT=$PWD/tests/app/pad/win_mission111.txt.",
    "# A single A skips the stage's intro on a fixed frame, past the load however long it took, so play",
    "# begins on the same frame of the scene in every run; the stage's lines after it are a player's at",
    "# the pad, recorded by PadScriptRoad's recording test:",
    "#   VALKOR_RECORD_PAD_SCRIPT=$PWD/tests/app/pad/win_mission111.txt app_pad_script_road_tests",
    "# A change to the stage's play moves its fight: record it again then.",
};

// Plays the road with the winning pad and writes the script when VALKOR_RECORD_PAD_SCRIPT names its file.
// The stage's lines count its frames as the script's reader does: 0 for the frame after the one that
// made the stage the current scene.
TEST(PadScriptRoad, recordsTheWinningScriptWhenAsked) {
    const char* out = std::getenv("VALKOR_RECORD_PAD_SCRIPT");
    if (out == nullptr || out[0] == '\0') {
        GTEST_SKIP() << "VALKOR_RECORD_PAD_SCRIPT names no file to record into";
    }
    ScriptRoad road(true);
    ProgramRun& program = road.program;
    ASSERT_TRUE(program.Ok());
    valkor::test::RoadPad pad(MenuLines(true) + MenuLines(false));
    CWinningPad player;
    std::int32_t scene = -1;
    int frame = 0;
    const bool back = road.Run("", [&](int) {
        if (GetCurrentScene() != scene) {
            scene = GetCurrentScene();
            frame = -1;
        }
        ++frame;
        CActCharacter* leader =
            CPlayerCtrl::GetInstance() != nullptr ? CPlayerCtrl::GetInstance()->GetActor(0) : nullptr;
        if (scene == 12 && road.playAt >= 0 && road.clearAt < 0 && leader != nullptr) {
            pad.Steer(player.Play(*leader, program.Logged("CEventCtrl: group 1"), frame));
        } else if (scene == 12) {
            pad.Steer(player.SkipIntro(frame));
        }
        pad.Next();
    });
    ASSERT_TRUE(back) << "gave up\n" << program.Timeline();
    std::ofstream file(out);
    for (const char* line : kScriptHeader) {
        file << line << "\n";
    }
    file << "RATE 15\n"
         << MenuLines(true) << "# The stage: A skips the intro, then the fight.\n"
         << player.Lines() << MenuLines(false);
}

} // namespace
