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
#include <utility>

namespace {

constexpr int kFrames = 10;
constexpr int kChangeOn = 3;  // the update that changes the settings
constexpr int kChangeOff = 6; // and the one that puts them back

bool IsChanged(int update) {
    return update >= kChangeOn && update < kChangeOff;
}

// What one draw used.
struct Drawn {
    int m_update = 0;
    std::uint32_t m_samplerQuality = 0;
    std::uint32_t m_anisotropy = 0;
    std::uint32_t m_shaderQuality = 0;
    bool m_postEffects = false;
    Vyxlib::PostEffectSwitches m_switch{};
};

// Applies the settings of an update: changed or back to the defaults.
using ApplySettings = void (*)(bool changed);

template <ApplySettings Apply> class SettingsScene : public Vyxlib::CTask {
public:
    SettingsScene() { s_scene = this; }
    ~SettingsScene() override { s_scene = nullptr; }

    std::uint32_t Init() override {
        m_sync = 1;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        ++m_updates;
        if (m_updates == kChangeOn || m_updates == kChangeOff) {
            Apply(m_updates == kChangeOn);
            CGameCom::ApplyScreenSettings();
        }
        return Vyxlib::kTaskRun;
    }
    void Sync() override { m_drawUpdate = m_updates; }
    void Draw() override {
        if (m_drawCount < kFrames) {
            // Slot 7 is one no pass of the frame sets for itself: it holds what the frame's reset gave it.
            m_drawn[m_drawCount++] = {m_drawUpdate,
                                      GetSamplerQuality(),
                                      GetSamplerRecord(7)->m_Anisotropy,
                                      Vyxlib::GetShaderQuality(),
                                      Vyxlib::IsPostEffectSwitchOn(),
                                      Vyxlib::GetDrawRenderSettings().m_Switch};
        }
    }

    // Render worker; read on the main thread once the frames are done.
    std::array<Drawn, kFrames> m_drawn{};
    int m_drawCount = 0;
    // Draw side, taken in the sync walk; the main thread reads it between frames.
    int m_drawUpdate = 0;
    static inline SettingsScene* s_scene = nullptr;

private:
    int m_updates = 0; // update side
};

template <ApplySettings Apply> class SettingsFrames : public SceneZeroProgram<SettingsScene<Apply>> {
protected:
    using Scene = SettingsScene<Apply>;

    // The frames, each with the update its sync walk handed over and the vertical sync it presented with.
    std::array<std::pair<int, bool>, kFrames> RunFrames() {
        std::array<std::pair<int, bool>, kFrames> presented{};
        for (int i = 0; i < kFrames; ++i) {
            RunFrame(false);
            // No update yet while the scene is being made.
            presented[static_cast<std::size_t>(i)] = {
                Scene::s_scene != nullptr ? Scene::s_scene->m_drawUpdate : 0, IsVsync()};
        }
        return presented;
    }
    // Checks every draw, and that each update with the settings changed was drawn once.
    template <typename Check> void ForEachDraw(Check check) {
        ASSERT_NE(Scene::s_scene, nullptr);
        const Scene& scene = *Scene::s_scene;
        int changed = 0;
        for (int i = 0; i < scene.m_drawCount; ++i) {
            const Drawn& drawn = scene.m_drawn[static_cast<std::size_t>(i)];
            changed += IsChanged(drawn.m_update) ? 1 : 0;
            SCOPED_TRACE(testing::Message() << "draw of update " << drawn.m_update);
            check(drawn, IsChanged(drawn.m_update));
        }
        EXPECT_EQ(changed, kChangeOff - kChangeOn) << "every update with the settings changed was drawn once";
    }
};

void SetFiltering(bool on) {
    CGameCom::SetAnisotropic(on);
}

using SamplerQualityFrames = SettingsFrames<SetFiltering>;

TEST_F(SamplerQualityFrames, aDrawFiltersWithTheQualityOfTheUpdateItWasHanded) {
    ASSERT_EQ(AppInit(), 0);
    RunFrames();
    ForEachDraw([](const Drawn& drawn, bool on) {
        EXPECT_EQ(drawn.m_samplerQuality, on ? 3u : 1u);
        EXPECT_EQ(drawn.m_anisotropy, on ? 4u : 0u);
    });
    AppExit();
}

// The option screen's graphics rows that reach the renderer: shader quality (value A 1: the quality
// word 2), post effects (switch C) off and vertical sync (switch D) on, then the defaults again.
void SetGraphics(bool changed) {
    CGameCom::SetGraphicsA(changed ? 1 : 0);
    CGameCom::SetSwitchC(changed ? 0 : 1);
    CGameCom::SetSwitchD(changed ? 1 : 0);
}

using ScreenOptionFrames = SettingsFrames<SetGraphics>;

TEST_F(ScreenOptionFrames, aDrawAndItsPresentUseTheOptionsOfTheUpdateTheyWereHanded) {
    ASSERT_EQ(AppInit(), 0);
    const auto presented = RunFrames();
    ForEachDraw([](const Drawn& drawn, bool on) {
        EXPECT_EQ(drawn.m_shaderQuality, on ? 2u : 1u);
        EXPECT_EQ(drawn.m_postEffects, !on);
        // The scene's own switches stand; with post effects off the chain sees none of its passes.
        const Vyxlib::PostEffectSwitches& sw = drawn.m_switch;
        for (const std::int32_t pass :
             {sw.m_FxaaEnable, sw.m_DofEnable, sw.m_ColorCorrectEnable, sw.m_VelocityBlurEnable}) {
            EXPECT_EQ(pass, on ? 0 : 1);
        }
    });
    for (const auto& [update, vsync] : presented) {
        EXPECT_EQ(vsync, IsChanged(update)) << "present after the hand-over of update " << update;
    }
    // The game's own settings were never touched: the scene's switches come back with post effects.
    EXPECT_EQ(Vyxlib::GetRenderSettings().m_Switch.m_FxaaEnable, 1);
    AppExit();
}

} // namespace
