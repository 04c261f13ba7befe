// The battle HUD on the sample stage through the real frame loop (update worker, sync walk, render
// worker) in the full render tier: the player's bars stretch on the screen to the lengths the gauge
// computes from the player's vitality, and the gauges over characters draw from the list the sync walk
// hands to the render worker.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Scene/ActionHud.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Ui/Hud/BattleHud.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/StagePadProgram.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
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
PixelRun RunOnRow(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height,
                  float layoutY, Test test) {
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
            const auto y =
                static_cast<std::uint32_t>((540.0f - kBarRow) / 1080.0f * static_cast<float>(height));
            for (std::uint32_t x = from; x < to; ++x) {
                EXPECT_TRUE(dark(&shot[(std::size_t{y} * width + x) * 4])) << "column " << x;
            }
        }
        // The timer's first digit (a box of 32 x 48 units about (-66, 480)) shows its picture's
        // segments, lit and dark, not the plain white of the slot a digit starts on.
        const auto white = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
        int lit = 0, unlit = 0;
        for (auto y = static_cast<std::uint32_t>((540.0f - 500.0f) / 1080.0f * static_cast<float>(height));
             y < static_cast<std::uint32_t>((540.0f - 460.0f) / 1080.0f * static_cast<float>(height)); ++y) {
            for (auto x = static_cast<std::uint32_t>(Column(-80.0f, width));
                 x < static_cast<std::uint32_t>(Column(-52.0f, width)); ++x) {
                lit += white(&shot[(std::size_t{y} * width + x) * 4]) ? 1 : 0;
                unlit += dark(&shot[(std::size_t{y} * width + x) * 4]) ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 3) << "the digit's segments";
        EXPECT_GT(unlit, 3) << "between the segments";
    }
}

// The screen pixel of a world point through the game camera's draw-side set.
std::pair<int, int> OnScreen(const Vector4& at, std::uint32_t width, std::uint32_t height) {
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    if (camera == nullptr) {
        return {-1, -1};
    }
    Matrix44 viewProj;
    camera->GetViewProjMatrix(&viewProj, true);
    float clip[4];
    for (int c = 0; c < 4; ++c) {
        clip[c] =
            at.x * viewProj.m[0][c] + at.y * viewProj.m[1][c] + at.z * viewProj.m[2][c] + viewProj.m[3][c];
    }
    return {static_cast<int>((clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(width)),
            static_cast<int>((0.5f - clip[1] / clip[3] * 0.5f) * static_cast<float>(height))};
}

// The pixels about a screen point (`across` either side, `down` above and below) that pass `test`.
template <typename Test>
int CountAbout(const std::vector<std::uint8_t>& shot, std::uint32_t width, std::uint32_t height,
               std::pair<int, int> at, int across, int down, Test test) {
    int n = 0;
    for (int y = std::max(0, at.second - down); y <= std::min(static_cast<int>(height) - 1, at.second + down);
         ++y) {
        for (int x = std::max(0, at.first - across);
             x <= std::min(static_cast<int>(width) - 1, at.first + across); ++x) {
            n += test(&shot[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4]) ? 1 : 0;
        }
    }
    return n;
}

// A gauge asked for above the player's head: a blue frame on its own team, a red one on another, and
// a bar that a character at half vitality fills to half.
TEST_F(BattleHudProgram, gaugesOverCharactersDrawTheirFrameByTeamAndTheirBarByVitality) {
    CBattleHud* hud = StartPlay();
    ASSERT_NE(hud, nullptr) << Log();
    CActCharacter* player = GetLocalPlayerChara();
    ASSERT_NE(player, nullptr);
    hud->EnableActionUi();
    std::uint32_t width = 0, height = 0;

    // By hue: the stage may dim the whole picture.
    const auto blue = [](const std::uint8_t* p) { return p[2] > 50 && p[2] > 2 * p[0] && p[1] > p[0]; };
    const auto red = [](const std::uint8_t* p) { return p[0] > 50 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; };
    const auto green = [](const std::uint8_t* p) { return p[1] > 50 && p[1] > 2 * p[0] && p[1] > 2 * p[2]; };
    struct Case {
        std::int32_t team;
        float vitality;
        bool ally;
    };
    int fullBar = 0;
    std::pair<int, int> where{-1, -1};
    for (const Case& c : {Case{player->GetTeam(), 100.0f, true}, Case{player->GetTeam() + 1, 100.0f, false},
                          Case{player->GetTeam() + 1, 50.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "team " << c.team << ", vitality " << c.vitality);
        CActCast chara;
        Vector4 at;
        player->GetPos(&at);
        chara.SetPos(at);
        chara.SetTeam(c.team);
        chara.SetMaxVitality(100.0f);
        chara.SetVitality(c.vitality);
        at.y += 1.4f;
        for (int k = 0; k < 3; ++k) {
            hud->ShowCharaGauge(chara, 1, at);
            ASSERT_EQ(hud->ActionUi().EnemyGauge().GetQueued(), 1) << "near the camera";
            Frame();
        }
        const std::vector<std::uint8_t> shot = readback::ReadBackBuffer(&width, &height);
        readback::SaveShot(("battle_hud_gauge_" + std::to_string(c.team) + "_" +
                            std::to_string(static_cast<int>(c.vitality)))
                               .c_str(),
                           shot, width, height);
        Vector4 gaugeAt = at;
        gaugeAt.y += 0.625f;
        where = OnScreen(gaugeAt, width, height);
        ASSERT_GE(where.first, 0);
        const int blues = CountAbout(shot, width, height, where, 40, 6, blue);
        const int reds = CountAbout(shot, width, height, where, 40, 6, red);
        // The bar's row: its green run from the left end.
        const int greens = CountAbout(shot, width, height, where, 40, 0, green);
        EXPECT_EQ(blues > 8, c.ally) << blues << " blue at " << where.first << ", " << where.second;
        EXPECT_EQ(reds > 8, !c.ally) << reds << " red";
        EXPECT_GT(greens, 8);
        if (c.vitality >= 100.0f) {
            fullBar = greens;
        } else {
            EXPECT_NEAR(static_cast<float>(greens), 0.5f * static_cast<float>(fullBar),
                        0.2f * static_cast<float>(fullBar))
                << "half the bar of " << fullBar;
        }
    }
    Frame();
    Frame();
    const std::vector<std::uint8_t> after = readback::ReadBackBuffer(&width, &height);
    EXPECT_LT(CountAbout(after, width, height, where, 40, 6, red), 8)
        << "a gauge shows only in the frames it is asked for";
}

} // namespace
