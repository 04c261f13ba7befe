// The screen settings through the real frame loop: the game turns texture filtering, the shader
// quality, post effects and vertical sync on and off from the update worker while the render worker
// draws the previous hand-over, and each draw uses the settings of the update it was handed, never ones
// set while it draws; the present follows the vertical sync of the last hand-over.
#include "Game/Global/GameCom.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/ScreenOptions.h"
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

// The option screen's graphics rows that reach the renderer: shader quality (value A 1: the quality
// word 2), post effects (switch C) off and vertical sync (switch D) on, then the defaults again.
struct DrawnOptions {
    int m_update = 0;
    std::uint32_t m_quality = 0;
    bool m_postEffects = false;
    Vyxlib::PostEffectSwitches m_switch{};
};

class OptionsScene : public Vyxlib::CTask {
public:
    OptionsScene() { s_scene = this; }
    ~OptionsScene() override { s_scene = nullptr; }

    std::uint32_t Init() override {
        m_sync = 1;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        ++m_updates;
        if (m_updates == kFilteringOn || m_updates == kFilteringOff) {
            const bool changed = m_updates == kFilteringOn;
            CGameCom::SetGraphicsA(changed ? 1 : 0);
            CGameCom::SetSwitchC(changed ? 0 : 1);
            CGameCom::SetSwitchD(changed ? 1 : 0);
            CGameCom::ApplyScreenSettings();
        }
        return Vyxlib::kTaskRun;
    }
    void Sync() override { m_drawUpdate = m_updates; }
    void Draw() override {
        if (m_drawCount < kFrames) {
            m_drawn[m_drawCount++] = {m_drawUpdate, Vyxlib::GetShaderQuality(),
                                      Vyxlib::IsPostEffectSwitchOn(),
                                      Vyxlib::GetDrawRenderSettings().m_Switch};
        }
    }

    // Render worker; read on the main thread once the frames are done.
    std::array<DrawnOptions, kFrames> m_drawn{};
    int m_drawCount = 0;
    // Draw side, taken in the sync walk; the main thread reads it between frames.
    int m_drawUpdate = 0;
    static inline OptionsScene* s_scene = nullptr;

private:
    int m_updates = 0; // update side
};

class ScreenOptionFrames : public SceneZeroProgram<OptionsScene> {};

TEST_F(ScreenOptionFrames, aDrawAndItsPresentUseTheOptionsOfTheUpdateTheyWereHanded) {
    ASSERT_EQ(AppInit(), 0);
    std::array<std::pair<int, bool>, kFrames> presented{}; // the update handed over, vertical sync
    for (int i = 0; i < kFrames; ++i) {
        RunFrame(false);
        // No update yet while the scene is being made.
        const int update = OptionsScene::s_scene != nullptr ? OptionsScene::s_scene->m_drawUpdate : 0;
        presented[static_cast<std::size_t>(i)] = {update, IsVsync()};
    }
    ASSERT_NE(OptionsScene::s_scene, nullptr);
    const OptionsScene& scene = *OptionsScene::s_scene;
    int changed = 0;
    for (int i = 0; i < scene.m_drawCount; ++i) {
        const DrawnOptions& drawn = scene.m_drawn[static_cast<std::size_t>(i)];
        const bool on = drawn.m_update >= kFilteringOn && drawn.m_update < kFilteringOff;
        changed += on ? 1 : 0;
        EXPECT_EQ(drawn.m_quality, on ? 2u : 1u) << "draw of update " << drawn.m_update;
        EXPECT_EQ(drawn.m_postEffects, !on) << "draw of update " << drawn.m_update;
        // The scene's own switches stand; with post effects off the chain sees none of its passes.
        const Vyxlib::PostEffectSwitches& sw = drawn.m_switch;
        for (const std::int32_t pass :
             {sw.m_FxaaEnable, sw.m_DofEnable, sw.m_ColorCorrectEnable, sw.m_VelocityBlurEnable}) {
            EXPECT_EQ(pass, on ? 0 : 1) << "draw of update " << drawn.m_update;
        }
    }
    EXPECT_EQ(changed, kFilteringOff - kFilteringOn)
        << "every update with the options changed was drawn once";
    for (const auto& [update, vsync] : presented) {
        const bool on = update >= kFilteringOn && update < kFilteringOff;
        EXPECT_EQ(vsync, on) << "present after the hand-over of update " << update;
    }
    // The game's own settings were never touched: the scene's switches come back with post effects.
    EXPECT_EQ(Vyxlib::GetRenderSettings().m_Switch.m_FxaaEnable, 1);
    AppExit();
}

} // namespace
