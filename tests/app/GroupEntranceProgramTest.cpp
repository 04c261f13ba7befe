// A group with a player body comes in through the group entrance on the sample stage, through the real
// frame loop: the mission's flow brings in the type-22 group once the leader reaches the goal, behind the
// boss warning that the boss in the placement block opens and the entrance waits on; the body's
// physics is built on the cast workers' background lane, and while the lane is held the entrance waits
// with the body switched off. Once the build has ended the body comes on with its entrance cut-in, and
// the entrance goes on to the start production after it. In play, a type-33 area the leader steps into
// hands the event player the leader and the body among the stage's player bodies and bosses.
#include "Engine/File/FileNameInfo.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Scene/ActionStageSeams.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Sound/ActTalkManager.h"
#include "Ui/CommonUiCtrl.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/StagePadProgram.h"
#include "tests/support/InOrder.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kFrameCap = 3000;
// The body the flow's group brings in: character 0 beside the group's soldier.
constexpr std::uint32_t kBodyKind = 0;
constexpr std::int16_t kTriggerGroup = 2;
// The story-event area, on the left away from the other areas.
constexpr float kEventX = -10.0f;
constexpr float kEventZ = 6.0f;

// Stage 0's areas as the sample has them, the goal at the origin, and a player body in the group that
// the flow's type-22 trigger (key 1) brings in.
std::vector<std::uint8_t> BodyGroupPlacement() {
    datakit::PlacementWriter writer;
    datakit::EventPlacement goal;
    goal.eventType = 20;
    goal.width = 6.0f;
    goal.depth = 6.0f;
    writer.AddEvent(3, 0, goal);
    sampledata::AddSampleAreaRecords(writer);
    datakit::EnemyPlacement body;
    body.head.kind = kBodyKind;
    body.head.pos = {2.0f, 0.0f, sampledata::kAreaFightZ + 3.0f};
    body.groupId = kTriggerGroup;
    writer.AddEnemy(0, 0, body);
    writer.AddEvent(3, 0, datakit::SquareEvent(33, 0, kEventX, kEventZ, 3.0f));
    return writer.BuildFile();
}

// An event player with a trigger that never starts its event: it keeps what the scene handed it.
class TriggerRecorder : public IMissionEventPlayer {
public:
    void Init() override {}
    void Exit() override {}
    void PreloadFiles() override {}
    void SetData() override {}
    bool CheckTrigger(std::int32_t* triggerIndex) override {
        *triggerIndex = 0;
        return true;
    }
    void Update(float) override {}
    bool IsActive() const override { return false; }
    void Sync() override {}
    void Draw() override {}
    bool TryStart(const MissionTriggerContext& context) override {
        last = context;
        ++tries;
        return false;
    }
    MissionTriggerContext last;
    int tries = 0;
};
TriggerRecorder g_recorder;

// The group flow's mission, on a placement with the body in the flow's group, with the recorder as the
// stage's event player.
class BodyGroupStandIn : public actiontest::GroupFlowStandIn {
public:
    std::uint32_t Init() override {
        char path[512] = {};
        CFileNameInfo::GetFilePath(sampledata::kStagePlacementFile, path, sizeof(path));
        s_written = datakit::WriteFileBytes(path, BodyGroupPlacement());
        StoryModeHooks story = GetStoryModeHooks();
        story.missionEventPlayer = []() -> IMissionEventPlayer* { return &g_recorder; };
        SetStoryModeHooks(story);
        return GroupFlowStandIn::Init();
    }
    static inline bool s_written = false;
};

// Holds every worker the background lane may take, so an item queued after them stays queued until
// Open; the one worker left serves the frame's rounds. Opened and freed at the end of scope too.
class LaneHold {
public:
    explicit LaneHold(CCastWorkers& lane) : m_lane(lane) {
        for (int& ticket : m_tickets) {
            ticket = m_lane.QueueBackground(&Hold, this, 0);
        }
    }
    ~LaneHold() {
        Open();
        for (const int ticket : m_tickets) {
            while (ticket >= 0 && m_lane.GetBackgroundState(ticket) != CCastWorkers::kBackgroundDone) {
                std::this_thread::yield();
            }
            (void)m_lane.ReleaseBackground(ticket);
        }
    }
    LaneHold(const LaneHold&) = delete;
    LaneHold& operator=(const LaneHold&) = delete;

    // True once every hold is taken by a worker.
    bool AllTaken() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_entered.load() < kHolds && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        return m_entered.load() == kHolds;
    }
    void Open() {
        m_open.store(true);
        m_open.notify_all();
    }

private:
    static constexpr int kHolds = CCastWorkers::kWorkerCount - 1;
    static void Hold(void* argument, std::int32_t) {
        LaneHold& self = *static_cast<LaneHold*>(argument);
        self.m_entered.fetch_add(1);
        while (!self.m_open.load()) {
            self.m_open.wait(false);
        }
    }

    CCastWorkers& m_lane;
    std::atomic<int> m_entered{0};
    std::atomic<bool> m_open{false};
    int m_tickets[kHolds] = {};
};

class GroupEntranceProgram : public StagePadProgram {
protected:
    GroupEntranceProgram() : StagePadProgram(kFrameCap, []() -> Vyxlib::CTask* { return new BodyGroupStandIn; }) {
        g_recorder = TriggerRecorder{};
    }
    ~GroupEntranceProgram() override {
        if (m_started) {
            AppExit();
            m_started = false;
        }
        SetStoryModeHooks(m_story);
    }
    StoryModeHooks m_story = GetStoryModeHooks();
};

TEST_F(GroupEntranceProgram, theEntranceWaitsForThePlayerBodysBuildAndTheEventTriggerSeesTheBody) {
    ASSERT_TRUE(StartToPlay(kFrameCap)) << Log();
    ASSERT_TRUE(BodyGroupStandIn::s_written);
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    ASSERT_TRUE(scene != nullptr && leader != nullptr && enemies != nullptr && registry != nullptr);
    ASSERT_EQ(registry->Workers().GetRunningCount(), CCastWorkers::kWorkerCount)
        << "the hold needs every worker the lane can take";
    EXPECT_EQ(enemies->GetPlayableNum(), 0) << "no body stands before the group";
    // The battle-start talk is cut short, so the group's own can start.
    CActTalkManager& talk = scene->Work().talk;
    talk.Pause();
    talk.Stop(false);
    const auto inGoal = [leader] { leader->SetPos(Vector4{0.0f, 0.0f, 0.0f, 1.0f}); };
    ASSERT_TRUE(RunUntil([&] {
        inGoal();
        return scene->GetPhase() == PLAY_PHASE_GROUP_APPEAR;
    })) << Log();

    std::optional<LaneHold> hold;
    hold.emplace(registry->Workers());
    ASSERT_TRUE(hold->AllTaken());
    // The block holds the boss (in its lair): the warning opens, and the entrance's load step waits on it
    // while it does.
    CBossWarningUi* warning = GetCommonUiCtrl().GetBossWarning();
    ASSERT_NE(warning, nullptr);
    int opening = 0;
    int openingOutsideTheWait = 0;
    std::vector<std::uint8_t> shot;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (warning->IsActive() && warning->GetState() == kUiOpening) {
            ++opening;
            openingOutsideTheWait +=
                scene->GetPhase() != PLAY_PHASE_GROUP_APPEAR || scene->GetPhaseStep() != 3u ? 1 : 0;
            // Swept in: the frame last drawn shows it whole.
            if (shot.empty() && warning->GetAnimFrame(1) >= 24.0f) {
                shot = readback::ReadBackBuffer(&width, &height);
            }
        }
        return enemies->IsAnimInfoRunning();
    })) << Log();
    EXPECT_GT(opening, 0) << "the boss in the block opens the warning";
    EXPECT_EQ(openingOutsideTheWait, 0) << "the entrance waits in its load step while it opens";
    ASSERT_FALSE(shot.empty()) << "read back while it showed";
    readback::SaveShot("group_entrance_boss_warning", shot, width, height);
    const std::uint8_t* centre = &shot[(static_cast<std::size_t>(height / 2) * width + width / 2) * 4];
    EXPECT_TRUE(centre[0] > 150 && centre[1] < 80 && centre[2] < 80)
        << "its red band across the middle: " << int{centre[0]} << " " << int{centre[1]} << " " << int{centre[2]};
    ASSERT_EQ(enemies->GetLivePlayableNum(), 1) << Log();
    CActPlayable* bodies[kEnemyPlayableNum] = {};
    ASSERT_EQ(enemies->ListPlayableEnemies(bodies, false), 1);
    CActPlayable* body = bodies[0];
    EXPECT_EQ(body->GetCharaId(), static_cast<std::int32_t>(kBodyKind));
    // The build cannot run while the lane is held: the entrance waits with the body off.
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        ASSERT_EQ(scene->GetPhase(), PLAY_PHASE_GROUP_APPEAR) << frame;
        ASSERT_EQ(scene->GetPhaseStep(), 5u) << frame;
        ASSERT_TRUE(enemies->IsAnimInfoRunning()) << frame;
        ASSERT_FALSE(body->IsUpdateEnable()) << frame;
        ASSERT_FALSE(body->GetPhysics()->IsAnimInfoReady()) << frame;
        ASSERT_TRUE(warning->IsWait()) << "the warning shows until the group has come in " << frame;
    }
    const std::size_t heldUntil = Log().size();
    hold.reset();

    ASSERT_TRUE(RunUntil([enemies] { return !enemies->IsAnimInfoRunning(); })) << Log();
    EXPECT_TRUE(body->GetPhysics()->IsAnimInfoReady());
    EXPECT_TRUE(body->IsUpdateEnable()) << "the body comes on once its build has ended";
    EXPECT_EQ(enemies->GetLivePlayableNum(), 0);
    EXPECT_TRUE(warning->GetState() == kUiClosing || !warning->IsActive()) << "the group is in: it closes";
    // The group's talk is held from the entrance's last step until play has started.
    bool heldTalk = false;
    ASSERT_TRUE(RunUntil([&] {
        const std::int32_t phase = scene->GetPhase();
        if (phase == PLAY_PHASE_EVENT_START || phase == PLAY_PHASE_HUD_ON) {
            heldTalk = heldTalk || (talk.IsTalking() && (talk.GetFlags() & CActTalkManager::kFlagHalted) != 0);
        }
        return phase == PLAY_PHASE_UPDATE;
    })) << Log();
    EXPECT_TRUE(heldTalk) << "the group's talk waits for play";
    EXPECT_EQ(talk.GetFlags() & CActTalkManager::kFlagHalted, 0u);
    EXPECT_TRUE(RunUntil([&] { return !talk.IsTalking(); }, 900)) << "the talk plays on in play";
    const std::string after = Log().substr(heldUntil);
    EXPECT_TRUE(valkor::test::InOrder(after, {"CutinField: start 0", "CutinField: end 0",
                                               "CGameActionScene::SetPhase 3", "CGameActionScene::SetPhase 5"}))
        << "the body enters with its cut-in before the start production";

    ASSERT_TRUE(RunUntil([&] {
        leader->SetPos(Vector4{kEventX, 0.0f, kEventZ, 1.0f});
        return g_recorder.tries > 0;
    })) << Log();
    const MissionTriggerContext& context = g_recorder.last;
    EXPECT_NEAR(context.pos[0], kEventX, 0.01f);
    EXPECT_NEAR(context.pos[2], kEventZ, 0.01f);
    EXPECT_EQ(context.player, static_cast<CActCharacter*>(leader));
    EXPECT_EQ(context.partner, nullptr) << "a party of one";
    ASSERT_EQ(context.enemyNum, 1) << "the body; the boss waits in its lair";
    EXPECT_EQ(context.enemies[0], static_cast<CActCharacter*>(body));
}

} // namespace
