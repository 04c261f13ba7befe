// Area 0 of the sample stage through the real frame loop: a stage stand-in runs the event control on the
// update worker over the sample placement and stage file while a scripted player walks from the start
// into the fight. The group comes in one a frame, the walls rise, their pieces join the cast registry
// near the player and are handed over in the sync walk, and the walls fall a second after the last
// enemy is down.
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Placement/PlacementData.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tests/support/StageFrames.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Vyxlib::CTask;

// What the stand-in's neighbours do: a player on a straight path and enemies that stand until told to
// fall.
struct ScriptedStage : IEventStage {
    Vector4 player{0.0f, 0.0f, -6.0f, 1.0f};
    // The placed pair stands from the start.
    std::int32_t alive = 2;
    std::vector<std::int32_t> kinds;
    std::vector<std::pair<std::int32_t, bool>> switches;

    bool GetPlayerPos(Vector4* out) const override {
        *out = player;
        return true;
    }
    bool HasEnemies() const override { return true; }
    void AppearEnemy(const EnemyAppearRecord& record, const PlacementRecord&, bool) override {
        kinds.push_back(record.CharaId);
        ++alive;
    }
    std::int32_t GetAliveEnemyNum() const override { return alive; }
    void SetFieldSwitch(std::int32_t id, bool on) override { switches.emplace_back(id, on); }
};

struct FrameNote {
    std::int32_t placed = 0;
    bool wallsUp = false;
    std::int32_t registered = 0;
};

class AreaStage : public CTask {
public:
    AreaStage() { m_sync = 1; }
    ~AreaStage() override { m_services.Exit(); }
    // After the workers stop, while the engine heap still stands (the top controller gives it back
    // before it deletes its tasks).
    void Release() {
        m_events.Exit();
        m_placement.Release();
    }

    std::uint32_t Init() override {
        m_ready = m_services.Init();
        m_placement.Load(sampledata::kStagePlacementFile);
        m_events.Init();
        EventSetUp setUp;
        setUp.placement = &m_placement;
        setUp.stage = &m_stage;
        setUp.stageNumber = 0; // stage file C 13722
        m_events.SetUp(setUp);
        m_events.SetCastRegistry(m_services.registry.get());
        m_events.SetMainPlay();
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        // The player walks in at a fifth of a unit a frame and stops in the fight.
        if (m_stage.player.z < sampledata::kAreaFightZ) {
            m_stage.player.z += 0.2f;
        }
        if (m_killAll.load()) {
            m_stage.alive = 0;
        }
        m_events.Update();
        FrameNote note;
        note.placed = static_cast<std::int32_t>(m_stage.kinds.size());
        note.wallsUp = m_events.IsBarrierUp(0);
        note.registered = m_services.registry->GetRegistCount();
        m_notes.push_back(note);
        m_services.registry->Update(Vyxlib::GetGameTime().frameFactorCopy, &m_services.camera);
        m_services.registry->HitAsideMove();
        return Vyxlib::kTaskRun;
    }

    // Main thread, while both workers wait: the pieces' alpha goes to the draw side here.
    void Sync() override {
        m_services.SyncCasts();
        m_synced.store(m_services.registry->GetPrevCount());
    }

    SampleStageServices m_services;
    CPlacementData m_placement;
    ScriptedStage m_stage;
    CEventCtrl m_events;
    std::vector<FrameNote> m_notes;
    std::atomic<bool> m_killAll{false};
    std::atomic<std::int32_t> m_synced{0};
    bool m_ready = false;
};

class EventStageFrames : public StageFrames<> {
protected:
    EventStageFrames() : m_files(BuildFiles()), m_stage(Start(new AreaStage)) {}
    ~EventStageFrames() override {
        StopFrameWorkers();
        m_stage->Release();
        CResManager::FreeData(sampledata::kStageFile);
        CResManager::FreeData(sampledata::kStagePlacementFile);
    }
    static bool BuildFiles() {
        ResourceBlocks::BuildFile(sampledata::kStageFile, sampledata::StageFile());
        ResourceBlocks::BuildFile(sampledata::kStagePlacementFile, sampledata::StagePlacementFile());
        return true;
    }
    bool Logged(const std::string& part) {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_log.find(part) != std::string::npos;
    }
    std::mutex m_lock;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_log.append(line);
    }};
    bool m_files;
    AreaStage* m_stage;
};

TEST_F(EventStageFrames, theSampleAreasFightComesInAndItsWallsRiseAndFall) {
    std::int32_t maxSynced = 0;
    for (int i = 0; i < 200; ++i) {
        Frame();
        maxSynced = std::max(maxSynced, m_stage->m_synced.load());
    }
    EXPECT_TRUE(Logged("CEventCtrl: walls up 1")) << m_log;
    EXPECT_TRUE(Logged("CEventCtrl: group 1")) << m_log;
    EXPECT_GT(maxSynced, 0) << "the pieces near the player reach the draw side";
    m_stage->m_killAll.store(true);
    for (int i = 0; i < 90; ++i) {
        Frame();
    }
    StopFrameWorkers();
    EXPECT_TRUE(Logged("CEventCtrl: walls down 1")) << m_log;
    const AreaStage& s = *m_stage;
    // Three soldiers, two brutes and the scout, one a frame from the frame after the group started; once
    // they fell, the second wave (two soldiers and a brute), then the last brute.
    ASSERT_EQ(s.m_stage.kinds, (std::vector<std::int32_t>{70, 70, 70, 83, 83, 72, 70, 70, 83, 83}));
    std::size_t first = 0;
    while (first < s.m_notes.size() && s.m_notes[first].placed == 0) {
        ++first;
    }
    ASSERT_LT(first + 6, s.m_notes.size());
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.m_notes[first + i].placed, static_cast<std::int32_t>(i + 1)) << "frame " << i;
    }
    EXPECT_TRUE(s.m_notes[first].wallsUp) << "the walls rose with the group";
    // The walls stand until the enemies fall, and drop 60 units after that.
    const std::size_t killed = 200;
    EXPECT_TRUE(s.m_notes[killed - 1].wallsUp);
    std::size_t down = killed;
    while (down < s.m_notes.size() && s.m_notes[down].wallsUp) {
        ++down;
    }
    EXPECT_GE(down, killed + 60) << "the fall waits a second, then the pieces fade 30 frames";
    EXPECT_LE(down, killed + 62 + 31);
    EXPECT_EQ(s.m_stage.switches.front(), (std::pair<std::int32_t, bool>{0, true}));
    EXPECT_EQ(s.m_stage.switches.back(), (std::pair<std::int32_t, bool>{1, false}));
}

} // namespace
