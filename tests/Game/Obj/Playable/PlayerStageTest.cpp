// Character 0 as the player character on the sample stage through the real frame loop, beside one
// enemy: a stage stand-in on the update worker registers them with the cast registry, which updates
// them on its workers and runs the pair step; the sync walk syncs them. A scripted pad brain asks for
// the transformation, whose cut-in follows 60 frame units later; an enemy's heavy hit asks for a
// costume break; a secret art starts and pays its stock; the enemy, turned into the player's pair
// partner lying defeated, gets the pair finisher; before the hit the player's taunt pulls the enemy
// onto it. The road is checked frame by frame.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "Source_Dx11/System/Task.h"
#include "app/FrameWorker.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"
#include "tests/support/StageFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

using Vyxlib::CTask;

constexpr int kTenshinAt = 20;
constexpr int kTauntAt = 100;
constexpr int kHitAt = 120;
constexpr int kArtAt = 200;
constexpr int kPairAt = 210;

// One frame of what the player looked like at the end of its update.
struct PlayerFrame {
    float cutinDelay;
    std::int32_t heatStock;
    std::uint8_t breakPending;
    std::int32_t breakShown;
    std::int32_t kind;
    std::int32_t number;
    float x; // the player's and the enemy's positions (x)
    float enemyX;
    const CActCharacter* enemyForced; // the enemy's forced target and its time
    float enemyForcedTime;
};

// The cut-in field of the stand-in stage: it plays nothing and keeps which cut-in started at which
// update (cut-ins start from the player's update job, one job at a time for this one player).
class StageCutinField : public playertest::FakeCutinField {
public:
    void StartCutin(std::int32_t kind, CActPlayable* caster, CActPlayable* player, CActCast* const* partners,
                    std::int32_t partnerCount, bool a, bool b, bool stop) override {
        FakeCutinField::StartCutin(kind, caster, player, partners, partnerCount, a, b, stop);
        startedAt.push_back(*updates);
    }
    const int* updates = nullptr;
    std::vector<int> startedAt;
};

// The player's script, by the stage's update count.
class ScriptPad : public CBrainBase {
public:
    ScriptPad() : CBrainBase(kBrainKindPad) {}
    void Think(CActCharacter& chara, float) override {
        auto& player = static_cast<CActPlayable&>(chara);
        const int f = *updates;
        if (f == kTenshinAt) {
            player.RequestTenshin();
        }
        if (f == kTauntAt) {
            player.TauntEnemies();
        }
        if (f == kArtAt) {
            player.SetBattleStyle(1);
            player.StartHisyo(0);
        }
    }
    const int* updates = nullptr;
};

class PlayerStage : public CTask {
public:
    PlayerStage() { m_sync = 1; }
    ~PlayerStage() override {
        SetPlayerSource(nullptr);
        SetPlayerCutinField(nullptr);
        m_hit.Exit();
        m_stage.Exit();
        GetGameWork().optionFlags = m_options;
        GetGameWork().player = m_gamePlayer;
        GetGameWork().chara[0].statisticC = m_statistic;
    }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own0.ok && m_data.own70.ok && m_data.actions.ok;
        s_player = &player;
        SetPlayerSource([](std::int32_t i) -> CActPlayable* { return i == 0 ? s_player : nullptr; });
        field.updates = &m_updates;
        brain.updates = &m_updates;
        SetPlayerCutinField(&field);
        // Costume damage on; the taunt's skill unlocked.
        GetGameWork().optionFlags |= 1u << 4;
        GetGameWork().player = 0;
        GetGameWork().chara[0].statisticC = 10000;
        player.ResetData();
        charatest::PlaceFighter(player, m_data, m_stage.field, true, {-10.0f, 0.0f, -10.0f, 1.0f}, &brain);
        player.SetHitSphere(0.7f);
        player.m_heatStockMax = 3;
        player.SetHeatStock(2);
        charatest::PlaceFighter(enemy, m_data, m_stage.field, false, {-8.0f, 0.0f, -10.0f, 1.0f}, nullptr);
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        if (m_updates == kHitAt) {
            // The enemy's heavy hit lands on the player (attack kind 6 with its break flag).
            AtkHitParam param;
            param.m_pOwner = &enemy;
            param.m_team = 1;
            param.m_pos = player.m_vPos;
            param.m_damage = 20.0f;
            param.m_hitKind = 6;
            param.m_flag2 = 1;
            param.m_life = 4.0f;
            param.m_shape.kind = HIT_SHAPE_SPHERE;
            param.m_shape.d[0] = 1.0f;
            m_hit.Start(param);
        }
        if (m_updates == kPairAt) {
            // The enemy becomes the pair partner of character 0 (character 95), lying defeated in its
            // pair action; its own action machine is held there.
            enemy.SetCharaId(95);
            enemy.m_actKind = 18;
            enemy.m_actNo = 1;
            enemy.SetVitality(0.0f);
            enemy.m_bActionStop = 1;
        }
        m_stage.UpdateCastsAndHit(m_hit, player, enemy);
        frames.push_back({player.GetCutinDelayTime(), player.GetHeatStock(), player.m_CosBreakPending,
                          player.m_CosBreakLevelShown, player.GetActKind(), player.GetActNo(), player.m_vPos.x,
                          enemy.m_vPos.x, enemy.m_pForcedTarget, enemy.m_forcedTargetTime});
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    void Sync() override {
        m_stage.SyncCasts();
    }

    static inline CActPlayable* s_player = nullptr;
    ScriptPad brain;
    StageCutinField field;
    playertest::LentPlayer player;
    charatest::StageChara enemy;
    std::vector<PlayerFrame> frames; // what the player was at the end of each update
    int m_updates = 0;
    bool m_ready = false;
    bool ok = false;

private:
    playertest::PlayWorkGuard m_playWork;
    std::uint32_t m_options = GetGameWork().optionFlags;
    decltype(GetGameWork().player) m_gamePlayer = GetGameWork().player;
    decltype(GetGameWork().chara[0].statisticC) m_statistic = GetGameWork().chara[0].statisticC;
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
    CAtkHitObj m_hit;
};

class PlayerStageFrames : public StageFrames<testing::Test> {
protected:
    PlayerStageFrames() : m_stage(Start(new PlayerStage)) {}
    PlayerStage* m_stage;
};

TEST_F(PlayerStageFrames, thePlayerTransformsTakesAHeavyHitStartsASecretArtAndFinishesItsPairOnTheSampleStage) {
    for (int i = 0; i < 240; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the characters before they are read here
    PlayerStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    const std::vector<PlayerFrame>& frames = s.frames;
    ASSERT_GT(frames.size(), static_cast<std::size_t>(kArtAt + 1));

    // The request pays one stock and the delay runs down by the frame step to the cut-in.
    EXPECT_EQ(frames[kTenshinAt - 1].cutinDelay, 0.0f);
    EXPECT_EQ(frames[kTenshinAt - 1].heatStock, 2);
    EXPECT_LT(frames[kTenshinAt].cutinDelay, 60.0f);
    EXPECT_GT(frames[kTenshinAt].cutinDelay, 58.0f);
    EXPECT_EQ(frames[kTenshinAt].heatStock, 1);
    int cutinUpdate = -1;
    for (int f = kTenshinAt + 1; f < kHitAt && cutinUpdate < 0; ++f) {
        const float before = frames[static_cast<std::size_t>(f - 1)].cutinDelay;
        const float now = frames[static_cast<std::size_t>(f)].cutinDelay;
        EXPECT_LT(now, before) << f;
        if (now <= 0.0f) {
            cutinUpdate = f;
        }
    }
    ASSERT_GE(cutinUpdate, 0);
    ASSERT_GE(s.field.starts.size(), 1u);
    EXPECT_EQ(s.field.starts[0].kind, 7);
    EXPECT_EQ(s.field.starts[0].caster, &s.player);
    EXPECT_EQ(s.field.reservations, 1);
    EXPECT_EQ(s.field.reservationsCleared, 1);
    // The update that took the delay to 0 started the cut-in: 60 units after the request's own update.
    EXPECT_EQ(s.field.startedAt[0], cutinUpdate);
    EXPECT_NEAR(s.field.startedAt[0] - kTenshinAt, 59, 1);

    // The taunt's pull reaches the enemy after the round of its update and runs down from 300.
    EXPECT_EQ(frames[kTauntAt - 1].enemyForced, nullptr);
    EXPECT_EQ(frames[kTauntAt].enemyForced, &s.player);
    EXPECT_FLOAT_EQ(frames[kTauntAt].enemyForcedTime, 300.0f);
    EXPECT_LT(frames[kTauntAt + 10].enemyForcedTime, 300.0f);
    EXPECT_GT(frames[kTauntAt + 10].enemyForcedTime, 280.0f);

    // Before the hit no break is asked; the hit asks for level 1, played as the break reaction (13, 46)
    // once the hit stop is over.
    EXPECT_EQ(frames[kHitAt - 1].breakPending, 0);
    int asked = -1;
    int reacted = -1;
    for (int f = kHitAt; f < kArtAt && reacted < 0; ++f) {
        const PlayerFrame& now = frames[static_cast<std::size_t>(f)];
        if (asked < 0 && now.breakPending == 1 && now.breakShown == 1) {
            asked = f;
        }
        if (now.kind == kActDamage && now.number == 46) {
            reacted = f;
            EXPECT_EQ(now.breakPending, 0);
        }
    }
    EXPECT_GE(asked, kHitAt);
    EXPECT_GT(reacted, asked);
    EXPECT_LT(s.player.GetVitality(), 300.0f);

    // The secret art pays its stock and starts cut-in 8.
    EXPECT_EQ(frames[kArtAt].heatStock, 0);
    ASSERT_GE(s.field.starts.size(), 2u);
    EXPECT_EQ(s.field.starts[1].kind, 8);
    EXPECT_EQ(s.field.startedAt[1], kArtAt);

    // The defeated partner in its pair action is found from the registry's search of the frame before:
    // the pair finisher starts on it, the player standing where it lies.
    ASSERT_GE(s.field.starts.size(), 3u);
    EXPECT_EQ(s.field.starts[2].kind, 40);
    EXPECT_EQ(s.field.starts[2].firstPartner, &s.enemy);
    EXPECT_GE(s.field.startedAt[2], kPairAt);
    EXPECT_LE(s.field.startedAt[2], kPairAt + 1);
    const PlayerFrame& paired = frames[static_cast<std::size_t>(s.field.startedAt[2])];
    // Set onto the partner, then both pushed apart evenly by the registry's pair step.
    const float before = frames[kPairAt - 1].enemyX;
    EXPECT_GT(std::abs(frames[kPairAt - 1].x - before), 1.0f);
    EXPECT_LT(std::abs(paired.x - paired.enemyX), 1.0f);
    EXPECT_NEAR((paired.x + paired.enemyX) * 0.5f, before, 0.05f);
}

} // namespace
