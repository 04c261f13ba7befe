// The menu hub on the real loader, stepped as the loop does: the scene protocol (commands, refused
// empty slots, the dressing-room round trip with Enter after the reload), the leave timing, the
// hand-over of Leave and Enter to the sync walk, and the exit table.
#include "Menu/Task/TaskMenuQVX.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Task/Control.h"
#include "platform/os/DebugLog.h"
#include "tests/Menu/Task/BootSceneFixture.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <string>
#include <vector>

namespace {

// Records the calls the hub makes and asks for what the test sets.
class CTestScene : public CMenuBase {
public:
    // The log is borrowed, not owned, and several scenes write to the same one, so the order of
    // calls across scenes can be checked. The name is kept as a bare pointer; string literals fit,
    // since they outlive the scene.
    explicit CTestScene(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
    // The base Init still runs after the note, so the request fields and the return value are
    // those of a plain scene.
    std::int32_t Init() override {
        Note("Init");
        return CMenuBase::Init();
    }
    void Release() override { Note("Release"); }
    void Enter() override { Note("Enter"); }
    void Leave() override { Note("Leave"); }
    // A request lasts for one frame: m_ask is cleared before 1 is returned, so the next Update
    // gives 0 again unless the test calls Ask once more. Without that, the scene would repeat its
    // request as soon as it became current again.
    std::int32_t Update() override {
        ++m_updates;
        if (m_ask) {
            m_ask = false;
            return 1;
        }
        return 0;
    }
    void Draw2D() override { ++m_draws; }
    // Nothing happens at the call itself. The fields are set now, and the request is seen when the
    // hub next runs this scene's Update.
    void Ask(std::int32_t command, std::int32_t target) {
        m_command = command;
        m_target = target;
        m_ask = true;
    }
    // Entries read "beach.Enter" or "save.Init", the form that the expected lists below compare
    // with.
    void Note(const char* what) { m_log->push_back(std::string(m_name) + "." + what); }

    // Must outlive the scene, as Note writes through it without a check.
    std::vector<std::string>* m_log;
    const char* m_name;
    bool m_ask = false;
    int m_updates = 0;
    int m_draws = 0;
};

// Runs a real hub task over three recording scenes that share one log. The other slots stay empty
// unless a test fills them, which the refusal test relies on.
class MenuHub : public boottest::BootSceneFixture {
protected:
    void SetUp() override {
        BootSceneFixture::SetUp();
        GetGameWork().school = 0;
        m_task = new CTaskMenuQVX;
        m_task->SetScene(MENU_SCENE_BEACH, &m_beach);
        m_task->SetScene(MENU_SCENE_DRESSROOM, &m_dress);
        m_task->SetScene(MENU_SCENE_ROOMSAVE, &m_save);
        Add(m_task);
    }
    // Frames until the hub runs its current scene.
    void RunToScene() {
        // The limit of 200 frames turns a hub that never gets to step 3 into a failed assertion
        // instead of an endless loop.
        for (int f = 0; f < 200 && m_task->GetStep() != 3; ++f) {
            ASSERT_TRUE(Frame(m_task));
        }
        ASSERT_EQ(m_task->GetStep(), 3);
        ASSERT_TRUE(Frame(m_task)); // the sync walk enters the scene
    }
    // Matches whole entries, not parts of them. With `from` past the end of the log the loop does
    // not run and the answer is false.
    bool Logged(const std::string& line, std::size_t from = 0) const {
        for (std::size_t i = from; i < m_log.size(); ++i) {
            if (m_log[i] == line) {
                return true;
            }
        }
        return false;
    }

    // Declared before the scenes, which hold its address: members are destroyed in reverse order,
    // so the log is still there when the scenes go.
    std::vector<std::string> m_log;
    CTestScene m_beach{&m_log, "beach"};
    CTestScene m_dress{&m_log, "dress"};
    CTestScene m_save{&m_log, "save"};
    CTaskMenuQVX* m_task = nullptr;
};

TEST_F(MenuHub, SetUpInitsEveryBuiltSceneThenEntersTheBeach) {
    RunToScene();
    // The whole log is compared, so an extra call, such as a second Init or an Enter of a scene
    // that is not current, fails as well as a missing one.
    EXPECT_EQ(m_log, (std::vector<std::string>{"beach.Init", "dress.Init", "save.Init", "beach.Enter"}));
    EXPECT_EQ(m_task->GetCurrent(), &m_beach);
    EXPECT_EQ(GetPlayWork().stage, 83);
    EXPECT_GT(m_beach.m_draws, 0);
}

// Update, Sync and Draw are called by hand in place of Frame, so that the log can be read between
// them. After Update the current scene has changed while the log is still empty; Sync then writes
// Leave and Enter, in that order.
TEST_F(MenuHub, ASwitchLeavesAndEntersInTheSyncWalkAndSetsTheWayBack) {
    RunToScene();
    m_log.clear();
    std::string debug;
    // Declared after the string it writes to, so the sink is gone before the string is destroyed.
    platform::os::ScopedDebugSink sink{[&debug](std::string_view line) { debug += line; }};
    // Both commands must act alike, so the second pass repeats the same trip, out to the save
    // scene and back.
    for (const std::int32_t command :
         {std::int32_t{MENU_COMMAND_CHANGE}, std::int32_t{MENU_COMMAND_CHANGE2}}) {
        m_beach.Ask(command, MENU_SCENE_ROOMSAVE);
        // Update's result is stored in the task's state by hand, since this frame does not go
        // through Frame.
        m_task->m_state = m_task->Update();
        // Update made the switch; the old scene is left only in the sync walk.
        EXPECT_EQ(m_task->GetCurrent(), &m_save);
        EXPECT_TRUE(m_log.empty());
        m_task->Sync();
        EXPECT_EQ(m_log, (std::vector<std::string>{"beach.Leave", "save.Enter"}));
        // The hub writes both fields on the scene being entered: where it came from, and the same
        // scene as its default target, which the request below sends back unchanged.
        EXPECT_EQ(m_save.m_prevScene, MENU_SCENE_BEACH);
        EXPECT_EQ(m_save.m_target, MENU_SCENE_BEACH);
        m_task->Draw();
        // Asking with the target it was given goes back.
        m_log.clear();
        m_save.Ask(m_save.m_command, m_save.m_target);
        ASSERT_TRUE(Frame(m_task));
        EXPECT_EQ(m_task->GetCurrent(), &m_beach);
        EXPECT_EQ(m_beach.m_prevScene, MENU_SCENE_ROOMSAVE);
        // Drops the Leave and Enter of the way back, or the check for an empty log would fail on
        // the second pass.
        m_log.clear();
    }
    // The two lines are searched for as one string, so the move back has to be logged directly
    // after the move out, with nothing between them.
    EXPECT_NE(debug.find("CTaskMenuQVX: scene 0 -> 5\nCTaskMenuQVX: scene 5 -> 0\n"), std::string::npos)
        << debug;
}

// Two targets are slots that SetUp leaves empty, and -1 and 8 lie outside the table. In each case
// the beach stays current at step 3, and the empty log shows that it was not even left and entered
// again.
TEST_F(MenuHub, EmptySlotsAndTargetsOutsideTheTableAreRefused) {
    RunToScene();
    m_log.clear();
    for (const std::int32_t target :
         {std::int32_t{MENU_SCENE_DATAROOM}, std::int32_t{MENU_SCENE_SHOP}, -1, 8}) {
        m_beach.Ask(MENU_COMMAND_CHANGE, target);
        ASSERT_TRUE(Frame(m_task));
        EXPECT_EQ(m_task->GetCurrent(), &m_beach) << target;
        EXPECT_EQ(m_task->GetStep(), 3) << target;
    }
    EXPECT_TRUE(m_log.empty());
}

// A scene that asks without setting a request since Init switches to what its fields hold: the scene
// it came from, written on entry. The base scene's own Update asks so every frame.
TEST_F(MenuHub, AnUnsetRequestGoesBackToTheSceneItCameFrom) {
    CMenuBase bare;
    // Registered before RunToScene, so the new scene is in its slot while the hub sets up its
    // scenes.
    m_task->SetScene(MENU_SCENE_OPTION, &bare);
    RunToScene();
    for (const std::int32_t from : {std::int32_t{MENU_SCENE_BEACH}, std::int32_t{MENU_SCENE_ROOMSAVE}}) {
        // The scene that opens the bare one, and therefore the one it has to return to. Using two
        // different hosts shows that the way back follows the caller and is not fixed to the
        // beach.
        CTestScene& host = from == MENU_SCENE_BEACH ? m_beach : m_save;
        if (from != MENU_SCENE_BEACH) {
            m_beach.Ask(MENU_COMMAND_CHANGE, from);
            ASSERT_TRUE(Frame(m_task));
        }
        ASSERT_EQ(m_task->GetCurrent(), &host);
        host.Ask(MENU_COMMAND_CHANGE, MENU_SCENE_OPTION);
        ASSERT_TRUE(Frame(m_task));
        ASSERT_EQ(m_task->GetCurrent(), &bare) << from;
        // No Ask is needed here: the bare scene's own Update makes the request, so a single frame
        // brings the host back.
        ASSERT_TRUE(Frame(m_task));
        EXPECT_EQ(m_task->GetCurrent(), &host) << from;
        EXPECT_EQ(host.m_prevScene, MENU_SCENE_OPTION) << from;
        if (from != MENU_SCENE_BEACH) {
            m_save.Ask(MENU_COMMAND_CHANGE, MENU_SCENE_BEACH);
            ASSERT_TRUE(Frame(m_task));
        }
    }
    // The bare scene is a local object and dies at the end of this test, before the fixture is
    // torn down. The slot is emptied first so that the hub does not keep a pointer to it.
    m_task->SetScene(MENU_SCENE_OPTION, nullptr);
}

// Going in moves and scales the room at once. Coming out takes longer: the hub falls back to step
// 1, and the next scene's Enter has to wait until the room is there again.
TEST_F(MenuHub, TheDressingRoomRoundTripReloadsTheRoomBeforeEntering) {
    RunToScene();
    m_log.clear();
    m_beach.Ask(MENU_COMMAND_CHANGE, MENU_SCENE_DRESSROOM);
    ASSERT_TRUE(Frame(m_task));
    Vector4 pos, scale;
    m_task->GetRoom().GetPos(&pos);
    m_task->GetRoom().GetScale(&scale);
    EXPECT_FLOAT_EQ(pos.x, RoomPlacementTable[0].x);
    EXPECT_FLOAT_EQ(pos.z, RoomPlacementTable[0].z);
    EXPECT_FLOAT_EQ(scale.y, 1.1f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"beach.Leave", "dress.Enter"}));

    m_log.clear();
    m_dress.Ask(MENU_COMMAND_CHANGE, MENU_SCENE_ROOMSAVE);
    // Stepped by hand to catch the hub between Update and Sync, where the step has already gone
    // back to 1 and the reload flag is no longer set.
    m_task->m_state = m_task->Update();
    EXPECT_EQ(m_task->GetStep(), 1); // steps 3 -> 1: the room is built again
    EXPECT_FALSE(m_task->IsExitFlag(MENU_EXIT_ROOM_RELOAD));
    m_task->GetRoom().GetPos(&pos);
    EXPECT_FLOAT_EQ(pos.x, 0.0f);
    m_task->Sync();
    m_task->Draw();
    // Leave is not held back by the reload. Only the Enter of the save scene is still to come at
    // this point.
    EXPECT_EQ(m_log, (std::vector<std::string>{"dress.Leave"}));
    RunToScene();
    // The log was not cleared before this run, so the exact list also shows that the reload does
    // not call Init on the scenes again.
    EXPECT_EQ(m_log, (std::vector<std::string>{"dress.Leave", "save.Enter"}));
    EXPECT_EQ(m_task->GetCurrent(), &m_save);
    // The scene it came from survives the frames spent on the reload.
    EXPECT_EQ(m_save.m_prevScene, MENU_SCENE_DRESSROOM);
}

TEST_F(MenuHub, LeavingTakesSixtyFiveUnitsWithoutDrawingTheSceneAgain) {
    RunToScene();
    m_beach.Ask(MENU_COMMAND_TITLE, 0);
    // A value that is no scene, so the 10 found at the end must have been set while leaving.
    SetNextScene(-1);
    // What the next scene reads from the play work.
    CGameCom::SetUnlock(13445, true);
    GetGameWork().chara[3].level = 12;
    GetPlayWork().skipStory = 1;
    // The last result's money earned and records, which the next mission's result must not book again.
    GetProfileWork().totalB = 500;
    GetProfileWork().entry[3].word[0] = 9;
    // Taken after the request is made but before its frame runs, so the equality below covers the
    // asking frame as well as the whole leave.
    const int drawnBefore = m_beach.m_draws;
    int frames = 0;
    // Starts as true so that a leave ending before frame 61 also fails: the value would then never
    // be sampled.
    bool drawEnabledAt60 = true;
    // The frame on which the task ends returns false and is not counted. The limit of 200 stops
    // the loop if the task never ends.
    while (Frame(m_task) && frames < 200) {
        ++frames;
        if (frames == 61) {
            drawEnabledAt60 = m_task->IsDrawEnabled();
        }
    }
    EXPECT_GE(frames, 65);
    EXPECT_FALSE(drawEnabledAt60);
    EXPECT_EQ(m_beach.m_draws, drawnBefore);
    EXPECT_EQ(m_beach.m_updates > 0, true);
    EXPECT_TRUE(Logged("beach.Leave"));
    EXPECT_TRUE(Logged("beach.Release"));
    // The dressing room was never entered in this test, yet it is released too: the release goes
    // over the registered scenes, not just the current one.
    EXPECT_TRUE(Logged("dress.Release"));
    EXPECT_EQ(GetNextScene(), 10);
    EXPECT_TRUE(CGameCom::IsBackupUnlock(13445));
    // The first backup value is the level, so the 12 set above for character 3 comes back here.
    EXPECT_EQ(CGameCom::GetCharaStatusBackup(3)[0], 12u);
    EXPECT_EQ(GetPlayWork().skipStory, 0);
    EXPECT_EQ(GetProfileWork().totalB, 0u);
    EXPECT_EQ(GetProfileWork().entry[3].word[0], 0u);
}

// What each command does in the hub: a switch, or leaving with its exit flag (none for 4 and 7).
struct CommandRow {
    const char* name;
    std::int32_t command;
    // True expects the save scene to be current at step 3; false expects the beach to stay current
    // while the hub goes to step 4.
    bool switches;
    std::uint32_t exitFlags;
};
const CommandRow kCommandRows[] = {
    {"change", MENU_COMMAND_CHANGE, true, 0},
    {"changeAlike", MENU_COMMAND_CHANGE2, true, 0},
    {"title", MENU_COMMAND_TITLE, false, MENU_EXIT_TITLE},
    {"missionFlow", MENU_COMMAND_MISSION, false, MENU_EXIT_MISSION},
    {"fourEndsWithoutAFlag", MENU_COMMAND_END4, false, 0},
    {"training", MENU_COMMAND_TRAINING, false, MENU_EXIT_TRAINING},
    {"story", MENU_COMMAND_STORY, false, MENU_EXIT_STORY},
    {"sevenEndsWithoutAFlag", MENU_COMMAND_END7, false, 0},
    {"languageReload", MENU_COMMAND_RELOAD, false, MENU_EXIT_STATIC_RELOAD},
};
class MenuCommand : public MenuHub, public testing::WithParamInterface<CommandRow> {};
// Each command is given the save scene as its target, even those that leave the menu. For these
// the target must have no effect, so the beach stays current. The old scene's Leave is logged in
// both cases.
TEST_P(MenuCommand, SwitchesOrLeavesWithItsFlag) {
    const CommandRow& row = GetParam();
    RunToScene();
    m_beach.Ask(row.command, MENU_SCENE_ROOMSAVE);
    ASSERT_TRUE(Frame(m_task));
    EXPECT_EQ(m_task->GetCurrent(), row.switches ? static_cast<CMenuBase*>(&m_save) : &m_beach);
    EXPECT_EQ(m_task->GetStep(), row.switches ? 3 : 4);
    EXPECT_EQ(m_task->GetExitFlags(), row.exitFlags);
    EXPECT_TRUE(Logged("beach.Leave"));
}
// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, MenuCommand, testing::ValuesIn(kCommandRows),
                         [](const auto& row) { return std::string(row.param.name); });

// flags x flow x school x bits -> the next scene. A mission flow is mission 0's story records with the
// mission standing at record `at`; `skip` asks to skip the story of a cleared mission by the option bit
// (1) or the play work's flag (2).
struct ExitRow {
    const char* name;
    std::uint32_t flags;
    std::int32_t storySchool;
    std::vector<std::int32_t> unlocks;
    // -1 means that no scene was chosen and the pending one, set to -1 by the test, was left
    // alone.
    std::int32_t expected;
    // When empty, no mission block is bound and no mission is set, so the flow has no record to
    // stand on.
    std::vector<MissionStoryRecord> story = {};
    std::int32_t at = 0;
    std::int32_t skip = 0;
    std::int32_t atAfter = -1; // the record the flow stands at afterwards; -1 unchecked
};

// The unlock bit that makes mission 0 count as cleared; without it a wish to skip the story is
// ignored.
constexpr std::int32_t kMission0Cleared = 10874;

class MenuExit : public testing::TestWithParam<ExitRow> {
protected:
    void SetUp() override { CMissionCtrl::Init(); }
    void TearDown() override { CMissionCtrl::Exit(); }
    // BindBlock is given a pointer to these bytes. As a member they stay alive until after
    // TearDown has called Exit.
    std::vector<std::uint8_t> m_block;
};

TEST_P(MenuExit, FirstFlagInOrderDecides) {
    const ExitRow& row = GetParam();
    // Both works are globals that the rows share, so they are reset before a row sets its own
    // flags.
    GetGameWork() = {};
    GetPlayWork() = {};
    for (const std::int32_t bit : row.unlocks) {
        CGameCom::SetUnlock(bit, true);
    }
    if (!row.story.empty()) {
        m_block = datakit::MissionBlock({{{datakit::BlankMissionInfo()}, {}, row.story}});
        ASSERT_TRUE(CMissionCtrl::BindBlock(0, m_block.data(), m_block.size()));
        CMissionCtrl::SetMission(0);
        // Comes after SetMission, because the index counts within that mission's records.
        CMissionCtrl::SetCurrentStoryIndex(row.at);
    }
    GetGameWork().optionFlags = row.skip == 1 ? 1u << 5 : 0u;
    GetPlayWork().skipStory = row.skip == 2 ? 1 : 0;
    SetNextScene(-1);
    EXPECT_EQ(DecideMenuExitScene(row.flags, row.storySchool), row.expected) << row.name;
    if (row.atAfter >= 0) {
        EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), row.atAfter);
    }
    // For a movie, the file number is the base plus the second value of the record: kMovie holds
    // 4, giving 14386 + 4.
    if (row.expected == 23) {
        EXPECT_EQ(GetMovieRequest().fileId, 14386u + 4u);
    }
}

// The first value of a record selects the scene: 3 leads to 15, 5 and 6 both lead to 12, and 7
// leads to 23.
const MissionStoryRecord kPart{3, 0, 0, 0};
const MissionStoryRecord kPlay{5, 0, 0, 0};
const MissionStoryRecord kPlay6{6, 0, 0, 0};
const MissionStoryRecord kMovie{7, 4, 0, 0};

// Rows with two flags fix the priority: mission beats title and story, training beats story, story
// beats title, and title beats the static reload. A skip moves to the next play record: from
// record 0 of part, movie, play, part it stops at 2 and gives 12. With no play record ahead, the
// index stays at 0 and the movie is shown.
const ExitRow kExitRows[] = {
    {"missionPastTheRecordsIsTheActionStage", MENU_EXIT_MISSION | MENU_EXIT_TITLE, 0, {}, 12},
    {"missionStoryPart", MENU_EXIT_MISSION, 0, {}, 15, {kPart, kPlay}},
    {"missionMovie", MENU_EXIT_MISSION | MENU_EXIT_STORY, 0, {}, 23, {kMovie, kPlay}},
    {"missionPlay", MENU_EXIT_MISSION, 0, {}, 12, {kPart, kPlay}, 1},
    {"missionIndexPastItsRecords", MENU_EXIT_MISSION, 0, {}, 12, {kPart, kMovie}, 2},
    {"clearedMissionSkipsByTheOptionToPlay", MENU_EXIT_MISSION, 0, {kMission0Cleared}, 12,
     {kPart, kMovie, kPlay6, kPart}, 0, 1, 2},
    {"clearedMissionSkipsByThePlayFlag", MENU_EXIT_MISSION, 0, {kMission0Cleared}, 12,
     {kPart, kPlay, kPart}, 0, 2, 1},
    {"skipWithNoPlayRecordStays", MENU_EXIT_MISSION, 0, {kMission0Cleared}, 23, {kMovie, kPart}, 0, 1, 0},
    {"skipOfAnUnclearedMissionStays", MENU_EXIT_MISSION, 0, {}, 15, {kPart, kPlay}, 0, 1, 0},
    {"training", MENU_EXIT_TRAINING | MENU_EXIT_STORY, 0, {}, 22},
    {"storySchool0Cleared", MENU_EXIT_STORY | MENU_EXIT_TITLE, 0, {13445}, 13},
    {"storySchool0DemoSeen", MENU_EXIT_STORY, 0, {14244}, 15},
    {"storySchool0FirstTime", MENU_EXIT_STORY, 0, {}, 20},
    {"storySchool1Cleared", MENU_EXIT_STORY, 1, {13446}, 13},
    {"storySchool1DemoSeen", MENU_EXIT_STORY, 1, {14245}, 15},
    {"storySchool1FirstTime", MENU_EXIT_STORY, 1, {13445}, 20},
    {"storySchool2FirstTimeDemo", MENU_EXIT_STORY, 2, {}, 20},
    {"storySchool2Later", MENU_EXIT_STORY, 2, {14246}, 13},
    {"storySchool3Later", MENU_EXIT_STORY, 3, {14247}, 13},
    {"storyOfNoSchoolKeepsThePending", MENU_EXIT_STORY, 4, {}, -1},
    {"storyBelowZeroSkipsTheClearedTest", MENU_EXIT_STORY, -1, {13445, 14244}, 15},
    {"title", MENU_EXIT_TITLE | MENU_EXIT_STATIC_RELOAD, 0, {}, 10},
    {"staticReload", MENU_EXIT_STATIC_RELOAD, 0, {}, 1},
    {"noFlagKeepsThePending", MENU_EXIT_ROOM_RELOAD, 0, {}, -1},
};

INSTANTIATE_TEST_SUITE_P(Rows, MenuExit, testing::ValuesIn(kExitRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
