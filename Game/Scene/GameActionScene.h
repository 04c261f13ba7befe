#pragma once
// The scene a mission is played in. It owns the stage's controllers by composition, loads the stage in
// numbered steps (one per call), plays the mission as a machine of play phases and, each frame, drives
// the controllers in a fixed order on the update worker (UpdateObjects), hands their state to the draw
// side in the sync walk (Sync) and draws the frame on the render worker (Draw). It lives inside its
// host task (TActionScene) and is the stage the mission rules ask about.

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/EffectLoader.h"
#include "Engine/File/ShaderParamBinBank.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Global/HitStopCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Obj/Attack/AtkHitCtrl.h"
#include "Game/Obj/Attack/BulletCtrl.h"
#include "Game/Obj/Brain/RouteGraph.h"
#include "Game/Obj/Battle/EnemyWaveCtrl.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Field/FieldEffectCtrl.h"
#include "Game/Obj/Field/FieldEffectPort.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Placement/Path.h"
#include "Game/Placement/PlacementFile.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/ActionStageSeams.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Scene/StageEventLinks.h"
#include "Game/Scene/StageIntro.h"
#include "Game/Scene/ZoneMarkers.h"
#include "Game/Sound/ActTalkManager.h"
#include "Game/Sound/EnvSoundCtrl.h"
#include "GameRender/GamePostEffect.h"

#include <atomic>
#include <cstdint>

class CActPlayable;
namespace Vyxlib {
class CTask;
}

enum PLAY_PHASE : std::int32_t {
    PLAY_PHASE_STAGE_INTRO = 0,
    PLAY_PHASE_START = 1,
    PLAY_PHASE_RESTART = 2,
    PLAY_PHASE_EVENT_START = 3,
    PLAY_PHASE_HUD_ON = 4,
    PLAY_PHASE_UPDATE = 5,
    PLAY_PHASE_PLAYER_EVENT = 6,
    PLAY_PHASE_MISSION_CLEAR = 7,
    PLAY_PHASE_MISSION_FAILED = 8,
    PLAY_PHASE_EVENT_CHECK = 9,
    PLAY_PHASE_GROUP_APPEAR = 10,
    PLAY_PHASE_RELOAD_EFFECT = 11,
    PLAY_PHASE_SWAP_AREA = 12,
    PLAY_PHASE_CHARA_PRODUCTION = 13,
    PLAY_PHASE_ENEMY_APPEAR = 14,
    PLAY_PHASE_CUTIN = 15,
    PLAY_PHASE_WAIT_CHARA = 16,
    PLAY_PHASE_CUTIN_AFTER_CHANGE_BG = 17,
    PLAY_PHASE_CHANGE_BG_AFTER_CUTIN = 18,
    PLAY_PHASE_POPUP = 19,
    PLAY_PHASE_COUNT = 20,
};

// The sound bank of the stage's talks and calls, stopped when a production takes the control.
inline constexpr std::int32_t kStageTalkBank = 117;
// m_SceneFlags bits.
inline constexpr std::uint32_t kSceneRebuilding = 0x1;
// An area swap's own bits: the stage number changed, the party leader changed, the party kept.
inline constexpr std::uint32_t kSceneStageChanged = 0x2;
inline constexpr std::uint32_t kSceneLeaderChanged = 0x4;
inline constexpr std::uint32_t kSceneSwapMark = 0x8;
inline constexpr std::uint32_t kSceneStoryDue = 0x10;
inline constexpr std::uint32_t kSceneStoryDone = 0x20;
inline constexpr std::uint32_t kSceneCharaSetLoading = 0x40;
inline constexpr std::uint32_t kSceneRetire = 0x80;
inline constexpr std::uint32_t kSceneFailureStarted = 0x100;
inline constexpr std::uint32_t kSceneTriggerFound = 0x400;

inline constexpr std::int32_t kLoadStepDone = 22;
inline constexpr std::int32_t kLoadPriority = 7;
inline constexpr std::int32_t kCutinSetCap = 64;
inline constexpr std::int32_t kCutinEventRecordCap = 32;
inline constexpr std::int32_t kCutinPlacementBlockCap = 16;
inline constexpr std::int32_t kCutinCharaCap = 16;
inline constexpr std::uint64_t kEffectHeapSize = 0x400000;
inline constexpr std::uint32_t kPlayFlagResultDecided = 0x200;
// A playable character's two character files, its standing pictures (the pause menu's status page
// shows them); only the characters of the select have them.
inline constexpr FileId kCharaFileBases[2] = {568, 517};
inline constexpr std::int32_t kCharasWithFiles = 40;

// The composed member block: the stage's controllers, built in this order and destroyed in reverse.
struct CGameSceneWork {
    CActCastManager castManager;
    CCameraCtrl cameraCtrl;
    CFieldCtrl fieldCtrl;
    CAtkHitCtrl atkHitCtrl;
    CItemCtrl itemCtrl;
    CGimmickCtrl gimmickCtrl;
    CEffectCtrl effectCtrl;
    CEffectLoader effectLoader;
    CBulletCtrl bulletCtrl;
    CHitStopCtrl hitStopCtrl;
    CActCastThreadCtrl castThreadCtrl;
    CPlacementData placement;
    CGamePostEffect postEffect;
    CPlayerCtrl playerCtrl;
    CEnemyCtrl enemyCtrl;
    CEnvSoundCtrl envSound;
    CActTalkManager talk;
    CEventCtrl eventCtrl;
    // Bound at load step 3 from the stage's route-graph file; the enemies' brains walk it.
    CRouteGraph routeGraph;
    // The stage file's paths, bound after the load and published for the brains.
    CPath path;
    CutinField cutinField;
    EnemyWaveCtrl waves; // idle unless a versus wave mode sets it up
    // The stage's weather and background effects, over the effect controller and the shown camera.
    CFieldEffectCtrl fieldEffectCtrl;
    CFieldEffectPort fieldEffectPort;
    CFieldEffectCameraView fieldEffectView;
};

// What a frame's loads, sounds and requests a scene made: the cut-in sets and files of its load, so
// FreeLoad gives back exactly those.
struct SceneLoadRecord {
    std::int32_t cutinSets[kCutinSetCap]{};
    std::int32_t cutinSetCount = 0;
    std::int32_t partyFiles[2]{-1, -1}; // party member 0's character files (the standing pictures)
};

// The cut-in sets a load asks for, distinct, first occurrence kept, at most kCutinSetCap; each source
// kept within its own cap. A refusal logs once per list.
class CCutinSetList {
public:
    void Add(std::int32_t set);
    // A kind-24 event record's set field (field - 1, 0 when negative); past 32 records, refused.
    void AddEventRecord(std::int32_t setField);
    // A dress id's set (97: 12, 101: 14, 102: 13, after modulo 290); others give none.
    void AddDress(std::int32_t dressId);
    // A placement character below 70, once each; past 16 characters, refused. True when taken.
    bool AddPlacementChara(std::int32_t chara);

    std::int32_t GetCount() const { return m_count; }
    std::int32_t Get(std::int32_t i) const { return m_sets[i]; }

private:
    void Refuse(const char* what, std::int32_t value);

    std::int32_t m_sets[kCutinSetCap]{};
    std::int32_t m_count = 0;
    std::int32_t m_eventRecords = 0;
    std::int32_t m_charas[kCutinCharaCap]{};
    std::int32_t m_charaCount = 0;
    bool m_refused = false;
};

// A plain story mission of type 0 or 1.
bool IsPlainStoryMission();

// The pool counts of both controllers added pool by pool; a kind without a registered class is dropped
// with one log line (one refused kind would refuse every pool).
void MergeCastPoolCounts(const std::int32_t player[kCastPoolCount], const std::int32_t enemy[kCastPoolCount],
                         std::int32_t out[kCastPoolCount]);

// The environment sound's mode from a stage's 396-byte shader-parameter block: its f32 at byte 252,
// truncated, NaN as 0, clamped to 0..3.
std::uint32_t EnvSoundModeOf(const std::uint8_t* shaderParam);

// The field-effect table file's records (a u32 count, then 4-byte records): the count, 0 with one log
// line when it passes the file.
std::uint32_t FieldEffectCountOf(const std::uint8_t* file, std::uint64_t size);
inline constexpr std::uint32_t kFieldEffectRecordSize = 4;
// A stage number's weather kind in the table's records (its first u32); 0 past the table.
std::int32_t StageWeatherOf(const std::uint8_t* records, std::uint32_t count, std::int32_t stageNumber);

class CGameActionScene : public IMissionStage {
public:
    using PhaseFunc = bool (CGameActionScene::*)(Vyxlib::CTask* host);

    CGameActionScene();
    ~CGameActionScene() override;
    CGameActionScene(const CGameActionScene&) = delete;
    CGameActionScene& operator=(const CGameActionScene&) = delete;

    virtual void Init();
    virtual void Exit();
    // Update worker: the current phase; true while the mission plays, false once it has ended.
    virtual bool Update(Vyxlib::CTask* host);
    // Main thread, in the sync walk: update state to the draw side.
    virtual void Sync();
    // Render worker: reads only what Sync handed over.
    virtual void Draw();
    virtual void DrawCastPass();
    // Update worker: one load step per call; true once loaded (each later call starts play again).
    virtual bool Load(Vyxlib::CTask* host);
    virtual void FreeLoad();

    // The phase operations, in table order.
    virtual bool SceneStageIntro(Vyxlib::CTask* host);
    virtual bool SceneStart(Vyxlib::CTask* host);
    virtual bool SceneRestart(Vyxlib::CTask* host);
    virtual bool SceneEventStart(Vyxlib::CTask* host);
    virtual bool SceneHudOn(Vyxlib::CTask* host);
    virtual bool SceneUpdate(Vyxlib::CTask* host);
    virtual bool ScenePlayerEvent(Vyxlib::CTask* host);
    virtual bool SceneWaitChara(Vyxlib::CTask* host);
    virtual bool SceneMissionClear(Vyxlib::CTask* host);
    virtual bool SceneMissionFailed(Vyxlib::CTask* host);
    virtual bool SceneEventCheck(Vyxlib::CTask* host);
    virtual bool SceneGroupAppear(Vyxlib::CTask* host);
    virtual bool SceneReloadEffect(Vyxlib::CTask* host);
    virtual bool SceneSwapArea(Vyxlib::CTask* host);
    virtual bool SceneCharaProduction(Vyxlib::CTask* host);
    virtual bool SceneEnemyAppear(Vyxlib::CTask* host);
    virtual bool SceneCutin(Vyxlib::CTask* host);
    virtual bool SceneCutinAfterChangeBg(Vyxlib::CTask* host);
    virtual bool SceneChangeBgAfterCutin(Vyxlib::CTask* host);
    virtual bool ScenePopup(Vyxlib::CTask* host);

    virtual void AfterLoad(Vyxlib::CTask* host);
    virtual void StartPlay(Vyxlib::CTask* host);
    virtual void StartSound();
    virtual void CreateCasts();
    virtual void CreatePlayer();
    // Party member `member`'s start: the stage's start base (`*pos` when it has none) with the member
    // behind the leader, `*rot` the start direction; with `placePath`, the leader's nearest stage path,
    // whose index is returned (-1: none).
    virtual std::int32_t GetStartPosition(Vector4* pos, Vector4* rot, std::int32_t member, bool placePath);
    // After a group came in: the party at the group's start point (the leader's place without one).
    virtual void PlacePartyAtGroupStart();
    virtual void SetupCameraTarget();
    // The stage number's preset: the post effect's set and the areas it tests.
    void SetupStageLook();
    virtual void SetupFieldEffectTable(bool immediate);
    // The background effects of the stage file's effect block, bound and their records made.
    void SetupFieldEffects();
    // Block 0 of a category of the current field's stage file; empty when it is not loaded.
    PlacementBlockSpan StageFileBlock(std::int32_t category);
    // The stage file's paths bound and published; unbound before the stage file goes.
    void BindPath();
    void UnbindPath();
    virtual bool WaitPlayerSetup(Vyxlib::CTask* host);
    virtual void UpdateObjects();
    // The stage intro's frame: cameras, field, hit stop, the registry's move and the HUD; no character
    // logic.
    void UpdateIntroObjects();
    virtual void UpdateCharacters(Vyxlib::CCamera* camera);
    // Zone mode and the boss groups' markers, a step of the object update.
    void UpdateZoneMarkers();
    const CZoneMarkers& ZoneMarkers() const { return m_ZoneMarkers; }
    virtual void UpdateExtra() {}
    virtual bool RequestCharaSets(Vyxlib::CTask* host);
    // Load step 3: the loaded route-graph file's graph, handed to the enemies' brains.
    void BindRouteGraph();
    virtual void UpdateMissionState();
    virtual void RequestDefaultCamera();
    virtual bool CheckMissionEventTrigger();
    // Before the next flow entry: the character sets (and the stage files) it needs start loading.
    void PrepareNextCharaSet();
    void PreloadNextStage();
    // A fired type-33 area: starts its story event, and once the event has finished moves the mission to
    // its next story record; true then (the phase of the mission's start follows).
    bool StepType33Event();
    virtual void SetTrainingMode(bool on);

    // What the hub of play (phase 5) branches on, in its order of priority: the character production,
    // the common pop-up, the event controller's goal, type-23 and type-21 events, the player's
    // transformation, the cut-in queue's three kinds of request and a story event of type 33.
    struct PlaySignals {
        bool charaProduction = false;
        bool popup = false;
        bool goal = false;
        bool type23 = false;
        bool type21 = false;
        bool playerEvent = false;
        bool cutinQueued = false;
        bool cutinAfterChangeBg = false;
        bool changeBgAfterCutin = false;
        bool type33Story = false;
    };
    // The neighbours' state as the hub reads it; the event controller, player and cut-ins add theirs.
    virtual PlaySignals ReadPlaySignals() const;
    // The phase of the first signal that holds, -1 for none.
    static std::int32_t ChoosePlayBranch(const PlaySignals& signals);
    // The hub hands play to `phase`: the signal that chose it is taken.
    void TakePlaySignal(std::int32_t phase);

    // A mission of the story list, and a clear with the normal production (neither story nor special
    // rules).
    static bool IsStoryMission();
    static bool IsNormalClear();

    void SetPhase(std::int32_t phase);
    // The background change of a cut-in run on the caller's step counter (from 0): the field first,
    // then the queued cut-in, or the cut-in first; true once finished.
    bool FuncCutinAfterChangeBg(Vyxlib::CTask* host, std::uint32_t* step);
    bool FuncChangeBgAfterCutin(Vyxlib::CTask* host, std::uint32_t* step);
    // The mission's current area (the placement block of its enemies and events) and the areas entered
    // since the load.
    std::int32_t GetStageIndex() const { return m_StageIndex; }
    std::int32_t GetAreaCount() const { return m_AreaCount; }
    // The stage number the mission plays at stage index `index`: its information record's stage, the
    // current one when it names none.
    static std::int32_t StageNumberOfIndex(std::int32_t index, std::int32_t current);
    bool RequestCutinSets();
    // Adds the sets of the stage's kind-24 events, the leader's dresses, the placed playable characters'
    // dresses and set 44 for a kind-18 record.
    void CollectCutinSets();
    // The list RequestCutinSets requests; the neighbours' event records, dresses and placement feed it.
    CCutinSetList& CutinSets() { return m_CutinSets; }
    std::uint32_t GetEnvSoundMode() const { return m_EnvSoundMode; }
    std::uint32_t GetFieldEffectCount() const { return m_FieldEffectCount; }
    // The load ended without a player: party member 0 has no character data.
    bool IsLoadFailed() const { return m_LoadFailed != 0; }

    // Tests script the file services; the default is the load manager and the resource records.
    // Borrows the shader-parameter bank the stage reads its environment sound's mode from (null: none).
    void SetShaderBank(const CShaderParamBinBank* bank) { m_ShaderBank = bank; }
    IStageFiles& StageFiles() { return *m_files; }
    void SetStageFiles(IStageFiles* files) {
        m_files = files != nullptr ? files : &GetDefaultStageFiles();
        m_Work.gimmickCtrl.SetStageFiles(m_files);
    }

    std::int32_t GetPhase() const { return m_Phase; }
    std::int32_t GetPrevPhase() const { return m_PrevPhase; }
    std::uint32_t GetPhaseStep() const { return m_PhaseStep; }
    float GetPhaseTimer() const { return m_PhaseTimer; }
    std::int32_t GetLoadStep() const { return m_LoadStep; }
    std::int32_t GetPlacementFileId() const { return m_PlacementFileId; }
    std::int32_t GetTriggerIndex() const { return m_TriggerIndex; }
    std::uint32_t GetSceneFlags() const { return m_SceneFlags.load(std::memory_order_relaxed); }
    void SetSceneFlag(std::uint32_t bits) { m_SceneFlags.fetch_or(bits, std::memory_order_relaxed); }
    void ClearSceneFlag(std::uint32_t bits) { m_SceneFlags.fetch_and(~bits, std::memory_order_relaxed); }
    bool IsTrainingMode() const { return m_TrainingMode != 0; }
    const SceneLoadRecord& GetLoadRecord() const { return m_Loaded; }
    CGameSceneWork& Work() { return m_Work; }
    // The battle HUD the scene made for itself (the null HUD when the UI registered none).
    IActionHud& Hud() { return *m_Hud; }
    // The frames the render worker drew, for the tests that watch the draw side.
    std::uint32_t GetDrawnFrames() const { return m_DrawnFrames.load(std::memory_order_relaxed); }
    // A frame time the stage ran with last (dt of UpdateObjects).
    float GetLastFrameStep() const { return m_LastStep; }
    bool IsShortIntro() const { return m_Intro.shortIntro != 0; }
    bool GetSoundProduction() const { return m_SoundProduction != 0; }

    // IMissionStage: the placement's enemy entries, the event controller's groups, the enemy
    // controller's living and the player controller's first body (GameActionSceneMission.cpp).
    std::int32_t GetGroupCount() const override;
    std::int32_t GetEntryCount(std::int32_t group) const override;
    std::uint8_t GetEntryKind(std::int32_t group, std::int32_t entry) const override;
    std::uint8_t GetEntryChara(std::int32_t group, std::int32_t entry, std::int32_t slot) const override;
    bool IsRecordDone(std::int32_t group, std::int32_t entry) const override;
    void DisarmTransientEntries() override {}
    bool IsGoalReached() const override { return false; }
    std::int32_t GetAliveEnemyNum() const override { return m_Work.enemyCtrl.GetAliveEnemyNum(); }
    bool HasEventGroup(std::int32_t group) const override;
    std::int32_t GetControllerCount() const override;
    std::int32_t GetDefeatCount(std::int32_t kind) const override;
    bool HasActiveObjectOfKind(std::int32_t) const override { return false; }
    float GetFrameStep() const override { return m_LastStep; }
    bool IsTargetFlagSet() const override { return false; }
    bool HasPlayer() const override;
    float GetPlayerVitality() const override;
    bool CanContinue() const override;
    bool CanTakeOver() const override;

    // The phase table.
    static const PhaseFunc kPhaseTable[PLAY_PHASE_COUNT];

protected:
    // The player's transformation of phases 6 and 16 on the phase step (step 5: done, fading out).
    void StepTransformation(CActPlayable& player);
    // The field change's steps on a counter; true once finished.
    bool StepFieldChange(Vyxlib::CTask* host, std::uint32_t& step, bool fieldFirst);
    // The area swap's steps that change the party, the field and the area (phase 12).
    void SwapAreaLeader(std::int32_t index);
    void SwapAreaField();
    void SetupSwappedArea();
    // Each present party member's looped effects are let go (its effect release).
    void ReleasePartyEffects();
    // The new field's model, collision, effects and path, as the load and the field change set them up.
    void LoadNewField();
    // The enemy controller's links to the stage, with the current area's placement block.
    void BindEnemyStageLinks();
    // The phase change of SetPhase, written out in the phase operations.
    void ChangePhase(std::int32_t phase);
    void FinishMission();
    void EndSlowMotion();
    // A production that hands play on at once: the phase change and the frame's update.
    bool HandOver(std::int32_t phase);
    void RequestFile(FileId id);
    // The effect loader reads through the scene's file services.
    EffectLoaderFiles StageEffectFiles();
    // The scene's sound (its own file): talk by play mode, environment points, the frame's sound steps.
    void InitStageSound();
    void ExitStageSound();
    void SetupEnvSound();
    // The ambience waits while a cut-in shows and plays on after it.
    void PauseEnvSoundForCutin();
    void UpdateFrameSound();
    void* AllocExtraBlock(std::int32_t slot, std::uint64_t size, const char* name);
    void FreeExtraBlocks();
    // The pause menu is open or its snapshot still shows.
    bool IsPauseOpen() const { return m_Hud->IsPauseMenuActive(); }
    bool IsCutinRunning() const { return m_Work.cutinField.IsCutin(); }

    CGameSceneWork m_Work;
    // The stage's preset, whose areas the post effect tests; it reads them through this.
    ScenePresetRef m_PresetRef;
    IActionHud* m_Hud = CreateActionHud();
    // The compass's guide: nothing the stage plays names a destination yet, so the compass stays hidden.
    StageCompassGuide m_CompassGuide;
    CStageEventLinks m_EventLinks;
    CZoneMarkers m_ZoneMarkers;
    CStageZoneLinks m_ZoneLinks;
    IStageFiles* m_files = &GetDefaultStageFiles();
    IMissionEventPlayer* m_eventPlayer = nullptr;
    const CShaderParamBinBank* m_ShaderBank = nullptr;

    std::int32_t m_Phase = -1;
    std::int32_t m_PrevPhase = -1;
    PhaseFunc m_PhaseFunc = nullptr;
    float m_PhaseTimer = 0.0f;
    float m_PhaseTimer2 = 0.0f;
    std::uint32_t m_PhaseStep = 0;
    std::int32_t m_LoadStep = 0;
    FileId m_PlacementFileId = -1;
    FileId m_RouteGraphFileId = -1;
    // Written by the update worker, read by Draw: a word of its own.
    std::atomic<std::uint32_t> m_SceneFlags{0};
    std::int32_t m_BgmHandle = -1;
    std::int32_t m_BgmSoundId = -1;
    std::uint8_t m_BgmStarted = 0;
    std::int32_t m_TriggerIndex = 0;
    std::uint8_t m_ClearTargets = 0;
    std::uint8_t m_NoShadow = 0;
    std::uint8_t m_EnvSoundPaused = 0;
    std::uint8_t m_TrainingMode = 0;
    std::uint8_t m_SlowMotion = 0;
    void* m_ExtraBlocks[3] = {};
    SceneLoadRecord m_Loaded;
    CCutinSetList m_CutinSets;
    const std::uint8_t* m_FieldEffectTable = nullptr;
    std::uint32_t m_FieldEffectCount = 0;
    std::uint32_t m_EnvSoundMode = 0;
    std::uint8_t m_LoadFailed = 0;
    float m_LastStep = 1.0f;
    StageIntroWork m_Intro;
    std::int32_t m_NewStageNumber = -1;
    std::int32_t m_StageIndex = 0;
    std::int32_t m_AreaCount = 0;
    // The group appearance shows the boss warning and waits for it.
    std::uint8_t m_BossWarning = 0;
    // The point move of a queued cut-in, 0 when the shown camera cannot make it.
    std::uint8_t m_CutinPointMove = 0;
    // The group appearance's own counter for a background change around its cut-in.
    std::uint32_t m_GroupChangeStep = 0;
    // The talk's countdown before a character production has run out (no talk counts one down: the
    // stage starts with it run out).
    std::uint8_t m_ProductionCountdownDone = 1;
    // The stage's music starts with the production of phase 1 (set by a played-out intro).
    std::uint8_t m_SoundProduction = 0;

    // The draw side, taken in Sync: the update worker never writes these.
    struct DrawState {
        std::uint8_t clearTargets = 0;
        std::uint8_t paused = 0;
        std::uint8_t cutinRunning = 0;
        std::uint8_t noShadow = 0;
        std::uint8_t eventPlayerActive = 0;
        Vyxlib::CCamera* camera = nullptr;
    };
    DrawState m_Draw;
    std::atomic<std::uint32_t> m_DrawnFrames{0};
    std::uint32_t m_HashedFrames = 0;
};
