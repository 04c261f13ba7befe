// The sampler quality through the real frame loop: the game turns texture filtering on and off from
// the update worker while the render worker draws the previous hand-over, and each draw filters with
// the quality of the update it was handed, never one set while it draws.
#include "Game/Global/GameCom.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "app/AppMain.h"
#include "tests/app/SceneZeroProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

constexpr int kFrames = 10;
constexpr int kFilteringOn = 3;  // the update that turns filtering on
constexpr int kFilteringOff = 6; // and the one that turns it off

struct DrawnQuality {
    int m_update = 0;
    std::uint32_t m_quality = 0;
    std::uint32_t m_anisotropy = 0;
};

class FilteringScene : public Vyxlib::CTask {
public:
    FilteringScene() { s_scene = this; }
    ~FilteringScene() override { s_scene = nullptr; }

    std::uint32_t Init() override {
        m_sync = 1;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        ++m_updates;
        if (m_updates == kFilteringOn || m_updates == kFilteringOff) {
            CGameCom::SetAnisotropic(m_updates == kFilteringOn);
            CGameCom::ApplyScreenSettings();
        }
        return Vyxlib::kTaskRun;
    }
    void Sync() override { m_drawUpdate = m_updates; }
    void Draw() override {
        if (m_drawCount < kFrames) {
            // Slot 7 is one no pass of the frame sets for itself: it holds what the frame's reset gave it.
            m_drawn[m_drawCount++] = {m_drawUpdate, GetSamplerQuality(), GetSamplerRecord(7)->m_Anisotropy};
        }
    }

    // Render worker; read on the main thread once the frames are done.
    std::array<DrawnQuality, kFrames> m_drawn{};
    int m_drawCount = 0;
    static inline FilteringScene* s_scene = nullptr;

private:
    int m_updates = 0;    // update side
    int m_drawUpdate = 0; // draw side, taken in the sync walk
};

class SamplerQualityFrames : public SceneZeroProgram<FilteringScene> {};

TEST_F(SamplerQualityFrames, aDrawFiltersWithTheQualityOfTheUpdateItWasHanded) {
    ASSERT_EQ(AppInit(), 0);
    for (int i = 0; i < kFrames; ++i) {
        RunFrame(false);
    }
    ASSERT_NE(FilteringScene::s_scene, nullptr);
    const FilteringScene& scene = *FilteringScene::s_scene;
    int filtered = 0;
    for (int i = 0; i < scene.m_drawCount; ++i) {
        const DrawnQuality& drawn = scene.m_drawn[static_cast<std::size_t>(i)];
        const bool on = drawn.m_update >= kFilteringOn && drawn.m_update < kFilteringOff;
        filtered += on ? 1 : 0;
        EXPECT_EQ(drawn.m_quality, on ? 3u : 1u) << "draw of update " << drawn.m_update;
        EXPECT_EQ(drawn.m_anisotropy, on ? 4u : 0u) << "draw of update " << drawn.m_update;
    }
    EXPECT_EQ(filtered, kFilteringOff - kFilteringOn) << "every update with filtering on was drawn once";
    AppExit();
}

} // namespace
