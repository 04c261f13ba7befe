#include "Game/Scene/GameActionScene.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/GlobalLight.h"
#include "Game/Obj/ActCast/CastWorkers.h"

#include "Game/Obj/Battle/BattleObserver.h"

#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/CharaResourceSet.h"
#include "Engine/File/LocalizeFiles.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameTables.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Placement/PlacementFile.h"
#include "Game/Placement/PlacementFileId.h"
#include "Game/Scene/MissionTrigger.h"
#include "Game/Scene/StageFiles.h"
#include "Game/Scene/StageHash.h"
#include "Game/Placement/Path.h"
#include "Game/Scene/StartPositions.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/Random.h"
#include "Game/Obj/Enemy/EnemyPlacement.h"
#include "Game/Obj/NetChara/NetCharaCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Field/Field.h"
#include "Game/Physics/PhysicsAttach.h"
#include "Game/Physics/PhysicsForce.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using platform::os::DebugPrint;

// Fixed files of the load steps, by their readers.
constexpr FileId kBarrierModels = 9347;
constexpr std::int32_t kRouteGraphSection = 5;
// The stage file's categories: the paths and the field effects.
constexpr std::int32_t kStagePathCategory = 2;
constexpr std::int32_t kStageEffectCategory = 3;
// The event kind that names a cut-in set; the placement kind that brings set 44.
constexpr std::int16_t kCutinSetEvent = 24;
constexpr std::uint32_t kCutinSet44Kind = 18;
// The set usage of a mission-event character (0 to 2 are the party's places).
constexpr std::uint32_t kEventCharaSetUsage = 3;
// The local player's state bit that asks for its transformation production.
constexpr std::int32_t kPlayerTransformRequest = 13;
constexpr FileId kIntroTexts = 10424;
constexpr FileId kCutinData = 9226;
constexpr FileId kMissionEventFile = 16423;
constexpr FileId kFieldEffectTable = 14207;
constexpr FileId kEffectList = 14090;
constexpr FileId kEffectList2 = 15051;
constexpr FileId kHudFiles[] = {14204, 14206, 14339, 9234, 14356, 628, 14365, 9257};
constexpr FileId kHudLastFile = 629;
constexpr FileId kFreedFixedFiles[] = {392,   387,  10306, 16424, 16425, 16426, 9246, 14356, 14340, 609, 9234,
                                       14341, 9226, 14204, 14206, 10424, 14339, 628,  14365, 9257,  629};
constexpr std::int32_t kFirstBanks[] = {0, 2};
constexpr std::int32_t kLaterBanks[] = {7, 6, 4, 5, 8};
constexpr float kClearSlowSpeed = 0.1f;
constexpr std::uint32_t kStageRandomSeed = 0x2545F491u;
constexpr float kClearHoldRaw = 240.0f;
constexpr float kFailureWaitCap = 1200.0f;
constexpr std::uint32_t kClearSound = 215;
constexpr std::uint32_t kConfirmSound = 0x10006;
constexpr std::int32_t kFadeWhite = 1;

const char* const kPhaseNames[PLAY_PHASE_COUNT] = {
    "SceneStageIntro",
    "SceneStart",
    "SceneRestart",
    "SceneEventStart",
    "SceneHudOn",
    "SceneUpdate",
    "ScenePlayerEvent",
    "SceneMissionClear",
    "SceneMissionFailed",
    "SceneEventCheck",
    "SceneGroupAppear",
    "SceneReloadEffect",
    "SceneSwapArea",
    "SceneCharaProduction",
    "SceneEnemyAppear",
    "SceneCutin",
    "SceneWaitChara",
    "SceneCutinAfterChangeBg",
    "SceneChangeBgAfterCutin",
    "ScenePopup",
};

float RawFactor() {
    return Vyxlib::GetGameTime().frameFactorCopy;
}

float ScaledFactor() {
    return Vyxlib::GetGameTime().scaledFactor;
}

bool PressedConfirm() {
    const Vyxlib::CPad pad(0);
    return (pad.m_pressed & Vyxlib::kPadCross) != 0;
}

} // namespace

const CGameActionScene::PhaseFunc CGameActionScene::kPhaseTable[PLAY_PHASE_COUNT] = {
    &CGameActionScene::SceneStageIntro,
    &CGameActionScene::SceneStart,
    &CGameActionScene::SceneRestart,
    &CGameActionScene::SceneEventStart,
    &CGameActionScene::SceneHudOn,
    &CGameActionScene::SceneUpdate,
    &CGameActionScene::ScenePlayerEvent,
    &CGameActionScene::SceneMissionClear,
    &CGameActionScene::SceneMissionFailed,
    &CGameActionScene::SceneEventCheck,
    &CGameActionScene::SceneGroupAppear,
    &CGameActionScene::SceneReloadEffect,
    &CGameActionScene::SceneSwapArea,
    &CGameActionScene::SceneCharaProduction,
    &CGameActionScene::SceneEnemyAppear,
    &CGameActionScene::SceneCutin,
    &CGameActionScene::SceneWaitChara,
    &CGameActionScene::SceneCutinAfterChangeBg,
    &CGameActionScene::SceneChangeBgAfterCutin,
    &CGameActionScene::ScenePopup,
};

CGameActionScene::CGameActionScene() = default;

CGameActionScene::~CGameActionScene() {
    // The overlays end before the block they stand in goes.
    m_Work.postEffect.Exit();
    FreeExtraBlocks();
    DestroyActionHud(m_Hud);
    if (sMsnWrk.stage == this) {
        CMissionCtrl::BindStage(nullptr);
    }
}

void CGameActionScene::Init() {
    CGameSceneWork& w = m_Work;
    // Every stage draws its fight from the same start, so one pad script plays one fight.
    Vyxlib::SeedStageRand(kStageRandomSeed);
    CCast::StartStageStreams();
    // 1-2: the cast manager, field and cameras, then the effect controller.
    w.castManager.Init();
    m_Hud->Init();
    m_Hud->BindStage(&w.castThreadCtrl);
    m_CompassGuide.destination = nullptr;
    m_Hud->SetCompassTarget(&m_CompassGuide);
    PublishActionHud(m_Hud);
    w.fieldCtrl.Init(nullptr);
    w.fieldCtrl.SetCastRegistry(&w.castThreadCtrl);
    w.cameraCtrl.Init();
    // An event of the last stage that ended under its stream camera must not leave the brains stopped.
    SetCharaControlEnable(1);
    w.itemCtrl.Init();
    w.effectCtrl.Init();
    w.effectLoader.Reset();
    w.effectLoader.SetController(&w.effectCtrl);
    w.effectLoader.SetFiles(StageEffectFiles());
    w.fieldEffectCtrl.Init();
    w.fieldEffectCtrl.SetPort(&w.fieldEffectPort);
    w.fieldEffectCtrl.SetView(&w.fieldEffectView);
    // 3: the attack-hit pool, published.
    w.atkHitCtrl.Init(&w.castThreadCtrl);
    // 4: hit stop, published.
    w.hitStopCtrl.Init();
    // 5: the cast registry; the cameras search its lists.
    w.castThreadCtrl.Init();
    w.cameraCtrl.SetCastRegistry(&w.castThreadCtrl);
    // The effects' matrices update as one round on the registry's workers.
    EffectJobRunner effectJobs;
    effectJobs.context = &w.castThreadCtrl.Workers();
    effectJobs.run = [](void* workers, void (*job)(void*, std::int32_t), void* argument, std::int32_t count) {
        static_cast<CCastWorkers*>(workers)->Run(job, argument, count);
    };
    w.effectCtrl.SetJobRunner(effectJobs);
    w.gimmickCtrl.SetStageFiles(m_files);
    w.gimmickCtrl.Reset();
    w.gimmickCtrl.Objects().SetBattleStage(true);
    w.bulletCtrl.Init(&w.castThreadCtrl);
    // 6: an empty placement until load step 1 binds the stage's.
    w.placement.Init();
    // 7: the player side and the enemy controller, published.
    w.playerCtrl.Init();
    w.enemyCtrl.Init();
    w.cameraCtrl.SetEnemyCtrl(&w.enemyCtrl);
    m_StageIndex = 0;
    BindEnemyStageLinks();
    w.eventCtrl.Init();
    StageEventTargets links;
    links.field = &w.fieldCtrl;
    links.hud = m_Hud;
    links.sceneFlags = &m_SceneFlags;
    links.cameras = &w.cameraCtrl;
    links.gimmicks = &w.gimmickCtrl;
    m_EventLinks.Bind(links);
    ZoneLinkTargets zone;
    zone.cutins = &w.cutinField;
    zone.enemies = &w.enemyCtrl;
    zone.post = &w.postEffect;
    zone.scene = this;
    m_ZoneLinks.Bind(zone);
    w.eventCtrl.SetStage(&m_EventLinks);
    w.eventCtrl.SetCastRegistry(&w.castThreadCtrl);
    w.cutinField.Init();
    w.cutinField.SetCastManager(&w.castManager);
    CutinField::InitCasts();
    // The world forces and the hit sways start empty with every stage.
    ClearPhysicsForce();
    InitPhysicsAttach();
    // The character sets start empty with every stage; their effect files go to the stage's loader.
    CharaResourceSet::Reset();
    CharaResourceSet::SetEffectLoader(&w.effectLoader);
    // 9: the path starts unbound; the post effect starts cleared, on no camera.
    w.path.Init();
    m_PresetRef.Reset();
    w.postEffect.m_AreaRef = &m_PresetRef;
    w.postEffect.ResetPreset();
    // 10: story mode's event player, when story mode registered one.
    const StoryModeHooks& story = GetStoryModeHooks();
    m_eventPlayer = story.missionEventPlayer != nullptr ? story.missionEventPlayer() : nullptr;
    if (m_eventPlayer != nullptr) {
        m_eventPlayer->BindStage(this);
        m_eventPlayer->Init();
    }
    // 12-13.
    m_BgmHandle = -1;
    m_BgmSoundId = -1;
    m_SceneFlags.store(0, std::memory_order_relaxed);
    m_ClearTargets = 0;
    m_Phase = -1;
    m_PrevPhase = -1;
    m_PhaseFunc = nullptr;
    m_PhaseTimer = 0.0f;
    m_PhaseStep = 0;
    m_LoadStep = 0;
    m_PlacementFileId = -1;
    m_RouteGraphFileId = -1;
    m_Work.routeGraph.Clear();
    m_TriggerIndex = 0;
    m_Loaded = {};
    m_CutinSets = {};
    m_LoadFailed = 0;
    m_AreaCount = 0;
    m_ProductionCountdownDone = 1;
    m_FieldEffectTable = nullptr;
    m_FieldEffectCount = 0;
    m_Draw = {};
    PlayWork& play = GetPlayWork();
    play.missionCleared = 0;
    GetProfileWork().cleared = 0;
    play.flagBits &= ~kPlayFlagResultDecided;
    CDefSound::StopVoice();
    InitStageSound();
    CMissionCtrl::BindStage(this);
}

void CGameActionScene::Exit() {
    CGameSceneWork& w = m_Work;
    GlobalLight::SetLightFollowCamera(nullptr, false);
    // 1: slow motion never outlives the scene.
    if (m_SlowMotion != 0) {
        m_SlowMotion = 0;
        Vyxlib::SetGameSpeed(1.0f);
    }
    // 2: the player's record of the fight for the result; both sides' dress for the next scene.
    w.playerCtrl.ResetPlayer();
    w.playerCtrl.StoreCharaState();
    w.enemyCtrl.StoreCharaState();
    ExitStageSound();
    // 3: the host stopped drawing the scene a frame before it exits, so the barrier pieces may go. The
    // route graph points into its file: the brains lose it first.
    w.enemyCtrl.SetRouteGraph(nullptr);
    w.routeGraph.Clear();
    UnbindPath();
    FreeLoad();
    w.eventCtrl.Exit();
    w.placement.Release();
    // 5.
    m_Hud->Release();
    PublishActionHud(nullptr);
    // 4-6.
    w.bulletCtrl.Exit();
    w.hitStopCtrl.Exit();
    w.fieldEffectCtrl.Stop();
    w.fieldEffectCtrl.Exit();
    w.effectLoader.Free();
    w.effectCtrl.SetJobRunner(EffectJobRunner{});
    w.effectCtrl.Exit();
    w.gimmickCtrl.Exit();
    w.castThreadCtrl.Exit();
    w.atkHitCtrl.Exit();
    w.cameraCtrl.Exit();
    w.fieldCtrl.Exit();
    w.itemCtrl.Exit();
    // 7.
    w.postEffect.Exit();
    if (m_eventPlayer != nullptr) {
        m_eventPlayer->Exit();
        m_eventPlayer = nullptr;
    }
    // 8: the scene's engine-heap blocks.
    FreeExtraBlocks();
    m_BgmHandle = -1;
    w.cutinField.Exit();
    CutinField::ReleaseCasts();
    ExitPhysicsAttach();
    ResetPhysicsForceCount();
    // 11: the enemies and the player side leave their pools before the pools go.
    w.enemyCtrl.Exit();
    w.playerCtrl.Exit();
    if (CNetCharaCtrl* net = CNetCharaCtrl::GetInstance()) {
        net->ReleaseCastPool();
    }
    w.castManager.Exit();
    ReloadLocalizeFiles();
    // Every set the load brought (the party's, the enemy kinds', the event characters'), once no body
    // holds their models and motions.
    CharaResourceSet::Exit();
    if (sMsnWrk.stage == this) {
        CMissionCtrl::BindStage(nullptr);
    }
}

bool CGameActionScene::Update(Vyxlib::CTask* host) {
    bool result = true;
    if (m_PhaseFunc != nullptr) {
        result = (this->*m_PhaseFunc)(host);
    }
    if ((GetSceneFlags() & kSceneCharaSetLoading) != 0 && m_files->IsLoadEnd()) {
        ClearSceneFlag(kSceneCharaSetLoading);
    }
    CCameraCtrl& cameras = m_Work.cameraCtrl;
    CGamePostEffect& post = m_Work.postEffect;
    if (cameras.GetCamera() != post.m_Camera) {
        post.m_Camera = cameras.GetCamera();
        // A stream camera's eye is the point in play; in the intro no area is tested.
        post.m_TrackingMode = cameras.IsStreamCamera() ? (m_Phase > 0 ? kTrackingEye : kTrackingNoArea) : 0;
    }
    // The leader is read each frame, so a partner change is followed without a hand-over.
    CActCharacter* leader = m_Work.playerCtrl.GetActor(0);
    post.m_FollowedCast = leader;
    Vector4 at{};
    post.UpdateFrom(leader != nullptr ? leader->GetPos(&at) : nullptr);
    return result;
}

void CGameActionScene::UpdateObjects() {
    CGameSceneWork& w = m_Work;
    // The stage's frame time; a late cut-in step runs at the raw factor instead.
    float dt = ScaledFactor() * w.hitStopCtrl.GetTimeScale();
    if (IsCutinRunning()) {
        dt = std::max(RawFactor(), 1.0f);
    }
    m_LastStep = dt;
    // 1: the sound tables, the listener and the boss loop.
    UpdateFrameSound();
    // 2: characters (the controllers register them with the registry).
    Vyxlib::CCamera* camera = w.cameraCtrl.GetCamera();
    UpdateCharacters(camera);
    // 3.
    w.fieldCtrl.Update(1.0f);
    w.hitStopCtrl.Update(ScaledFactor());
    w.itemCtrl.Update();
    w.gimmickCtrl.Update();
    // Versus scoring and waves: only while a versus mode has set the observer up.
    if (CBattleObserver* observer = CBattleObserver::GetInstance()) {
        observer->Update();
    }
    w.waves.Update();
    w.bulletCtrl.Update();
    w.eventCtrl.Update();
    w.talk.Update();
    if (m_eventPlayer != nullptr) {
        m_eventPlayer->Update(dt);
    }
    w.atkHitCtrl.Update();
    w.envSound.Update();
    // 4.
    UpdateExtra();
    w.fieldEffectView.SetCamera(camera);
    w.fieldEffectCtrl.Update(true);
    // 5: the cut-in casts follow their performers.
    CutinField::UpdateCutinCast();
    // 6: the registry's update and hit step.
    w.castThreadCtrl.Update(dt, camera);
    w.castThreadCtrl.HitAsideMove();
    w.castThreadCtrl.FlushOutboxes();
    // 7: the in-battle UI's children at the raw factor.
    m_Hud->UpdateActionUi(RawFactor());
    // 8.
    m_Hud->Update(1.0f);
    w.cutinField.Update();
    UpdatePhysicsForce(dt);
    UpdatePhysicsAttach(dt);
    w.cameraCtrl.Update(dt);
    UpdateZoneMarkers();
    w.effectCtrl.Update(dt);
    if (m_NoShadow == 0 && !IsCutinRunning()) {
        w.castThreadCtrl.UpdateLensFlare(w.cameraCtrl.GetCamera(), dt);
    }
}

void CGameActionScene::BindEnemyStageLinks() {
    CGameSceneWork& w = m_Work;
    EnemyStageLinks enemyLinks;
    enemyLinks.cameraCtrl = &w.cameraCtrl;
    enemyLinks.summoned = w.gimmickCtrl.GetScapegoatSlots();
    enemyLinks.summonedCount = CGimmickCtrl::kScapegoatMax;
    // A beaten enemy marks its record done in the area's own placement block.
    enemyLinks.stageIndex = m_StageIndex;
    enemyLinks.enemyDressMode = sMsnWrk.enemyDressMode;
    enemyLinks.enemySpecial = sMsnWrk.enemySpecial;
    // The routes are read from the published event controller's areas.
    enemyLinks.routeAreaCount = [] {
        const CEventCtrl* events = CEventCtrl::GetInstance();
        return events != nullptr ? events->GetAreaCapacity() : 0;
    };
    enemyLinks.routeArea = [](std::int32_t index, Vector4* pos, std::int32_t* eventType, std::int16_t values[3]) {
        const CEventCtrl* events = CEventCtrl::GetInstance();
        const CEventArea* area = events != nullptr ? events->GetArea(index) : nullptr;
        if (area == nullptr) {
            return false;
        }
        *pos = area->GetPos();
        *eventType = area->GetType();
        for (std::int32_t i = 0; i < 3; ++i) {
            values[i] = area->GetGeneric(i);
        }
        return true;
    };
    w.enemyCtrl.SetStageLinks(enemyLinks);
}

void CGameActionScene::UpdateZoneMarkers() {
    std::uint32_t flags = GetSceneFlags();
    m_ZoneMarkers.Update(&m_Work.eventCtrl, &m_Work.placement, m_Work.eventCtrl.GetStageIndex(), m_ZoneLinks,
                         &flags);
    constexpr std::uint32_t kZoneBits = kSceneZoneLook | kSceneZoneArmed;
    ClearSceneFlag(kZoneBits & ~flags);
    SetSceneFlag(kZoneBits & flags);
}

void CGameActionScene::UpdateCharacters(Vyxlib::CCamera* camera) {
    m_Work.enemyCtrl.PostUpdate(camera);
    m_Work.playerCtrl.PostUpdate(camera);
    m_Work.playerCtrl.Update(&m_Work.castThreadCtrl);
    m_Work.enemyCtrl.Update(ScaledFactor());
    // Online play's slots, while its controller is published.
    if (CNetCharaCtrl* net = CNetCharaCtrl::GetInstance()) {
        net->Update();
        net->RegisterCasts(m_Work.castThreadCtrl);
    }
}

void CGameActionScene::Sync() {
    CGameSceneWork& w = m_Work;
    // 1: story mode's per-frame step.
    if (m_eventPlayer != nullptr && m_eventPlayer->IsActive()) {
        m_eventPlayer->Sync();
    }
    // 2: the enemies that appeared in this update are built.
    w.enemyCtrl.AppearSetup();
    // 2: the gimmicks' hand-over (the statue's explosion, the objects that come back).
    w.gimmickCtrl.Sync();
    // 3: the registry draws with the camera of this update.
    Vyxlib::CCamera* camera = w.cameraCtrl.GetCamera();
    w.castThreadCtrl.SetDrawCamera(camera);
    // 4.
    w.enemyCtrl.PostUpdate(camera);
    // The field syncs as a registered cast; only its colour fade is the field control's.
    w.fieldCtrl.SyncFade();
    w.castThreadCtrl.MainSync();
    w.castThreadCtrl.SyncLensFlare();
    w.castThreadCtrl.ResetRegist();
    // The attack hits this update ended leave the draw lists with the hand-over: clear them now.
    w.atkHitCtrl.Sync();
    // 5: the cut-in's draw side; the effects step and hand over, sorted with this update's camera.
    w.cutinField.Draw();
    CutinField::SyncCutinCast();
    if (!IsPauseOpen()) {
        w.effectCtrl.Sync();
        w.effectCtrl.SortDraw(camera, true);
    }
    // 6: the camera switch and its flip.
    w.cameraCtrl.ApplyRequest();
    w.cameraCtrl.Flip();
    // 7: the in-battle UI's and the HUD's layouts, the post effect's overlays.
    m_Hud->UpdateLayout();
    w.postEffect.UpdateEffects();
    // The draw side of what Draw reads; the update worker writes the update side while the render
    // worker draws.
    m_Draw.paused = IsPauseOpen() ? 1 : 0;
    m_Draw.cutinRunning = IsCutinRunning() ? 1 : 0;
    m_Draw.noShadow = m_NoShadow;
    m_Draw.eventPlayerActive = m_eventPlayer != nullptr && m_eventPlayer->IsActive() ? 1 : 0;
    m_Draw.camera = w.cameraCtrl.GetCamera();
    if (m_ClearTargets != 0) {
        m_Draw.clearTargets = 1;
        m_ClearTargets = 0;
    }
    // The frame's characters as the workers left them, for comparing runs.
    if (platform::os::DebugEnabled()) {
        StageHash hash;
        HashCharacters(w.playerCtrl, &hash);
        HashCharacters(w.enemyCtrl, &hash);
        DebugPrint("CGameActionScene: frame %u, %d characters, hash %08x\n", m_HashedFrames++, hash.characters,
                   hash.value);
    }
}

void CGameActionScene::Draw() {
    // 1: a stage being rebuilt draws nothing, not even its shadow.
    if ((GetSceneFlags() & kSceneRebuilding) != 0) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    const bool gpu = device.GetContext() != nullptr && IsPostEffectsCreated();
    // 2.
    if (m_Draw.clearTargets != 0) {
        m_Draw.clearTargets = 0;
        if (gpu) {
            ClearRenderTargets(0.0f, 0.0f, 0.0f, &device);
        }
    }
    CCastRegistryDraw<CActCast>& passes = m_Work.castThreadCtrl.Draw();
    if (gpu) {
        // 3.
        DrawCastPass();
        // 4.
        BeginPostEffectFrame(&device);
        BindSceneTargets(&device);
        passes.DrawPrePass();
        // 5.
        passes.DrawPass0();
        // The stage's flag is no action cast: it draws beside the registry's.
        m_Work.gimmickCtrl.DrawFlag(m_Draw.camera);
        m_Work.effectCtrl.DrawMosaic(m_Draw.camera);
        passes.DrawPass1();
        passes.DrawPass2();
        CutinField::DrawCutinCast(m_Draw.camera);
        m_Work.cutinField.DrawWork(m_Draw.camera);
        passes.DrawExtra();
        passes.DrawVelocity();
        passes.DrawWater();
        // 7.
        m_Work.postEffect.DrawEffects();
        // 8: the post effects with the camera's clip.
        if (m_Draw.camera != nullptr) {
            SetPostEffectNearFar(*m_Draw.camera);
        }
        RenderPostEffects(nullptr, false, &device);
        // 9-11: the effects over the finished image, with the scene's depth; screen effects last.
        Vyxlib::SetRenderTargetCount(1);
        Vyxlib::SetRenderTarget(0, GetPostEffectBuffer());
        Vyxlib::ApplyRenderTargets(&device);
        Vyxlib::SetDepthTarget(GetPostDepthTarget(), &device);
        CEffectCtrl& effects = m_Work.effectCtrl;
        effects.DrawPass0(m_Draw.camera);
        effects.DrawPass1(m_Draw.camera);
        effects.DrawLayerPass(m_Draw.camera);
        effects.DrawPass2(m_Draw.camera);
        if (m_Draw.paused == 0) {
            // Screen-position effects lie over the picture, not in the scene's depth.
            Vyxlib::SetDepthTarget(nullptr, &device);
            effects.DrawScreenPass();
        }
        // 12.
        m_Hud->Draw();
        passes.DrawOverlay();
        m_Hud->DrawActionUi();
    }
    // 13.
    if (m_Draw.eventPlayerActive != 0 && m_eventPlayer != nullptr) {
        m_eventPlayer->Draw();
    }
    m_DrawnFrames.fetch_add(1, std::memory_order_relaxed);
}

void CGameActionScene::DrawCastPass() {
    if ((GetSceneFlags() & kSceneRebuilding) != 0) {
        return;
    }
    const bool full = m_Draw.noShadow == 0 && m_Draw.cutinRunning == 0;
    m_Work.castThreadCtrl.Draw().DrawShadowMap(nullptr, nullptr, full);
}

EffectLoaderFiles CGameActionScene::StageEffectFiles() {
    EffectLoaderFiles files;
    files.context = this;
    files.requestLoad = [](void* scene, FileId id, std::int32_t category) {
        static_cast<CGameActionScene*>(scene)->m_files->RequestLoad(id, category);
    };
    files.isLoadEnd = [](void* scene) { return static_cast<CGameActionScene*>(scene)->m_files->IsLoadEnd(); };
    files.getData = [](void* scene, FileId id, std::uint64_t* size) -> void* {
        // The loader's readers only read; they take the block unqualified.
        return const_cast<std::uint8_t*>(static_cast<CGameActionScene*>(scene)->m_files->GetData(id, size));
    };
    files.freeData = [](void* scene, FileId id) { static_cast<CGameActionScene*>(scene)->m_files->FreeData(id); };
    return files;
}

void CGameActionScene::RequestFile(FileId id) {
    if (id >= 0) {
        m_files->RequestLoad(id, kLoadPriority);
    }
}

bool CGameActionScene::Load(Vyxlib::CTask* host) {
    if (m_LoadStep < 0 || m_LoadStep >= kLoadStepDone) {
        StartPlay(host);
        return true;
    }
    const PlayWork& play = GetPlayWork();
    const std::int32_t step = m_LoadStep;
    bool next = true;
    switch (step) {
    case 0:
        m_PlacementFileId = PlacementFileId(play.stageId);
        RequestFile(m_PlacementFileId);
        RequestFile(kBarrierModels);
        break;
    case 1:
        if (!(next = m_files->IsLoadEnd())) {
            break;
        }
        // A stage without a placement file plays an empty placement.
        m_Work.placement.Load(m_PlacementFileId);
        m_TriggerIndex = 0;
        ClearSceneFlag(kSceneTriggerFound);
        if (m_eventPlayer != nullptr && m_eventPlayer->CheckTrigger(&m_TriggerIndex)) {
            SetSceneFlag(kSceneTriggerFound);
        }
        break;
    case 2:
        m_RouteGraphFileId = RouteGraphFileId(CGameCom::GetStageResID(play.stageId));
        RequestFile(m_RouteGraphFileId);
        break;
    case 3:
        if ((next = m_files->IsLoadEnd())) {
            BindRouteGraph();
        }
        break;
    case 4:
        RequestFile(kIntroTexts);
        if (m_eventPlayer != nullptr) {
            m_eventPlayer->PreloadFiles();
        }
        break;
    case 5:
        next = m_files->IsLoadEnd();
        break;
    case 6:
        RequestFile(kCutinData);
        m_Work.fieldCtrl.SetStage(play.stageId, play.stageNumber);
        m_Work.gimmickCtrl.SetStage(-1);
        // Step 7's test runs at once: both can finish in one call.
        m_LoadStep = 7;
        DebugPrint("CGameActionScene::Load step 6\n");
        if (!(m_files->IsLoadEnd() && m_Work.fieldCtrl.AfterLoad() && m_Work.gimmickCtrl.LoadObjectTable(-1))) {
            return false;
        }
        m_LoadStep = 8;
        DebugPrint("CGameActionScene::Load step 7\n");
        return false;
    case 7:
        next = m_files->IsLoadEnd() && m_Work.fieldCtrl.AfterLoad() && m_Work.gimmickCtrl.LoadObjectTable(-1);
        break;
    case 8: {
        for (const std::int32_t bank : kFirstBanks) {
            CDefSound::RequestBank(bank, false);
        }
        if (play.party[0] >= 0) {
            CDefSound::SetVoiceChara(play.party[0], true, false);
        }
        for (const std::int32_t bank : kLaterBanks) {
            CDefSound::RequestBank(bank, false);
        }
        if (const std::int32_t talkBank = m_Work.talk.GetBank(); talkBank != 117 && talkBank < 132) {
            CDefSound::RequestBank(talkBank, false);
        }
        for (const FileId id : kHudFiles) {
            RequestFile(id);
        }
        for (std::size_t k = 0; k < 2; ++k) {
            const bool has = play.party[0] >= 0 && play.party[0] < kCharasWithFiles;
            m_Loaded.partyFiles[k] = has ? kCharaFileBases[k] + play.party[0] : -1;
            RequestFile(m_Loaded.partyFiles[k]);
        }
        RequestFile(kHudLastFile);
        break;
    }
    case 9:
        if ((next = m_files->IsLoadEnd())) {
            CDefSound::RegisterBank();
        }
        break;
    case 10:
        m_Hud->RequestActionUiLoad(*m_files, &m_Work.placement);
        m_Work.talk.RequestResource();
        if (m_Hud->CreateActionUiAfterLoad(*m_files)) {
            // Ready at once: two steps in one call.
            m_LoadStep = 12;
            DebugPrint("CGameActionScene::Load step 10\n");
            DebugPrint("CGameActionScene::Load step 11\n");
            return false;
        }
        break;
    case 11:
        next = m_Hud->CreateActionUiAfterLoad(*m_files);
        break;
    case 12:
        m_Hud->SetBossPictureList(&m_Work.placement);
        m_Hud->RequestLoad(*m_files);
        break;
    case 13:
        next = m_Hud->CreateAfterLoad(*m_files);
        break;
    case 14:
        m_Work.effectLoader.RequestLoad(kEffectList);
        m_Work.effectLoader.SetSwapFile(kEffectList);
        m_Work.effectLoader.RequestLoad(kEffectList2);
        if (m_Work.effectLoader.IsLoaded()) {
            m_LoadStep = 16;
            DebugPrint("CGameActionScene::Load step 14\n");
            DebugPrint("CGameActionScene::Load step 15\n");
            return false;
        }
        break;
    case 15:
        next = m_Work.effectLoader.IsLoaded();
        break;
    case 16:
        next = RequestCharaSets(host);
        break;
    case 17:
        next = UpdateCharaSetLoad() && m_files->IsLoadEnd();
        break;
    case 18:
        AfterLoad(host);
        break;
    case 19:
        next = WaitPlayerSetup(host);
        break;
    case 20:
        m_LoadStep = RequestCutinSets() ? 21 : kLoadStepDone;
        if (m_LoadStep == kLoadStepDone) {
            CutinField::CreateCutinCasts();
        }
        DebugPrint("CGameActionScene::Load step 20\n");
        return false;
    case 21:
        next = m_files->IsLoadEnd();
        if (next) {
            m_LoadStep = kLoadStepDone;
            CutinField::CreateCutinCasts();
            DebugPrint("CGameActionScene::Load step 21\n");
        }
        return false;
    default:
        break;
    }
    if (next) {
        DebugPrint("CGameActionScene::Load step %d\n", step);
        ++m_LoadStep;
    }
    return false;
}

void CGameActionScene::BindRouteGraph() {
    if (m_RouteGraphFileId < 0) {
        return;
    }
    std::uint64_t size = 0;
    auto* data = const_cast<std::uint8_t*>(m_files->GetData(m_RouteGraphFileId, &size));
    if (data == nullptr) {
        return;
    }
    // The first entry of section 5 holds the graph; a file without it leaves the brains walking straight.
    void* graph = Vyxlib::IsBinBlockValid(data, size) && Vyxlib::GetBinBlock(data, kRouteGraphSection) != nullptr
                      ? Vyxlib::GetBinSectionEntry(data, kRouteGraphSection, 0)
                      : nullptr;
    if (graph == nullptr) {
        DebugPrint("CGameActionScene::Load: route graph %d holds no section %d\n", m_RouteGraphFileId,
                   kRouteGraphSection);
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "route graph %d", m_RouteGraphFileId);
    if (m_Work.routeGraph.SetData(graph, Vyxlib::GetBinSectionEntrySize(data, kRouteGraphSection, 0), name)) {
        m_Work.enemyCtrl.SetRouteGraph(&m_Work.routeGraph);
    }
}

bool CGameActionScene::RequestCharaSets(Vyxlib::CTask*) {
    // A stage never plays without its player.
    const std::int32_t leader = GetPlayWork().party[0];
    if (leader < 0 || leader >= kTriggerCharaLimit) {
        if (m_LoadFailed == 0) {
            DebugPrint("CGameActionScene::Load: party member 0 (%d) has no character data\n", leader);
        }
        m_LoadFailed = 1;
        return false;
    }
    // The party's sets (model, faces, motions, action data, physics and costume files), each under its
    // member's place; the table every member's action data binds comes beside them.
    for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
        RequestCharaSet(GetPlayWork().party[i], static_cast<std::uint32_t>(i));
    }
    RequestFile(kActionParamFile);
    // The sets of the enemy kinds the first area places; step 17 waits for them all.
    LoadCharaSetFiles(&m_Work.placement, 0, -1, CMissionCtrl::GetCurrentStoryKind() == 6);
    // The characters of a found mission-event trigger.
    if ((GetSceneFlags() & kSceneTriggerFound) != 0) {
        std::uint64_t size = 0;
        const std::uint8_t* file = m_files->GetData(kMissionEventFile, &size);
        std::int32_t charas[kTriggerCharaCount];
        const std::int32_t count = ReadTriggerCharas(file, size, m_TriggerIndex, charas);
        for (std::int32_t i = 0; i < count; ++i) {
            RequestCharaSet(charas[i], kEventCharaSetUsage);
        }
    }
    return true;
}

void* CGameActionScene::AllocExtraBlock(std::int32_t slot, std::uint64_t size, const char* name) {
    void* block = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, size);
    if (block == nullptr) {
        // The stage runs without that part.
        DebugPrint("CGameActionScene::AfterLoad %s: the heap cannot give %llu bytes\n", name,
                   static_cast<unsigned long long>(size));
    }
    m_ExtraBlocks[slot] = block;
    return block;
}

void CGameActionScene::FreeExtraBlocks() {
    for (void*& block : m_ExtraBlocks) {
        if (block != nullptr) {
            MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
            block = nullptr;
        }
    }
}

void CGameActionScene::AfterLoad(Vyxlib::CTask*) {
    // 1.
    CreateCasts();
    // 2: the field's model and collision.
    const std::uint32_t fieldSize = m_Work.fieldCtrl.GetLoadSize();
    void* fieldBlock = fieldSize > 0 ? AllocExtraBlock(1, fieldSize, "field") : nullptr;
    m_Work.fieldCtrl.Load(fieldBlock, fieldBlock != nullptr ? fieldSize : 0);
    // 3: the effect heap.
    if (void* heap = AllocExtraBlock(0, kEffectHeapSize, "effect heap")) {
        m_Work.effectCtrl.SetupBuffer(heap, static_cast<std::uint32_t>(kEffectHeapSize));
    }
    // 5: the story events' tables.
    if (m_eventPlayer != nullptr) {
        m_eventPlayer->SetData();
    }
    // 6: the area events of the stage's first area.
    if (GetPlayWork().stageId < 603) {
        EventSetUp events;
        events.placement = &m_Work.placement;
        events.stage = &m_EventLinks;
        events.field = m_Work.fieldCtrl.GetCurrent();
        // The mission flow keeps no stage index yet: a mission starts in its first area.
        events.stageIndex = 0;
        events.stageNumber = GetPlayWork().stageNumber;
        m_Work.eventCtrl.SetUp(events);
        m_Work.eventCtrl.ClearFlags(kEvMainPlay);
        if ((GetSceneFlags() & kSceneTriggerFound) != 0) {
            m_Work.eventCtrl.RemoveGoalMarkers();
        }
    }
    // 7.
    m_Work.gimmickCtrl.SetupPlacementObjects(m_Work.placement, true);
    // 8.
    CreatePlayer();
    SetupFieldEffectTable(true);
    // 9.
    CMissionCtrl::BindStage(this);
    // 10.
    m_Hud->ResetAllAnim();
    // 13: the stage's shader parameters (stage numbers below 50 have their own block).
    const std::int32_t stageNumber = GetPlayWork().stageNumber;
    std::uint8_t shaderParam[CShaderParamBinBank::kBlockBytes] = {};
    if (m_ShaderBank != nullptr) {
        m_ShaderBank->GetShaderParam(stageNumber < 50 ? stageNumber * 2 : -1, shaderParam);
    }
    m_EnvSoundMode = EnvSoundModeOf(shaderParam);
    // 11.
    SetupCameraTarget();
    // 12: the stage file's background effects (the intro starts them).
    SetupFieldEffects();
    // 14.
    m_Work.itemCtrl.SetupPlacementItems(m_Work.placement);
    // 16.
    CDefSound::ResetCategoryVolume();
    CDefSound::SetBusPreset(GetPlayWork().stageNumber);
    // 17: the enemies' routes, keyed by the placement file as the load keeps it.
    m_Work.enemyCtrl.SetupRoutes(m_PlacementFileId);
    // 18.
    if (const std::uint64_t size = GetPostEffectOverlayBlockSize(); size > 0 && m_ExtraBlocks[2] == nullptr) {
        if (void* block = AllocExtraBlock(2, size, "post-effect overlays")) {
            m_Work.postEffect.CreateEffects(block);
        }
    }
    // 19.
    BindPath();
}

PlacementBlockSpan CGameActionScene::StageFileBlock(std::int32_t category) {
    const CField* field = m_Work.fieldCtrl.GetCurrent();
    if (field == nullptr || field->GetStageFileId() < 0) {
        return {};
    }
    std::uint64_t size = 0;
    auto* data = const_cast<std::uint8_t*>(m_files->GetData(field->GetStageFileId(), &size));
    CPlacementFile file;
    if (data == nullptr || !file.Open(field->GetStageFileId(), data, size)) {
        return {};
    }
    return file.GetBlock(category, 0);
}

void CGameActionScene::BindPath() {
    UnbindPath();
    // Category 2 of the stage file; a stage file without paths leaves none.
    const PlacementBlockSpan span = StageFileBlock(kStagePathCategory);
    if (span.data != nullptr && m_Work.path.SetData(span.data, span.size)) {
        CPath::SetCurrent(&m_Work.path);
    }
}

void CGameActionScene::UnbindPath() {
    CPath::ClearCurrent(&m_Work.path);
    m_Work.path.Exit();
}

void CGameActionScene::SetupFieldEffects() {
    CGameSceneWork& w = m_Work;
    // Category 3 of the stage file; a file without it places none.
    const PlacementBlockSpan span = StageFileBlock(kStageEffectCategory);
    void* block = span.data;
    const std::uint64_t size = span.size;
    w.fieldEffectCtrl.SetData(block, size);
    w.fieldEffectCtrl.SetUp();
    w.fieldEffectCtrl.SetWeather(
        StageWeatherOf(m_FieldEffectTable, m_FieldEffectCount, GetPlayWork().stageNumber));
}

void CGameActionScene::CreateCasts() {
    // Each controller's pool counts.
    std::int32_t player[kCastPoolCount];
    m_Work.playerCtrl.GetCastPoolRequest(player);
    std::int32_t enemy[kCastPoolCount];
    m_Work.enemyCtrl.GetCastPoolRequest(enemy);
    std::int32_t counts[kCastPoolCount];
    MergeCastPoolCounts(player, enemy, counts);
    // Online play's bodies, while its controller is published.
    CNetCharaCtrl* net = CNetCharaCtrl::GetInstance();
    std::int32_t online[kCastPoolCount] = {};
    if (net != nullptr) {
        net->GetCastPoolRequest(online);
        std::int32_t merged[kCastPoolCount];
        MergeCastPoolCounts(counts, online, merged);
        std::copy(std::begin(merged), std::end(merged), std::begin(counts));
    }
    if (!m_Work.castManager.Create(counts)) {
        DebugPrint("CGameActionScene::CreateCasts: the pools were refused; the controllers get none\n");
        return;
    }
    // The player's pools, as far as their kinds have classes.
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        player[k] = std::min(player[k], counts[k]);
    }
    void* pools[kCastPoolCount];
    m_Work.castManager.LendCastAll(pools, player);
    m_Work.playerCtrl.SetCastPool(pools);
    m_Work.playerCtrl.AddNum();
    void* lent[kCastPoolCount];
    m_Work.enemyCtrl.SetCastPool(m_Work.castManager.LendCastAll(lent, enemy));
    if (net != nullptr) {
        void* netPools[kCastPoolCount];
        net->SetCastPool(m_Work.castManager.LendCastAll(netPools, online));
    }
}

std::int32_t CGameActionScene::GetStartPosition(Vector4* pos, Vector4* rot, std::int32_t member, bool placePath) {
    if (pos == nullptr || rot == nullptr) {
        return -1;
    }
    const PlayWork& play = GetPlayWork();
    StartQuery query;
    query.stageNumber = play.stageNumber;
    query.retry = play.entryMode == 1;
    Vector4 base = *pos;
    GetStartBase(m_Work.eventCtrl, GetStaticTables().points, query, &base, rot);
    *pos = OffsetStartPosition(base, *rot, member);
    if (!placePath || member != 0) {
        return -1;
    }
    CPath* path = CPath::GetCurrent();
    PathCursor cursor;
    return path != nullptr && path->FindNearest(&cursor, *pos) ? cursor.m_PathNo : -1;
}

void CGameActionScene::PlacePartyAtGroupStart() {
    CPlayerCtrl& players = m_Work.playerCtrl;
    CActCharacter* leader = players.GetActor(0);
    if (leader == nullptr) {
        return;
    }
    // The leader stays where it is when the area has no start point for the group.
    Vector4 base;
    Vector4 rot;
    leader->GetPos(&base);
    leader->GetRot(&rot);
    std::uint16_t extra = 0;
    FindGroupStartPoint(m_Work.eventCtrl, CMissionCtrl::GetRelativeStoryValue(&extra), &base, &rot);
    for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
        CActCharacter* member = players.GetActor(i);
        if (member == nullptr) {
            continue;
        }
        member->SetPos(OffsetStartPosition(base, rot, i));
        member->SetRot(rot);
        member->SetGroundState(0);
        member->SetAction(0, 0);
    }
}

void CGameActionScene::CreatePlayer() {
    // The party's start records: the stage's start area or its nearest start point, the others behind.
    const PlayWork& play = GetPlayWork();
    // The mission's dress for the party, only on a first entry of a mission not yet cleared.
    const std::int32_t dressMode = play.entryMode == 0 && play.missionAlreadyCleared == 0 &&
                                           sMsnWrk.info != nullptr && sMsnWrk.infoCount > 0
                                       ? sMsnWrk.info[0].missionValue76
                                       : -1;
    EnemyAppearRecord records[kPlayerSlotNum];
    for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
        Vector4 pos{1.0f, 5.0f, 1.0f, 1.0f};
        Vector4 rot{0.0f, 0.0f, 0.0f, 1.0f};
        GetStartPosition(&pos, &rot, i, false);
        records[i].CharaId = play.party[i];
        records[i].Pos = pos;
        records[i].Dir = rot;
        records[i].DressMode = dressMode;
        // The saved level, which the body's level set-up would otherwise put back to 0.
        if (play.party[i] >= 0 && play.party[i] < kCharaRecordCount) {
            records[i].Level = static_cast<std::int32_t>(GetGameWork().chara[play.party[i]].level);
        }
    }
    CPlayerCtrl& players = m_Work.playerCtrl;
    players.Appear(&records[0], &records[1], &records[2], false);
    if (CActCharacter* player = players.GetActor(0)) {
        m_Work.cameraCtrl.SetTarget(static_cast<const CActCast*>(player));
    }
}

void CGameActionScene::SetupCameraTarget() {
    // Party member 0, the character the local player controls, is followed by every follow camera.
    m_Work.cameraCtrl.SetTarget(static_cast<const CActCast*>(m_Work.playerCtrl.GetActor(0)));
    SetupStageLook();
    CGamePostEffect& post = m_Work.postEffect;
    post.m_FollowedCast = m_Work.playerCtrl.GetActor(0);
    post.m_Camera = m_Work.cameraCtrl.GetCamera();
    post.m_TrackingMode = 0;
}

void CGameActionScene::SetupStageLook() {
    const std::int32_t stage = GetPlayWork().stageNumber;
    m_PresetRef.Set(stage);
    m_Work.postEffect.m_AreaRef = &m_PresetRef;
    m_Work.postEffect.SetPreset(stage);
}

std::uint32_t EnvSoundModeOf(const std::uint8_t* shaderParam) {
    float value = 0.0f;
    std::memcpy(&value, shaderParam + 252, sizeof(value));
    if (std::isnan(value) || value < 0.0f) {
        return 0;
    }
    return value >= 3.0f ? 3u : static_cast<std::uint32_t>(value);
}

std::uint32_t FieldEffectCountOf(const std::uint8_t* file, std::uint64_t size) {
    if (file == nullptr) {
        return 0;
    }
    std::uint32_t count = 0;
    if (size < 4) {
        DebugPrint("14207: %llu bytes hold no count\n", static_cast<unsigned long long>(size));
        return 0;
    }
    std::memcpy(&count, file, 4);
    if (count > (size - 4) / kFieldEffectRecordSize) {
        DebugPrint("14207: %u records pass its %llu bytes; no table\n", count,
                   static_cast<unsigned long long>(size));
        return 0;
    }
    return count;
}

std::int32_t StageWeatherOf(const std::uint8_t* records, std::uint32_t count, std::int32_t stageNumber) {
    if (records == nullptr || stageNumber < 0 || static_cast<std::uint32_t>(stageNumber) >= count) {
        return 0;
    }
    std::int32_t weather = 0;
    std::memcpy(&weather, records + static_cast<std::size_t>(stageNumber) * kFieldEffectRecordSize, 4);
    return weather;
}

void CGameActionScene::SetupFieldEffectTable(bool immediate) {
    std::uint64_t size = 0;
    const std::uint8_t* file = m_files->GetData(kFieldEffectTable, &size);
    m_FieldEffectCount = FieldEffectCountOf(file, size);
    m_FieldEffectTable = m_FieldEffectCount > 0 ? file + 4 : nullptr;
    if (immediate) {
        // The stage's own look, applied at once.
        m_Work.postEffect.ResetPreset();
    }
}

bool CGameActionScene::WaitPlayerSetup(Vyxlib::CTask*) {
    return m_Work.playerCtrl.UpdateSetupStep();
}

void CGameActionScene::CollectCutinSets() {
    CCutinSetList& list = m_CutinSets;
    // 1: the stage's event records of kind 24 name a set in their first generic value.
    const CEventCtrl& events = m_Work.eventCtrl;
    for (std::int32_t i = 0; i < events.GetAreaCapacity(); ++i) {
        if (const CEventArea* area = events.GetArea(i); area != nullptr && area->GetType() == kCutinSetEvent) {
            list.AddEventRecord(area->GetGeneric(0));
        }
    }
    // 2: the leader's two dresses.
    const GameWork& game = GetGameWork();
    auto addDresses = [&list, &game](std::int32_t chara) {
        if (chara >= 0 && chara < kCharaRecordCount) {
            for (const std::int32_t costume : game.chara[chara].dress.costume) {
                list.AddDress(costume);
            }
        }
    };
    addDresses(GetPlayWork().party[0]);
    // 3: the playable characters the placement puts on the stage (a group gives its members), with their
    // saved dresses; 4: a record of kind 18 brings set 44.
    bool kind18 = false;
    for (std::int32_t c = 0; c < CPlacementData::kCategoryCount; ++c) {
        for (std::int32_t b = 0; b < CPlacementData::kBlockCount; ++b) {
            const CDataCast* block = m_Work.placement.GetCast(c, b);
            const std::int32_t count = block != nullptr ? block->GetRecordNum() : 0;
            for (std::int32_t i = 0; i < count; ++i) {
                PlacementRecord record;
                if (!block->GetData(&record, i)) {
                    continue;
                }
                kind18 = kind18 || record.head.kind == kCutinSet44Kind;
                if (c != 0) {
                    continue;
                }
                if (record.head.kind == kPlacementGroupKind) {
                    for (const stGroupMember& member : record.group.Member) {
                        if (member.kind >= 0 && list.AddPlacementChara(member.kind)) {
                            addDresses(member.kind);
                        }
                    }
                } else if (list.AddPlacementChara(static_cast<std::int32_t>(record.head.kind))) {
                    addDresses(static_cast<std::int32_t>(record.head.kind));
                }
            }
        }
    }
    if (kind18) {
        list.Add(44);
    }
}

bool CGameActionScene::RequestCutinSets() {
    CollectCutinSets();
    m_Loaded.cutinSetCount = 0;
    for (std::int32_t i = 0; i < m_CutinSets.GetCount(); ++i) {
        const std::int32_t set = m_CutinSets.Get(i);
        RequestFile(CutinSetFileId(set));
        m_Loaded.cutinSets[m_Loaded.cutinSetCount++] = set;
    }
    return true;
}

void CCutinSetList::Refuse(const char* what, std::int32_t value) {
    if (!m_refused) {
        m_refused = true;
        DebugPrint("CGameActionScene::RequestCutinSets: %s %d past its cap refused\n", what, value);
    }
}

void CCutinSetList::Add(std::int32_t set) {
    if (std::find(m_sets, m_sets + m_count, set) != m_sets + m_count) {
        return;
    }
    if (m_count >= kCutinSetCap) {
        Refuse("set", set);
        return;
    }
    m_sets[m_count++] = set;
}

void CCutinSetList::AddEventRecord(std::int32_t setField) {
    if (m_eventRecords >= kCutinEventRecordCap) {
        Refuse("event record of set", setField);
        return;
    }
    ++m_eventRecords;
    Add(std::max(setField - 1, 0));
}

void CCutinSetList::AddDress(std::int32_t dressId) {
    switch (dressId % 290) {
    case 97:
        Add(12);
        break;
    case 101:
        Add(14);
        break;
    case 102:
        Add(13);
        break;
    default:
        break;
    }
}

bool CCutinSetList::AddPlacementChara(std::int32_t chara) {
    if (chara < 0 || chara >= kPlayableCount ||
        std::find(m_charas, m_charas + m_charaCount, chara) != m_charas + m_charaCount) {
        return false;
    }
    if (m_charaCount >= kCutinCharaCap) {
        Refuse("character", chara);
        return false;
    }
    m_charas[m_charaCount++] = chara;
    return true;
}

void MergeCastPoolCounts(const std::int32_t player[kCastPoolCount], const std::int32_t enemy[kCastPoolCount],
                         std::int32_t out[kCastPoolCount]) {
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        out[k] = player[k] + enemy[k];
        if (out[k] != 0 && GetCastPoolKind(static_cast<CAST_POOL>(k)) == nullptr) {
            DebugPrint("CGameActionScene::CreateCasts: pool kind %d has no class; its %d casts dropped\n", k,
                       out[k]);
            out[k] = 0;
        }
    }
}

void CGameActionScene::FreeLoad() {
    const std::int32_t stageNumber = GetPlayWork().stageNumber;
    m_files->FreeData(StageFileA(stageNumber));
    m_files->FreeData(StageFileB(stageNumber));
    m_files->FreeData(StageFileC(stageNumber));
    // Exactly the cut-in sets this load requested.
    for (std::int32_t i = 0; i < m_Loaded.cutinSetCount; ++i) {
        m_files->FreeData(CutinSetFileId(m_Loaded.cutinSets[i]));
    }
    m_Loaded.cutinSetCount = 0;
    if (m_PlacementFileId >= 0) {
        m_files->FreeData(m_PlacementFileId);
    }
    if (m_RouteGraphFileId >= 0) {
        m_files->FreeData(m_RouteGraphFileId);
    }
    m_files->FreeData(kBarrierModels);
    // The party's action data lets go of its files first; the files go with the party's sets.
    ReleasePartyScripts(GetPlayWork().party);
    m_files->FreeData(kActionParamFile);
    // The effect lists, which the effect loader frees once it lands.
    m_files->FreeData(kEffectList);
    m_files->FreeData(kEffectList2);
    for (const FileId id : kFreedFixedFiles) {
        if (id == kHudLastFile) {
            for (std::int32_t& party : m_Loaded.partyFiles) {
                if (party >= 0) {
                    m_files->FreeData(party);
                }
                party = -1;
            }
        }
        m_files->FreeData(id);
    }
    for (const std::int32_t bank : kFirstBanks) {
        if (CDefSound::IsBankRegistered(bank)) {
            CDefSound::ReleaseBank(bank);
        }
    }
    for (const std::int32_t bank : {7, 6, 8}) {
        if (CDefSound::IsBankRegistered(bank)) {
            CDefSound::ReleaseBank(bank);
        }
    }
}

void CGameActionScene::StartPlay(Vyxlib::CTask* host) {
    StartSound();
    m_Work.castThreadCtrl.ResetRegist();
    // The area's placed enemies, until the area events place them as the player comes.
    if (m_Work.enemyCtrl.GetNum() == 0) {
        AppearPlacedEnemies(m_Work.enemyCtrl, m_Work.placement, 0);
    }
    const PlayWork& play = GetPlayWork();
    m_PrevPhase = m_Phase;
    if (IsPlainStoryMission() && play.entryMode != 1 && play.playMode == 0) {
        m_PrevPhase = PLAY_PHASE_UPDATE;
    }
    const bool retry = play.entryMode == 1 || IsPlainStoryMission();
    const std::int32_t first = retry ? PLAY_PHASE_START : PLAY_PHASE_STAGE_INTRO;
    const std::int32_t previous = m_PrevPhase;
    SetPhase(first);
    m_PrevPhase = previous;
    SetupEnvSound();
    // From now on the host's sync walk reaches the scene.
    if (host != nullptr) {
        host->m_sync = 1;
    }
}

void CGameActionScene::RequestDefaultCamera() {
    m_Work.cameraCtrl.RequestDefaultCamera(false);
}

bool CGameActionScene::CheckMissionEventTrigger() {
    if ((GetSceneFlags() & kSceneTriggerFound) == 0 || m_eventPlayer == nullptr) {
        return false;
    }
    const CEventArea* area = m_Work.eventCtrl.GetType33Area();
    if (area == nullptr) {
        return false;
    }
    // The event stands at the area's marker when it has one, else at the area.
    std::int32_t group = -1;
    Vector4 pos = area->GetPos();
    m_Work.eventCtrl.GetType33Target(&group, &pos);
    MissionTriggerContext context;
    const float at[4] = {pos.x, pos.y, pos.z, area->GetRot().y};
    std::copy(std::begin(at), std::end(at), std::begin(context.pos));
    context.player = GetLocalPlayer();
    // Party member 1 only when it is in play: the pool keeps its object either way.
    if (CActPlayable* partner = m_Work.playerCtrl.GetPlayable(1); partner != nullptr && partner->IsActive()) {
        context.partner = partner;
    }
    CharaBodyEntry bodies[kPlayersAndBossesMax];
    std::int32_t count = 0;
    m_Work.enemyCtrl.ListPlayersAndBosses(bodies, &count);
    for (std::int32_t i = 0; i < count && context.enemyNum < MissionTriggerContext::kEnemyMax; ++i) {
        context.enemies[context.enemyNum++] = bodies[i].chara;
    }
    return m_eventPlayer->TryStart(context);
}

bool CGameActionScene::StepType33Event() {
    if ((m_Work.eventCtrl.GetFlags() & kEvType33) == 0) {
        return false;
    }
    std::int32_t music = -1;
    if (m_eventPlayer != nullptr && m_eventPlayer->TakeFinished(&music)) {
        if (music >= 0) {
            m_BgmHandle = music;
        }
        m_Work.eventCtrl.ClearType33();
        m_Work.eventCtrl.SetType22Pending(CMissionCtrl::GetCurrentStoryValue());
        const std::int32_t next = CMissionCtrl::GetCurrentStoryIndex() + 1;
        if (next < CMissionCtrl::GetStoryCount()) {
            CMissionCtrl::SetCurrentStoryIndex(next);
        }
        m_Hud->ShowMissionCall(GetPlayWork().party[0], false);
        return true;
    }
    if (!(m_eventPlayer != nullptr && m_eventPlayer->IsActive()) && !CheckMissionEventTrigger()) {
        m_Work.eventCtrl.ClearType33();
    }
    return false;
}

void CGameActionScene::SetTrainingMode(bool on) {
    m_TrainingMode = on ? 1 : 0;
    if (on) {
        m_Work.eventCtrl.SetFlags(kEvAppearBlocked);
    } else {
        m_Work.eventCtrl.ClearFlags(kEvAppearBlocked);
    }
}

// The mission record's type field is not read yet: every mission takes the road with the mission title.
bool IsPlainStoryMission() {
    return false;
}

void CGameActionScene::SetPhase(std::int32_t phase) {
    ChangePhase(phase);
}

void CGameActionScene::ChangePhase(std::int32_t phase) {
    if (phase < 0 || phase >= PLAY_PHASE_COUNT) {
        return;
    }
    m_PrevPhase = m_Phase;
    m_Phase = phase;
    m_PhaseFunc = kPhaseTable[phase];
    m_PhaseTimer = 0.0f;
    m_PhaseStep = 0;
    if (phase == PLAY_PHASE_MISSION_CLEAR || phase == PLAY_PHASE_MISSION_FAILED) {
        m_Hud->SetVisiblePreset(7);
    }
    // In play the characters stay lit alike whichever way the play camera turns.
    if (phase == PLAY_PHASE_UPDATE) {
        GlobalLight::SetLightFollowCamera(m_Work.cameraCtrl.GetCamera(), false);
    }
    DebugPrint("CGameActionScene::SetPhase %d %s\n", phase, kPhaseNames[phase]);
}

bool CGameActionScene::SceneRestart(Vyxlib::CTask*) {
    ChangePhase(CMissionCtrl::GetCurrentStoryKind() == 6 ? PLAY_PHASE_GROUP_APPEAR : PLAY_PHASE_UPDATE);
    UpdateObjects();
    return true;
}

bool CGameActionScene::SceneEventStart(Vyxlib::CTask*) {
    m_Work.eventCtrl.SetMainPlay();
    if (IsPlainStoryMission()) {
        m_Work.eventCtrl.SetupFieldSwitches();
        m_Hud->EnableActionUi();
        RequestDefaultCamera();
        m_Work.talk.SetHalted(false);
        ChangePhase(PLAY_PHASE_UPDATE);
    } else if (m_PhaseStep == 0) {
        m_PhaseStep = 1;
    } else if (!m_Hud->IsMissionTitleActive() && m_Hud->GetMissionCallCount() < 1) {
        ChangePhase(PLAY_PHASE_HUD_ON);
    }
    UpdateObjects();
    return true;
}

bool CGameActionScene::SceneHudOn(Vyxlib::CTask*) {
    SetupStageForces(m_Work.eventCtrl);
    UpdateObjects();
    m_Work.eventCtrl.SetupFieldSwitches();
    m_Hud->EnableActionUi();
    m_Hud->SetVisiblePreset(0);
    if (GetPlayWork().entryMode != 1) {
        m_Work.talk.Activate(0);
    }
    // A retry starts no talk of its own, but a group's talk held for this start would never step.
    m_Work.talk.SetHalted(false);
    ChangePhase(PLAY_PHASE_UPDATE);
    return true;
}

bool CGameActionScene::SceneUpdate(Vyxlib::CTask*) {
    IActionHud& hud = *m_Hud;
    // 1: while paused only the HUD moves; the stage runs once more while the snapshot outlives the menu.
    if (IsPauseOpen()) {
        hud.UpdateActionUi(RawFactor());
        m_Work.talk.Update();
        hud.Update(1.0f);
        if (hud.IsPartVisible(kHudPauseMenu) && !hud.IsPauseMenuOpen() && hud.IsPauseOverlayShown()) {
            UpdateObjects();
        }
        return true;
    }
    // 2: a retire has cleared the stay flag behind black.
    const bool stay = hud.IsTalkAllowed() || IsPlainStoryMission();
    if (!stay) {
        SetSceneFlag(kSceneRetire);
    }
    // 4.
    UpdateObjects();
    if (IsPauseOpen()) {
        return true;
    }
    // 5.
    if (!hud.IsMissionTitleActive() && hud.GetMissionCallCount() < 1) {
        UpdateMissionState();
    }
    // 6: the first signal that holds changes the phase.
    if (m_Phase == PLAY_PHASE_UPDATE) {
        PlaySignals signals = ReadPlaySignals();
        signals.type33Story = StepType33Event();
        const std::int32_t next = ChoosePlayBranch(signals);
        if (next >= 0) {
            TakePlaySignal(next);
            ChangePhase(next);
        }
    }
    // 7: a type-28 event announces the next flow entry: its sets load in the background.
    if ((m_Work.eventCtrl.GetFlags() & kEvType28) != 0) {
        PrepareNextCharaSet();
    }
    // 8: false ends the scene after a retire.
    return stay;
}

CGameActionScene::PlaySignals CGameActionScene::ReadPlaySignals() const {
    PlaySignals signals;
    // The production waits for the talk's countdown; phase 13 consumes its run-out, so the request it
    // arms again at its end waits for the next one.
    signals.charaProduction = GetPlayWork().charaProductionRequest != 0 && m_ProductionCountdownDone != 0;
    signals.popup = IsMissionPopupActive();
    signals.goal = (m_Work.eventCtrl.GetFlags() & kEvGoal) != 0;
    signals.type23 = (m_Work.eventCtrl.GetFlags() & kEvType23) != 0;
    signals.type21 = (m_Work.eventCtrl.GetFlags() & kEvType21) != 0;
    const CActPlayable* player = GetLocalPlayer();
    signals.playerEvent = player != nullptr && player->IsState(kPlayerTransformRequest);
    signals.cutinQueued = m_Work.cutinField.HasCutinRequest();
    signals.cutinAfterChangeBg = m_Work.cutinField.HasCutinAfterChangeBg();
    signals.changeBgAfterCutin = m_Work.cutinField.HasChangeBgAfterCutin();
    return signals;
}

void CGameActionScene::TakePlaySignal(std::int32_t phase) {
    // A type-21 area raises its signal every frame the player stands in it: taken here, the area leaves
    // play, or the interlude's end would come straight back to it.
    if (phase == PLAY_PHASE_RELOAD_EFFECT) {
        m_Work.eventCtrl.ClearType21();
    }
}

std::int32_t CGameActionScene::ChoosePlayBranch(const PlaySignals& signals) {
    const struct {
        bool on;
        std::int32_t phase;
    } branches[] = {
        {signals.charaProduction, PLAY_PHASE_CHARA_PRODUCTION},
        {signals.popup, PLAY_PHASE_POPUP},
        {signals.goal, PLAY_PHASE_EVENT_CHECK},
        {signals.type23, PLAY_PHASE_SWAP_AREA},
        {signals.type21, PLAY_PHASE_RELOAD_EFFECT},
        {signals.playerEvent, PLAY_PHASE_PLAYER_EVENT},
        {signals.cutinQueued, PLAY_PHASE_CUTIN},
        {signals.cutinAfterChangeBg, PLAY_PHASE_CUTIN_AFTER_CHANGE_BG},
        {signals.changeBgAfterCutin, PLAY_PHASE_CHANGE_BG_AFTER_CUTIN},
        {signals.type33Story, PLAY_PHASE_EVENT_START},
    };
    for (const auto& branch : branches) {
        if (branch.on) {
            return branch.phase;
        }
    }
    return -1;
}

void CGameActionScene::UpdateMissionState() {
    const std::int32_t result = CMissionCtrl::UpdateMission(ScaledFactor());
    const std::int32_t phase = m_Phase;
    switch (result) {
    case kMissionCleared:
        ChangePhase(PLAY_PHASE_MISSION_CLEAR);
        break;
    case kMissionFailed:
    case kMissionPlayerDown:
    case 4:
        m_Hud->ShowMissionCall2();
        ChangePhase(PLAY_PHASE_MISSION_FAILED);
        GetPlayWork().flagBits |= kPlayFlagResultDecided;
        break;
    default:
        break;
    }
    if (m_Phase != phase) {
        m_ZoneMarkers.Clear(m_ZoneLinks);
    }
    // 5: a phase change takes the characters' gauges away.
    if (m_Phase != phase && !IsPlainStoryMission()) {
        m_Hud->ResetActionUiChildren();
        m_Work.itemCtrl.VanishAll();
    }
    PauseEnvSoundForCutin();
}

bool CGameActionScene::HandOver(std::int32_t phase) {
    ChangePhase(phase);
    UpdateObjects();
    return true;
}

void CGameActionScene::FinishMission() {
    // Step 10's bookkeeping: the flow moves on and the clear is recorded where the production ends.
    CMissionCtrl::SetCurrentStoryIndex(CMissionCtrl::GetCurrentStoryIndex() + 1);
    GetPlayWork().missionCleared = 1;
    // The result books what the won battle leaves: the clear and its time in frames.
    ProfileWork& profile = GetProfileWork();
    profile.cleared = 1;
    profile.totalA = static_cast<std::uint32_t>(std::max(0.0f, CMissionCtrl::GetElapsed()));
}

bool CGameActionScene::IsStoryMission() {
    return sMsnWrk.category == 0;
}

bool CGameActionScene::IsNormalClear() {
    return !IsStoryMission() && !CMissionCtrl::IsSpecialRuleMission();
}

void CGameActionScene::EndSlowMotion() {
    m_SlowMotion = 0;
    Vyxlib::SetGameSpeed(1.0f);
}

bool CGameActionScene::SceneMissionClear(Vyxlib::CTask*) {
    PlayWork& play = GetPlayWork();
    const bool normal = IsNormalClear();
    switch (m_PhaseStep) {
    case 0:
        // Slow motion for the clear.
        m_SlowMotion = 1;
        Vyxlib::SetGameSpeed(kClearSlowSpeed);
        m_PhaseTimer = 0.0f;
        if (normal) {
            if (CMissionCtrl::HasSpecialTarget()) {
                CriLib::CSound::PlayDefault(static_cast<SoundId>(kClearSound), 1.0f, 0);
                m_PhaseTimer = IsCutinRunning() ? 210.0f : 120.0f;
                EndSlowMotion();
            }
        } else {
            ScreenFade::RaiseFade(0, 120.0f, 1.0f, kFadeWhite, true);
        }
        play.flagBits |= kPlayFlagResultDecided;
        m_PhaseStep = 1;
        break;
    case 1:
        // Raw time: the wait ignores the slow motion.
        m_PhaseTimer += RawFactor();
        if (m_PhaseTimer >= kClearHoldRaw) {
            m_PhaseTimer = 0.0f;
            if (!normal) {
                m_Hud->SetVisiblePreset(7);
                m_PhaseStep = 4;
            } else if (CMissionCtrl::HasSpecialTarget()) {
                m_PhaseStep = 2;
            } else {
                m_Hud->ShowMissionCallStart(true);
                m_PhaseStep = 3;
            }
        }
        break;
    case 2:
        if (!IsCutinRunning()) {
            m_Hud->ShowMissionCallStart(!CMissionCtrl::HasSpecialTarget());
            m_Hud->SetVisiblePreset(7);
            m_PhaseTimer = 0.0f;
            m_PhaseStep = 3;
        }
        UpdateObjects();
        return true;
    case 3:
        // Once the voices and the mission call are over, 30 more frames.
        if (!CDefSound::IsPlayVoice() && m_Hud->GetMissionCallCount() < 1) {
            m_PhaseTimer += RawFactor();
        }
        if (m_PhaseTimer >= 30.0f) {
            EndSlowMotion();
            m_PhaseTimer = 0.0f;
            m_PhaseStep = 4;
        }
        break;
    case 4: {
        if (IsCutinRunning()) {
            UpdateObjects();
            return true;
        }
        m_Hud->SetVisiblePreset(7);
        m_PhaseTimer += ScaledFactor();
        if (!normal) {
            if (m_PhaseTimer >= 120.0f) {
                CDefSound::StopSoundExcept({});
                m_PhaseStep = 10;
            }
            UpdateObjects();
            return true;
        }
        // The victory talk, when there is one, plays before the wipe.
        m_Work.talk.Activate(2);
        m_PhaseStep = 5;
        [[fallthrough]];
    }
    case 5: {
        // No talk of the end (or it has ended): the wipe opens and the stage goes quiet.
        if (!m_Work.talk.IsTalking()) {
            const ActionStageUiHooks& ui = GetActionStageUiHooks();
            if (ui.openWipe != nullptr) {
                ui.openWipe();
            }
            CDefSound::StopSoundExcept({});
            m_PhaseStep = 7;
        }
        UpdateObjects();
        return true;
    }
    case 7:
        // The win pose needs a player; without one the mission still ends as cleared.
        FinishMission();
        UpdateObjects();
        return false;
    case 9:
        if (PressedConfirm()) {
            CriLib::CSound::PlayDefault(static_cast<SoundId>(kConfirmSound), 1.0f, 0);
            ScreenFade::RaiseFade(0, 30.0f, 1.0f, 0, true);
            m_PhaseStep = 10;
        }
        break;
    case 10:
        if ((ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0) {
            FinishMission();
            UpdateObjects();
            return false;
        }
        break;
    default:
        m_PhaseStep = 7;
        break;
    }
    UpdateObjects();
    return true;
}

bool CGameActionScene::SceneMissionFailed(Vyxlib::CTask*) {
    UpdateObjects();
    m_Hud->SetVisiblePreset(7);
    if ((GetSceneFlags() & kSceneFailureStarted) == 0) {
        m_PhaseTimer = 0.0f;
        m_PhaseStep = 0;
        SetSceneFlag(kSceneFailureStarted);
    }
    const ActionStageUiHooks& ui = GetActionStageUiHooks();
    if (m_PhaseStep == 0) {
        m_PhaseTimer += ScaledFactor();
        const bool busy = CDefSound::IsPlayVoice() || m_Hud->IsMissionTitleActive() ||
                          m_Hud->GetMissionCallCount() >= 1;
        if (busy && m_PhaseTimer < kFailureWaitCap) {
            return true;
        }
        if (ui.openFailure != nullptr) {
            ui.openFailure();
        }
        m_PhaseStep = 1;
        return true;
    }
    // Without a wipe there is nothing to wait for.
    return !(ui.isWipeCovering == nullptr || ui.isWipeCovering());
}

bool CGameActionScene::SceneEventCheck(Vyxlib::CTask*) {
    m_Work.eventCtrl.ClearGoal();
    if (CMissionCtrl::IsLastStoryStep()) {
        ChangePhase(PLAY_PHASE_UPDATE);
    } else {
        CMissionCtrl::SetCurrentStoryIndex(CMissionCtrl::GetCurrentStoryIndex() + 1);
        const std::int32_t kind = CMissionCtrl::GetCurrentStoryKind();
        ChangePhase(kind == 2 ? PLAY_PHASE_RELOAD_EFFECT
                              : (kind == 6 ? PLAY_PHASE_GROUP_APPEAR : PLAY_PHASE_UPDATE));
    }
    UpdateObjects();
    return true;
}

bool CGameActionScene::SceneEnemyAppear(Vyxlib::CTask*) {
    // No phase leads here; it runs no update of its own.
    ChangePhase(PLAY_PHASE_START);
    return true;
}


