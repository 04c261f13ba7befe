// The whole road on the program with the sample data, headless, through the real frame loop at 15 frames
// a second: the title's new game of school 2, its hub, the mission select's chapter and mission 111, the
// stage with school 2's start character as the leader, a fight played at the pad, the clear, the result
// booked and auto-saved, and the hub again, whose mission select now passes over the cleared mission to
// the one its clear opened. The save file is read back.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/GameClock.h"
#include "app/PadScript.h"
#include "platform/input/ScriptedSource.h"
#include "platform/kit/Sound.h"
#include "tests/app/LandedBlow.h"
#include "tests/app/SaveReadBack.h"
#include "tests/support/ProgramRun.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleCharacter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using valkor::test::kFifteenPerSecond;
using valkor::test::kNewGameToSchool2;

constexpr std::int32_t kMission = 111;

// The nearest enemy that still stands, or null.
CActCharacter* NearestEnemy(const Vector4& from) {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    if (enemies == nullptr) {
        return nullptr;
    }
    CActCharacter* best = nullptr;
    float bestDistance = 0.0f;
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        CActCharacter* chara = enemies->GetActor(i);
        if (chara == nullptr || !chara->IsActive() || chara->GetVitality() <= 0.0f) {
            continue;
        }
        Vector4 at;
        chara->GetPos(&at);
        const float d = (at.x - from.x) * (at.x - from.x) + (at.z - from.z) * (at.z - from.z);
        if (best == nullptr || d < bestDistance) {
            best = chara;
            bestDistance = d;
        }
    }
    return best;
}

float CameraYaw() {
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    if (camera == nullptr) {
        return 0.0f;
    }
    Vector4 eye;
    Vector4 target;
    camera->GetEye(&eye, false);
    camera->GetTarget(&target, false);
    return std::atan2(target.x - eye.x, target.z - eye.z);
}

// The pad of the whole road, the program's only input: the menus' presses come from a pad script read
// by the program's own reader, counted in each scene's frames; in the fight a player at the pad takes
// over, who turns the left stick towards a point as the camera sees it and presses X by turns. Its
// voices' clock moves by the frames' game time, as under VALKOR_PAD_SCRIPT.
class RoadPad {
public:
    explicit RoadPad(const std::string& script) : m_script(*CPadScript::Parse(script, nullptr)) {
        m_source.ConnectXInput(0);
        s_clockNs = 0;
        platform::kit::SoundSetClock(&Clock);
    }
    ~RoadPad() { platform::kit::SoundSetClock(nullptr); }
    RoadPad(const RoadPad&) = delete;
    RoadPad& operator=(const RoadPad&) = delete;

    // The pad for the next frame: the script's, unless the fight steers it.
    void Next() {
        s_clockNs += static_cast<std::uint64_t>(static_cast<double>(Vyxlib::GetGameTime().frameFactorCopy) *
                                                1.0e9 / 60.0);
        const platform::input::XInputState scripted = m_script.Step(GetCurrentScene());
        m_source.SetXInput(0, m_steered ? m_state : scripted);
        m_steered = false;
    }
    // Walks towards `to` from `from`; true once within `reach`.
    bool WalkTo(const Vector4& from, const Vector4& to, float reach) {
        const float dx = to.x - from.x;
        const float dz = to.z - from.z;
        m_state = {};
        m_steered = true;
        if (std::sqrt(dx * dx + dz * dz) <= reach) {
            return true;
        }
        const float angle = std::atan2(dx, dz) - CameraYaw();
        m_state.thumbLX = static_cast<std::int16_t>(-std::sin(angle) * 32000.0f);
        m_state.thumbLY = static_cast<std::int16_t>(std::cos(angle) * 32000.0f);
        return false;
    }
    // X on every other frame: each press asks for the combo's next attack.
    void Attack(int step) {
        m_state = {};
        m_steered = true;
        if (step % 2 == 0) {
            m_state.buttons = platform::input::kXInputX;
        }
    }

private:
    static std::uint64_t Clock() { return s_clockNs.load(); }
    static inline std::atomic<std::uint64_t> s_clockNs{0};

    platform::input::ScriptedSource m_source;
    platform::input::ScopedSource m_scoped{m_source};
    CPadScript m_script;
    platform::input::XInputState m_state;
    bool m_steered = false;
};

// The menus' presses: new game of school 2; in the hub A and START by turns (Missions, the two
// first-visit tutorials, the chapter, the mission and yes); on the stage A every 10 frames (the intro's
// skip, the win pose's confirm); in the result A every 20 frames and B between (its screens on, no to
// the next mission); in the hub again A takes Missions and the chapter.
std::string RoadScript() {
    std::string script = kNewGameToSchool2;
    for (int frame = 60; frame <= 400; frame += 10) {
        script += "13 " + std::to_string(frame) + " A\n13 " + std::to_string(frame + 5) + " START\n";
    }
    for (int frame = 1; frame < 4000; frame += 10) {
        script += "12 " + std::to_string(frame) + " A\n";
    }
    for (int frame = 1; frame < 1000; frame += 2) {
        script += "16 " + std::to_string(frame) + ((frame + 1) % 20 == 0 ? " A\n" : " B\n");
    }
    for (int frame = 60; frame <= 400; frame += 10) {
        script += "13#2 " + std::to_string(frame) + " A\n";
    }
    return script;
}

TEST(WholeRoadProgram, theTitlesNewGameFightsMission111ToItsSavedClearAndTheHubShowsItCleared) {
    valkor::test::ProgramRun program;
    ASSERT_TRUE(program.Ok());
    program.SetFrameRateIndex(kFifteenPerSecond);
    // The smallest screen: the software rasteriser draws the stage's post effects four times faster.
    std::filesystem::create_directories(program.SaveSlot("").parent_path());
    std::ofstream(program.SaveSlot("config.ini"))
        << "[version_param]\nversion_number=100\n[screen_param]\nscreen_type=0\nscreen_size=0\n";
    RoadPad pad(RoadScript());
    std::int32_t leaderId = -1;
    std::set<std::uint32_t> padDefeats;
    std::set<std::uint32_t> struckDefeats;
    const CActCharacter* fought = nullptr;
    int playAt = -1;
    int givenUp = -1;
    program.Run("", [&](int step) {
        const bool playing = program.Logged("CGameActionScene::SetPhase 5") &&
                             !program.Logged("CGameActionScene::SetPhase 7") &&
                             !program.Logged("CGameActionScene::SetPhase 8");
        CActCharacter* leader =
            CPlayerCtrl::GetInstance() != nullptr ? CPlayerCtrl::GetInstance()->GetActor(0) : nullptr;
        if (playing && leader != nullptr) {
            if (playAt < 0) {
                playAt = step;
                leaderId = leader->GetCharaId();
            }
            Vector4 at;
            leader->GetPos(&at);
            if (padDefeats.empty()) {
                // The pad's own fight: the nearest enemy, until it falls.
                if (fought != nullptr && fought->GetVitality() <= 0.0f) {
                    padDefeats.insert(fought->GetCastId());
                } else if (CActCharacter* enemy = NearestEnemy(at); enemy != nullptr) {
                    fought = enemy;
                    Vector4 to;
                    enemy->GetPos(&to);
                    if (pad.WalkTo(at, to, 1.4f)) {
                        pad.Attack(step);
                    }
                }
            } else if (!program.Logged("CEventCtrl: group 1")) {
                pad.WalkTo(at, Vector4{0.0f, 0.0f, sampledata::kAreaFightZ, 1.0f}, 0.5f);
            } else {
                // The rest fall as the mission road's fight test fells them: a killing blow each.
                for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
                    CActCharacter* chara = CEnemyCtrl::GetInstance()->GetActor(i);
                    if (chara != nullptr && chara->IsActive() && chara->GetVitality() > 0.0f) {
                        actiontest::Strike(*chara, leader, chara->GetVitality() * 4.0f + 100.0f);
                        if (chara->GetVitality() <= 0.0f) {
                            struckDefeats.insert(chara->GetCastId());
                        }
                    }
                }
            }
        }
        pad.Next();
        const std::size_t result = program.Find("TControl: scene 16 ");
        const bool back = result != std::string::npos &&
                          program.Find("CMenuMissionQVX: chapter 7", result) != std::string::npos;
        // A road that went wrong gives up with its timeline: the hub, the stage's play, the pad's first
        // fallen enemy and the whole road each have their limit.
        if ((!program.Logged("TControl: scene 13 ") && step > 2000) || (playAt < 0 && step > 4000) ||
            (playAt >= 0 && padDefeats.empty() && step > playAt + 1500) || step > 8000) {
            givenUp = step;
        }
        return back || givenUp >= 0;
    });
    ASSERT_LT(givenUp, 0) << "gave up at frame " << givenUp << "\n" << program.Timeline();
    ASSERT_TRUE(program.InOrder(
        {"TControl: scene 13 CTaskMenuQVX\n",
         "CMenuMissionQVX: chapter 7, 1 missions, cursor on mission 111\n",
         "CMenuMissionQVX: mission 111, character 10, difficulty 1\n", "TControl: scene 12 ",
         "CGameActionScene::SetPhase 5", "CEventCtrl: group 1", "CGameActionScene::SetPhase 7",
         "TControl: scene 16 CTaskResult", "CResultUiQVX: booked mission 111 character 10: cleared",
         "CTaskResult: saved", "TControl: scene 13 ",
         // The cleared mission is ranked: the carousel stands on the one its clear opened.
         "CMenuMissionQVX: chapter 7, ", "cursor on mission 112\n"}));
    EXPECT_FALSE(program.Logged("CGameActionScene::SetPhase 8"));
    EXPECT_EQ(leaderId, sampledata::kSampleStartChara) << "school 2's start character leads";
    EXPECT_EQ(padDefeats.size(), 1u) << "the first enemy fell to the pad's attacks";
    EXPECT_EQ(padDefeats.size() + struckDefeats.size(), 7u) << "the placed pair and area 0's group";
    const std::uint32_t money = GetGameWork().money;
    const std::uint32_t experience = GetGameWork().chara[sampledata::kSampleStartChara].experience;
    GameWork saved{};
    ASSERT_TRUE(readback::ReadSavedGameWork(program.SaveSlot("").parent_path().parent_path(), &saved));
    EXPECT_EQ(saved.money, money) << "the booked money is in the save";
    EXPECT_GT(saved.chara[sampledata::kSampleStartChara].experience, 0u);
    EXPECT_EQ(saved.chara[sampledata::kSampleStartChara].experience, experience)
        << "the booked experience is in the save";
    GetGameWork() = saved;
    EXPECT_TRUE(CMissionCtrl::IsMissionClearOf(0, kMission)) << "the clear bit is in the save";
    EXPECT_GE(CGameCom::GetGlobalMissionBest(0, kMission, 1), 0)
        << "the select's medal for the cleared mission";
}

} // namespace
