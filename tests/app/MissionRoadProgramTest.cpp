// The sample mission's fight on the program with the sample data, headless, through the real frame
// loop: a stand-in for the mission select in place of the notice plays stage 0; the leader walks into
// area 0's fight, every enemy that comes falls, and the clear, the result and its save follow before the
// hub; the leader down, or the time limit run out, fails it instead and the result books nothing. A mission
// that clears on a count of the fallen clears at that count while others stand. Each of the stage's files
// removed or cut short in turn never crashes, hangs or saves.
#include "Engine/File/FileNameInfo.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Task/Control.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/app/AreaZeroWalk.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SaveReadBack.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/InOrder.h"
#include "tests/support/LogText.h"
#include "tests/support/NamedRows.h"
#include "tests/support/PacedFrames.h"
#include "tests/support/PadScriptFile.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleEnemies.h"
#include "tools/sampledata/SampleStage.h"
#include "tools/sampledata/SampleStageModel.h"

#include "tests/app/LandedBlow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

constexpr int kFrameCap = 4000;

using LogCapture = valkor::test::LogText;

void ExpectInOrder(LogCapture& log, std::initializer_list<const char*> lines) {
    EXPECT_TRUE(valkor::test::InOrder(log.Text(), lines));
}

// The program on the sample data with the frames paced at 15 a second, four sixtieths of game time each.
class PacedProgram : public SampleProgram {
protected:
    explicit PacedProgram(SceneTaskFactory scene) : SampleProgram(scene) {}

    // Runs frames until `line` is logged, calling `between` before each (both workers wait there); the
    // frames it took, or -1 at the cap.
    template <class Between> int RunUntil(LogCapture& log, const std::string& line, Between between) {
        for (int frame = 0; frame < kFrameCap; ++frame) {
            between();
            m_frames.Frame();
            if (log.Has(line)) {
                return frame;
            }
        }
        return -1;
    }
    int RunUntil(LogCapture& log, const std::string& line) {
        return RunUntil(log, line, [] {});
    }

    valkor::test::PacedFrames m_frames;
};

using actiontest::Strike;

// The stand-in for the mission select, with the last save written first: what a loss must keep.
class SavedStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Init() override {
        CGameSaveCtrl::RequestAutoSave();
        std::int32_t result = 0;
        for (int tries = 0; tries < 100 && result == 0; ++tries) {
            CGameSaveCtrl::WaitJobEnd(200);
            result = CGameSaveCtrl::UpdateRequest();
        }
        EXPECT_EQ(result, 1);
        platform::os::DebugPrint("SavedStandIn: saved\n");
        return MissionSelectStandIn::Init();
    }
};

// The smallest screen (the software rasteriser draws the stage's post effects four times faster); a
// confirm every 10 frames of the stage (the intro's skip, the win pose's confirm); in the result A on
// every twentieth frame takes its screens on and B on every odd frame answers its question with no (no
// retry).
class FightProgram : public PacedProgram {
protected:
    FightProgram() : PacedProgram([]() -> Vyxlib::CTask* { return new SavedStandIn; }) {
        actiontest::WriteSmallScreenConfig(m_home.Path());
        std::string script = valkor::test::Presses(12, "A", 1, 8000, 10);
        for (int frame = 1; frame < 4000; ++frame) {
            if (frame % 2 == 1) {
                script += "16 " + std::to_string(frame) + " B\n";
            } else if (frame % 20 == 0) {
                script += "16 " + std::to_string(frame) + " A\n";
            }
        }
        m_pad.Write(script);
    }
    valkor::test::ScopedPadScript m_pad{m_home.Path()};
};

// Every enemy that stands on the stage is struck down; the defeated ones are counted once each.
class Defeats {
public:
    void StrikeAll(CActCast* owner) {
        CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
        if (enemies == nullptr) {
            return;
        }
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            CActCharacter* chara = enemies->GetActor(i);
            if (chara == nullptr || !chara->IsActive() || chara->GetVitality() <= 0.0f) {
                continue;
            }
            Strike(*chara, owner, chara->GetVitality() * 4.0f + 100.0f);
            if (chara->GetVitality() <= 0.0f) {
                m_defeated.insert(chara->GetCastId());
            }
        }
    }
    std::size_t Count() const { return m_defeated.size(); }

private:
    std::set<std::uint32_t> m_defeated;
};

TEST_F(FightProgram, theFallenEnemiesClearTheMissionAndTheResultSavesBeforeTheHub) {
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    CActCharacter* leader = CPlayerCtrl::GetInstance()->GetActor(0);
    ASSERT_NE(leader, nullptr);
    ASSERT_GT(leader->GetVitality(), 0.0f) << "the leader stands with a life";
    leader->SetPos(Vector4{0.0f, 0.0f, -6.0f, 1.0f});
    // A worn costume, which the stage's exit leaves in the leader's play dress record.
    auto* body = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_NE(body, nullptr);
    body->m_CostumeHpMax = 100.0f;
    body->m_CostumeHp = 40.0f;
    const std::int32_t leaderId = body->GetCharaId();
    GetPlayWork().chara[leaderId].damage = 0.0f;
    ASSERT_GE(RunUntil(log, "CEventCtrl: group 1", [&] { actiontest::WalkIntoAreaZero(*leader); }), 0)
        << log.Text();
    Defeats defeats;
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 7", [&] { defeats.StrikeAll(leader); }), 0)
        << defeats.Count() << " defeated\n"
        << log.Text();
    const float worn = 1.0f - body->GetCostumeHpRate();
    EXPECT_GE(worn, 0.6f);
    EXPECT_EQ(defeats.Count(), 12u)
        << "the placed pair, area 0's group with its scout, its second wave and the last brute";
    EXPECT_FALSE(log.Has("CGameActionScene::SetPhase 8"));
    ASSERT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    EXPECT_FLOAT_EQ(GetPlayWork().chara[leaderId].damage, worn) << "the stage's exit stored the leader's dress";
    ASSERT_GE(RunUntil(log, "TControl: scene 13"), 0) << log.Text();
    ExpectInOrder(log,
                  {"CEventCtrl: group 1", "CGameActionScene::SetPhase 7", "TControl: scene 16 CTaskResult",
                   "CResultUiQVX: booked mission 0 character 0: cleared", "CTaskResult: saved",
                   "TControl: scene 13"});
    EXPECT_TRUE(CMissionCtrl::IsMissionClearOf(1, 0));
    const std::uint32_t money = GetGameWork().money;
    const std::uint32_t experience = GetGameWork().chara[0].experience;
    AppExit();
    GameWork saved{};
    ASSERT_TRUE(readback::ReadSavedGameWork(m_home.Path(), &saved));
    EXPECT_EQ(saved.money, money) << "the booked money is in the save";
    EXPECT_EQ(saved.chara[0].experience, experience) << "the booked experience is in the save";
    GetGameWork() = saved;
    EXPECT_TRUE(CMissionCtrl::IsMissionClearOf(1, 0)) << "the clear bit is in the save";
}

TEST_F(FightProgram, theLeaderDownFailsTheMissionAndTheResultBooksNothing) {
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    ASSERT_TRUE(log.Has("SavedStandIn: saved"));
    const std::vector<std::uint8_t> before = readback::ReadSaveBytes(m_home.Path());
    ASSERT_FALSE(before.empty());
    GameWork last{};
    ASSERT_TRUE(readback::ReadSavedGameWork(m_home.Path(), &last));
    CActCharacter* leader = CPlayerCtrl::GetInstance()->GetActor(0);
    ASSERT_NE(leader, nullptr);
    Strike(*leader, nullptr, leader->GetVitality() * 4.0f + 100.0f);
    ASSERT_LE(leader->GetVitality(), 0.0f);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 8"), 0) << log.Text();
    EXPECT_EQ(readback::ReadSaveBytes(m_home.Path()), before) << "nothing saved on the stage";
    ASSERT_GE(RunUntil(log, "TControl: scene 13"), 0) << log.Text();
    ExpectInOrder(log, {"CGameActionScene::SetPhase 8", "TControl: scene 16 CTaskResult",
                        "CResultUiQVX: booked mission 0 character 0: failed, bonus 0, experience 0, money 0",
                        "CTaskResult: answer 1", "TControl: scene 13"});
    EXPECT_FALSE(log.Has("CGameActionScene::SetPhase 7"));
    EXPECT_FALSE(CMissionCtrl::IsMissionClearOf(1, 0));
    AppExit();
    // The result saves after a failure too: what the save holds of the progress is the last save's.
    GameWork saved{};
    ASSERT_TRUE(readback::ReadSavedGameWork(m_home.Path(), &saved));
    EXPECT_EQ(saved.money, last.money);
    EXPECT_EQ(saved.chara[0].experience, last.chara[0].experience);
    GetGameWork() = saved;
    EXPECT_FALSE(CMissionCtrl::IsMissionClearOf(1, 0)) << "no clear bit in the save";
}

// The stand-in's mission with a time limit of 10 seconds.
class ShortMissionStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Init() override {
        const std::uint32_t result = MissionSelectStandIn::Init();
        const std::vector<std::uint8_t>& block = actiontest::StoryBlock(10.0f);
        CMissionCtrl::BindBlock(0, block.data(), block.size());
        CMissionCtrl::SetMission(0);
        return result;
    }
};

class TimeLimitProgram : public FightProgram {
protected:
    ~TimeLimitProgram() override { ReplaceSceneTaskFactory(2, m_saving); }
    SceneTaskFactory m_saving =
        ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new ShortMissionStandIn; });
};

// A pad that only skips the intro and the result's screens loses on the time limit: the enemies stand,
// the limit runs out, the failure and the result follow and the hub comes back.
TEST_F(TimeLimitProgram, standingStillTheTimeRunsOutAndTheMissionFails) {
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    const CActCharacter* leader = CPlayerCtrl::GetInstance()->GetActor(0);
    ASSERT_NE(leader, nullptr);
    const int frames = RunUntil(log, "CGameActionScene::SetPhase 8");
    ASSERT_GE(frames, 0) << log.Text();
    EXPECT_GE(frames, 125) << "not before the limit's 150 frames (less the intro's)";
    EXPECT_GT(leader->GetVitality(), 0.0f) << "lost on time, not down";
    ASSERT_GE(RunUntil(log, "TControl: scene 13"), 0) << log.Text();
    ExpectInOrder(log, {"CGameActionScene::SetPhase 8", "CResultUiQVX: booked mission 0 character 0: failed",
                        "CTaskResult: answer 1", "TControl: scene 13"});
    EXPECT_FALSE(CMissionCtrl::IsMissionClearOf(1, 0));
    AppExit();
}

// The stand-in's mission cleared by counting the fallen: kind 4, so many enemies down; kind 6, so many of
// one kind down. The row's first strikes stop one short of it.
struct CountedClear {
    const char* name;
    std::uint16_t kind;
    std::int16_t p;
    std::int16_t q;
    std::int32_t firstKind;   // every standing enemy of this kind falls first (-1 none)
    std::int32_t countedKind; // the kind that counts (-1 any)
    int countedBefore;        // of it, fallen before the last blow
};
const CountedClear kCountedClears[] = {
    {"threeEnemiesDown", 4, 3, 0, -1, -1, 2},
    {"twoOfKind70Down", 6, 70, 2, 83, 70, 1},
};

class CountedClearStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Init() override {
        const std::uint32_t result = MissionSelectStandIn::Init();
        const std::vector<std::uint8_t>& block =
            actiontest::StoryBlock(180.0f, s_row->kind, 0, s_row->p, s_row->q);
        CMissionCtrl::BindBlock(0, block.data(), block.size());
        CMissionCtrl::SetMission(0);
        return result;
    }
    static inline const CountedClear* s_row = nullptr;
};

class CountedClearProgram : public FightProgram, public testing::WithParamInterface<CountedClear> {
protected:
    CountedClearProgram() { CountedClearStandIn::s_row = &GetParam(); }
    ~CountedClearProgram() override { ReplaceSceneTaskFactory(2, m_saving); }
    SceneTaskFactory m_saving =
        ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CountedClearStandIn; });
};

// The standing enemies of `kind` (-1 any).
std::vector<CActCharacter*> Standing(std::int32_t kind) {
    std::vector<CActCharacter*> out;
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        CActCharacter* chara = CEnemyCtrl::GetInstance()->GetActor(i);
        if (chara != nullptr && chara->IsActive() && chara->GetVitality() > 0.0f &&
            (kind < 0 || chara->GetCharaId() == kind)) {
            out.push_back(chara);
        }
    }
    return out;
}

// Into area 0's fight with a leader no blow harms; once its group stands, the row's enemies fall one
// short of the count and the mission holds on; the last blow clears it while others still stand. The
// leader's defeats are the result's.
TEST_P(CountedClearProgram, theFallenCountedClearTheMissionWhileOthersStand) {
    const CountedClear& row = GetParam();
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    CActCharacter* leader = CPlayerCtrl::GetInstance()->GetActor(0);
    ASSERT_NE(leader, nullptr);
    leader->SetNoDamage(true);
    leader->SetPos(Vector4{0.0f, 0.0f, -6.0f, 1.0f});
    ASSERT_GE(RunUntil(log, "CEventCtrl: group 1", [&] { actiontest::WalkIntoAreaZero(*leader); }), 0)
        << log.Text();
    for (int frame = 0; frame < 100 && Standing(-1).size() < 7; ++frame) {
        m_frames.Frame();
    }
    ASSERT_EQ(Standing(-1).size(), 7u) << "the placed pair and area 0's group";
    int struck = 0;
    const auto fell = [&](CActCharacter* chara) {
        Strike(*chara, leader, chara->GetVitality() * 4.0f + 100.0f);
        ASSERT_LE(chara->GetVitality(), 0.0f);
        ++struck;
    };
    if (row.firstKind >= 0) {
        for (CActCharacter* chara : Standing(row.firstKind)) {
            fell(chara);
        }
    }
    for (int n = 0; n < row.countedBefore; ++n) {
        ASSERT_FALSE(Standing(row.countedKind).empty());
        fell(Standing(row.countedKind).front());
    }
    // Forty frames: well past the clear's hold of sixty stage frames.
    for (int frame = 0; frame < 40; ++frame) {
        m_frames.Frame();
    }
    EXPECT_FALSE(log.Has("CGameActionScene::SetPhase 7")) << "one short of the count";
    ASSERT_FALSE(Standing(row.countedKind).empty());
    fell(Standing(row.countedKind).front());
    const int frames = RunUntil(log, "CGameActionScene::SetPhase 7");
    ASSERT_GE(frames, 0) << log.Text();
    EXPECT_LT(frames, 40);
    EXPECT_FALSE(Standing(-1).empty()) << "others still stand";
    ASSERT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    EXPECT_EQ(GetProfileWork().entry[0].word[0], static_cast<std::uint32_t>(struck))
        << "the leader's defeats";
    ASSERT_GE(RunUntil(log, "TControl: scene 13"), 0) << log.Text();
    ExpectInOrder(log, {"CGameActionScene::SetPhase 7", "CResultUiQVX: booked mission 0 character 0: cleared",
                        "TControl: scene 13"});
    AppExit();
}
INSTANTIATE_TEST_SUITE_P(Rows, CountedClearProgram, testing::ValuesIn(kCountedClears),
                         [](const auto& row) { return std::string(row.param.name); });

// Each of the mission's stage files removed or cut to half its length after the boot (the stand-in does
// it before the stage loads): the stage plays without that part and a line names the file; never a
// crash, a hang or a save.
struct BrokenFile {
    const char* name;
    FileId id;
    bool truncate;
};
const BrokenFile kBrokenFiles[] = {
    {"stageModelRemoved", sampledata::kStageModelFile, false},
    {"stageModelCut", sampledata::kStageModelFile, true},
    {"collisionRemoved", sampledata::kStageTouchFile, false},
    {"collisionCut", sampledata::kStageTouchFile, true},
    {"stageFileRemoved", sampledata::kStageFile, false},
    {"stageFileCut", sampledata::kStageFile, true},
    {"placementRemoved", sampledata::kStagePlacementFile, false},
    {"placementCut", sampledata::kStagePlacementFile, true},
    {"bruteModelRemoved", 9080 + sampledata::kSampleEnemyKinds[1], false},
    {"bruteMotionsRemoved", sampledata::kSampleEnemyMotionBase + sampledata::kSampleEnemyKinds[1], false},
};

class CBreakAndPlay : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Init() override {
        char path[512] = {};
        CFileNameInfo::GetFilePath(s_row->id, path, sizeof(path));
        std::error_code error;
        if (!s_row->truncate) {
            s_broken = std::filesystem::remove(path, error);
        } else if (const auto size = std::filesystem::file_size(path, error); !error) {
            std::filesystem::resize_file(path, size / 2, error);
            s_broken = !error;
        }
        platform::os::DebugPrint("BrokenFile: %s\n", path);
        s_path = path;
        return MissionSelectStandIn::Init();
    }
    static inline const BrokenFile* s_row = nullptr;
    static inline bool s_broken = false;
    static inline std::string s_path;
};

class BrokenMissionFile : public PacedProgram, public testing::WithParamInterface<BrokenFile> {
protected:
    BrokenMissionFile() : PacedProgram(FactoryFor(GetParam())) {
        actiontest::WriteSmallScreenConfig(m_home.Path());
    }

    static SceneTaskFactory FactoryFor(const BrokenFile& row) {
        CBreakAndPlay::s_row = &row;
        CBreakAndPlay::s_broken = false;
        return []() -> Vyxlib::CTask* { return new CBreakAndPlay; };
    }
};

TEST_P(BrokenMissionFile, theStagePlaysWithoutItAndALineNamesIt) {
    const BrokenFile& row = GetParam();
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    const int frames = RunUntil(log, "CGameActionScene::SetPhase 5");
    ASSERT_TRUE(CBreakAndPlay::s_broken) << CBreakAndPlay::s_path;
    ASSERT_GE(frames, 0) << log.Text();
    for (int frame = 0; frame < 30; ++frame) {
        m_frames.Frame();
    }
    // The line names the file by its name or by its number.
    const std::string text = log.Text();
    const std::size_t after = text.find("BrokenFile: ") + 12 + CBreakAndPlay::s_path.size();
    const std::string name = std::filesystem::path(CBreakAndPlay::s_path).filename().string();
    const std::string number = " " + std::to_string(row.id);
    EXPECT_TRUE(text.find(name, after) != std::string::npos ||
                text.find(number + " ", after) != std::string::npos ||
                text.find(number + ";", after) != std::string::npos)
        << "a line names " << name << "\n"
        << text;
    EXPECT_FALSE(log.Has("CTaskResult: saved"));
    AppExit();
}
INSTANTIATE_TEST_SUITE_P(Rows, BrokenMissionFile, testing::ValuesIn(kBrokenFiles),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
