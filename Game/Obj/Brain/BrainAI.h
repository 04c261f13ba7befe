#pragma once
// The rule-driven brain of enemies, bosses and computer-driven player bodies: it keeps its target and
// its view of the situation, picks rules from the character's AI data and runs the state the rule
// started, giving its character commands every frame.
//
// Threads: Think runs inside the character's update, on the cast registry's update jobs; brains of
// different characters run at once. A brain writes only its own fields and its character; it reads
// other casts only through the scene copy (CBrainScene) taken before the jobs, draws only from its own
// random stream, and asks its controller only through IBrainCtrl, whose writes go through the
// controller's own lock or outbox.

#include "Game/Obj/Brain/AIData.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Brain/ZakoBrain.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>
#include <random>

class CActCast;
class CActCharacter;
class CCast;
class CActPlayable;

inline constexpr std::int32_t kBrainKindAI = 2;

// Which controller owns a brain.
inline constexpr std::uint32_t kBrainCtrlPad = 1;
inline constexpr std::uint32_t kBrainCtrlEnemy = 2;
inline constexpr std::uint32_t kBrainCtrlPlayer = 3;

inline constexpr std::int32_t kBrainStateCount = 47;
inline constexpr std::int32_t kBrainRuleStockMax = 1024;
inline constexpr std::int32_t kBrainCandidateMax = 128;
inline constexpr std::int32_t kBrainRuleKindMax = 50;
inline constexpr std::int32_t kBrainConditionCount = 190;
// The event areas a brain tests the target against (rule kinds 45/46 choose one by its group id).
inline constexpr std::int32_t kBrainAreaType = 45;
inline constexpr std::int32_t kBrainSituationCodeCount = 12;
inline constexpr std::int32_t kBrainFormationActFirst = 1000;

enum AI_STATE : std::uint32_t {
    AI_STATE_WAIT = 0,
    AI_STATE_STROLL = 1,
    AI_STATE_MOVE_CLOSE = 2,
    AI_STATE_MOVE_NEAR = 3,
    AI_STATE_MOVE_SHORT = 4,
    AI_STATE_MOVE_MIDDLE = 5,
    AI_STATE_MOVE_LONG = 6,
    AI_STATE_MOVE_FAR = 7,
    AI_STATE_MOVE_BAND_A = 8,
    AI_STATE_MOVE_BAND_B = 9,
    AI_STATE_SURROUND = 10,
    AI_STATE_GROUP_GATHER = 11,
    AI_STATE_FORMATION_A = 12,
    AI_STATE_FORMATION_A_ACT = 13,
    AI_STATE_FORMATION_B = 14,
    AI_STATE_FORMATION_B_ACT = 15,
    AI_STATE_FORMATION_C = 16,
    AI_STATE_FORMATION_C_ACT = 17,
    AI_STATE_FORMATION_D = 18,
    AI_STATE_FORMATION_D_ACT = 19,
    AI_STATE_ATTACK = 20,
    AI_STATE_SELECTED_ATTACK = 21,
    AI_STATE_GUARD = 22,
    AI_STATE_DODGE = 23,
    AI_STATE_JUMP_DIR = 24,
    AI_STATE_HISHOU = 25,
    AI_STATE_HISHOU_NOWAIT = 26,
    AI_STATE_AIR_ACTION = 27,
    AI_STATE_SECRET_ART = 28,
    AI_STATE_TRANSFORM = 29,
    AI_STATE_VANISH = 30,
    AI_STATE_GIMMICK = 31,
    AI_STATE_CHARGE_SEQUENCE = 32,
    AI_STATE_ZAKO_OWN = 33,
    AI_STATE_RECOVER = 34,
    AI_STATE_POSE = 35,
    AI_STATE_CHARGE_CHOICE = 36,
    AI_STATE_AIR_ACTION_B = 37,
    AI_STATE_HISHOU_JOIN = 38,
    AI_STATE_RIDE_ON = 39,
    AI_STATE_PATH = 40,
    AI_STATE_AMBUSH = 41,
    AI_STATE_RETURN_HOME = 42,
    AI_STATE_SEQUENCE = 43,
    AI_STATE_SEQUENCE_NEXT = 44,
    AI_STATE_MARKER = 45,
    AI_STATE_MARKER_END = 46,
};

// What a brain reads of another cast this frame, copied before the update jobs start (the cast's own
// job changes the cast meanwhile).
struct BrainCastView {
    CActCast* cast = nullptr;
    CActCharacter* chara = nullptr; // the same cast when it is a character
    Vector4 pos;
    Vector4 rot;
    float vitality = 0.0f;
    float maxVitality = 0.0f;
    float radius = 0.0f;
    float actTime = 0.0f;
    float holdTime[2] = {};
    std::int32_t objType = 0;
    std::int32_t team = -1;
    std::int32_t charaId = -1;
    std::int32_t kindWord = 0;
    std::int32_t actKind = -1;
    std::int32_t actNo = -1;
    std::int32_t style = 0;
    std::uint8_t active = 0;
    std::uint8_t targetable = 1;
    std::uint8_t smoke = 0;     // under smoke cover: its position is not taken as the goal
    std::uint8_t kachidoki = 0;
    std::uint8_t riding = 0;
    std::uint8_t transformed = 0;
    float bodySize = 0.0f;
    // A gimmick carrier's: in use (either flag), and the cast it is pushed toward.
    std::uint8_t gimmickBusy = 0;
    CActCast* gimmickPartner = nullptr;
};

inline constexpr std::int32_t kBrainSceneMax = 768;
inline constexpr std::int32_t kBrainLiveEnemyMax = 200;

// The camera control's current camera as the brains see it this frame.
struct BrainCameraView {
    Vector4 eye;
    Vector4 target;
    const CCast* followed = nullptr;
    std::uint8_t valid = 0; // 0: no current camera
};

// The per-frame copy of the casts the brains may target or test. Filled on the update worker before
// the registry's jobs start; read-only while they run.
class CBrainScene {
public:
    void Clear() {
        m_count = 0;
        m_bFullLogged = 0;
        m_camera = BrainCameraView{};
        m_pDecoyHolder = nullptr;
        m_liveEnemyCount = 0;
    }
    // False when full (the cast is left out, logged once per frame).
    bool Add(const BrainCastView& view);
    // Copies what a brain reads of `cast` now.
    static BrainCastView Capture(CActCast* cast);
    // The scene's camera control now (not valid outside a scene's camera).
    static BrainCameraView CaptureCamera();
    void SetCamera(const BrainCameraView& camera) { m_camera = camera; }
    const BrainCameraView& GetCamera() const { return m_camera; }
    // The character holding the gimmick's decoy ball this frame (the target search puts the decoy in
    // its place), null when none.
    void SetDecoyHolder(const CActCast* holder) { m_pDecoyHolder = holder; }
    const CActCast* GetDecoyHolder() const { return m_pDecoyHolder; }
    // The enemy controller's live enemies in its slot order (the formation places are tried in it).
    void AddLiveEnemy(const CActCast* cast) {
        if (m_liveEnemyCount < kBrainLiveEnemyMax) {
            m_liveEnemies[m_liveEnemyCount++] = cast;
        }
    }
    std::int32_t GetLiveEnemyCount() const { return m_liveEnemyCount; }
    const CActCast* GetLiveEnemy(std::int32_t i) const { return m_liveEnemies[i]; }
    std::int32_t GetCount() const { return m_count; }
    const BrainCastView& Get(std::int32_t i) const { return m_views[i]; }
    // The copy of `cast`, null when it was not captured.
    const BrainCastView* Find(const CActCast* cast) const;
    // The stage's copy (the enemy control's), which the characters' jobs read of each other; null
    // outside a stage.
    static const CBrainScene* GetStage();
    static void SetStage(const CBrainScene* scene);

private:
    BrainCastView m_views[kBrainSceneMax];
    BrainCameraView m_camera;
    const CActCast* m_pDecoyHolder = nullptr;
    const CActCast* m_liveEnemies[kBrainLiveEnemyMax] = {};
    std::int32_t m_liveEnemyCount = 0;
    std::int32_t m_count = 0;
    std::uint8_t m_bFullLogged = 0;
};

// A group request as the rule engine registers it with its controller.
struct BrainGroupRequest {
    CActCast* anchor = nullptr;
    std::int32_t charaId = -1;
    std::int32_t rule = -1;
    float time = 0.0f;
    float radius = 0.0f;
    std::int32_t value = 0; // 1..3, the entry's number + 1
    std::uint32_t slotMask = 0; // formation places that may be filled
    // What the controller counts of it.
    std::int32_t members = 0;
    std::int32_t arrived = 0;
};

// The owning controller's services as the brain asks them. The enemy and player controllers implement
// it (their own names map onto these in one place, their adapter); the defaults answer for a brain with
// no controller: running, no one else engaged, no group requests, every ring open.
class IBrainCtrl {
public:
    virtual ~IBrainCtrl() = default;
    virtual bool IsRunning() const { return true; }
    // The global control-enable flag (scenes clear it during events and pop-ups).
    virtual bool IsControlEnabled() const { return true; }
    // The cut-in field's phase, -1 when there is none.
    virtual std::int32_t GetCutInPhase() const { return -1; }
    // Enemies of `charaId` engaging `target`.
    virtual std::int32_t CountAttackers(std::int32_t /*charaId*/, const CActCast* /*target*/) const { return 0; }
    // Whether another enemy may enter action category `category` (jumps: fewer than 21).
    virtual bool CanStartAction(std::int32_t /*category*/) const { return true; }
    virtual std::int32_t CountKindInAction(std::int32_t /*charaId*/, std::int32_t /*kind*/,
                                           std::int32_t /*number*/) const {
        return 0;
    }
    // Room in the close, middle and outer rings around `target`.
    virtual void GetRingRoom(const CActCast* /*target*/, bool* close, bool* middle, bool* outer) const {
        *close = *middle = *outer = true;
    }
    virtual std::int32_t GetStrollSide(std::int32_t /*charaId*/) const { return 2; }
    virtual bool HasGroupRequests() const { return false; }
    // The rule index of an active request for `charaId` near `pos` (entry `value` only when value > 0),
    // -1 when none; `value` is the request's value on return.
    virtual std::int32_t FindGroupRequestNear(std::int32_t /*charaId*/, const Vector4& /*pos*/,
                                              std::int32_t* /*value*/) const {
        return -1;
    }
    // The value (1..3) of the first active request whose rule is `rule`, 0 when none.
    virtual std::int32_t GetGroupRequestValue(std::int32_t /*rule*/) const { return 0; }
    virtual bool IsCoveredByGroupRequest(std::int32_t /*charaId*/, std::int32_t /*rule*/,
                                         const Vector4& /*pos*/) const {
        return false;
    }
    // Stored only when the entry of the request's value is free; through the controller's lock.
    virtual bool AddGroupRequest(const BrainGroupRequest& /*request*/) { return false; }
    // The controller's group of (`charaId`, `key`) the brain joins; -1 when none.
    virtual std::int32_t JoinGroup(std::int32_t /*charaId*/, std::int32_t /*key*/) { return -1; }
    // Live enemies of `charaId`, and `chara`'s index among those of them that dash round a target.
    virtual std::int32_t GetKindNum(std::int32_t /*charaId*/) const { return 0; }
    virtual std::int32_t GetKindIndex(std::int32_t /*charaId*/, const CActCharacter* /*chara*/) const { return -1; }
    // The surround phase the enemies of one kind share; the controller keeps it per kind, written by
    // the kind's first enemy only.
    virtual float GetRingPhase(std::int32_t /*charaId*/) const { return 0.0f; }
    virtual void SetRingPhase(std::int32_t /*charaId*/, float /*phase*/) {}
    // The active request of (`charaId`, `rule`), the one whose radius holds `pos` when it is given.
    virtual bool GetGroupRequest(std::int32_t /*charaId*/, std::int32_t /*rule*/, const Vector4* /*pos*/,
                                 BrainGroupRequest* /*out*/) const {
        return false;
    }
    // Member and arrival counts of a request, through the controller's lock; false without it.
    virtual bool JoinGroupRequest(std::int32_t /*charaId*/, std::int32_t /*rule*/) { return false; }
    virtual bool ArriveGroupRequest(std::int32_t /*charaId*/, std::int32_t /*rule*/) { return false; }
    virtual void LeaveGroupRequest(std::int32_t /*charaId*/, std::int32_t /*rule*/) {}
    virtual void RemoveGroupRequest(std::int32_t /*charaId*/, std::int32_t /*rule*/) {}
    // Enemies of `charaId` within `radius` of `pos` (only those whose brain is in `state`, -1 any).
    virtual std::int32_t CountKindNear(std::int32_t /*charaId*/, const Vector4& /*pos*/, float /*radius*/,
                                       std::int32_t /*state*/) const {
        return 0;
    }
    // Enemies of `charaId` within `radius` of `pos`, counted on the frame's copy.
    virtual std::int32_t CountFormationMembers(std::int32_t /*charaId*/, const Vector4& /*pos*/,
                                               float /*radius*/) const {
        return 0;
    }
};

class CRouteGraph;

// The brain's working fields, kept apart so that clearing them is one assignment of their defaults.
struct CBrainAIWork {
    // Binding.
    std::uint8_t m_bActive = 1;
    std::int32_t m_CharaId = -1;
    std::int32_t m_Role = 0;

    // Timers and counters.
    float m_WaitTime = 0.0f;
    float m_StateTime = 0.0f;
    float m_ClassTime = 0.0f;
    std::uint32_t m_StateStep = 0;
    float m_TargetTime = 0.0f;
    float m_StateParam = 0.0f;
    float m_LostSightTime = 0.0f;
    std::uint32_t m_MoveMode = 0;
    std::uint32_t m_StateCount = 0;

    // Move work.
    Vector4 m_StrollDir;
    std::uint8_t m_bRoute = 0;
    std::int32_t m_RouteGoal = -1;
    std::int32_t m_RouteNext = -1;
    std::uint32_t m_RouteStep = 0;
    float m_BlockTime = 0.0f;
    std::uint32_t m_RouteKind = 0;
    Vector4 m_Waypoint;
    Vector4 m_JumpStart;
    std::uint8_t m_bWaited = 0;

    // Attack work.
    const sAILevel* m_pLevelRec = nullptr;
    std::uint8_t m_bCombo = 0;
    std::uint8_t m_bHold = 0;
    std::uint32_t m_AttackSide = 0;

    // Target.
    CActCast* m_pTarget = nullptr;
    CActCast* m_pTargetCast = nullptr;
    CActCharacter* m_pTargetChara = nullptr;
    CActCast* m_pSubTarget = nullptr;
    Vector4 m_TargetPos;
    Vector4 m_MoveVec;
    Vector4 m_ToGoal;
    float m_TargetDist = 0.0f;
    std::uint8_t m_bRetarget = 0;

    // Situation.
    std::uint32_t m_State = AI_STATE_WAIT;
    std::uint32_t m_Situation = 0;
    std::uint32_t m_PrevState = AI_STATE_WAIT;
    std::uint32_t m_PrevSituation = 0;
    std::int32_t m_DistClass = 1;
    float m_ClassRate = 1.0f; // the character's pace for the target's distance class
    float m_Dist[8] = {0.0f, 4.0f, 7.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float m_DistFar = 30.0f;
    float m_DistFar2 = 100.0f;
    float m_LockOnRange = 0.0f;
    float m_GoalDist = 0.0f;
    Vector4 m_StartPos;
    Vector4 m_StartPos2;
    Vector4 m_HomePos;
    std::int32_t m_LastActCategory = 0;
    std::int32_t m_LastActNo = 0;

    // Group work.
    std::int32_t m_GroupValue = 0;
    std::uint32_t m_FormationMask = 0;
    std::uint32_t m_ChargeNo = 0;
    float m_StepTime = 0.0f; // the formation place jump's countdown

    // Path walk.
    std::int32_t m_PathWaitKind = -1;
    std::int32_t m_PathLane = 0;
    std::int32_t m_PathId = -1;
    std::int32_t m_PathPoint = 0;

    // Rules.
    const CAIData* m_pAIData = nullptr;
    std::int32_t m_Level = 0;
    float m_FrameTime = 0.0f;
    float m_DecideTimer = 0.0f;
    float m_DecideInterval = 0.0f;
    float m_RuleTime = 0.0f;
    std::uint16_t m_RuleStock[kBrainRuleStockMax] = {};
    const sAIRule* m_pCurRule = nullptr;
    std::int32_t m_CurRule = 0;
    std::int32_t m_CurKind = -1; // the formation acts 1000..1003 have no record
    std::int32_t m_LastRule = -1;
    std::uint8_t m_bRuleOpenEnd = 0;
    std::uint8_t m_bHasTimedRules = 0;
    std::uint32_t m_DecideMode = 0;
    float m_AirActionTimer = 0.0f;
    std::int32_t m_AreaId = -1;
    std::uint32_t m_ExtValue = 0;
    // The zone the enemy belongs to and its zone mode (2: counted for the scene's zone look).
    std::int32_t m_ZoneMode = 0;
    std::int32_t m_ZoneValue = 0;
};

class CBrainAI : public CBrainBase, public IZakoBrain, protected CBrainAIWork {
public:
    CBrainAI();
    ~CBrainAI() override = default;

    // Binding and data.
    void Init();
    void Reset();
    void SetZako(CActCharacter* chara);
    void SetPlayable(CActCharacter* chara);
    void SetBoss(CActCharacter* chara);
    void SetChara(CActCharacter* chara) { m_pChara = m_pSelf = chara; }
    CActCharacter* GetChara() const { return m_pChara; }
    void SetAIData(const CAIData* ai, std::int32_t level, const sActionTable* actions) override;
    void SetAIData(const CAIData* ai, std::int32_t level) { SetAIData(ai, level, nullptr); }
    void ClearWork();
    void Release() override {}
    // Each brain draws from its own stream: the stage seed and the brain's slot.
    void Seed(std::uint32_t stageSeed, std::uint32_t slot);
    void SetCtrl(IBrainCtrl* ctrl, std::uint32_t ctrlKind) {
        m_pCtrl = ctrl;
        m_CtrlKind = ctrlKind;
    }
    void SetScene(const CBrainScene* scene) { m_pScene = scene; }
    void SetRouteGraph(const CRouteGraph* graph) { m_pRouteGraph = graph; }

    // The per-frame entry: thinks `frameTime` for `chara` (the bound character).
    void Think(CActCharacter& chara, float frameTime) override;
    void Think(float frameTime);
    void Update(float frameTime);
    void ThinkNow(float frameTime);
    void Decide();
    void DecideNow() { DecideRule(); }
    void UpdateTimer();
    void UpdateTargetInfo(float frameTime) override;
    void UpdateSituation() override;
    void ThinkState();
    bool IsAttackCancelable() const;

    // Operations the controllers and the common enemies call.
    CActCast* GetTarget() const override { return m_pTarget; }
    void SetTarget(CActCast* cast);
    std::int32_t GetDistClass() const { return m_DistClass; }
    // Target class 0 or 1 after a fresh look (frame time 1.0).
    bool CheckNear() override;
    void SetExtValue(std::uint32_t v) { m_ExtValue = v; }
    void StartPath(std::int32_t id) override;
    void SetPathWaitKind(std::int32_t kind) override;
    void StartAmbush() override;
    bool StartAppearAttack();
    // The first wake-up rule (kind 34) that fits `count` downs, -1 when none.
    std::int32_t FindWakeUpRule(std::int32_t count) override;
    void StartWakeUpRule(std::int32_t rule) override;
    // The charge number the group states keep for their acts.
    std::uint32_t GetCurRuleValue() const override { return m_ChargeNo; }

    // The enemy controller's names for the same operations, in one place.
    void AttachZako(CActCharacter* chara) { SetZako(chara); }
    void AttachPlayable(CActCharacter* chara) { SetPlayable(chara); }
    void AttachCharacter(CActCharacter* chara) { SetBoss(chara); }
    bool SetupEntrance() { return StartAppearAttack(); }
    void StartFestivalAttack() override;
    // Joins the controller's group of this kind under `key`; the group number, -1 when none.
    std::int32_t JoinGroup(std::int32_t key);
    bool IsChainToAttack() const;

    // The rule engine.
    float GetDecideInterval() const;
    bool CanDecide() const;
    void DecideRule();
    std::int32_t SelectRule();
    void StartRule(std::int32_t rule, bool group);
    bool CheckSituation(std::int32_t code) const;
    bool CheckCondition(std::int32_t code) const;
    bool HasStock(std::int32_t rule) const;
    bool CanStartKind(std::int32_t kind, std::int32_t rule) const;
    bool CheckChain(const sAIRule& rule, std::int32_t index) const;
    // The full test also finds the usable places (bits of `mask`, cleared first).
    bool CheckFormation(std::int32_t rule, bool full, std::uint32_t* mask = nullptr) const;
    bool HasRuleUsingCondition(std::int32_t code) const;

    // Targets and helpers.
    CActCast* FindTarget(std::uint8_t* lock);
    void SelectTarget();
    void UpdateSight(float frameTime);
    bool IsWallNear(float length) const;
    // Whether the character stands in the current camera's view (not too near its eye).
    bool IsInCameraView() const;
    // The stroll side 1..3 turned, when the target is the camera's, so that the character does not
    // walk into the camera's line to it; sets or clears the stroll's skip of that test.
    std::int32_t ChooseStrollSide(std::int32_t side);
    bool JumpToGoal();
    bool IsStyleA() const;
    bool IsStyleB() const;
    bool IsNearHome(float distance) const;
    bool IsFarFromHome(float distance) const;
    static Vector4 GetFormationPosA(std::int32_t place, const Vector4& leaderPos, float leaderYaw,
                                    Vector4* local = nullptr);
    static Vector4 GetFormationPosB(std::int32_t place, const Vector4& leaderPos, float leaderYaw,
                                    Vector4* local = nullptr);
    static Vector4 GetFormationPosLine(std::int32_t place, const Vector4& leaderPos, float leaderYaw,
                                       Vector4* local = nullptr);
    // Place `place` of formation 0 (A), 1 (B) or the line of C and D.
    static Vector4 GetFormationPos(std::int32_t which, std::int32_t place, const Vector4& leaderPos, float leaderYaw,
                                   Vector4* local = nullptr);
    static float GetDirAngle(const Vector4& v);
    static bool IsAngleInRange(float angle, float centre, float half);

    // The states.
    void EndState();
    bool UpdateWait();
    void StartStroll(std::int32_t direction);
    bool UpdateStroll();
    void StartMove(std::uint32_t state);
    bool UpdateMove();
    bool IsPathClear(const Vector4& from, const Vector4& to) const;
    bool FollowRoute(Vector4* direction);
    // The group gather round a transformed leader of kind 82 and the start of formation A.
    void RegisterGroupRequest(std::int32_t rule, float radius, std::uint32_t slotMask);
    void StartGroupGather(std::int32_t rule);
    bool UpdateGroupGather();
    bool IsGroupLeader() const;
    // Formations 0..3 are A (pyramid charge), B (marching block), C (spinning line), D (accelerating
    // spin).
    void StartFormation(std::int32_t which, std::int32_t rule);
    bool UpdateFormation();
    bool UpdateFormationWarp();
    void StartFormationAct(std::int32_t which);
    bool UpdateFormationAct();
    void StartSurround();
    bool UpdateSurround();
    // Common enemy 81 walks behind the nearest free gimmick carrier of its team and pushes it; others in
    // the state only count its time.
    void StartGimmick();
    bool UpdateGimmick();
    void StartAttack(std::int32_t side, const sAILevel* level);
    // The attack kind of a free choice by the level record's chances, -1 for none.
    std::int32_t ChooseFreeAttack(bool chain);
    bool UpdateAttack();
    bool StartChargeSequence(std::int32_t table, std::int32_t low, std::int32_t high);
    bool ChargeFromSet(std::uint32_t set);
    bool UpdateChargeSequence();
    // The single-action states: guard, dodge, directed jump, air actions, the taunt's next level and
    // the walk home.
    bool UpdateActionState();
    void StartJumpDir(std::int32_t param);
    void StartSequenceNext();
    bool UpdatePath();
    bool UpdateAmbush();
    bool UpdateRecover();
    // The bound player character, null for any other body.
    CActPlayable* BoundPlayer() const;
    // The rule kinds acting through a bound player character; false for any other kind.
    bool StartPlayerRule(std::int32_t kind);
    // The think of those states (their end in `over`); false for any other state.
    bool UpdatePlayerState(bool* over);

    // Reads for the controllers, tests and the per-frame hash.
    std::uint32_t GetState() const override { return m_State; }
    std::uint32_t GetSituation() const { return m_Situation; }
    std::int32_t GetCurRule() const { return m_CurRule; }
    // The AI area the rules chose (rule kinds 45, 46), -1 none.
    std::int32_t GetAreaId() const { return m_AreaId; }
    std::int32_t GetLastRule() const { return m_LastRule; }
    const sAIRule* GetCurRuleData() const { return m_pCurRule; }
    float GetTargetDist() const { return m_TargetDist; }
    float GetGoalDist() const { return m_GoalDist; }
    float GetDist(std::int32_t i) const { return m_Dist[i & 7]; }
    float GetDistFar() const { return m_DistFar; }
    float GetDecideTimer() const { return m_DecideTimer; }
    float GetRuleTime() const { return m_RuleTime; }
    std::int32_t GetPathPoint() const { return m_PathPoint; }
    std::int32_t GetPathLane() const { return m_PathLane; }
    float GetStateTime() const { return m_StateTime; }
    std::uint32_t GetMoveMode() const { return m_MoveMode; }
    std::int32_t GetZoneMode() const { return m_ZoneMode; }
    std::int32_t GetZoneValue() const { return m_ZoneValue; }
    void SetZone(std::int32_t mode, std::int32_t value) {
        m_ZoneMode = mode;
        m_ZoneValue = value;
    }
    std::uint16_t GetRuleStock(std::int32_t rule) const;
    std::int32_t GetGroupValue() const { return m_GroupValue; }
    std::int32_t GetCharaId() const { return m_CharaId; }
    std::int32_t GetLevel() const { return m_Level; }
    bool IsActive() const { return m_bActive != 0; }
    void SetActive(bool on) { m_bActive = on ? 1 : 0; }
    std::uint32_t GetCtrlKind() const override { return m_CtrlKind; }
    bool IsRoute() const { return m_bRoute != 0; }
    float GetClassRate() const { return m_ClassRate; }
    // The brain's role around its target (0, 1 or 2): the enemy controller counts it per target and per
    // kind, and its attack permissions answer by it.
    std::int32_t GetRole() const { return m_Role; }
    void SetRole(std::int32_t role) { m_Role = role; }

protected:
    // The next 32-bit draw of the brain's own stream.
    virtual std::uint32_t Draw();
    const BrainCastView* TargetView() const;
    const BrainCastView* TargetCharaView() const;
    const sAILevel* LevelRecord() const;
    std::int32_t RuleCount() const;
    const sAIRule* Rule(std::int32_t index) const;
    std::int32_t SituationClass() const;
    std::int32_t AppearClass() const;
    bool RuleInLevel(const sAIRule& rule) const;
    bool RuleForSide(const sAIRule& rule) const;
    void SetCurRule(std::int32_t index);
    void DrawGoalDist(std::uint32_t band);
    std::uint32_t RingBand(std::uint32_t state) const;
    Vector4 SelfPos() const;
    // The camera copy of this frame, null without a valid one.
    const BrainCameraView* CameraView() const;
    // The character's position moved sideways for stroll side 1 (left) .. 3 (right).
    Vector4 StrollSidePoint(std::int32_t side) const;
    // Whether the target, seen from the camera, lies within 45 degrees of its bearing from `point`.
    bool IsOnCameraLine(const Vector4& point) const;

    CActCharacter* m_pChara = nullptr;
    std::uint32_t m_CtrlKind = 0;
    IBrainCtrl* m_pCtrl = nullptr;
    const CBrainScene* m_pScene = nullptr;
    const CRouteGraph* m_pRouteGraph = nullptr;
    std::mt19937 m_rand;

    CActCharacter* m_pSelf = nullptr;
    CActCharacter* m_pPlayable = nullptr;
    CActCharacter* m_pZako = nullptr;
};
