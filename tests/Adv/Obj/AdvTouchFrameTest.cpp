// The story touch set through the real frame loop: the sample's field 0 touch file built into the
// resource layer, the set created in the scene's Init on the update worker, and a sphere swept at the
// room's walls each frame from there while the sync walk and the render worker run beside it.
#include "Adv/Obj/AdvTouchManager.h"
#include "Source_Dx11/System/Task.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tests/support/StageFrames.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>

namespace {

constexpr float kRadius = 0.5f;
constexpr float kInside = 20.0f - kRadius + 1e-3f; // the sample room's walls stand at +-20
// Its ramp rises to 2 by the +x wall; a sphere that slid off the ramp's top along that wall is lowered by
// its radius only, so it may stand up to that much above the ramp.
constexpr float kRampTop = 2.0f + kRadius + 1e-3f;

class SweepingScene : public Vyxlib::CTask {
public:
    SweepingScene() { m_sync = 1; }

    std::uint32_t Init() override {
        m_created.store(CAdvTouchManager::Create(0) ? 1 : 0);
        return Vyxlib::kTaskRun;
    }

    // Update worker: a sweep from near the middle to 40 out (past every wall), a different heading each frame.
    std::uint32_t Update() override {
        const float heading = 0.37f * static_cast<float>(m_frame++);
        const Vector4 start{2.0f, 0.0f, -3.0f, 0.0f};
        const Vector4 target{start.x + 40.0f * std::sin(heading), 0.0f, start.z + 40.0f * std::cos(heading), 0.0f};
        Vector4 out{99.0f, 99.0f, 99.0f, 0.0f};
        TouchHit contact;
        CAdvTouchManager::SweepMove(&out, target, start, kRadius, &contact);
        const bool inside = std::fabs(out.x) <= kInside && std::fabs(out.z) <= kInside &&
                            out.y > -1e-3f && out.y < kRampTop;
        const bool touched = contact.normal.x != 0.0f || contact.normal.z != 0.0f;
        (inside && touched ? m_stopped : m_wrong).fetch_add(1);
        return Vyxlib::kTaskRun;
    }

    void Sync() override { m_syncs.fetch_add(1); }
    void Draw() override { m_draws.fetch_add(1); }

    int m_frame = 0; // update worker only
    std::atomic<int> m_created{-1};
    std::atomic<int> m_stopped{0};
    std::atomic<int> m_wrong{0};
    std::atomic<int> m_syncs{0};
    std::atomic<int> m_draws{0};
};

class AdvTouchFrames : public StageFrames<> {
protected:
    AdvTouchFrames() {
        if (m_blocks.Ready()) {
            ResourceBlocks::BuildFile(sampledata::kStageTouchFile, sampledata::StageTouchFile());
        }
        m_scene = Start(new SweepingScene);
    }
    ~AdvTouchFrames() override {
        // The set's blocks go back before the resource layer and the heaps do.
        StopFrameWorkers();
        CAdvTouchManager::Exit();
    }
    ResourceBlocks m_blocks{sampledata::kStageTouchFile};
    SweepingScene* m_scene = nullptr;
};

TEST_F(AdvTouchFrames, eachFramesSweepStopsAtTheSampleRoomsWalls) {
    ASSERT_TRUE(m_blocks.Ready());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_scene->m_stopped.load() + m_scene->m_wrong.load() < 60 && std::chrono::steady_clock::now() < until) {
        Frame();
    }
    StopFrameWorkers();
    EXPECT_EQ(m_scene->m_created.load(), 1);
    EXPECT_EQ(CAdvTouchManager::GetFieldNo(), 0);
    EXPECT_GE(m_scene->m_stopped.load(), 60);
    EXPECT_EQ(m_scene->m_wrong.load(), 0);
    EXPECT_GT(m_scene->m_syncs.load(), 50);
    EXPECT_GT(m_scene->m_draws.load(), 50);
}

} // namespace
