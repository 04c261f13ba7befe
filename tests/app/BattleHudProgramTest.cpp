// The battle HUD on the sample stage through the real frame loop (update worker, sync walk, render
// worker) in the full render tier: the player's bars stretch on the screen to the lengths the gauge
// computes from the player's vitality.
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/ActionHud.h"
#include "Ui/Hud/BattleHud.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/StagePadProgram.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kLoadCap = 3000;
constexpr int kWaitCap = 240;

// The sample layout's bars: their start and row in layout units (x right, y up, about the centre).
constexpr float kBarStart = -910.0f;
constexpr float kBarRow = 500.0f;

struct PixelRun {
    int first = -1;
    int last = -1;
};

// The pixels of one row of the layout's left half that pass `test`, from the first to the last.
template <typename Test>
PixelRun RunOnRow(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height, float layoutY,
             Test test) {
    const auto y = static_cast<std::uint32_t>((540.0f - layoutY) / 1080.0f * static_cast<float>(height));
    PixelRun run;
    for (std::uint32_t x = 0; x < width / 2; ++x) {
        if (test(&rgba[(std::size_t{y} * width + x) * 4])) {
            run.first = run.first < 0 ? static_cast<int>(x) : run.first;
            run.last = static_cast<int>(x);
        }
    }
    return run;
}

// The screen column of a layout x.
float Column(float layoutX, std::uint32_t width) {
    return (layoutX + 960.0f) / 1920.0f * static_cast<float>(width);
}

class BattleHudProgram : public StagePadProgram {
protected:
    BattleHudProgram() : StagePadProgram(kWaitCap) {}

    CBattleHud* StartPlay() {
        return StartToPlay(kLoadCap) ? dynamic_cast<CBattleHud*>(&GetActionHud()) : nullptr;
    }

    valkor::test::ScopedEnv m_tier{"VALKOR_RENDER_TIER", "full"};
};

// Maximum vitality 100, 1000 and 2000 give bars of 213, 426 and 639 units; half of 1000 fills the
// vitality to 213 and leaves the rest of the base dark.
TEST_F(BattleHudProgram, thePlayersBarsStretchToTheLengthsOfItsVitality) {
    CBattleHud* hud = StartPlay();
    ASSERT_NE(hud, nullptr) << Log();
    CPlayerHpLayoutQVX& gauge = hud->Ctrl().PlayerGauge();
    CActCharacter* player = GetLocalPlayerChara();
    ASSERT_NE(player, nullptr);

    const auto green = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 120 && p[2] < 140; };
    const auto dark = [](const std::uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    struct Case {
        float maxVitality, vitality, gauge, green;
    };
    for (const Case& c : {Case{100.0f, 100.0f, 213.0f, 213.0f}, Case{1000.0f, 1000.0f, 426.0f, 426.0f},
                          Case{2000.0f, 2000.0f, 639.0f, 639.0f}, Case{1000.0f, 500.0f, 426.0f, 213.0f}}) {
        SCOPED_TRACE(testing::Message() << "maximum " << c.maxVitality << ", vitality " << c.vitality);
        player->SetMaxVitality(c.maxVitality);
        player->SetVitality(c.vitality);
        ASSERT_TRUE(RunUntil([&] {
            return std::abs(gauge.GetLengths().gauge - c.gauge) < 0.5f &&
                   std::abs(gauge.GetLengths().vitality - c.green) < 0.5f;
        })) << gauge.GetLengths().gauge;
        // The update that moved the joints, the sync that hands them over, the draw.
        Frame();
        Frame();
        std::uint32_t width = 0, height = 0;
        const std::vector<std::uint8_t> shot = readback::ReadBackBuffer(&width, &height);
        readback::SaveShot(("battle_hud_" + std::to_string(static_cast<int>(c.maxVitality)) + "_" +
                            std::to_string(static_cast<int>(c.vitality)))
                               .c_str(),
                           shot, width, height);
        const PixelRun filled = RunOnRow(shot, width, height, kBarRow, green);
        EXPECT_NEAR(filled.first, Column(kBarStart, width), 3.0f);
        EXPECT_NEAR(filled.last, Column(kBarStart + c.green, width), 3.0f);
        if (c.green < c.gauge) {
            // The base beyond the vitality: dark up to the bar's end.
            const auto from = static_cast<std::uint32_t>(Column(kBarStart + c.green, width)) + 3;
            const auto to = static_cast<std::uint32_t>(Column(kBarStart + c.gauge, width)) - 3;
            const auto y = static_cast<std::uint32_t>((540.0f - kBarRow) / 1080.0f * static_cast<float>(height));
            for (std::uint32_t x = from; x < to; ++x) {
                EXPECT_TRUE(dark(&shot[(std::size_t{y} * width + x) * 4])) << "column " << x;
            }
        }
    }
}

} // namespace
