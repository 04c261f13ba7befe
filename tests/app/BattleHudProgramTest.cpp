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
#include "Game/Global/GameWork.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/PadStageProgram.h"
#include "tests/app/StagePadProgram.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleEnemies.h"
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
// vitality to 213, the trail red beyond it to where the vitality was, then the base dark once the
// trail has run down.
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
            // Just after the drop the trail still stands where the vitality was: the damage segment
            // runs red from the vitality's end to the bar's; once the trail has run down to the
            // vitality the base beyond it is dark.
            const auto from = static_cast<std::uint32_t>(Column(kBarStart + c.green, width)) + 3;
            const auto to = static_cast<std::uint32_t>(Column(kBarStart + c.gauge, width)) - 3;
            const auto y =
                static_cast<std::uint32_t>((540.0f - kBarRow) / 1080.0f * static_cast<float>(height));
            const auto red = [](const std::uint8_t* p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; };
            for (std::uint32_t x = from; x < to; ++x) {
                EXPECT_TRUE(red(&shot[(std::size_t{y} * width + x) * 4])) << "damage, column " << x;
            }
            ASSERT_TRUE(RunUntil([&] { return std::abs(gauge.GetLengths().trail - c.green) < 0.5f; }))
                << gauge.GetLengths().trail;
            Frame();
            Frame();
            const std::vector<std::uint8_t> later = readback::ReadBackBuffer(&width, &height);
            readback::SaveShot("battle_hud_trail_down", later, width, height);
            for (std::uint32_t x = from; x < to; ++x) {
                EXPECT_TRUE(dark(&later[(std::size_t{y} * width + x) * 4])) << "column " << x;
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

    // The victory gauge at half its heat: its strip (300 x 10 units about (-700, 442)) lit on the left
    // half only.
    ASSERT_GT(player->GetHeatMax(), 1);
    player->SetHeat(player->GetHeatMax() / 2);
    ASSERT_TRUE(RunUntil([&] { return std::abs(gauge.GetVictoryValue() - 0.5f) < 0.02f; }))
        << gauge.GetVictoryValue();
    Frame();
    Frame();
    std::uint32_t width = 0, height = 0;
    const std::vector<std::uint8_t> shot = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("battle_hud_victory_half", shot, width, height);
    // By hue; the picture's edge between its halves is filtered over a few pixels.
    const auto gold = [](const std::uint8_t* p) { return p[0] > 80 && p[0] > p[2] + 40 && p[1] > p[2] + 25; };
    // The strip's row above its effect line (440 to 444).
    const PixelRun lit = RunOnRow(shot, width, height, 446.0f, gold);
    EXPECT_NEAR(lit.first, Column(-850.0f, width), 4.0f);
    EXPECT_NEAR(lit.last, Column(-700.0f, width), 10.0f);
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

// The stage's own fight feeds the HUD, nothing asked for by the test: the fighters' sync asks for their
// gauges while the play work shows them, the marker follows the leader's lock-on target in its colour,
// the boss gauge opens on the enemy controller's boss, follows its vitality and closes once it falls, and
// the hits on it count on the combo panel.
class BattleHudStageFight : public PadStageProgram {
protected:
    ~BattleHudStageFight() override { GetPlayWork().enemyGauges = 0; }
};

TEST_F(BattleHudStageFight, gaugesLockOnAndTheBossGaugeFollowTheStagesFight) {
    ASSERT_TRUE(StartOnStage()) << Log();
    auto* hud = dynamic_cast<CBattleHud*>(&GetActionHud());
    ASSERT_NE(hud, nullptr);
    GetPlayWork().enemyGauges = 1;
    CActCharacter* leader = Leader();
    ASSERT_NE(leader, nullptr);

    // To the nearest enemy: its gauge and the leader's come from their own sync.
    int frame = 0;
    int mostGauges = 0;
    for (; frame < 900; ++frame) {
        mostGauges = std::max(mostGauges, hud->ActionUi().EnemyGauge().GetDrawCount());
        if (m_pad.WalkToNearestEnemy(*leader, 4.0f)) {
            break;
        }
        Frame();
    }
    ASSERT_LT(frame, 900) << "no enemy reached\n" << Log();
    EXPECT_GE(mostGauges, 2) << "the leader's gauge and the enemy's";
    Shot("battle_hud_stage_gauges");
    GetPlayWork().enemyGauges = 0;
    for (int k = 0; k < 3; ++k) {
        Frame();
    }
    EXPECT_EQ(hud->ActionUi().EnemyGauge().GetDrawCount(), 0) << "none while the play work hides them";

    // The right trigger's release locks on: the marker takes the target's colour level.
    CPlayerHpLayoutQVX& gauge = hud->Ctrl().PlayerGauge();
    EXPECT_EQ(gauge.GetLockOnLevel(), -1);
    platform::input::XInputState pressed;
    pressed.rightTrigger = 255;
    m_pad.Steer(pressed);
    Frame();
    for (int wait = 0; wait < 6 && leader->GetLockOnTarget() == nullptr; ++wait) {
        m_pad.Steer({});
        Frame();
    }
    const CActCharacter* target = leader->GetLockOnTarget();
    ASSERT_NE(target, nullptr) << "the search found the enemy in front";
    Frame();
    EXPECT_EQ(gauge.GetLockOnLevel(), LockOnLevelOf(target->GetVitality() / target->GetMaxVitality()));
    Shot("battle_hud_stage_lock_on");
    m_pad.Steer(pressed);
    Frame();
    for (int wait = 0; wait < 6 && leader->GetLockOnTarget() != nullptr; ++wait) {
        m_pad.Steer({});
        Frame();
    }
    Frame();
    EXPECT_EQ(gauge.GetLockOnLevel(), -1) << "let go";

    // Into the lair: the boss gauge shows the boss the controller fights with, then closes.
    CBossHpLayoutQVX& bossGauge = hud->Ctrl().BossGauge();
    const CActCharacter* boss = nullptr;
    bool followed = false;
    bool shot = false;
    std::int32_t mostCombo = 0;
    for (frame = 0; frame < 2000; ++frame) {
        Vector4 at;
        leader->GetPos(&at);
        if (const CActCharacter* found = valkor::test::NearestEnemy(at, sampledata::kSampleBoss); found != nullptr) {
            boss = found;
            if (bossGauge.GetState() == kUiWaiting) {
                EXPECT_EQ(bossGauge.GetBoss(), found);
                // One bar, or the segment the vitality stands in, full to its ratio.
                const float ratio = found->GetVitality() / found->GetMaxVitality();
                const BossSegments& segments = bossGauge.GetSegments();
                float shown = 0.0f;
                for (std::int32_t i = 0; i < (segments.segmented ? segments.count : 1); ++i) {
                    shown += segments.segmented ? bossGauge.GetSegmentValue(i) *
                                                      static_cast<float>(segments.upper[i] - segments.lower[i]) /
                                                      100.0f
                                                : bossGauge.GetSegmentValue(i);
                }
                followed = followed || std::abs(shown - ratio) < 0.02f;
                if (!shot && ratio < 0.9f) {
                    Shot("battle_hud_stage_boss");
                    shot = true;
                }
            }
            m_pad.Fight(at, valkor::test::BossFoe(at, *found), frame);
            mostCombo = std::max(mostCombo, gauge.GetShownCombo());
        } else if (boss != nullptr) {
            // Out of reach is not fallen: a cut-in may hold the boss for a while.
            if (!InPlay(boss) || boss->GetVitality() <= 0.0f) {
                break;
            }
            m_pad.Steer({});
        } else {
            m_pad.WalkTo(at, Vector4{sampledata::kBossLairX, 0.0f, sampledata::kBossLairZ, 1.0f}, 0.5f);
        }
        Frame();
    }
    ASSERT_NE(boss, nullptr) << "the lair brings the boss in\n" << Log();
    EXPECT_TRUE(followed) << "the gauge showed the boss's vitality";
    EXPECT_GE(mostCombo, 2) << "the leader's hits on the boss counted on the combo panel";
    for (int k = 0; k < 90 && bossGauge.GetState() != kUiHidden; ++k) {
        Frame();
    }
    EXPECT_EQ(bossGauge.GetState(), kUiHidden) << "closed once the boss fell";
    EXPECT_EQ(bossGauge.GetBoss(), nullptr);
    Stop();
}

} // namespace
