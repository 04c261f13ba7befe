// The result's effects on the program with the sample data, through the real frame loop: the result
// loads its effect file into its own controller and heap, the bonus window and each skill medal start
// the two get effects at the middle of the screen, the sync walk steps and sorts them with the
// result's camera, the render worker draws them in the screen pass, and they wind down when their
// window closes. The result's heap goes with it on the way to the hub, and also when the program quits
// during the result. VALKOR_SHOT_DIR names a folder for the frame with the bonus window's effects
// (PPM).
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Menu/Task/TaskResult.h"
#include "Source_Dx11/System/HeapOrgAllocator.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/ClearedMissionShortcut.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using valkor::test::CClearedMissionShortcut;
using valkor::test::kFifteenPerSecond;

std::size_t CountOf(const std::string& text, const std::string& line) {
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++n;
    }
    return n;
}

class ResultEffectsProgram : public testing::Test {
protected:
    valkor::test::ScopedNoticeStandIn<CClearedMissionShortcut> m_standIn;
    valkor::test::ProgramRun m_program;
};

TEST_F(ResultEffectsProgram, theBonusAndEachMedalShowTheGetEffectsUntilTheirWindowCloses) {
    ASSERT_TRUE(m_program.Ok());
    m_program.SetFrameRateIndex(kFifteenPerSecond);
    std::string script;
    for (int frame = 20; frame < 2000; frame += 20) {
        script += "16 " + std::to_string(frame) + " A\n";
    }
    // Between frames both workers wait, as in the sync walk.
    CEffectCtrl* result = nullptr;
    std::int32_t dataSets = 0;
    bool hasGet = false;
    bool hasTips = false;
    std::int32_t copiesBefore = -1;
    std::int32_t liveAtStart = 0;
    std::int32_t screenSorted = 0;
    std::int32_t copiesWhileShown = 0;
    std::int32_t liveAfterStop = -1;
    int shownAt = -1;
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
    m_program.Run(script, [&](int step) {
        CEffectCtrl* active = CEffectCtrl::GetActive();
        if (copiesBefore < 0 && m_program.Logged("CResultUiQVX: rank ") && active != nullptr) {
            copiesBefore = active->GetDepthCopyCount();
        }
        if (shownAt < 0 && m_program.Logged("CTaskResult: get effect menu_get00, handle")) {
            result = active;
            if (result != nullptr) {
                dataSets = result->GetDataSetCount();
                hasGet = result->HasEffectData("menu_get00");
                hasTips = result->HasEffectData("menu_fire_tips00");
                liveAtStart = result->GetLiveCount();
            }
            shownAt = step;
        }
        if (result != nullptr && step == shownAt + 6) {
            screenSorted = result->GetScreenCount();
            copiesWhileShown = result->GetDepthCopyCount();
            pixels = readback::ReadBackBuffer(&width, &height);
        }
        // The bonus window closed (money booked); the first medal has not come yet.
        if (result != nullptr && active == result && m_program.Logged("CTaskResult: money now") &&
            !m_program.Logged("CTaskResult: skill medal")) {
            liveAfterStop =
                liveAfterStop < 0 ? result->GetLiveCount() : std::min(liveAfterStop, result->GetLiveCount());
        }
        return m_program.Logged("TControl: scene 13 ");
    });
    const std::string timeline = m_program.Timeline();
    ASSERT_NE(result, nullptr) << timeline;
    EXPECT_EQ(dataSets, 1) << "file 14164";
    EXPECT_TRUE(hasGet);
    EXPECT_TRUE(hasTips);
    EXPECT_EQ(liveAtStart, 2) << "created at once, not queued";
    EXPECT_EQ(screenSorted, 2) << "both sorted for the screen pass in the sync walk";
    EXPECT_EQ(copiesBefore, 0) << "nothing drawn before the first effect";
    EXPECT_GT(copiesWhileShown, 0) << "the render worker drew the screen pass";
    EXPECT_EQ(liveAfterStop, 0) << "the looping effects wound down once the bonus window closed";
    // The bonus window and each of the two medals.
    EXPECT_EQ(CountOf(timeline, "CTaskResult: get effect menu_get00, handle"), 3u) << timeline;
    EXPECT_EQ(CountOf(timeline, "CTaskResult: get effect menu_fire_tips00, handle -1"), 0u) << timeline;
    EXPECT_NE(m_program.Find("TControl: scene 13 "), std::string::npos) << timeline;
    EXPECT_NE(CEffectCtrl::GetActive(), result) << "the result's controller is no longer current";
    readback::SaveShot("bonus_effects", pixels, width, height);
}

std::uint64_t GameCpuInUse() {
    return MemoryCtrl::GetAllocator(MemoryRegion::kGameCpu).GetUseSize();
}

// Scene 16 as the scene table makes it, held so that what its destruction gave back can be read once
// it is gone.
class CHeldResult : public Vyxlib::CTask {
public:
    ~CHeldResult() override {
        s_hadHeap = m_result->HasEffectHeap();
        m_result.reset();
        s_inUseAfter = GameCpuInUse();
    }
    std::uint32_t Init() override { return m_result->Init(); }
    std::uint32_t Update() override {
        const std::uint32_t state = m_result->Update();
        m_sync = m_result->m_sync;
        return state;
    }
    void Sync() override { m_result->Sync(); }
    void Draw() override { m_result->Draw(); }

    static inline bool s_hadHeap = false;
    static inline std::uint64_t s_inUseAfter = 0;

private:
    std::unique_ptr<CTaskResult> m_result = std::make_unique<CTaskResult>();
};

TEST_F(ResultEffectsProgram, aProgramThatQuitsDuringTheResultGivesTheEffectHeapBack) {
    ASSERT_TRUE(m_program.Ok());
    const SceneTaskFactory result =
        ReplaceSceneTaskFactory(16, []() -> Vyxlib::CTask* { return new CHeldResult; });
    m_program.SetFrameRateIndex(kFifteenPerSecond);
    std::uint64_t inUse = 0;
    // The result has its heap by the time it books.
    m_program.Run("", [&](int) {
        inUse = GameCpuInUse();
        return m_program.Logged("CResultUiQVX: booked mission");
    });
    ReplaceSceneTaskFactory(16, result);
    ASSERT_TRUE(CHeldResult::s_hadHeap) << m_program.Timeline();
    EXPECT_GE(inUse, CHeldResult::s_inUseAfter + 0x400000) << "the result's 4 MiB effect heap";
}

} // namespace
