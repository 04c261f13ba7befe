// The final battle's scene on scripted file services: a table the file does not hold retires the
// battle, a table without stages goes from the production phase straight to play and is won at once,
// the theme mission's music follows the stage leader from the characters' theme table, and the boss
// production's countdown closes the HUD's speech balloon only while it opens or waits.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/FinalBattle/CharaTheme.h"
#include "Game/Scene/FinalBattle/FinalBattleScene.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"
#include "tests/support/IdleStageFiles.h"
#include "tools/datakit/FinalBattleTableWriter.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hands the scene whatever bytes a test stores under a file id. The pointer returned leads
// straight into the map's own vector, so an entry must not be replaced or erased while something
// still reads it.
class TableFiles : public IdleStageFiles {
public:
    const std::uint8_t* GetData(FileId id, std::uint64_t* size) override {
        // An id without an entry answers null with a size of 0, which is how a test plays a
        // missing file.
        const auto it = data.find(id);
        *size = it != data.end() ? it->second.size() : 0;
        return it != data.end() ? it->second.data() : nullptr;
    }
    std::map<FileId, std::vector<std::uint8_t>> data;
};

// Member order matters here: m_files is declared before m_scene and so outlives it, and m_lines
// before m_sink, whose callback appends to it.
class BattleScene : public testing::Test {
protected:
    // The scene object already exists when this body runs, through its member initializer, but its
    // Init waits until memory, play work and a current mission are in place. The mission's bytes
    // stay in a member so that they last until CMissionCtrl::Exit.
    BattleScene() {
        MemoryCtrl::Init();
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        MissionInfo info = datakit::BlankMissionInfo();
        info.clearKind = 15;
        m_mission = datakit::MissionBlock({datakit::MissionData{{info}, {{0, 0}}, {{5, 0, 0, 0}, {6, 0, 1, 0}}}});
        EXPECT_TRUE(CMissionCtrl::BindBlock(0, m_mission.data(), m_mission.size()));
        CMissionCtrl::SetMission(0);
        final_battle::SetFinalBattleWon(false);
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
    }
    // The scene is ended and destroyed by hand, because leaving it to member destruction would run
    // its destructor after the mission and memory controllers had shut down. The won flag is
    // global and is cleared for the next test.
    ~BattleScene() override {
        m_scene->Exit();
        m_scene.reset();
        final_battle::SetFinalBattleWon(false);
        CMissionCtrl::Exit();
        MemoryCtrl::Exit();
    }
    // Matches a part of a line among those collected since m_lines was last cleared, so a test
    // clears the list before the step it wants to judge.
    bool Logged(const std::string& part) const {
        for (const std::string& line : m_lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::uint8_t> m_mission;
    TableFiles m_files;
    Vyxlib::CTask m_host;
    std::unique_ptr<CFinalBattleScene> m_scene = std::make_unique<CFinalBattleScene>();
    std::vector<std::string> m_lines;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_lines.emplace_back(line); }};
};

TEST_F(BattleScene, aTableTheFileDoesNotHoldRetiresTheBattle) {
    datakit::FinalBattleTableSpec table;
    table.count = 1;
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
    } rows[] = {
        {"noFile", {}},
        {"zeroOffset", datakit::FinalBattleTableFile(table, 0)},
        {"pastItsSection", datakit::FinalBattleTableFile(table, 4000)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh scene, so the failure and retire flag left by the row before can't
        // pass for this one's.
        m_scene->Exit();
        m_scene = std::make_unique<CFinalBattleScene>();
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
        m_files.data.clear();
        // The empty row stores no entry at all, so the scene gets null rather than a file of zero
        // length.
        if (!row.file.empty()) {
            m_files.data[final_battle::kTableFile] = row.file;
        }
        m_lines.clear();
        // False alone proves little, since a load still under way returns it too; the failure
        // flag, the retire flag and the step tell the two apart.
        EXPECT_FALSE(m_scene->Load(&m_host));
        EXPECT_TRUE(m_scene->IsLoadFailed());
        EXPECT_NE(m_scene->GetSceneFlags() & kSceneRetire, 0u);
        EXPECT_TRUE(Logged("the battle retires"));
        EXPECT_EQ(m_scene->GetBattleLoadStep(), 1u) << "the load goes no further";
    }
}

TEST_F(BattleScene, aTableWithoutStagesGoesFromStepFourToEightAndIsWonAtOnce) {
    datakit::FinalBattleTableSpec table;
    table.state[0] = 1;
    m_files.data[final_battle::kTableFile] = datakit::FinalBattleTableFile(table);
    int calls = 0;
    // Load is called until it returns true. The cap turns a load that never ends into a failed
    // assertion instead of a hang.
    while (!m_scene->Load(&m_host) && calls < 200) {
        ++calls;
    }
    ASSERT_LT(calls, 200) << "the load ends";
    EXPECT_EQ(m_scene->Table().count, 0);
    EXPECT_FALSE(final_battle::IsFinalBattleWon());

    m_scene->SetPhase(PLAY_PHASE_CHARA_PRODUCTION);
    std::vector<std::uint32_t> steps;
    for (int frame = 0; frame < 600 && m_scene->GetPhase() == PLAY_PHASE_CHARA_PRODUCTION; ++frame) {
        // The step is noted before each update and only when it changed, so steps that last many
        // frames appear once, and one entered and left within a single update would not appear.
        if (steps.empty() || steps.back() != m_scene->GetPhaseStep()) {
            steps.push_back(m_scene->GetPhaseStep());
        }
        m_scene->Update(&m_host);
    }
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{0, 1, 3, 4, 8}));
    EXPECT_EQ(final_battle::GetSavedStage(), -1);
    // Play gets up to ten updates to reach its stage check, and the loop stops at the first that
    // sets the won flag.
    for (int frame = 0; frame < 10 && !final_battle::IsFinalBattleWon(); ++frame) {
        m_scene->Update(&m_host);
    }
    EXPECT_TRUE(final_battle::IsFinalBattleWon()) << "the first stage check of play";
    EXPECT_TRUE(m_scene->IsTargetFlagSet());
}

TEST_F(BattleScene, onTheThemeMissionTheLeadersThemeStartsOnceAndTheSameLeaderRestartsNothing) {
    datakit::FinalBattleTableSpec table;
    table.state[0] = 1;
    table.state[4] = 1;
    table.count = 2;
    datakit::FinalBattleStageSpec first;
    // The leader is the first party entry: 0 for the first stage, 4 for the second. The theme
    // expected below is therefore 0.
    first.party = {0, -1, -1, -1, -1};
    datakit::FinalBattleStageSpec second;
    second.party = {4, -1, -1, -1, -1};
    table.stages = {first, second};
    m_files.data[final_battle::kTableFile] = datakit::FinalBattleTableFile(table);
    int calls = 0;
    while (!m_scene->Load(&m_host) && calls < 200) {
        ++calls;
    }
    ASSERT_LT(calls, 200);
    GetPlayWork().mission = CFinalBattleScene::kThemeMission;
    m_lines.clear();
    m_scene->StartSound();
    EXPECT_EQ(m_scene->GetTheme(), 0);
    EXPECT_TRUE(Logged("theme of 0: 0x4003b")) << "character 0's theme is the battle's own";
    // Without this clear, the line logged by the first start would still be found and the second
    // check would fail.
    m_lines.clear();
    m_scene->StartSound();
    EXPECT_FALSE(Logged("theme of")) << "the playing theme's leader restarts nothing";
}

// Character 1 changes from 0x40041 to 0x40091 only with both switches on, while 12 keeps its one
// theme even then. Numbers -1 and 70 answer 0, and 69 still has a theme.
TEST(CharaThemes, theSecondThemeOnlyWhenAllowedSwitchedOnAndHeld) {
    const struct {
        std::int32_t chara;
        bool allow;
        bool on;
        SoundId theme;
    } rows[] = {
        {1, false, false, 0x40041}, {1, true, false, 0x40041}, {1, false, true, 0x40041},
        {1, true, true, 0x40091},   {12, true, true, 0x4004C}, {69, false, false, 0x40085},
        {-1, false, false, 0},      {70, true, true, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CharaThemeTable(row.chara, row.allow, row.on), row.theme)
            << row.chara << " " << row.allow << " " << row.on;
    }
}

// Reports the state the test sets and counts the close calls. Closing leaves the state alone, so
// the test alone decides what the producer sees.
class BalloonHud : public IActionHud {
public:
    std::int32_t GetMessageState() override { return state; }
    void CloseMessage() override { ++closes; }
    std::int32_t state = -1;
    int closes = 0;
};
// The factory hook captures nothing, so it passes the HUD it creates to the test through this
// pointer.
BalloonHud* g_balloonHud = nullptr;

TEST_F(BattleScene, theCountdownClosesTheSpeechBalloonOnlyWhileItOpensOrWaits) {
    // The fixture's scene was built before the hook was set, so a new one is made while it is in
    // place. The hook is removed straight after, and the assertion shows that it ran by then.
    SetActionHudHooks({[]() -> IActionHud* { return g_balloonHud = new BalloonHud; }, nullptr});
    m_scene->Exit();
    m_scene = std::make_unique<CFinalBattleScene>();
    SetActionHudHooks({});
    ASSERT_NE(g_balloonHud, nullptr);
    m_scene->SetStageFiles(&m_files);
    m_scene->Init();
    playertest::LentPlayer boss;
    boss.SetMaxVitality(100.0f);
    boss.SetVitality(100.0f);
    final_battle::CFlowProducer& producer = m_scene->Producer();
    producer.Bind(&boss, nullptr, &m_scene->Director());
    producer.SetEnabled(true);
    producer.SetCounting(true);
    const struct {
        std::int32_t state;
        int closes;
    } rows[] = {{-1, 0}, {0, 1}, {1, 1}, {3, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        g_balloonHud->state = row.state;
        // The count starts again for each row, so it holds the closes of a single update: one for
        // states 0 and 1, none for -1 and 3.
        g_balloonHud->closes = 0;
        producer.Update();
        EXPECT_EQ(g_balloonHud->closes, row.closes);
    }
    // The boss is a local of this test and dies before the fixture ends the scene, so the producer
    // has to let go of it here.
    producer.SetEnabled(false);
    producer.Bind(nullptr, nullptr, &m_scene->Director());
}

} // namespace
