// A mission on the program, headless, through the real frame loop (update worker, sync walk, render
// worker): a stand-in for the mission select in scene 0 fills the play work as the select would and
// takes the hub's mission exit; scene 12 loads its stage step by step, plays its phases and, with no
// enemy on the stage, clears after 60 frames of play and leaves for the result scene. The hub's
// training exit plays scene 22 the same way. On the sample data the scripted pad walks, jumps and
// attacks with the party's leader through the player controller.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/File/CharaResourceSet.h"
#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/PcSaveSystem.h"
#include "Game/Obj/Attack/AtkHitCtrl.h"
#include "Game/Obj/Attack/BulletCtrl.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Brain/RouteGraph.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Scene/StageFiles.h"
#include "Game/Scene/StageIntro.h"
#include "Game/Scene/StartPositions.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Placement/Path.h"
#include "Game/Task/Control.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Task/TaskActionScene.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "Ui/Hud/BattleHud.h"
#include "app/AppMain.h"
#include "app/SceneTable.h"
#include "platform/os/DebugLog.h"
#include "platform/os/DurableFile.h"
#include "tests/app/AreaZeroWalk.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/RoadPad.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SaveReadBack.h"
#include "tests/app/SceneZeroProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/InOrder.h"
#include "tests/support/LogText.h"
#include "tests/support/PacedFrames.h"
#include "tests/support/PadScriptFile.h"
#include "tests/support/SceneLook.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleObjects.h"

#include "GameRender/GamePostEffect.h"
#include "GameRender/LensFlare.h"
#include "GameRender/SceneParam.h"
#include "Source_Dx11/Graphic/RenderSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFrameCap = 3000;

using valkor::test::LogText;

// Runs `frame` until `line` is logged; the frames it took, or -1 at the cap.
template <class Frame> int RunFramesUntil(LogText& log, const std::string& line, Frame frame) {
    for (int count = 0; count < kFrameCap; ++count) {
        frame();
        if (log.Has(line)) {
            return count;
        }
    }
    return -1;
}

void ExpectInOrder(LogText& log, std::initializer_list<const char*> lines) {
    EXPECT_TRUE(valkor::test::InOrder(log.Text(), lines));
}

using actiontest::WriteSmallScreenConfig;

// Paced frames: the checks wait on states.
template <class StandIn> class SmallScreenProgram : public SceneZeroProgram<StandIn> {
protected:
    SmallScreenProgram() { WriteSmallScreenConfig(this->m_home.Path()); }
    int RunUntil(LogText& log, const std::string& line) {
        return RunFramesUntil(log, line, [this] { m_paced.Frame(); });
    }

    valkor::test::PacedFrames m_paced;
};

// A healing item that expires: one something dropped, not a placed one.
const CItem* DroppedHealingItem(CItemCtrl& items) {
    for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
        const CItem& item = items.GetItem(i);
        if (item.IsActive() && item.GetKind() == 0 && item.GetLifetime() >= 0.0f) {
            return &item;
        }
    }
    return nullptr;
}

class MissionProgram : public SmallScreenProgram<actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>> {};

TEST_F(MissionProgram, aStageWithoutEnemiesClearsAndLeavesForTheResult) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    EXPECT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    ExpectInOrder(log, {"TControl: scene 12 TActionScene", "CGameActionScene::Load step 0",
                        "CGameActionScene::Load step 21", "CGameActionScene::SetPhase 0",
                        "CGameActionScene::SetPhase 1", "CGameActionScene::SetPhase 3",
                        "CGameActionScene::SetPhase 4", "CGameActionScene::SetPhase 5",
                        "CGameActionScene::SetPhase 7", "TControl: scene 16"});
    EXPECT_EQ(GetPlayWork().missionCleared, 1);
    AppExit();
}

// The same road on the sample data, after the boot's static data: the stand-in takes the notice's place.
// A confirm every 10 frames of the stage cuts its intro flight short once it may.
class SampleMissionProgram : public SampleProgram {
protected:
    SampleMissionProgram()
        : SampleMissionProgram([]() -> Vyxlib::CTask* {
              return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>;
          }) {}
    // `select`: a stand-in of the mission select of other settings.
    explicit SampleMissionProgram(SceneTaskFactory select) : SampleProgram(select) {
        WriteSmallScreenConfig(m_home.Path());
    }

    // Frames at 15 a second from here on, for a test whose checks hold in game time: the load and the
    // stage's waits take a quarter of the frames.
    void Pace() { m_paced.emplace(); }
    void Frame() {
        if (m_paced) {
            m_paced->Frame();
        } else {
            RunFrame(false);
        }
    }
    // Runs frames until `line` is logged, calling `between` before each (both workers wait there); the
    // frames it took, or -1 at the cap.
    template <class Between> int RunUntil(LogText& log, const std::string& line, Between between) {
        return RunFramesUntil(log, line, [&] {
            between();
            Frame();
        });
    }
    int RunUntil(LogText& log, const std::string& line) {
        return RunUntil(log, line, [] {});
    }

    // Starts the program, runs to the stage's first phase and puts the leader before area 0; the leader,
    // null when the stage did not get that far.
    CActPlayable* LeaderBeforeAreaZero(LogText& log) {
        if (AppInit() != 0 || RunUntil(log, "CGameActionScene::SetPhase 1") < 0) {
            return nullptr;
        }
        CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
        if (leader != nullptr) {
            leader->SetPos(Vector4{0.0f, 0.0f, -6.0f, 1.0f});
        }
        return leader;
    }

    valkor::test::ScopedPadScript m_pad{m_home.Path(), valkor::test::Presses(12, "A", 1, 1000, 10)};
    std::optional<valkor::test::PacedFrames> m_paced;
};

// The running program places the sample stage's objects and items after its load: the crate, the
// five sample objects and the sign of stage file C's table stand in the gimmicks' pool with their
// models, the three placed items in the item pool; the barrel breaks through its stages and the
// player takes the item it drops.
TEST_F(SampleMissionProgram, theStagePlacesItsObjectsAndItems) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 1"), 0) << log.Text();
    Frame();
    // Between frames both workers wait, as in the sync walk.
    CGimmickCtrl* gimmick = CGimmickCtrl::GetInstance();
    ASSERT_NE(gimmick, nullptr);
    EXPECT_EQ(gimmick->Objects().GetActiveCount(),
              1 + sampledata::kSampleObjectPlacements + sampledata::kSampleStageTableObjects);
    EXPECT_EQ(gimmick->GetObjectTable().GetRecordNum(), sampledata::kSampleStageTableObjects)
        << "stage file C's object table is bound";
    EXPECT_EQ(gimmick->Objects().CountActive(sampledata::kSampleSign), 2);
    EXPECT_EQ(gimmick->Objects().CountActive(sampledata::kSampleBarrel), 1);
    const CBreakableObject* barrel = gimmick->Objects().GetObject(1);
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(barrel->GetPartsRecord(0), nullptr);
    EXPECT_NE(barrel->GetPartsRecord(0)->model, nullptr) << "the barrel has its model";
    CItemCtrl* items = CItemCtrl::GetInstance();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetLiveCount(), sampledata::kSampleItemPlacements);
    // The placed healing item and collection piece wear their kinds' models of the resident item pack.
    std::set<std::int32_t> modelled;
    for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
        CItem& item = items->GetItem(i);
        if (!item.IsActive() || item.GetKind() > 8) {
            continue;
        }
        const CastParts* parts = item.GetPartsRecord(0);
        ASSERT_NE(parts, nullptr) << "kind " << item.GetKind();
        EXPECT_EQ(parts->model, CResManager::GetGex2(sampledata::kItemPackFile, item.GetKind()))
            << "kind " << item.GetKind();
        modelled.insert(static_cast<std::int32_t>(item.GetKind()));
    }
    EXPECT_EQ(modelled, (std::set<std::int32_t>{0, 7}));
    // The stage file's two paths are bound and published for the brains.
    ASSERT_NE(CPath::GetCurrent(), nullptr);
    EXPECT_EQ(CPath::GetCurrent()->GetPathNum(), 2);
    EXPECT_FALSE(log.Has("no match field")) << log.Text();
    EXPECT_FALSE(log.Has("holds no model")) << log.Text();
    // Whole, cracked, gone: hits between frames (both workers wait) pass the barrel's break stages, and
    // the mesh of the stage is the one its draw shows.
    CBreakableObject* hitBarrel = gimmick->Objects().GetObject(1);
    auto frames = [this] {
        for (int frame = 0; frame < 3; ++frame) {
            Frame();
        }
    };
    const CastParts* parts = hitBarrel->GetPartsRecord(0);
    ASSERT_NE(parts->objMask, nullptr);
    EXPECT_EQ(parts->objMask[0], 0) << "whole";
    frames();
    readback::SaveFrameShot("barrel_whole");
    AtkHitParam blow;
    InitAtkHitParam(&blow);
    blow.m_damage = 11.0f;
    CAtkHitObj hit;
    hit.Start(blow);
    hitBarrel->Damage(&hit);
    EXPECT_EQ(hitBarrel->GetBreakStage(), 1);
    EXPECT_EQ(parts->objMask[0], 1);
    EXPECT_EQ(parts->objMask[1], 0) << "cracked";
    frames();
    readback::SaveFrameShot("barrel_cracked");
    blow.m_damage = 30.0f;
    hit.Start(blow);
    hitBarrel->Damage(&hit);
    EXPECT_FALSE(hitBarrel->IsObjActive()) << "gone";
    frames();
    readback::SaveFrameShot("barrel_gone");
    EXPECT_EQ(items->GetLiveCount(), sampledata::kSampleItemPlacements + 1) << "the barrel dropped its item";
    // The player stands where the dropped healing item lies and takes it once its pick-up delay passed.
    const CItem* dropped = DroppedHealingItem(*items);
    ASSERT_NE(dropped, nullptr) << "the barrel's item is a healing item that expires";
    CActPlayable* player = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_NE(player, nullptr);
    player->SetVitality(player->GetMaxVitality() * 0.5f);
    for (int frame = 0; frame < 240 && dropped->IsActive(); ++frame) {
        Vector4 at;
        dropped->GetPos(&at);
        player->SetPos(at);
        Frame();
    }
    EXPECT_FALSE(dropped->IsActive()) << "taken";
    EXPECT_GT(player->GetVitality(), player->GetMaxVitality() * 0.5f) << "and it healed the player";
    // The stage's objects and items go with it.
    AppExit();
    EXPECT_EQ(CGimmickCtrl::GetInstance(), nullptr);
    EXPECT_EQ(CItemCtrl::GetInstance(), nullptr);
    EXPECT_EQ(CPath::GetCurrent(), nullptr) << "the path went before its stage file";
}

// The pad breaks the barrel and takes what it drops: the player at the pad walks to the barrel and
// strikes it (X by turns) until it is gone, then walks onto the healing item it dropped and takes it.
TEST_F(SampleMissionProgram, thePadBreaksTheBarrelAndTakesTheItemItDrops) {
    // The pad at the test's hands alone: no script for the program to read.
    const valkor::test::ScopedEnv noScript("VALKOR_PAD_SCRIPT", nullptr);
    Pace();
    valkor::test::RoadPad pad(valkor::test::Presses(12, "A", 1, 300, 10));
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5", [&] { pad.Next(); }), 0) << log.Text();
    CGimmickCtrl* gimmick = CGimmickCtrl::GetInstance();
    CItemCtrl* items = CItemCtrl::GetInstance();
    CActPlayable* player = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_TRUE(gimmick != nullptr && items != nullptr && player != nullptr);
    const CBreakableObject* barrel = gimmick->Objects().GetObject(1);
    ASSERT_EQ(barrel->GetObjectId(), sampledata::kSampleBarrel);
    int stagesSeen = 0;
    int frame = 0;
    for (; frame < 400 && barrel->IsObjActive(); ++frame) {
        // Held, the enemies leave the barrel the pad's only business.
        valkor::test::HoldEnemies();
        Vector4 at;
        Vector4 to;
        player->GetPos(&at);
        barrel->GetPos(&to);
        if (pad.WalkTo(at, to, 1.6f)) {
            pad.Attack(frame);
        }
        pad.Next();
        Frame();
        if (barrel->GetBreakStage() > stagesSeen && barrel->IsObjActive()) {
            readback::SaveFrameShot("pad_barrel_cracked");
        }
        stagesSeen = std::max(stagesSeen, barrel->GetBreakStage());
    }
    readback::SaveFrameShot("pad_barrel_gone");
    Vector4 lastAt;
    Vector4 barrelAt;
    player->GetPos(&lastAt);
    barrel->GetPos(&barrelAt);
    ASSERT_FALSE(barrel->IsObjActive()) << "the barrel still stands after " << frame << " frames, vitality "
                                        << barrel->GetVitality() << " stage " << barrel->GetBreakStage()
                                        << " player at " << lastAt.x << "," << lastAt.z << " barrel at "
                                        << barrelAt.x << "," << barrelAt.z << " player action "
                                        << player->GetActKind();
    EXPECT_GE(stagesSeen, 1) << "it cracked before it went";
    const CItem* dropped = DroppedHealingItem(*items);
    ASSERT_NE(dropped, nullptr) << "the barrel dropped its healing item";
    player->SetVitality(player->GetMaxVitality() * 0.5f);
    for (frame = 0; frame < 600 && dropped->IsActive(); ++frame) {
        Vector4 at;
        Vector4 to;
        player->GetPos(&at);
        dropped->GetPos(&to);
        pad.WalkTo(at, to, 0.3f);
        pad.Next();
        Frame();
    }
    Vector4 playerAt;
    Vector4 itemAt;
    player->GetPos(&playerAt);
    dropped->GetPos(&itemAt);
    EXPECT_FALSE(dropped->IsActive()) << "the pad's player took it; player at " << playerAt.x << ","
                                      << playerAt.y << "," << playerAt.z << " item at " << itemAt.x << ","
                                      << itemAt.y << "," << itemAt.z << " phase " << dropped->GetPhase()
                                      << " age " << dropped->GetAge();
    EXPECT_GT(player->GetVitality(), player->GetMaxVitality() * 0.5f);
    AppExit();
}

// The player's air attack fires its shot through the stage's bullet pool: X a few frames after each
// jump's B. The bullet flies from the player and its travelling hit is one of the attack-hit pool's.
TEST_F(SampleMissionProgram, thePlayersAirAttackFiresItsShotThroughTheStagesPools) {
    m_pad.Write(valkor::test::Presses(12, "A", 1, 200, 10) + valkor::test::Presses(12, "B", 200, 1000, 30) +
                valkor::test::Presses(12, "X", 208, 1000, 30) + valkor::test::Presses(12, "X", 213, 1000, 30));
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    CBulletCtrl* bullets = CBulletCtrl::GetActive();
    CAtkHitCtrl* hits = CAtkHitCtrl::GetActive();
    CActPlayable* player = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_TRUE(bullets != nullptr && hits != nullptr && player != nullptr);
    const CBullet* shot = nullptr;
    for (int frame = 0; frame < 300 && shot == nullptr; ++frame) {
        Frame();
        for (std::int32_t i = 0; i < CBulletCtrl::kBulletNum && shot == nullptr; ++i) {
            const CBullet* bullet = bullets->GetBullet(i);
            shot = bullet->IsActive() && bullet->GetCaster() == player ? bullet : nullptr;
        }
    }
    ASSERT_NE(shot, nullptr) << "no shot of the player's flew in 300 frames";
    EXPECT_EQ(bullets->GetBulletCount(), 1);
    EXPECT_NE(hits->Resolve(shot->GetHit()), nullptr) << "the shot's hit is a live object of the pool";
    AppExit();
}

// Stage 0's field is loaded with the stage and drawn through the registry: lit geometry fills the frame
// where the stage drew black, and its flag's looping motion changes the picture from frame to frame.
TEST_F(SampleMissionProgram, theStageDrawsItsField) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 1"), 0) << log.Text();
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> first = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(readback::LitPixels(first), first.size() / 4 / 3) << "a third of the frame shows the field";
    for (int frame = 0; frame < 15; ++frame) {
        Frame();
    }
    const std::vector<std::uint8_t> second = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(readback::ChangedPixels(first, second), 20u) << "the flag waves";
    EXPECT_FALSE(log.Has("CField: model pack")) << log.Text();
    AppExit();
}

// With the stage's lens flare on and its source where the play camera looks, the update side follows
// the camera and the sync walk hands the overlay a flare to draw at the screen's centre.
TEST_F(SampleMissionProgram, theLensFlareFollowsThePlayCamera) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 1"), 0) << log.Text();
    Frame();
    const LensFlareState* flare = GetLensFlareState();
    EXPECT_FALSE(flare->m_Drawn.m_Draw) << "the sample stage has the flare off";
    Vector4 target;
    CCameraCtrl::GetActive()->GetCamera()->GetTarget(&target, true);
    Vyxlib::GetRenderSettings().m_Switch.m_LensFlareEnable = 1;
    Vyxlib::GetRenderSettings().m_LensFlareVector = target;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
    }
    EXPECT_TRUE(flare->m_Drawn.m_Draw);
    EXPECT_NEAR(flare->m_Drawn.m_ScreenPos.x, 0.5f, 0.1f);
    EXPECT_NEAR(flare->m_Drawn.m_ScreenPos.y, 0.5f, 0.1f);
    Vyxlib::GetRenderSettings().m_Switch.m_LensFlareEnable = 0;
    AppExit();
}

// A story mission loads behind the common UI's second wipe: once loaded, the wipe opens on the stage
// (the stage stayed black behind it before).
class SampleStoryMissionProgram : public SampleProgram {
protected:
    SampleStoryMissionProgram()
        : SampleProgram([]() -> Vyxlib::CTask* {
              return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 2, 0>;
          }) {
        WriteSmallScreenConfig(m_home.Path());
    }

    valkor::test::PacedFrames m_paced;
};

TEST_F(SampleStoryMissionProgram, theSecondWipeOpensOnTheLoadedStage) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunFramesUntil(log, "CGameActionScene::SetPhase 1", [this] { m_paced.Frame(); }), 0)
        << log.Text();
    // Half a second of play.
    for (int frame = 0; frame < 8; ++frame) {
        m_paced.Frame();
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> frame = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(readback::LitPixels(frame), frame.size() / 4 / 3) << "a third of the frame shows the field";
    AppExit();
}

// The scripted pad on stage 0: the stick held up walks character 0 away from the camera, through the
// player controller's pad brain, while the stage plays.
class WalkProgram : public SampleMissionProgram {
protected:
    WalkProgram() { m_pad.Write("12 0 LS 0 -1*3000\n"); }
};

TEST_F(WalkProgram, theStickWalksThePlayerAwayFromTheCamera) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 1"), 0) << log.Text();
    EXPECT_TRUE(log.Has("CPlayerCtrl::Appear: character 0 in slot 0")) << log.Text();
    // Between frames both workers wait: the stage's state reads safely here.
    const CPlayerCtrl* players = CPlayerCtrl::GetInstance();
    ASSERT_NE(players, nullptr);
    const CActPlayable* player = players->GetPlayable(0);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPadBrain());
    Vector4 start;
    player->GetPos(&start);
    // Half a second of walking.
    for (int frame = 0; frame < 8; ++frame) {
        Frame();
    }
    Vector4 end;
    player->GetPos(&end);
    const Vyxlib::CCamera* camera = CCameraCtrl::GetActive()->GetCamera();
    ASSERT_NE(camera, nullptr);
    Vector4 eye;
    Vector4 target;
    camera->GetEye(&eye, false);
    camera->GetTarget(&target, false);
    const float vx = target.x - eye.x;
    const float vz = target.z - eye.z;
    const float dx = end.x - start.x;
    const float dz = end.z - start.z;
    const float moved = std::sqrt(dx * dx + dz * dz);
    EXPECT_GT(moved, 0.5f) << "from (" << start.x << ", " << start.z << ") to (" << end.x << ", " << end.z << ")";
    EXPECT_GT((dx * vx + dz * vz) / (moved * std::sqrt(vx * vx + vz * vz)), 0.9f) << "along the view";
    AppExit();
}

// The scripted pad's buttons on stage 0, paced (four sixtieths a frame), in cycles of a second while the
// stick is held: B held for 12 sixtieths (past the jump's 8, a dash), X pressed every 8 sixtieths for
// half a second (a combo once the landing's recovery lets it) and a B tap of 4 (a jump).
class PadActionsProgram : public SampleMissionProgram {
protected:
    PadActionsProgram() {
        std::string script = "12 0 LS 0 -1*3000\n";
        for (int cycle = 0; cycle < 1000; cycle += 15) {
            script += "12 " + std::to_string(cycle) + " B*3\n";
            for (int x = 5; x <= 11; x += 2) {
                script += "12 " + std::to_string(cycle + x) + " X\n";
            }
            script += "12 " + std::to_string(cycle + 13) + " B\n";
        }
        m_pad.Write(script);
    }
};

TEST_F(PadActionsProgram, theButtonsJumpAttackAndAskForTheDash) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 1"), 0) << log.Text();
    const CActPlayable* player = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_NE(player, nullptr);
    std::set<std::int32_t> kinds;
    bool dashed = false;
    bool attacked = false;
    // Three cycles: the loading's length decides where in a cycle play starts.
    for (int frame = 0; frame < 45 && !log.Has("TControl: scene 16"); ++frame) {
        Frame();
        kinds.insert(player->GetActKind());
        dashed = dashed || (player->GetCmdMask() & kCmdAction2) != 0;
        attacked = attacked || (player->GetCmdMask() & kCmdAttack) != 0;
    }
    std::string seen;
    for (const std::int32_t kind : kinds) {
        seen += std::to_string(kind) + " ";
    }
    // X asks for the attack; whether the combo search finds one where the player stands (it turns a
    // refused ground attack into a jump) varies from run to run with the enemies around.
    EXPECT_TRUE(attacked) << seen;
    EXPECT_TRUE(kinds.count(kActJump) != 0) << seen;
    // The sample character has no dash action: the command is given and refused.
    EXPECT_TRUE(dashed);
    AppExit();
}

// Stage 0 places a kind-70 and a kind-83 enemy in its first area: they appear when play starts, are
// built in the sync walk from the enemy controller's pools and work blocks, registered with the cast
// registry each update and shown by the show choice; they leave with the stage. Their character sets,
// loaded with the stage, give them models, motions and a life, and the mission waits for their defeat.
TEST_F(SampleMissionProgram, thePlacedEnemiesAppearAndAreShown) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    EnemySyncCounts most;
    // A second of play.
    for (int frame = 0; frame < 15; ++frame) {
        Frame();
        if (const CEnemyCtrl* enemies = CEnemyCtrl::GetInstance(); enemies != nullptr) {
            const EnemySyncCounts now = enemies->GetSyncCounts();
            most.setUp = std::max(most.setUp, now.setUp);
            most.live = std::max(most.live, now.live);
            most.shown = std::max(most.shown, now.shown);
            most.thinking = std::max(most.thinking, now.thinking);
        }
    }
    EXPECT_EQ(most.setUp, 2) << log.Text();
    EXPECT_EQ(most.live, 2);
    EXPECT_EQ(most.shown, 2) << "both stand in front of the stage camera";
    EXPECT_GE(most.thinking, 2) << "their brains think";
    EXPECT_FALSE(log.Has("CEnemyCtrl::")) << log.Text();
    EXPECT_FALSE(log.Has("CGex2: no shader")) << log.Text();
    EXPECT_TRUE(IsCharaSetLoaded(70));
    EXPECT_TRUE(IsCharaSetLoaded(83));
    // Between frames both workers wait: each stands with its model and a life, and the stage plays on.
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    ASSERT_NE(enemies, nullptr);
    // The load bound the stage's route graph for their brains: the pit's cell is no node, so the way
    // from one side of it to the other leads round.
    const CRouteGraph* route = enemies->GetRouteGraph();
    ASSERT_NE(route, nullptr) << log.Text();
    EXPECT_TRUE(route->IsValid());
    EXPECT_EQ(route->GetNodeNum(), 20 * 20 - 1);
    const std::int32_t west = route->FindNode(0, {13.0f, 0.0f, 15.0f, 1.0f});
    const std::int32_t east = route->FindNode(0, {17.0f, 0.0f, 15.0f, 1.0f});
    ASSERT_GE(west, 0);
    ASSERT_GE(east, 0);
    EXPECT_EQ(route->GetRouteStepNum(west, east, 0), 4);
    std::vector<CActCharacter*> placed;
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        if (CActCharacter* chara = enemies->GetActor(i); chara != nullptr && chara->IsActive()) {
            placed.push_back(chara);
            const CastParts* body = chara->GetPartsRecord(chara->GetBodyPart());
            EXPECT_TRUE(body != nullptr && body->model != nullptr) << "kind " << chara->GetCharaId();
            EXPECT_GT(chara->GetVitality(), 0.0f) << "kind " << chara->GetCharaId();
        }
    }
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(enemies->GetAliveEnemyNum(), 2);
    EXPECT_FALSE(log.Has("CGameActionScene::SetPhase 7")) << "no clear while they stand";
    // Beaten, they leave the alive count.
    for (CActCharacter* chara : placed) {
        chara->SetVitality(0.0f);
    }
    Frame();
    EXPECT_EQ(enemies->GetAliveEnemyNum(), 0);
    AppExit();
    EXPECT_EQ(CEnemyCtrl::GetInstance(), nullptr);
}


// The sample wall's lattice colour in a read-back frame (magenta, shaded).
std::size_t WallPixels(const std::vector<std::uint8_t>& rgba) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const int r = rgba[i];
        const int g = rgba[i + 1];
        const int b = rgba[i + 2];
        n += r > 80 && b > 80 && r > 2 * g && b > 2 * g ? 1 : 0;
    }
    return n;
}

// The party's leader, walked by the test from the start into the fight of area 0 once play starts
// (between frames, while the workers wait): on the way the camera event turns the back camera towards
// the fight and leaves play; inside, the area events close the walls and start the group around it.
// Once the group is beaten the walls fall a second later and fade from the picture, and the stage clears.
TEST_F(SampleMissionProgram, areaZerosWallsRiseAroundTheWalkingPlayerAndFallOnceItsFightIsWon) {
    Pace();
    LogText log;
    CActPlayable* leader = LeaderBeforeAreaZero(log);
    ASSERT_NE(leader, nullptr) << log.Text();
    const CEventCtrl* events = CEventCtrl::GetInstance();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->CountAreaType(34), 1);
    bool turned = false;
    const auto walk = [leader, &turned] {
        actiontest::WalkIntoAreaZero(*leader);
        turned = turned || CCameraCtrl::GetActive()->m_BackCamera.IsAutoTurn();
    };
    ASSERT_GE(RunUntil(log, "CEventCtrl: walls up 1", walk), 0) << log.Text();
    EXPECT_EQ(events->CountAreaType(34), 0) << "the camera event turned the camera and left play";
    EXPECT_TRUE(turned);
    Vector4 at;
    leader->GetPos(&at);
    EXPECT_GE(at.z, sampledata::kAreaFightZ - sampledata::kAreaFightSize / 2.0f - 0.4f) << "only once inside";
    EXPECT_GE(RunUntil(log, "CEventCtrl: group 1", walk), 0) << log.Text();
    ExpectInOrder(log, {"CGameActionScene::SetPhase 3", "CEventCtrl: walls up 1", "CEventCtrl: group 1"});
    // The whole group in (one a frame) and the walls faded in.
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> up = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("walls_up", up, width, height);
    EXPECT_TRUE(events->IsBarrierUp(0));
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    ASSERT_NE(enemies, nullptr);
    const auto beatAll = [enemies] {
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            if (CActCharacter* chara = enemies->GetActor(i); chara != nullptr && chara->IsActive()) {
                chara->SetVitality(0.0f);
            }
        }
    };
    const int fell = RunUntil(log, "CEventCtrl: walls down 1", beatAll);
    ASSERT_GE(fell, 0) << log.Text();
    EXPECT_GE(fell, 60 / 4 - 1) << "a second (four units a paced frame) after the last enemy is down";
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
    }
    const std::vector<std::uint8_t> down = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("walls_down", down, width, height);
    EXPECT_FALSE(events->IsBarrierUp(0));
    EXPECT_GT(WallPixels(up), up.size() / 4 / 200) << "the raised lattice is in view";
    EXPECT_LT(WallPixels(down), WallPixels(up) / 10) << "the fallen walls are gone from the picture";
    // The fight won is the stage cleared: its slow motion ends with the production, before the result.
    EXPECT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    AppExit();
}

// The sample's zone (area 45, value 1) covers area 0's fight. Its enemies count for the zone once their
// brains are of the zone (mode 2, zone 1) and their placement gave them a sub-kind: the zone look comes
// on over 60 frames, goes over 10 while the leader is out (the mode stays armed), comes back over 10,
// and fades out over 60, disarmed, once no enemy of the zone is left. Its set holds in the render
// settings while the stage updates. The spot in the zone where area 0's boss group would come carries
// the marker, gone while the mode lasts.
TEST_F(SampleMissionProgram, theZoneLookFollowsTheLeaderInAndOutAndGoesWithTheZonesLastEnemy) {
    Pace();
    LogText log;
    CActPlayable* leader = LeaderBeforeAreaZero(log);
    ASSERT_NE(leader, nullptr) << log.Text();
    const auto walk = [leader] { actiontest::WalkIntoAreaZero(*leader); };
    ASSERT_GE(RunUntil(log, "CEventCtrl: group 1", walk), 0) << log.Text();
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    // The area events hold the stage's tips while the leader's transformation timer runs.
    const IEventStage& eventStage = CEventCtrl::GetInstance()->GetStage();
    EXPECT_EQ(eventStage.GetPlayerTransformTimer(), leader->m_transformTime);
    leader->m_transformTime = 60.0f;
    EXPECT_EQ(eventStage.GetPlayerTransformTimer(), 60.0f);
    leader->m_transformTime = 0.0f;
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    ASSERT_NE(scene, nullptr);
    // The load built the post effect's ten overlays, the story layer's effect layouts, none shown.
    for (const IPostEffectOverlay* overlay : scene->Work().postEffect.m_Overlays) {
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->IsOverlayActive());
    }
    constexpr std::uint32_t kZoneBits = kSceneZoneLook | kSceneZoneArmed;
    EXPECT_EQ(scene->GetSceneFlags() & kZoneBits, 0u) << "no enemy of the zone yet";
    // The spot in the zone where area 0's boss group can come carries the marker outside zone mode.
    const ZoneMarker& marker = scene->ZoneMarkers().Get(0);
    EXPECT_EQ(marker.group, sampledata::kZoneBossGroup);
    EXPECT_NEAR(marker.pos.x, sampledata::kZoneBossX, 1e-4f);
    EXPECT_GE(marker.effect, 0) << "the marker's effect runs";
    EXPECT_TRUE(CEffectCtrl::GetActive()->IsOwnerEffect(nullptr, "com_hzk_marker00"));
    const std::int32_t stageSet = GetPresetParamSetId(GetPlayWork().stageNumber);
    EXPECT_TRUE(scenelook::SettingsHoldSet(stageSet)) << "the stage's own look";
    constexpr std::int32_t kZoneSet = 3;
    SetZoneLookSet(kZoneSet);
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    ASSERT_NE(enemies, nullptr);
    int zoned = 0;
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        CActCharacter* chara = enemies->GetActor(i);
        if (chara == nullptr || !chara->IsActive() || chara->GetCharaId() < kZakoKindFirst) {
            continue;
        }
        // Between frames both workers wait: what a placement's sub-kind and the brain's own rules give.
        const_cast<EnemyStateRecord&>(enemies->GetState(i)).Record.SubKind = 1;
        static_cast<CBrainAI*>(chara->GetBrain())->SetZone(2, 1);
        ++zoned;
    }
    ASSERT_GT(zoned, 0);
    Frame();
    CGamePostEffect* post = CGamePostEffect::GetCurrent();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(scene->GetSceneFlags() & kZoneBits, kZoneBits);
    EXPECT_EQ(post->m_ZoneFlag, 1);
    EXPECT_EQ(post->m_SetId, kZoneSet);
    EXPECT_EQ(post->m_BlendLength, 60) << "a first entry blends in over 60 frames";
    EXPECT_LT(marker.effect, 0) << "no marker in zone mode";
    const auto frameUntilBlended = [&] {
        for (int frame = 0; frame < 70 && post->m_BlendLength != 0; ++frame) {
            Frame();
        }
        return post->m_BlendLength == 0;
    };
    ASSERT_TRUE(frameUntilBlended());
    EXPECT_TRUE(scenelook::SettingsHoldSet(kZoneSet)) << "the zone's look holds while the stage updates";
    // One frame at a time until the zone bits change: the blend just begun is still running.
    const auto frameUntilZoneBits = [&](std::uint32_t bits) {
        for (int frame = 0; frame < 30; ++frame) {
            if ((scene->GetSceneFlags() & kZoneBits) == bits) {
                return true;
            }
            Frame();
        }
        return false;
    };
    leader->SetPos(Vector4{0.0f, 0.0f, -6.0f, 1.0f});
    ASSERT_TRUE(frameUntilZoneBits(kSceneZoneArmed)) << "out of the zone, its enemies alive: still armed";
    EXPECT_EQ(post->m_ZoneFlag, 0);
    EXPECT_EQ(post->m_SetId, stageSet) << "the stage's own look";
    EXPECT_EQ(post->m_BlendLength, 10);
    leader->SetPos(Vector4{0.0f, 0.0f, sampledata::kAreaFightZ, 1.0f});
    ASSERT_TRUE(frameUntilZoneBits(kZoneBits));
    EXPECT_EQ(post->m_BlendLength, 10) << "back in, the armed mode blends in faster";
    EXPECT_EQ(post->m_SetId, kZoneSet);
    // The last enemy of the zone gone (its brain leaves the zone mode).
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        if (CActCharacter* chara = enemies->GetActor(i); chara != nullptr && chara->GetBrain() != nullptr &&
                                                         chara->GetCharaId() >= kZakoKindFirst) {
            static_cast<CBrainAI*>(chara->GetBrain())->SetZone(0, 0);
        }
    }
    ASSERT_TRUE(frameUntilZoneBits(0u)) << "the last enemy of the zone gone disarms it";
    EXPECT_EQ(post->m_ZoneFlag, 0);
    EXPECT_EQ(post->m_BlendLength, 60) << "and its look fades out over 60 frames";
    EXPECT_EQ(post->m_SetId, stageSet);
    ASSERT_TRUE(frameUntilBlended());
    EXPECT_TRUE(scenelook::SettingsHoldSet(stageSet)) << "back to the stage's own look";
    EXPECT_GE(marker.effect, 0) << "the marker is back once zone mode has ended";
    SetZoneLookSet(-1);
    AppExit();
}

// Start in play opens the battle HUD's pause menu; three down is the retire, and yes retires behind
// black: the stage ends and its host leaves for the menu with the retire booked, not for the result.
TEST_F(SampleMissionProgram, aRetireFromThePauseMenuEndsTheStageForTheMenu) {
    m_pad.Write(valkor::test::Presses(12, "A", 1, 200, 10) +
                "12 260 START\n12 280 DOWN\n12 290 DOWN\n12 300 DOWN\n12 320 A\n12 350 A\n12 380 A\n12 410 A\n");
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    EXPECT_EQ(GetPlayWork().retire, 0);
    ASSERT_GE(RunUntil(log, "TControl: scene 13 "), 0) << log.Text();
    EXPECT_EQ(GetPlayWork().retire, 1);
    EXPECT_FALSE(log.Has("TControl: scene 16 ")) << "no result for a retire";
    EXPECT_FALSE(log.Has("CGameActionScene::SetPhase 7")) << "nor a clear";
    AppExit();
}

// Once a group has come in the party moves to the area's group start point: the leader on it, facing its
// way, the partners 1.5 behind at thirty degrees either side; play goes on from there.
TEST_F(SampleMissionProgram, theGroupStartPointTakesTheParty) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    // Between frames both workers wait.
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    ASSERT_NE(scene, nullptr);
    scene->PlacePartyAtGroupStart();
    const Vector4 base{sampledata::kGroupStartX, 0.0f, sampledata::kGroupStartZ, 1.0f};
    const Vector4 rot{0.0f, sampledata::kGroupStartYaw, 0.0f, 1.0f};
    CPlayerCtrl* players = CPlayerCtrl::GetInstance();
    int placed = 0;
    for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
        const CActCharacter* member = players->GetActor(i);
        if (member == nullptr) {
            continue;
        }
        ++placed;
        Vector4 at;
        Vector4 facing;
        member->GetPos(&at);
        member->GetRot(&facing);
        const Vector4 expected = OffsetStartPosition(base, rot, i);
        EXPECT_NEAR(at.x, expected.x, 1e-4f) << "member " << i;
        EXPECT_NEAR(at.z, expected.z, 1e-4f) << "member " << i;
        EXPECT_NEAR(facing.y, rot.y, 1e-4f) << "member " << i;
    }
    EXPECT_GE(placed, 2) << "the sample party has partners";
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
    }
    Vector4 at;
    players->GetActor(0)->GetPos(&at);
    EXPECT_LT(std::abs(at.x - base.x) + std::abs(at.z - base.z), 1.0f) << "the leader plays on from there";
    AppExit();
}

// The leader standing in the goal area for a second fires the goal; the flow's next entry (kind 6) brings
// the next group: the type-22 area keyed by its story value places its group, the party stands at the
// group start point and the mission's start production leads back to play.
// The stage's kind-24 event names cut-in set 0: the load requests its file with the stage's and it is
// built by the time play starts; the scene's load record keeps it for the exit's release.
TEST_F(SampleMissionProgram, theStagesCutinSetLoadsWithTheStage) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 1"), 0) << log.Text();
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    ASSERT_NE(scene, nullptr);
    const SceneLoadRecord& loaded = scene->GetLoadRecord();
    const std::int32_t set = sampledata::kSampleCutinSetField - 1;
    ASSERT_GE(loaded.cutinSetCount, 1);
    EXPECT_EQ(std::count(loaded.cutinSets, loaded.cutinSets + loaded.cutinSetCount, set), 1);
    EXPECT_TRUE(CResManager::IsBuilt(CutinSetFileId(set))) << log.Text();
    AppExit();
}

// A mission that never clears with the flow `s_flow`: by default it plays, then brings the group of
// story value 1.
using actiontest::GroupFlowStandIn;

class GroupFlowProgram : public SampleMissionProgram {
protected:
    GroupFlowProgram() : SampleMissionProgram([]() -> Vyxlib::CTask* { return new GroupFlowStandIn; }) {}
    ~GroupFlowProgram() override { GroupFlowStandIn::s_flow = {{5, 0, 0, 0}, {6, 0, 1, 0}}; }
};

// A flow whose second record is a story interlude: the goal the leader stands on moves the flow onto
// it, and the stage asks its host for the story (scene flag 0x10), which runs it as a child task.
TEST_F(GroupFlowProgram, theGoalBringsTheFlowsInterludeAndTheStageAsksItsHostForTheStory) {
    GroupFlowStandIn::s_flow = {{5, 0, 0, 0}, {2, 0, 1, 0}, {5, 0, 1, 0}};
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 0) << "the flow starts on its first record";
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_NE(leader, nullptr);
    const auto inGoal = [leader] { leader->SetPos(Vector4{0.0f, 0.0f, 0.0f, 1.0f}); };
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 11", inGoal), 0) << log.Text();
    ExpectInOrder(log, {"CGameActionScene::SetPhase 9", "CGameActionScene::SetPhase 11"});
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 1);
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    ASSERT_NE(scene, nullptr);
    bool asked = false;
    for (int frame = 0; frame < kFrameCap && !asked; ++frame) {
        asked = (scene->GetSceneFlags() & kSceneStoryDue) != 0;
        Frame();
    }
    EXPECT_TRUE(asked) << log.Text();
    EXPECT_GE(RunUntil(log, "CTaskAdventure: mode"), 0) << "the host runs the story\n" << log.Text();
    AppExit();
}

TEST_F(GroupFlowProgram, theGoalBringsTheFlowsNextGroupAndThePartyToTheGroupStart) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    ASSERT_NE(leader, nullptr);
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    ASSERT_NE(enemies, nullptr);
    const std::int32_t before = enemies->GetAliveEnemyNum();
    const auto inGoal = [leader] { leader->SetPos(Vector4{0.0f, 0.0f, 0.0f, 1.0f}); };
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 9", inGoal), 0) << log.Text();
    // Between frames both workers wait.
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    ASSERT_NE(scene, nullptr);
    const auto runToPhase = [&](std::int32_t phase) {
        for (int frame = 0; frame < kFrameCap; ++frame) {
            if (scene->GetPhase() == phase) {
                return true;
            }
            Frame();
        }
        return false;
    };
    ASSERT_TRUE(runToPhase(PLAY_PHASE_EVENT_START)) << log.Text();
    ExpectInOrder(log, {"CGameActionScene::SetPhase 9", "CGameActionScene::SetPhase 10", "CGameActionScene::SetPhase 3"});
    Vector4 at;
    leader->GetPos(&at);
    EXPECT_LT(std::abs(at.x - sampledata::kGroupStartX) + std::abs(at.z - sampledata::kGroupStartZ), 1.0f)
        << "the leader stands at the group start point";
    EXPECT_GT(enemies->GetAliveEnemyNum(), before) << "the type-22 group came in";
    EXPECT_TRUE(runToPhase(PLAY_PHASE_UPDATE)) << "the start production leads back to play\n" << log.Text();
    // The leader's request for its transformation takes play to the production.
    leader->m_stateBits |= 1u << 13;
    EXPECT_TRUE(runToPhase(PLAY_PHASE_PLAYER_EVENT)) << log.Text();
    leader->m_stateBits &= ~(1u << 13);
    AppExit();
}

// The stage opens with its flight over the field: the stream camera is current, the field objects in
// view are shown and the picture moves from frame to frame; the confirms are ignored up to the flight's frame 60, then the next one fades to
// play, well before the 240-frame flight would have ended.
using SampleIntroProgram = SampleMissionProgram;

// The eye of a camera motion at `frame`, played on an instance of its own.
Vector4 MotionEyeAt(const Vyxlib::CKaz* kaz, float frame) {
    struct alignas(32) Block {
        std::byte bytes[32];
    };
    Vyxlib::CKazInstance instance;
    std::vector<Block> buffer(Vyxlib::CKazInstance::CalcBufferSize(kaz->GetJointCount()) / sizeof(Block) + 1);
    instance.Construct(kaz->GetJointCount(), buffer.data());
    instance.SetKaz(kaz);
    instance.SetFrame(frame);
    instance.Update(0.0f);
    Vector4 eye;
    instance.GetEye(&eye);
    return eye;
}

float Distance(const Vector4& a, const Vector4& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TEST_F(SampleIntroProgram, theFlightShowsTheStageAndALateConfirmFadesToPlay) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 0"), 0) << log.Text();
    for (int frame = 0; frame < 8; ++frame) {
        RunFrame(false);
    }
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->m_eKind, CAMERA_KIND_STREAM);
    EXPECT_TRUE(cameras->m_StreamCamera.IsPlaying());
    // Stage 0's model pack brings its own flight, which plays instead of the common one.
    ASSERT_EQ(CResManager::GetKazNum(StageFileA(0)), 1);
    ASSERT_GE(CResManager::GetKazNum(kCommonIntroFile), 1);
    const Vyxlib::CKazInstance& flight = cameras->m_StreamCamera.m_Motion;
    Vector4 eye;
    flight.GetEye(&eye);
    const float flightFrame = flight.GetFrame();
    EXPECT_LT(Distance(eye, MotionEyeAt(CResManager::GetKaz(StageFileA(0), 0), flightFrame)), 1.0f)
        << "frame " << flightFrame << " eye " << eye.x << "," << eye.y << "," << eye.z;
    EXPECT_GT(Distance(eye, MotionEyeAt(CResManager::GetKaz(kCommonIntroFile, 0), flightFrame)), 5.0f);
    // The title card: the mission's name and its time limit of 180 s.
    ASSERT_TRUE(HasActionHud());
    CActionMittionTitleQVX& title = static_cast<CBattleHud&>(GetActionHud()).Ctrl().MissionTitle();
    EXPECT_TRUE(title.IsActive());
    EXPECT_STREQ(title.GetTitleText(0), "Courtyard drill");
    EXPECT_STREQ(title.GetTitleText(2), "3 min 00");
    // The field objects the flight sees stand in it: in the registry's drawn list, though nothing thinks.
    CFieldObjCtrl& objects = CGimmickCtrl::GetInstance()->Objects();
    const CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    ASSERT_NE(registry, nullptr);
    int drawnObjects = 0;
    for (std::int32_t i = 0; i < registry->GetPrevCount(); ++i) {
        for (std::int32_t slot = 0; slot < CFieldObjCtrl::kSlotCount; ++slot) {
            drawnObjects += registry->GetPrevUpdateCast(i) == objects.GetObject(slot) ? 1 : 0;
        }
    }
    EXPECT_GT(drawnObjects, 0) << "of " << objects.GetActiveCount() << " active field objects";
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> first = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("intro_title_card", first, width, height);
    EXPECT_GT(readback::LitPixels(first), first.size() / 4 / 4) << "the flight shows the field";
    for (int frame = 0; frame < 6; ++frame) {
        RunFrame(false);
    }
    const std::vector<std::uint8_t> second = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(readback::ChangedPixels(first, second), first.size() / 4 / 20) << "the camera flies";
    const int frames = RunUntil(log, "CGameActionScene::SetPhase 1") + 14;
    EXPECT_GE(frames, 60 + 58) << log.Text();
    EXPECT_LT(frames, 200) << log.Text();
    AppExit();
}

// The mission select's stand-in with what the static loading would leave for the result: the save set up.
class ResultStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Init() override {
        CGameSaveCtrl::MakeData();
        return MissionSelectStandIn::Init();
    }
};

// The result after the cleared stage, with a decide press every 40 frames of scene 16: every screen
// passes, the game saves and the hub follows. As the result's task is made, character 0's record of the
// fight is one the stage (which wrote its own on leaving) could have left.
class ResultProgram : public SmallScreenProgram<ResultStandIn> {
protected:
    ResultProgram() { s_result = ReplaceSceneTaskFactory(16, &ResultWithRecord); }
    ~ResultProgram() override { ReplaceSceneTaskFactory(16, s_result); }
    static Vyxlib::CTask* ResultWithRecord() {
        ProfileEntry& entry = GetProfileWork().entry[0];
        entry = ProfileEntry{};
        entry.word[0] = 125;                                  // kills
        entry.word[2] = 60;                                   // damage taken
        entry.word[3] = 2000;                                 // experience
        entry.word[5] = std::bit_cast<std::uint32_t>(400.0f); // max HP
        // The program's own result task: its table is installed by AppInit, after this fixture's
        // constructor, so what the replacement returned then may be nothing.
        return GetSceneTable()[16].factory();
    }
    static inline SceneTaskFactory s_result = nullptr;
    valkor::test::ScopedPadScript m_pad{this->m_home.Path(), valkor::test::Presses(16, "A", 40, 4000, 40)};
};

TEST_F(ResultProgram, booksTheClearSavesAndGoesToTheHub) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    EXPECT_GE(RunUntil(log, "TControl: scene 13"), 0) << log.Text();
    ExpectInOrder(log,
                  {"TControl: scene 16 CTaskResult", "CResultUiQVX: booked mission 0 character 0: cleared",
                   "CResultUiQVX: rank", "CBonusUiQVX: total money 200", "CTaskResult: money now 200",
                   "CTaskResult: auto-save", "CTaskResult: saved", "CTaskResult: next scene 13",
                   "TControl: scene 13"});
    // Money: a tenth of the fight's experience; experience: the fight's with the kill and damage bonus.
    EXPECT_EQ(GetGameWork().money, 200u);
    EXPECT_EQ(GetGameWork().chara[0].experience, 8000u);
    EXPECT_TRUE(CGameCom::IsUnlock(10743));
    AppExit();
    GameWork saved{};
    ASSERT_TRUE(readback::ReadSavedGameWork(m_home.Path(), &saved));
    EXPECT_EQ(saved.money, 200u);
    EXPECT_EQ(saved.chara[0].experience, 8000u);
}

TEST_F(ResultProgram, aSaveThatFailsIsToldAndLeavesNoFileBehind) {
    LogText log;
    const platform::os::ScopedReplaceFault fault(platform::os::ReplaceFault::kRename);
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    EXPECT_GE(RunUntil(log, "TControl: scene 13"), 0) << log.Text();
    // Without a message window to answer, the question reads as "no": the result goes on.
    ExpectInOrder(log, {"CTaskResult: auto-save", "CTaskResult: the auto-save failed",
                        "CTaskResult: going on without the save", "TControl: scene 13"});
    EXPECT_FALSE(log.Has("CTaskResult: saved"));
    // The progress stays in the game work for the hub's next save.
    EXPECT_EQ(GetGameWork().money, 200u);
    AppExit();
    GameWork saved{};
    EXPECT_FALSE(readback::ReadSavedGameWork(m_home.Path(), &saved));
}

class TrainingProgram : public SmallScreenProgram<actiontest::MissionSelectStandIn<MENU_EXIT_TRAINING>> {};

TEST_F(TrainingProgram, theTrainingExitPlaysScene22) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    EXPECT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    ExpectInOrder(log, {"TControl: scene 22 CTaskTraining", "CGameActionScene::Load step 21",
                        "CGameActionScene::SetPhase 5"});
    AppExit();
}

// The play camera on stage 0: the scripted pad walks the leader while the right stick turns the back
// camera; every frame of play the drawn eye stays behind the player within the follow distances, with
// nothing of the stage's field between them, until the stage clears.
class PlayCameraProgram : public SampleMissionProgram {
protected:
    PlayCameraProgram() { m_pad.Write("12 0 LS 0 -1*3000\n12 0 RS 0.6 0*3000\n"); }
};

TEST_F(PlayCameraProgram, theBackCameraFollowsThePlayerAndTurnsWithTheStick) {
    Pace();
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 1"), 0) << log.Text();
    const CPlayerCtrl* players = CPlayerCtrl::GetInstance();
    ASSERT_NE(players, nullptr);
    const CActPlayable* player = players->GetPlayable(0);
    ASSERT_NE(player, nullptr);
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->m_pTarget, player);
    Vector4 firstAngles;
    cameras->m_BackCamera.GetDirection(&firstAngles, false);
    int frames = 0;
    // Paced: 25 frames are 100 sixtieths.
    for (; frames < 25 && !log.Has("CGameActionScene::SetPhase 7"); ++frames) {
        Frame();
        SCOPED_TRACE(frames);
        std::uint32_t kind = 99;
        const Vyxlib::CCamera* camera = cameras->GetCamera(&kind);
        ASSERT_EQ(kind, CAMERA_KIND_BACK);
        Vector4 eye, at;
        camera->GetEye(&eye, true);
        player->GetCenterPos(&at);
        ASSERT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
        const float flat = std::hypot(eye.x - at.x, eye.z - at.z);
        if (frames >= 10) {
            // Past the first frames, in which it comes in from where the stage began.
            EXPECT_GT(flat, 1.0f);
            EXPECT_LT(flat, 9.0f);
        }
        TouchHit hit;
        const CFieldCtrl* field = CFieldCtrl::GetActive();
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(field->CheckLineHit(at, eye, &hit, 0x7FFFFFFFu, false)) << "the eye behind a wall";
    }
    EXPECT_GE(frames, 15);
    // The stick held right turned the camera right all along (0.2 past its dead zone).
    Vector4 angles;
    cameras->m_BackCamera.GetDirection(&angles, false);
    EXPECT_LT(std::remainder(angles.y - firstAngles.y, 2.0f * kPi), -0.2f);
    AppExit();
}

// The per-frame hash of the stage's characters: logged every frame of the stage, and the same over two
// runs of one pad script (the walk into the placed enemies' reach).
class StageHashProgram : public SampleMissionProgram {
protected:
    StageHashProgram() { m_pad.Write("12 0 LS 0 -1*3000\n12 0 X\n"); }

    // The hashes of the first `frames` frames of play, each as its log line. Paced frames: each is the
    // same four sixtieths of game time in both runs.
    std::vector<std::string> Run(int frames) {
        LogText log;
        valkor::test::PacedFrames paced;
        EXPECT_EQ(AppInit(), 0);
        for (int k = 0; k < kFrameCap && !log.Has("CGameActionScene::SetPhase 1"); ++k) {
            paced.Frame();
        }
        std::size_t at = 0;
        EXPECT_TRUE(log.Has("CGameActionScene::SetPhase 1", &at)) << log.Text();
        for (int k = 0; k < frames; ++k) {
            paced.Frame();
        }
        AppExit();
        std::vector<std::string> hashes;
        const std::string text = log.Text();
        for (std::size_t found = text.find("CGameActionScene: frame ", at); found != std::string::npos;
             found = text.find("CGameActionScene: frame ", found + 1)) {
            const std::string line = text.substr(found, text.find('\n', found) - found);
            hashes.push_back(line.substr(line.find(',')));
        }
        return hashes;
    }
};

TEST_F(StageHashProgram, twoRunsOfOneScriptHashAlike) {
    const std::vector<std::string> first = Run(30);
    const std::vector<std::string> second = Run(30);
    ASSERT_GE(first.size(), 30u);
    EXPECT_NE(first.front(), first.back()) << "the walking player changes the hash";
    EXPECT_NE(first[0].find(", 3 characters"), std::string::npos) << first[0] << " (the player and two enemies)";
    std::size_t same = 0;
    while (same < std::min(first.size(), second.size()) && first[same] == second[same]) {
        ++same;
    }
    EXPECT_GE(same, 30u) << "first difference: " << (same < first.size() ? first[same] : "") << " / "
                         << (same < second.size() ? second[same] : "");
}

// The intro's confirms, and Y between them all along: once the player holds a ninja item, the next Y
// uses it through the pad brain.
class HeldItemProgram : public SampleMissionProgram {
protected:
    HeldItemProgram() {
        std::string script;
        for (int frame = 1; frame < 3000; frame += 10) {
            script += "12 " + std::to_string(frame) + " A\n";
            script += "12 " + std::to_string(frame + 5) + " Y\n";
        }
        m_pad.Write(script);
    }
};

// The stage's characters, enemies, items and objects reach one another on the running stage (the
// test's own calls come between frames, while both workers wait): the player picks up a ninja item and
// holds it, and the pad's Y throws it (the therapy bomb scatters four healing items); the gimmicks
// summon scapegoat enemies and send them back; a smoke escape leaves its statue; a barrel that hides an enemy releases it when it breaks.
TEST_F(HeldItemProgram, thePlayerHoldsAndThrowsAnItemAndTheGimmicksCallEnemies) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    CActPlayable* player = CPlayerCtrl::GetInstance()->GetPlayable(0);
    CItemCtrl* items = CItemCtrl::GetInstance();
    CGimmickCtrl* gimmick = CGimmickCtrl::GetInstance();
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    ASSERT_TRUE(player != nullptr && items != nullptr && gimmick != nullptr && enemies != nullptr);
    auto live = [enemies] { return enemies->GetSyncCounts().live; };
    auto frames = [](int n) {
        for (int frame = 0; frame < n; ++frame) {
            RunFrame(false);
        }
    };
    frames(2);
    const std::int32_t placed = live();
    ASSERT_EQ(placed, 2);

    // The therapy item at the player's feet is taken once its pick-up delay has passed, and the next Y
    // press throws it.
    ItemAppearRecord therapy;
    player->GetPos(&therapy.position);
    therapy.kind = 17;
    const std::int32_t index = items->Appear(therapy, 0, -1, 1);
    ASSERT_GE(index, 0);
    const CItem& item = items->GetItem(index);
    int frame = 0;
    for (; frame < 120 && player->GetHitReactId() != 17; ++frame) {
        // Its attacks carry the player on: it is put back on the item between frames.
        player->SetPos(therapy.position);
        RunFrame(false);
    }
    Vector4 itemAt;
    item.GetPos(&itemAt);
    Vector4 playerAt;
    player->GetPos(&playerAt);
    ASSERT_EQ(player->GetHitReactId(), 17)
        << "the player holds the picked-up item; item active " << item.IsActive() << " phase " << item.GetPhase()
        << " age " << item.GetAge() << " picker " << (item.GetPicker() == player) << " at " << itemAt.x << ","
        << itemAt.y << "," << itemAt.z << " player " << playerAt.x << "," << playerAt.y << "," << playerAt.z
        << " live items " << items->GetLiveCount() << " frames " << frame;
    auto healing = [items] {
        int n = 0;
        for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
            n += items->GetItem(i).IsActive() && items->GetItem(i).GetKind() == 0 ? 1 : 0;
        }
        return n;
    };
    const int before = healing();
    for (frame = 0; frame < 30 && player->GetHitReactId() == 17; ++frame) {
        RunFrame(false);
    }
    EXPECT_EQ(player->GetHitReactId(), -1) << "thrown, it is no longer held";
    frames(2);
    EXPECT_EQ(healing(), before + 4) << "the bomb scattered four healing items";
    player->SetVitality(player->GetMaxVitality() * 0.5f);
    player->SetHitReactId(17, true);
    ASSERT_TRUE(player->CommandInteract());
    EXPECT_FLOAT_EQ(player->GetVitality(), player->GetMaxVitality() * 0.7f) << "it heals its thrower";

    // Scapegoats of the loaded kind 83 join the stage in the next sync walk; a second summon sends the
    // first ones back, and so does the removal.
    CActCharacter* foe = enemies->GetNthActive(0)->pChara;
    ASSERT_NE(foe, nullptr);
    ASSERT_TRUE(gimmick->NotifySummonScapegoat(2, 83, player));
    EXPECT_EQ(gimmick->CountScapegoats(), 2);
    frames(2);
    EXPECT_EQ(live(), placed + 2);
    ASSERT_TRUE(gimmick->NotifySummonScapegoat(3, 83, player));
    EXPECT_TRUE(log.Has("Multiple appeared scapegoat"));
    EXPECT_EQ(gimmick->CountScapegoats(), 3);
    frames(2);
    EXPECT_EQ(live(), placed + 3);
    // Locked on to a placed enemy, the player sends every scapegoat after it.
    player->SetLockOnTarget(foe);
    frames(1);
    for (std::int32_t i = 0; i < 3; ++i) {
        const EnemySlot* scapegoat = gimmick->GetScapegoatSlots()[i].load();
        ASSERT_NE(scapegoat, nullptr);
        EXPECT_EQ(scapegoat->Brain.GetTarget(), foe) << "scapegoat " << i;
    }
    player->SetLockOnTarget(nullptr);
    gimmick->RemoveAllScapegoats();
    frames(2);
    EXPECT_EQ(live(), placed);
    EXPECT_FALSE(gimmick->NotifySummonScapegoat(1, 90, player)) << "kind 90 has no model loaded";

    // A smoke escape leaves a statue of the player's team behind once its wait runs out.
    auto statue = [gimmick]() -> const CBreakableObject* {
        for (std::int32_t i = CFieldObjCtrl::kSlotCount - 1; i >= 0; --i) {
            const CBreakableObject* object = gimmick->Objects().GetObject(i);
            if (object != nullptr && object->IsObjActive() && object->GetObjectId() == sampledata::kSampleStatue) {
                return object;
            }
        }
        return nullptr;
    };
    ASSERT_EQ(statue(), nullptr);
    player->CommandVanishEscape();
    for (frame = 0; frame < 10 && statue() == nullptr; ++frame) {
        RunFrame(false);
    }
    ASSERT_NE(statue(), nullptr) << log.Text();
    EXPECT_EQ(statue()->GetTeam(), player->GetTeam());
    EXPECT_FLOAT_EQ(statue()->GetVitality(), 60.0f);

    // A barrel that hides an enemy of kind 70 lets it out when it breaks.
    Vector4 at;
    player->GetPos(&at);
    FieldObjAppearRecord hiding{};
    hiding.position[0] = at.x + 3.0f;
    hiding.position[1] = at.y;
    hiding.position[2] = at.z;
    hiding.position[3] = 1.0f;
    hiding.objectId = sampledata::kSampleBarrel;
    hiding.team = -1;
    hiding.itemKind = -1;
    hiding.enemyKind = 70;
    hiding.variant = -1;
    hiding.enemyCount = 1;
    hiding.vitality = -1.0f;
    const std::int32_t slot = gimmick->AppearObj(hiding);
    ASSERT_GE(slot, 0);
    CBreakableObject* barrel = gimmick->Objects().GetObject(slot);
    ASSERT_NE(barrel, nullptr);
    frames(2);
    AtkHitParam blow;
    InitAtkHitParam(&blow);
    blow.m_damage = 999.0f;
    CAtkHitObj hit;
    hit.Start(blow);
    barrel->Damage(&hit);
    EXPECT_FALSE(barrel->IsObjActive());
    frames(2);
    EXPECT_EQ(live(), placed + 1) << "the barrel's enemy joined the stage";
    AppExit();
}

} // namespace
