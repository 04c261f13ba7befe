/*
 * Tests fill the placement writer and the stage file writer, then SetUp builds both into images,
 * hands them to the event control and points it at the stage double, and Frames steps the control.
 * What the control asks for ends up in the double's vectors and counters, and its debug lines in a
 * log that Logged searches. The writers have to be filled before SetUp, because what is added
 * later is not in the built images.
 */
#pragma once
// The area events on a placement written with the data kit, a stage file's event block, and a stage
// double that records what the events ask of the neighbours.

#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Placement/PlacementFile.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/StageFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eventtest {

// The plain values are answers that a test sets by hand and the double never changes them itself:
// an enemy that appears does not raise alive, and a shown tip does not become tip.
struct FakeStage : IEventStage {
    bool hasPlayer = true;
    Vector4 player{0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t alive = 0;
    std::int32_t separate = 0;
    std::int32_t tip = kNoTipControl;
    std::vector<std::int32_t> shownTips;
    float transform = 0.0f;
    std::vector<EnemyAppearRecord> appeared;
    // Runs parallel to appeared: the same index is the same call.
    std::vector<bool> separated;
    std::vector<std::pair<std::int32_t, bool>> switches;
    std::vector<std::int32_t> sounds;
    std::vector<std::string> cues;
    std::vector<std::int16_t> switchPairs;
    bool camera = false;
    Vector4 cameraTarget;
    float cameraTime = 0.0f;
    std::int32_t heat = 0;
    std::int32_t gauge = 0;

    // Without a player the output is left untouched, so the caller has to go by the result.
    bool GetPlayerPos(Vector4* out) const override {
        if (hasPlayer) {
            *out = player;
        }
        return hasPlayer;
    }
    float GetPlayerTransformTimer() const override { return transform; }
    void FillPlayerHeat() override { ++heat; }
    void AddPlayerGauge() override { ++gauge; }
    bool HasEnemies() const override { return true; }
    void AppearEnemy(const EnemyAppearRecord& record, const PlacementRecord&, bool sep) override {
        appeared.push_back(record);
        separated.push_back(sep);
    }
    std::int32_t GetAliveEnemyNum() const override { return alive; }
    std::int32_t GetSeparateEnemyNum() const override { return separate; }
    // The target and time are recorded even when camera is false and the turn is refused.
    bool StartCameraTurn(const Vector4& target, float time) override {
        cameraTarget = target;
        cameraTime = time;
        return camera;
    }
    void SetFieldSwitch(std::int32_t id, bool on) override { switches.emplace_back(id, on); }
    std::int32_t GetFieldSwitchPairs(const std::int16_t** out) const override {
        *out = switchPairs.data();
        // The vector is a flat list with two entries to a pair, so {3, 4, 5, 6} counts as 2 and an
        // odd last entry is not counted. The pointer handed out goes into the vector itself, so it
        // holds only until switchPairs grows.
        return static_cast<std::int32_t>(switchPairs.size() / 2);
    }
    void PlaySound(std::int32_t id) override { sounds.push_back(id); }
    bool PlayCue(const char* name) override {
        cues.emplace_back(name);
        return true;
    }
    std::int32_t GetCurrentTip() const override { return tip; }
    bool ShowTip(std::int32_t t) override {
        shownTips.push_back(t);
        return true;
    }
    // Kinds in order of appearance with duplicates kept, so a test can compare a whole wave at
    // once.
    std::vector<std::int32_t> Kinds() const {
        std::vector<std::int32_t> out;
        for (const EnemyAppearRecord& r : appeared) {
            out.push_back(r.CharaId);
        }
        return out;
    }
};

inline datakit::EventPlacement Event(std::int16_t type, std::int16_t release, float x = 0.0f, float z = 0.0f,
                                     float size = 10.0f) {
    datakit::EventPlacement e = datakit::SquareEvent(type, release, x, z, size);
    e.key = 0;
    return e;
}

inline datakit::EnemyPlacement Enemy(std::uint32_t kind, std::int16_t group) {
    datakit::EnemyPlacement e;
    e.head.kind = kind;
    e.groupId = group;
    return e;
}

// Members fill the slots from 0 and the rest keep their defaults. The loop does not check the
// length, so the list must fit in g.members.
inline datakit::GroupPlacement Group(std::int16_t group, std::vector<std::pair<std::int8_t, std::uint8_t>> members) {
    datakit::GroupPlacement g;
    g.groupId = group;
    g.areaSize = {4, 0};
    for (std::size_t i = 0; i < members.size(); ++i) {
        g.members[i] = members[i];
    }
    return g;
}

class EventFixture : public testing::Test {
protected:
    // Declared first, so memory tracking starts before the other members are built and ends after
    // they are destroyed.
    struct Track {
        Track() { Vyxlib::InitMemoryTrack(); }
        ~Track() { Vyxlib::ExitMemoryTrack(); }
    } m_track;
    ResourceBlocks m_blocks{13397};
    CPlacementData m_placement;
    datakit::PlacementWriter m_writer;
    datakit::StageFileWriter m_stageFile;
    datakit::Bytes m_image;
    datakit::Bytes m_stageImage;
    FakeStage m_stage;
    CEventCtrl m_ctrl;
    std::vector<std::string> m_log;
    // Declared after m_log, so the sink goes away before the vector its lambda appends to.
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_log.emplace_back(line); }};

    // The body runs before any member is destroyed, so the control exits while the stage, the
    // placement and both images still exist.
    ~EventFixture() override { m_ctrl.Exit(); }

    // Binds what the writers hold and sets the control up on area 0 in main play.
    void SetUp(bool mainPlay = true) {
        // The bool parameter makes this a different function from gtest's own SetUp(), so the
        // framework does not run it; a test calls it once its writers are filled.
        m_image = m_writer.Build();
        m_placement.Bind(13397, m_image.data(), m_image.size());
        m_ctrl.Init();
        EventSetUp setUp;
        setUp.placement = &m_placement;
        setUp.stage = &m_stage;
        m_ctrl.SetUp(setUp);
        // The stage file's category 0, block 0, as SetupStageEvents finds it in the built file.
        m_stageImage = m_stageFile.Build();
        CPlacementFile view;
        // If the image does not open or has no such block, the control goes on without stage
        // events or a barrier list, and no assertion reports it.
        if (view.Open(13722, m_stageImage.data(), m_stageImage.size())) {
            const PlacementBlockSpan span = view.GetBlock(0, 0);
            if (span.data != nullptr) {
                m_ctrl.SetupStageEventsFrom(span.data, span.size);
                m_ctrl.CreateBarrierList();
            }
        }
        if (mainPlay) {
            m_ctrl.SetMainPlay();
        }
    }
    void Frames(std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) {
            m_ctrl.Update();
        }
    }
    // Matches part of a single line, at any time since the fixture was built, as the log is never
    // cleared.
    bool Logged(const std::string& part) const {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

} // namespace eventtest
