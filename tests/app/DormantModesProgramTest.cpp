// The versus modes that no flow starts, started by hand on the sample stage through the real frame loop
// (update worker, sync walk, render worker): the observer in its count-down mode with death-match
// referees on the player and a placed enemy, and the wave mode's waves appearing at their spawn point
// from a retry until the run ends after wave 50; and the online scene, asked for as scene 14, playing
// its mission under the player controller and going back to the menu hub; and the final battle in
// place of the action scene, its two stages fought down by the test until the won flag clears it. The test stands in for the
// versus mode between frames, while both workers wait.
#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Battle/BattleReferees.h"
#include "Game/Obj/Battle/EnemyWaveCtrl.h"
#include "Game/Obj/CObj/BreakableObject.h"
#include "Game/Obj/CObj/FieldObjCtrl.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Task/Control.h"
#include "Game/Scene/FinalBattle/TaskFinalBattle.h"
#include "Game/Task/TaskNetGameScene.h"
#include "Game/Obj/NetChara/NetCharaCtrl.h"
#include "Game/Obj/NetChara/NetCharacter.h"
#include "Game/Global/ActionData.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/PacedFrames.h"
#include "tests/support/PadScriptFile.h"
#include "tools/datakit/WaveTableWriter.h"
#include "tools/sampledata/SampleGameTables.h"
#include "Game/Scene/ActionStageSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kFrameCap = 3000;

// The select's play work, then scene 14 in place of the action scene.
class OnlineStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Update() override {
        SetNextScene(14);
        return Vyxlib::kTaskEnd;
    }
};

class VersusProgram : public SampleProgram {
protected:
    // Scene 2's stand-in plays mission 0 on stage 0 that never clears, so the stage stays in play.
    VersusProgram()
        : VersusProgram([]() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 8>; }) {}
    explicit VersusProgram(SceneTaskFactory standIn) : SampleProgram(standIn) {
        actiontest::WriteSmallScreenConfig(m_home.Path());
    }
    ~VersusProgram() override { CBattleObserver::Global().Release(); }

    // Frames until `line` is logged; -1 at the cap.
    int RunUntilLogged(const std::string& line) {
        for (int frame = 0; frame < kFrameCap; ++frame) {
            m_frames.Frame();
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_log.find(line) != std::string::npos) {
                return frame;
            }
        }
        return -1;
    }
    std::string Log() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_log;
    }

    // A confirm every 10 frames of the stage cuts its intro flight short.
    valkor::test::ScopedPadScript m_pad{m_home.Path(), valkor::test::Presses(12, "A", 1, 1000, 10)};
    // The smallest screen and frames at 15 a second: the picture is not looked at, and what the modes
    // count in game time takes a quarter of the frames.
    valkor::test::PacedFrames m_frames;
    std::mutex m_lock;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_log.append(line);
    }};
};

TEST_F(VersusProgram, aDownedOpponentLeavesTheLoneSurvivorToEndTheCountDownBattle) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntilLogged("CGameActionScene::SetPhase 5"), 0) << Log();
    m_frames.Frame();
    CActPlayable* player = GetLocalPlayer();
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemies, nullptr);
    EnemySlot* slot = enemies->GetNthActive(0);
    ASSERT_NE(slot, nullptr) << "the sample stage's kind-70 enemy";
    CActCharacter* enemy = slot->pChara;

    CBattleObserver& observer = CBattleObserver::Global();
    observer.Reset();
    observer.SetMode(7);
    observer.SetPointLimit(3);
    observer.Init();
    EXPECT_EQ(observer.GetEntry(0)->character, player) << "the local player takes entry 0";
    CDeathMatchReferee own;
    CDeathMatchReferee foe;
    observer.Join(0, player, &own, 0);
    observer.Join(1, enemy, &foe, 1);
    EXPECT_EQ(observer.GetEntry(1)->points, 3) << "the count-down mode starts at the limit";
    EXPECT_EQ(enemy->GetReferee(), &foe);
    m_frames.Frame();
    EXPECT_EQ(observer.GetPointLimit(), 0u) << "the count-down mode keeps no limit";
    EXPECT_FALSE(observer.IsEnded());

    // The player's blow downs the enemy: a counted hit on its referee, its points gone.
    AtkHitParam blow;
    InitAtkHitParam(&blow);
    blow.m_pOwner = player;
    CAtkHitObj hit;
    hit.Start(blow);
    enemy->SetVitality(0.0f);
    foe.OnDamaged(hit, true);
    observer.ClampPoints(*observer.GetEntry(1), 0);
    EXPECT_EQ(observer.GetEntry(0)->scoreA, 1);
    EXPECT_EQ(observer.GetEntry(0)->hitsGiven, 1u);
    EXPECT_EQ(observer.GetEntry(1)->downs, 1);
    EXPECT_FALSE(observer.IsTeamAlive(1));
    int frames = 0;
    while (!observer.IsEnded() && frames < 400) {
        m_frames.Frame();
        ++frames;
    }
    EXPECT_TRUE(observer.IsEnded());
    EXPECT_GE(frames, 7) << "the survivor's timer runs 120 sixtieths of the raw factor: 30 frames of four";
    observer.Release();
    hit.Exit();
    AppExit();
}

TEST_F(VersusProgram, theWaveModesWavesAppearAtTheirSpawnPointUntilTheRunEndsAfterFifty) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntilLogged("CGameActionScene::SetPhase 5"), 0) << Log();
    m_frames.Frame();
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    EnemyWaveCtrl* waves = EnemyWaveCtrl::GetInstance();
    ASSERT_NE(enemies, nullptr);
    ASSERT_NE(waves, nullptr);
    const std::int32_t placed = enemies->GetSyncCounts().setUp;

    // A retry from wave 45 goes back to 39: the sample's wave table has six waves of kinds 70 and 83
    // from there, and a spawn block of one point.
    std::int32_t expected = 0;
    for (const datakit::WaveSpec& wave : sampledata::SampleWaveTable()) {
        for (const datakit::WaveEntrySpec& entry : wave) {
            expected += entry.count;
        }
    }
    IStageFiles& files = GetDefaultStageFiles();
    files.RequestLoad(kWaveTableFile, 7);
    for (int frame = 0; frame < kFrameCap && !files.IsLoadEnd(); ++frame) {
        m_frames.Frame();
    }
    std::uint64_t size = 0;
    const std::uint8_t* table = files.GetData(kWaveTableFile, &size);
    ASSERT_NE(table, nullptr) << "wave_table.cat";
    EnemyWaveList list;
    ASSERT_TRUE(ReadWaveTable(table, static_cast<std::size_t>(size), &list));
    std::vector<std::uint8_t> spawnFile = sampledata::SampleWaveSpawnBlock();
    CPlacementData spawn;
    spawn.Bind(-1, spawnFile.data(), spawnFile.size());
    ASSERT_NE(spawn.GetCast(0, 0), nullptr);

    CBattleObserver& observer = CBattleObserver::Global();
    observer.Reset();
    observer.SetMode(5);
    observer.Init();
    waves->SetWave(45);
    waves->Setup(0, spawn.GetCast(0, 0));
    ASSERT_TRUE(waves->IsActive());
    EXPECT_EQ(waves->GetWave(), 39);
    waves->SetWaveList(&list);
    waves->Start();

    std::int32_t cleared = 0;
    std::int32_t atSpawn = 0;
    bool atPoint = true;
    int frames = 0;
    for (; frames < kFrameCap && !observer.IsEnded(); ++frames) {
        m_frames.Frame();
        // The test defeats what stands (beaten, it leaves), then moves the mode on from its wait. The
        // wave's enemies stand at the spawn point; the stage's own group stands elsewhere.
        while (EnemySlot* s = enemies->GetNthActive(0)) {
            Vector4 at;
            s->pChara->GetPos(&at);
            atSpawn += std::fabs(at.x - sampledata::kSampleWaveSpawnX) < 0.5f && std::fabs(at.z - sampledata::kSampleWaveSpawnZ) < 0.5f ? 1 : 0;
            s->pChara->SetVitality(0.0f);
            s->pChara->Vanish();
        }
        if (waves->GetState() == &EnemyWaveCtrl::Wait) {
            ++cleared;
            waves->SetState(&EnemyWaveCtrl::NextWave);
        }
        if (waves->GetState() == &EnemyWaveCtrl::Spawn) {
            const Vector4& at = waves->GetSpawnPosition();
            atPoint = atPoint && std::fabs(at.x - sampledata::kSampleWaveSpawnX) < 1e-4f && std::fabs(at.z - sampledata::kSampleWaveSpawnZ) < 1e-4f;
        }
    }
    EXPECT_TRUE(observer.IsEnded()) << Log();
    EXPECT_TRUE(waves->IsFinished());
    EXPECT_FALSE(waves->IsActive());
    EXPECT_EQ(waves->GetWave(), 50);
    EXPECT_TRUE(atPoint);
    EXPECT_EQ(atSpawn, expected)
        << "every wave's enemies appeared at the spawn point and were built in the sync walk";
    EXPECT_GE(enemies->GetSyncCounts().setUp - placed, expected);
    EXPECT_GE(cleared, 11);
    observer.Release();
    waves->SetWaveList(nullptr);
    files.FreeData(kWaveTableFile);
    AppExit();
}

// The flag battle's flag, made from file 9299 once the flag takes part: hidden while nobody holds it,
// then carried by the player as the test walks it along, its cloth swinging behind, with as many of its
// counter marks shown as the counter says.
TEST_F(VersusProgram, aWalkingHolderWavesTheFlag) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntilLogged("CGameActionScene::SetPhase 5"), 0) << Log();
    CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance();
    ASSERT_NE(gimmicks, nullptr);
    CBrassiereFlag& flag = gimmicks->GetFlag();
    EXPECT_FALSE(gimmicks->CreateFlag()) << "the flag takes no part";
    IStageFiles& files = GetDefaultStageFiles();
    files.RequestLoad(CGimmickCtrl::kFlagFile, 6);
    for (int frame = 0; frame < kFrameCap && !files.IsLoadEnd(); ++frame) {
        m_frames.Frame();
    }
    gimmicks->SetFlagActive(1);
    ASSERT_TRUE(gimmicks->CreateFlag()) << Log();
    EXPECT_EQ(flag.GetMeshCount(), 4) << "the pole's four counter marks";
    m_frames.Frame();
    EXPECT_FALSE(flag.IsDrawable()) << "nobody holds it";
    const FlagChain still = flag.GetChain();
    m_frames.Frame();
    for (std::int32_t i = 0; i < FlagChain::kPoints; ++i) {
        EXPECT_EQ(flag.GetChain().points[i].y, still.points[i].y) << "the cloth is still without a holder";
    }

    CActPlayable* player = GetLocalPlayer();
    ASSERT_NE(player, nullptr);
    flag.ResetCounter();
    flag.AddCounter();
    ASSERT_TRUE(flag.SetHolder(player, nullptr));
    Vector4 at;
    player->GetPos(&at);
    float swing = 0.0f;
    for (int step = 0; step < 20; ++step) {
        at.x += 0.15f;
        player->SetPos(at);
        const FlagChain before = flag.GetChain();
        m_frames.Frame();
        const FlagChain after = flag.GetChain();
        for (std::int32_t i = 1; i < FlagChain::kPoints; ++i) {
            swing += std::fabs(after.points[i].x - before.points[i].x) + std::fabs(after.points[i].y - before.points[i].y);
        }
    }
    EXPECT_TRUE(flag.IsDrawable());
    const FlagChain held = flag.GetChain();
    Vector4 root = held.points[0];
    EXPECT_NEAR(root.x, at.x, 3.0f) << "the cloth's root goes with its holder";
    EXPECT_NEAR(root.z, at.z, 3.0f);
    const Vector4 end = held.points[FlagChain::kPoints - 1];
    EXPECT_GT(std::fabs(end.x - root.x) + std::fabs(end.z - root.z), 0.5f) << "the cloth spreads from its root";
    EXPECT_GT(swing, 0.1f) << "the cloth moved as the holder walked";
    // The drawn cloth hangs in one piece: each bone's rest segment, turned by the bone, starts on the
    // joint before it.
    const Vyxlib::Gex2Joint* joints = flag.GetPartsRecord(0)->model->GetJoints();
    Matrix44 previous;
    flag.GetJointMatrix(&previous, 0, FlagChain::kRootJoint, false);
    for (std::int32_t j = FlagChain::kRootJoint + 1; j < FlagChain::kJointsNeeded; ++j) {
        Matrix44 bone;
        flag.GetJointMatrix(&bone, 0, j, false);
        const float* o = joints[j].m_Offset;
        for (int c = 0; c < 3; ++c) {
            const float nearEnd = bone.m[3][c] - (o[0] * bone.m[0][c] + o[1] * bone.m[1][c] + o[2] * bone.m[2][c]);
            EXPECT_NEAR(nearEnd, previous.m[3][c], 1e-3f) << "joint " << j << " axis " << c;
        }
        previous = bone;
    }
    const CastParts* parts = flag.GetPartsRecord(0);
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->objMask, nullptr);
    for (std::int32_t mesh = 1; mesh <= 4; ++mesh) {
        EXPECT_EQ(parts->objMask[mesh], mesh <= 2 ? 0 : 1) << "counter 2 shows marks 1 and 2; mesh " << mesh;
    }
    // For a person to look at (VALKOR_SHOT_DIR).
    readback::SaveFrameShot("flag_held");
    // Another's release changes nothing; the holder's hides it again.
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    EnemySlot* slot = enemies != nullptr ? enemies->GetNthActive(0) : nullptr;
    if (slot != nullptr) {
        gimmicks->ReleaseFlagHolder(slot->pChara);
        EXPECT_EQ(flag.GetHolder(), player);
    }
    gimmicks->ReleaseFlagHolder(player);
    m_frames.Frame();
    EXPECT_FALSE(flag.IsDrawable());
    AppExit();
}

class OnlineProgram : public VersusProgram {
protected:
    OnlineProgram() : VersusProgram([]() -> Vyxlib::CTask* { return new OnlineStandIn; }) {}
};

TEST_F(OnlineProgram, sceneFourteenPlaysMissionZeroOnTheFirstRouteStageAndGoesBackToTheHub) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntilLogged("TControl: scene 14 TNetGameScene"), 0) << Log();
    ASSERT_GE(RunUntilLogged("CGameActionScene::SetPhase 5"), 0) << Log();
    EXPECT_EQ(GetPlayWork().stageId, TNetGameScene::kStage);
    EXPECT_EQ(GetPlayWork().mission, 0);
    EXPECT_EQ(GetGameWork().partner[0], -1);
    EXPECT_EQ(GetGameWork().partner[1], -1);
    CActPlayable* player = GetLocalPlayer();
    ASSERT_NE(player, nullptr) << "the player controller's body plays online";
    EXPECT_EQ(player->GetBrain(), &CPlayerCtrl::GetInstance()->GetPadBrain());
    EXPECT_EQ(GetPlayWork().onlineMode, 0) << "nothing sets the online mode";
    // The empty placement leaves no enemy: the mission clears and the host goes back to the hub.
    EXPECT_GE(RunUntilLogged("TControl: scene 13"), 0) << Log();
    AppExit();
}

// Online play's controller started by hand before the scene makes its pools: player bodies of the
// party's character (the one set the scene loads) appear in two slots after their delays, then in all
// ten, are updated by the registry's jobs and drawn in front of the camera, attack, spend the statue in
// status 10, take part in a count-down battle as the observer's ten participants, and leave with the
// scene's pools.
TEST_F(OnlineProgram, theNetworkControllersSlotsAppearAfterTheirDelaysAllTenDrawAndTakePart) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntilLogged("TControl: scene 14 TNetGameScene"), 0) << Log();
    auto net = std::make_unique<CNetCharaCtrl>();
    net->Init();
    ASSERT_EQ(CNetCharaCtrl::GetInstance(), net.get());
    ASSERT_GE(RunUntilLogged("CGameActionScene::SetPhase 5"), 0) << Log();
    CActPlayable* player = GetLocalPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(net->GetLocalChara(), nullptr) << "no local slot: the player controller's body plays";

    Vector4 at;
    player->GetPos(&at);
    Vector4 rot;
    player->GetRot(&rot);
    const float ahead = 3.0f;
    NetAppearRecord playable;
    playable.charaId = static_cast<std::uint32_t>(player->GetCharaId());
    playable.pos = {at.x + std::sin(rot.y) * ahead - 1.0f, at.y, at.z + std::cos(rot.y) * ahead, 1.0f};
    playable.rot = rot;
    NetAppearRecord second = playable;
    second.pos.x += 2.0f;
    second.aiLevel = 2;
    // The second slot's body wears the dress its record carries, not the saved one.
    CharaDressData dress = GetGameWork().chara[player->GetCharaId()].dress;
    dress.slot[kAccessorySlotCount - 1].position[0] = 77;
    second.dressData = &dress;
    net->SetAISlot(0, 0, 2);
    net->SetAISlot(1, 1, 3);
    ASSERT_TRUE(net->RequestAppear(0, playable, 1));
    ASSERT_TRUE(net->RequestAppear(1, second, 3));
    EXPECT_FALSE(net->RequestAppear(1, second, 2)) << "one appearance pending at a time";
    m_frames.Frame();
    EXPECT_NE(net->GetChara(0), nullptr) << "delay 1 appears on the first update";
    EXPECT_EQ(net->GetChara(1), nullptr);
    m_frames.Frame();
    EXPECT_EQ(net->GetChara(1), nullptr);
    m_frames.Frame();
    ASSERT_NE(net->GetChara(1), nullptr) << "delay 3 appears on the third";
    ASSERT_NE(net->GetChara(0), nullptr);
    EXPECT_EQ(net->GetNum(), 2);
    EXPECT_STREQ(net->GetChara(0)->GetClassName(), "CNetPlayable");
    EXPECT_EQ(net->GetChara(1)->GetLevel(), CNetCharaCtrl::kPlayerLevel);

    EXPECT_TRUE(net->IsPhysicsPending(1)) << "the anim info is built over frames";
    // Eight more slots fill the ten, in a row behind the first two.
    for (std::int32_t slot = 2; slot < CNetCharaCtrl::kSlotNum; ++slot) {
        NetAppearRecord more = playable;
        more.pos.x += 0.8f * static_cast<float>(slot - 5);
        more.pos.z += 2.0f;
        net->SetAISlot(slot, slot, 2 + static_cast<std::uint32_t>(slot % 2));
        ASSERT_TRUE(net->RequestAppear(slot, more, 1));
    }
    m_frames.Frame();
    EXPECT_EQ(net->GetNum(), CNetCharaCtrl::kSlotNum);
    // All are built from their sets, updated and shown.
    auto pending = [&net] {
        for (std::int32_t slot = 0; slot < CNetCharaCtrl::kSlotNum; ++slot) {
            if (net->IsPhysicsPending(slot)) {
                return true;
            }
        }
        return false;
    };
    int built = 0;
    for (; built < 600 && pending(); ++built) {
        m_frames.Frame();
    }
    EXPECT_GT(built, 1) << "one stage a frame";
    for (std::int32_t slot = 0; slot < CNetCharaCtrl::kSlotNum; ++slot) {
        CActCharacter* body = net->GetChara(slot);
        EXPECT_GT(body->GetPartsNum(), 0) << slot;
        EXPECT_GT(body->GetVitality(), 0.0f) << slot;
        EXPECT_TRUE(body->IsDrawable()) << slot;
        EXPECT_EQ(body->GetBrain(), &net->GetSlotBrain(slot)) << slot;
        EXPECT_FALSE(net->IsPhysicsPending(slot)) << slot;
    }
    // Every body appeared with its heat; the second in the record's dress.
    for (std::int32_t slot = 0; slot < CNetCharaCtrl::kSlotNum; ++slot) {
        EXPECT_EQ(net->GetChara(slot)->GetHeatStock(), CNetCharaCtrl::kHeatLevel) << slot;
    }
    CharaDressData worn{};
    static_cast<CNetPlayable*>(net->GetChara(1))->GetRole().GetDress(&worn);
    EXPECT_EQ(worn.slot[kAccessorySlotCount - 1].position[0], 77);
    static_cast<CNetPlayable*>(net->GetChara(0))->GetRole().GetDress(&worn);
    EXPECT_NE(worn.slot[kAccessorySlotCount - 1].position[0], 77) << "the first wears the saved one";
    // A player body's motion starts at its first frame, whatever start it is given.
    if (const Vyxlib::CRuv* motion = CResManager::GetRuv(10064, 0)) {
        CActCharacter* first = net->GetChara(0);
        CastAnimPlay play;
        play.pMotion = motion;
        play.fStart = 10.0f;
        first->PlayAnim(first->GetBodyPart(), play);
        EXPECT_EQ(first->GetAnimFrame(first->GetBodyPart()), 0.0f);
    } else {
        ADD_FAILURE() << "the common motion file is not loaded";
    }
    // A camera snap resets the current camera on the controller's next update.
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    ASSERT_EQ(cameras->m_eRequest, static_cast<std::uint32_t>(CAMERA_KIND_BACK));
    cameras->m_BackCamera.m_fDistanceScale = 3.0f;
    m_frames.Frame();
    EXPECT_FLOAT_EQ(cameras->m_BackCamera.m_fDistanceScale, 3.0f) << "nothing asked";
    net->RequestCameraSnap();
    m_frames.Frame();
    EXPECT_FLOAT_EQ(cameras->m_BackCamera.m_fDistanceScale, 1.0f);
    // A drop asked of a body is served once, by the next sync: one healing item.
    CItemCtrl* items = CItemCtrl::GetInstance();
    ASSERT_NE(items, nullptr);
    auto* dropper = static_cast<CNetPlayable*>(net->GetChara(0));
    const std::int32_t itemsBefore = items->GetLiveCount();
    dropper->RequestDrop(5);
    m_frames.Frame();
    EXPECT_EQ(dropper->GetPendingDrop(), -1);
    EXPECT_EQ(items->GetLiveCount(), itemsBefore + 1);
    m_frames.Frame();
    EXPECT_LE(items->GetLiveCount(), itemsBefore + 1) << "once";
    // Both stand in the registry's drawn list of the frame; hidden, they leave it.
    const CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    ASSERT_NE(registry, nullptr);
    auto drawn = [registry](const CActCast* cast) {
        for (std::int32_t i = 0; i < registry->GetPrevCount(); ++i) {
            if (registry->GetPrevUpdateCast(i) == cast) {
                return true;
            }
        }
        return false;
    };
    m_frames.Frame();
    for (std::int32_t slot = 0; slot < CNetCharaCtrl::kSlotNum; ++slot) {
        EXPECT_TRUE(drawn(net->GetChara(slot))) << slot;
    }
    readback::SaveFrameShot("online_ten_slots");
    // A body's attack makes its hits through the network body's creation step on the registry's jobs.
    CActCharacter* striker = net->GetChara(2);
    striker->SetBrainEnable(false);
    bool struck = false;
    for (int frame = 0; frame < 90 && !struck; ++frame) {
        if (frame % 3 == 0) {
            striker->CommandAttack(0);
        }
        m_frames.Frame();
        struck = striker->GetLiveHitCount() > 0;
    }
    EXPECT_TRUE(struck) << "the attack's hits were made";
    striker->SetBrainEnable(true);
    // A body in status 10 spends the statue on the controller's next update.
    CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance();
    ASSERT_NE(gimmicks, nullptr);
    CBreakableObject* statue = nullptr;
    for (std::int32_t i = 0; i < CFieldObjCtrl::kSlotCount && statue == nullptr; ++i) {
        CBreakableObject* object = gimmicks->Objects().GetObject(i);
        statue = object != nullptr && object->IsObjActive() ? object : nullptr;
    }
    ASSERT_NE(statue, nullptr) << "the sample stage's field objects";
    statue->SetVitality(50.0f);
    gimmicks->SetStatue(statue);
    m_frames.Frame();
    m_frames.Frame();
    EXPECT_GT(statue->GetVitality(), 0.0f) << "nobody in status 10";
    CActCharacter* holder = net->GetChara(3);
    holder->SetBadStatus(CNetCharacter::kScapegoatStatus);
    ASSERT_TRUE(holder->IsState(CNetCharacter::kScapegoatStatus));
    m_frames.Frame();
    m_frames.Frame();
    EXPECT_LE(statue->GetVitality(), 0.0f);
    EXPECT_FALSE(statue->IsObjActive());
    gimmicks->SetStatue(nullptr);
    holder->ClearBadStatus(CNetCharacter::kScapegoatStatus);
    // The ten take part in a count-down battle, each on its own referee, while they fight on.
    CBattleObserver& observer = CBattleObserver::Global();
    observer.Reset();
    observer.SetMode(7);
    observer.SetPointLimit(3);
    observer.Init();
    for (std::int32_t slot = 0; slot < CNetCharaCtrl::kSlotNum; ++slot) {
        observer.SetParticipant(slot);
        EXPECT_EQ(observer.GetEntry(slot)->character, net->GetChara(slot)) << slot;
        EXPECT_NE(observer.GetReferee(slot), nullptr) << slot;
        EXPECT_EQ(net->GetChara(slot)->GetReferee(), observer.GetReferee(slot)) << slot;
        EXPECT_EQ(observer.GetEntry(slot)->points, 3) << slot;
    }
    for (int frame = 0; frame < 20; ++frame) {
        m_frames.Frame();
    }
    EXPECT_FALSE(observer.IsEnded()) << "all ten stand";
    EXPECT_EQ(observer.SumPoints(), 30);
    observer.Release();
    net->GetChara(1)->SetDrawEnable(false);
    m_frames.Frame();
    m_frames.Frame();
    EXPECT_TRUE(drawn(net->GetChara(0)));
    EXPECT_FALSE(net->GetChara(1)->IsDrawable()) << "its visibility follows its draw flag";
    auto* body = dynamic_cast<CNetCharacter*>(net->GetChara(0));
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsScapegoatBlocked());
    EXPECT_FALSE(net->GetChara(0)->CommandSummon()) << "a network body summons no scapegoat";
    EXPECT_TRUE(body->IsScapegoatBlocked());
    m_frames.Frame();
    EXPECT_GE(RunUntilLogged("TControl: scene 13"), 0) << Log();
    EXPECT_EQ(net->GetChara(0), nullptr) << "the bodies left with the scene's pools";
    EXPECT_EQ(net->GetNum(), 0);
    net->Exit();
    EXPECT_EQ(CNetCharaCtrl::GetInstance(), nullptr);
    AppExit();
}

CTaskFinalBattle* g_battle = nullptr;

// The select's play work for a mission that clears on the final battle's won flag (kind 15), then the
// final battle in place of the action scene.
class FinalBattleProgram : public VersusProgram {
protected:
    FinalBattleProgram()
        : VersusProgram([]() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 15>; }),
          m_action(ReplaceSceneTaskFactory(12, []() -> Vyxlib::CTask* { return g_battle = new CTaskFinalBattle; })) {}
    ~FinalBattleProgram() override {
        ReplaceSceneTaskFactory(12, m_action);
        g_battle = nullptr;
    }
    // Frames until `done` holds; -1 at the cap.
    template <class F> int RunUntil(F done) {
        for (int frame = 0; frame < kFrameCap; ++frame) {
            m_frames.Frame();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }
    // The test downs the stage's opponents where they stand.
    void DownAll(final_battle::CStageDirector& director, std::initializer_list<int> ids) {
        for (const int id : ids) {
            CActPlayable* body = director.FindChara(id);
            ASSERT_NE(body, nullptr) << id;
            body->SetVitality(0.0f);
            body->SetAction(kActDead, 2);
        }
    }
    SceneTaskFactory m_action;
};

TEST_F(FinalBattleProgram, bodiesParkTheOpponentsTakeTheirFormationAndTwoStagesFallToTheWonFlag) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntilLogged("CGameActionScene::SetPhase 5"), 0) << Log();
    ASSERT_NE(g_battle, nullptr);
    EXPECT_EQ(GetPlayWork().finalBattle, 1);
    CFinalBattleScene& scene = g_battle->BattleScene();
    final_battle::CStageDirector& director = scene.Director();
    EXPECT_EQ(director.GetAppeared(), 5);
    EXPECT_EQ(director.GetStage(), 1) << "the first stage is fought";
    CActPlayable* local = GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetCharaId(), 0) << "the leader is the player's";
    EXPECT_TRUE(local->IsPadBrain());
    for (const int id : {1, 2}) {
        CActPlayable* body = director.FindChara(id);
        ASSERT_NE(body, nullptr) << id;
        EXPECT_FALSE(body->IsStandBy()) << id;
        EXPECT_EQ(body->GetTeam(), 11);
    }
    for (const int id : {3, 10}) {
        ASSERT_NE(director.FindChara(id), nullptr) << id;
        EXPECT_TRUE(director.FindChara(id)->IsStandBy()) << id << " waits parked";
    }
    EXPECT_FALSE(final_battle::IsFinalBattleWon());
    // The first stage's formation, for a person to look at (VALKOR_SHOT_DIR).
    for (int frame = 0; frame < 8; ++frame) {
        m_frames.Frame();
    }
    readback::SaveFrameShot("final_battle_formation");

    CPlayerCtrl* players = CPlayerCtrl::GetInstance();
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players->GetControlMode(), 0) << "the fight gives the mode before the production back";
    DownAll(director, {1, 2});
    bool productionMode = false;
    ASSERT_GE(RunUntil([&] {
                  productionMode = productionMode || (scene.GetPhase() == PLAY_PHASE_CHARA_PRODUCTION &&
                                                      players->GetControlMode() == kControlModeProduction);
                  return director.GetStage() == 2 && scene.GetPhase() == PLAY_PHASE_UPDATE;
              }),
              0)
        << Log();
    EXPECT_TRUE(productionMode) << "the stage change runs in the production's control mode";
    EXPECT_EQ(players->GetControlMode(), 0);
    EXPECT_FALSE(director.FindChara(3)->IsStandBy()) << "the second stage's opponent is placed";
    EXPECT_FALSE(director.FindChara(10)->IsStandBy());
    EXPECT_TRUE(director.FindChara(1)->IsStandBy()) << "who left is parked";
    EXPECT_EQ(final_battle::GetSavedStage(), 1);

    DownAll(director, {3});
    EXPECT_GE(RunUntil([] { return final_battle::IsFinalBattleWon(); }), 0) << Log();
    EXPECT_GE(RunUntilLogged("TControl: scene 16"), 0) << Log();
    AppExit();
    EXPECT_EQ(GetPlayWork().finalBattle, 0);
}

} // namespace
