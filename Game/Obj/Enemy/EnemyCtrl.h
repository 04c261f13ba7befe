#pragma once
// The enemy controller: every enemy of a mission in 200 slots, each with its own AI brain, the typed
// character pools the cast manager lends it and three work blocks its characters are built in.
// Enemies enter through Appear (any time of an update) and are built by AppearSetup in the next sync
// walk; Update registers the live ones with the cast registry and gathers the per-frame tables the
// brains read; PostUpdate chooses which are shown. Beside that it answers the AI's and the scene's
// counts and searches, and keeps the groups, cooperative slots, formations and routes of the common
// enemies. One instance lives in the action scene and is published between Init and Exit.
//
// Threads: Appear, Update, PostUpdate and the queries run on the update worker; AppearSetup and the
// second PostUpdate on the main thread in the sync walk while both workers wait. The brains call the
// groups, cooperative slots, formations, role counts and the locked searches from the cast jobs at
// once: those take m_mutex. The target, attacker and role tables are written by Update before the jobs
// and only read during them.

#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/CastCtrlBase.h"
#include "Game/Obj/Playable/PlayableRides.h"
#include "Game/Obj/Zako/ZakoAttackerTable.h"
#include "Game/Obj/Zako/ZakoCrowd.h"
#include "Game/Obj/Zako/ZakoDanceSpots.h"
#include "Game/Placement/PlacementRecord.h"
#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/Vector4.h"

#include <atomic>
#include <cstdint>

class CActCast;
class CActCharacter;
class CActPlayable;
class CActZako;
class CActRide;
class CCameraCtrl;
class CCastWorkers;
class CPlacementData;
namespace Vyxlib {
class CCamera;
}

inline constexpr std::int32_t kEnemySlotNum = 200;
inline constexpr std::int32_t kEnemyPlayableNum = 25;
inline constexpr std::int32_t kEnemyRideNum = 30;
inline constexpr std::int32_t kEnemyBossNum = 1;
inline constexpr std::int32_t kEnemyShowCap = 100;
inline constexpr std::int32_t kEnemyTargetEntries = 15;
inline constexpr std::int32_t kEnemyGroupsPerKind = 15;
inline constexpr std::int32_t kEnemyCoopSlots = 3;
inline constexpr std::int32_t kEnemyFormations = 3;
inline constexpr std::int32_t kEnemyRoutes = 32;
inline constexpr std::int32_t kEnemyRoutePoints = 64;
inline constexpr std::int32_t kZakoKindFirst = 70;
inline constexpr std::int32_t kZakoKindLast = 94;
inline constexpr std::int32_t kZakoKindNum = kZakoKindLast - kZakoKindFirst + 1;

// The work area of each kind of character.
inline constexpr std::uint64_t kEnemyPlayableArea = 0x400000; // 4 MiB, 25 of them
inline constexpr std::uint64_t kEnemyZakoArea = 0xC0000;      // 768 KiB, one a slot
inline constexpr std::uint64_t kEnemyBossArea = 0x300000;     // 3 MiB, one

// What a caller fills to make an enemy appear; Appear copies it whole.
struct EnemyAppearRecord {
    std::int32_t CharaId = -1; // 0..69 player body, 70..94 common enemy, 95 and 96 boss
    Vector4 Pos;
    Vector4 Dir;
    std::int32_t Level = 0;
    std::int32_t SubKind = 0;
    // 1 smoke, 2 marked, 4 no entrance cut-in, 5 special form (75, 80, 82, 84), 6..10 entrance actions.
    std::int32_t AppearMode = 0;
    std::int32_t DropItem = -1; // 7: the mission's drop table decides
    std::int32_t DropValue = 0;
    CPlacementData* pPlacement = nullptr;
    std::int32_t PlacementIndex = -1;
    std::int32_t PlacementAux = -1; // a group member's group id
    std::int32_t StartParam = 0;    // player side only
    std::int8_t RideIndex = -1;     // kind 89; below 0 the next ride in order
    std::int32_t DressMode = 0;     // player side only
    std::int32_t OptionA = -1;
    std::int32_t OptionB = -1;
    std::int32_t Reserved[4] = {-1, -1, -1, -1};
};

enum ENEMY_CLASS : std::int32_t {
    kEnemyClassNone = 0,
    kEnemyClassPlayable,
    kEnemyClassZako,
    kEnemyClassGimicZako,
    kEnemyClassGrpZako,
    kEnemyClassFesZako,
    kEnemyClassRide,
    kEnemyClassTentacleZako,
    kEnemyClassBoss,
};

// One enemy slot.
struct EnemySlot {
    std::uint8_t flag = 0;
    std::uint64_t word = 0;
    ENEMY_CLASS kind = kEnemyClassNone;
    void* pObject = nullptr;             // the pool object of whichever class is set
    CActPlayable* pPlayable = nullptr;
    CActZako* pZako = nullptr;           // every common enemy, the class's own object beside it
    CActRide* pRide = nullptr;
    CActCharacter* pChara = nullptr;     // null for an empty slot
    void* pWork = nullptr;
    std::uint32_t WorkSize = 0;
    std::uint8_t bShow = 0;
    CBrainAI Brain;
    std::uint32_t AppearMode = 0;
    std::uint8_t bSeparate = 0;
    std::uint8_t bSetupDone = 0;
    // The action kind the action limit counts (-1: not counted), as the controller's last update found
    // it, outside the cast round: the brains ask during the round while the other enemies' jobs change
    // their actions.
    std::int32_t countedKind = -1;
};

// What Appear leaves for AppearSetup, one a slot.
struct EnemyStateRecord {
    std::uint8_t bPending = 0;
    CActPlayable* pPlayable = nullptr;
    CActCharacter* pBoss = nullptr;
    CActCharacter* pChara = nullptr;
    EnemyAppearRecord Record;
    std::int32_t Team = 0;
    // The placement record the event controller copied in before this Appear: a dancer's spot template.
    PlacementRecord Placement{};
};

struct EnemyTargetEntry {
    const CActCast* target = nullptr;
    std::int32_t role[3] = {};
    std::int32_t total = 0;
};

struct EnemyAttackerEntry {
    const CActCast* target = nullptr;
    std::int32_t count = 0;
};

struct EnemyGroup {
    std::uint64_t key = 0;
    std::int32_t count = 0;
};

// A cooperative action the AI shares between enemies.
struct EnemyCoopRecord {
    CActCharacter* owner = nullptr;
    std::uint32_t keyA = 0;
    std::uint32_t keyB = 0;
    float timer = 0.0f; // running while above 0
    float radius = 0.0f;
    std::uint32_t joined = 0;
    std::uint32_t slot = 0; // 1..3
    std::uint32_t value = 0;
    std::uint32_t done = 0;
};

struct EnemyFormation {
    Vector4 centre;
    PlacementRecord group{};
    std::uint16_t places = 0;
    std::uint16_t placeCounter = 0;
    std::uint8_t groupTaken = 0;
    PlacementRecord festival{};
    std::uint8_t festivalCount = 0;
    std::uint8_t release = 0;
    std::uint8_t inUse = 0;
    float storedFloat = 0.0f;
    std::uint16_t storedA = 0;
    std::uint16_t storedB = 0;
};

struct EnemyRoute {
    std::int16_t id = -1;
    std::int16_t count = 0;
    std::int16_t points[kEnemyRoutePoints] = {};
};

// What the controller reads of the stage around it; the scene fills it (tests give their own).
struct EnemyStageLinks {
    CCameraCtrl* cameraCtrl = nullptr;
    // The stage's enemy hold flag (raised while the enemy-appearance phase runs).
    const std::uint8_t* enemyHold = nullptr;
    // The local player's character, null when there is none.
    CActCharacter* (*localPlayer)() = nullptr;
    // The gimmick controller's summoned enemies (32 slot pointers), null when none exists. An entry
    // is taken by exchanging it for null: the gimmicks remove their own beside a full table's reclaim.
    std::atomic<EnemySlot*>* summoned = nullptr;
    std::int32_t summonedCount = 0;
    // The workers whose background lane builds the bodies' physics; null: the cast registry's.
    CCastWorkers* workers = nullptr;
    // The five casts of a running cut-in (null entries when none runs).
    CActCast* const* cutinCasts = nullptr;
    // The event controller's areas the routes are read from: count, and area i's position and values.
    std::int32_t (*routeAreaCount)() = nullptr;
    bool (*routeArea)(std::int32_t index, Vector4* pos, std::int32_t* eventType, std::int16_t values[3]) = nullptr;
    // The mission's values: the current stage index (its placement block), the mission id, the drop
    // table (a u32 count, then 12-byte entries of mission id, placement index and value), the enemy
    // dress mode and the enemies' special flag.
    std::int32_t stageIndex = 0;
    std::int32_t missionId = -1;
    const std::uint8_t* dropTable = nullptr;
    std::uint64_t dropTableSize = 0;
    std::int32_t enemyDressMode = 0;
    std::uint8_t enemySpecial = 0;
};

// One entry of ListPlayersAndBosses: three pointer-size words, the third unused.
struct CharaBodyEntry {
    CActCharacter* chara = nullptr;
    CActPlayable* playable = nullptr;
    void* spare = nullptr;
};
inline constexpr std::int32_t kPlayersAndBossesMax = kEnemyPlayableNum + kEnemyBossNum;
// The cut-in a player body or the boss enters with once its physics is built.
inline constexpr std::int32_t kEntranceCutin = 0;
// The entrance of a player body whose special flag is set, when its actions offer it.
inline constexpr std::int32_t kSpecialEntranceCutin = 45;
// The characters a mission's special flag is handed to.
constexpr bool IsSpecialFlagChara(std::int32_t id) { return id == 0 || id == 5 || id == 10 || id == 15; }

// A player body's dress mode from its start record or the mission: 0 the first costume unbroken, 1 the
// second unbroken, 2 the first broken to level 3; other values leave the body as it is.
void ApplyPlayerDressMode(CActPlayable& body, std::int32_t mode);
// A player body's dress selection into its character's play dress record: its form, its costume break,
// the costume's damage and the character's saved dress.
void StorePlayDress(const CActPlayable& body);

// A physics build job of a player-bodied enemy: one item of the cast workers' background lane.
struct EnemyPhysicsJob {
    std::int32_t fileA = -1;
    std::int32_t fileB = -1;
    CActPlayable* playable = nullptr;
    std::int32_t ticket = -1;  // the lane's ticket, -1 when it ran on the caller
    std::uint8_t built = 0;    // written by the item, read once it is done
};

// What the sync walk saw of the enemies: written there, read by anyone.
struct EnemySyncCounts {
    std::int32_t setUp = 0;    // characters AppearSetup built since Init
    std::int32_t live = 0;     // active and set up
    std::int32_t shown = 0;    // of those, shown by the last PostUpdate
    std::int32_t thinking = 0; // of those, whose brain has run a state
};

class CEnemyCtrl;

// The festival dancers' view of the controller's dance spots: a spot is one of the formations (its
// in-use byte the active byte, its release byte the interrupted one, its stored float and two u16 values
// the leader's frame and action, its group record's first area size and area type the ring radius and
// the halving flag). The template is the placement record of the dancer being built.
class CEnemyDanceSpots final : public IZakoDanceSpots {
public:
    explicit CEnemyDanceSpots(CEnemyCtrl& ctrl) : m_ctrl(ctrl) {}
    std::int32_t GetTemplateKind() const override;
    Vector4 GetTemplatePosition() const override;
    ZakoDanceGrant Reserve(const Vector4& at) override;
    bool Read(std::int32_t index, ZakoDanceSpot* out) const override;
    void WriteLeader(std::int32_t index, float frame, std::int32_t kind, std::int32_t number) override;
    void Interrupt(std::int32_t index) override;
    void Release(std::int32_t index) override;

private:
    CEnemyCtrl& m_ctrl;
};

class CEnemyCtrl : public CActCastCtrlBase,
                   public IBrainCtrl,
                   public IZakoAttackerTable,
                   public IZakoCrowd,
                   public IPlayableRides {
public:
    CEnemyCtrl();
    ~CEnemyCtrl() override;

    // The published controller, null outside Init .. Exit.
    static CEnemyCtrl* GetInstance();

    // Scene Init: cleared, published, the three work blocks reserved.
    void Init();
    void Exit();
    void SetStageLinks(const EnemyStageLinks& links) { m_links = links; }
    const EnemyStageLinks& GetStageLinks() const { return m_links; }

    // The cast manager's contract.
    std::int32_t* GetCastPoolRequest(std::int32_t out[kCastPoolCount]) const override;
    void SetCastPool(void* const pools[kCastPoolCount]) override;
    std::int32_t GetNum() const override { return m_Num; }
    std::int32_t GetMaxNum() const override { return kEnemySlotNum; }
    float GetAttackWeight(const CActCharacter* chara, std::int32_t charaId, const CActCast* target) const override;
    CActCharacter* GetActor(std::int32_t index) const override;

    // Update worker or the cast jobs (under the lock): the slot the enemy will live in (built in the next
    // sync walk), or null when no slot is free, nothing could be reclaimed or the record asks past a
    // pool, area or id; team above 12 (and -1) becomes 11.
    EnemySlot* Appear(const EnemyAppearRecord& record, std::int32_t team, bool bSeparate);
    // Main thread, in the sync walk: builds every pending enemy.
    void AppearSetup();
    // Any thread: the counts the last AppearSetup took.
    EnemySyncCounts GetSyncCounts() const;
    // Update worker.
    void Update(float dt);
    // Update worker before Update, and again in the sync walk: which enemies are shown.
    void PostUpdate(const Vyxlib::CCamera* camera);

    void SetPause(bool bRun);
    void SetUpdateEnable(bool on) { m_bUpdateEnable = on ? 1 : 0; }
    void SetEnableAll(bool on);
    void VanishAll(bool bWithBosses);
    // Takes the enemy whose character is `chara` out of play; false when no slot holds it.
    bool RemoveChara(const CActCast* chara);
    void SetPlayerLink(std::uint64_t value) { m_PlayerLink = value; }
    void SetTargetReset(bool on) { m_TargetResetCount = on ? 3 : 0; }
    std::int32_t GetOtherTeamCount() const { return m_OtherTeamNum; }
    EnemySlot* GetActorAddr(std::int32_t i);
    // The event controller's copy of the record of the enemy about to appear (the formations read it).
    void SetAppearPlacement(const PlacementRecord& record) { m_AppearPlacement = record; }
    const PlacementRecord& GetAppearPlacement() const { return m_AppearPlacement; }
    // The stage's seed for the brains' random streams.
    void SetStageSeed(std::uint32_t seed) { m_StageSeed = seed; }
    // The copy of the casts the brains read; taken on the update worker before the cast jobs.
    void CaptureBrainScene();
    const CBrainScene& GetBrainScene() const { return m_BrainScene; }
    void SetRouteGraph(const CRouteGraph* graph) { m_pRouteGraph = graph; }
    const CRouteGraph* GetRouteGraph() const { return m_pRouteGraph; }

    // Counts of the living (area events and the mission end).
    std::int32_t GetAliveEnemyNum() const;
    std::int32_t GetSeparateEnemyNum() const;
    std::int32_t CountOtherTeamAlive() const;
    std::int32_t CountShown() const;
    EnemySlot* GetNthActive(std::int32_t n);

    // The AI's queries.
    bool GetAttackPermission(const CActCast* target, bool* a, bool* b, bool* c) const;
    bool HasRoom(const CActCharacter* chara) const;
    std::int32_t GetTargetCount(const CActCast* target) const;
    bool IsActionBelowLimit(std::int32_t category) const;
    float GetCrowdFactor() const;
    std::int32_t GetKindIndexOf(const CActCharacter* chara, std::int32_t id) const;
    std::int32_t GetKindActionIndexOf(const CActCharacter* chara, std::int32_t id, std::int32_t category,
                                      std::int32_t number) const;
    std::int32_t CountKindAction(std::int32_t id, std::int32_t category, std::int32_t number) const;
    std::int32_t CountKind(std::int32_t id) const;
    std::int32_t GetPlayablePoolNum() const { return m_PoolCount[kCastPoolPlayable]; }
    std::int32_t ListPlayableEnemies(CActPlayable** out, bool bActiveOnly) const;
    // Every set-up player body with parts as {its character, the body}, then every set-up boss with parts
    // as {the boss, null}; `out` holds kPlayersAndBossesMax entries.
    void ListPlayersAndBosses(CharaBodyEntry* out, std::int32_t* count) const;
    // The active player bodies' looped effects lose their keep flag and end once their particles are gone.
    void ReleaseEffects() const;
    // Each player body with parts writes its dress selection into its character's play dress record.
    void StoreCharaState() const;
    std::int32_t IsSlotNear(std::int32_t slot, const Vector4& pos) const;
    std::int32_t CountKindInRange(const Vector4& pos, std::int32_t id, std::int32_t group, float distance) const;
    std::int32_t SearchInRangeY(const Vector4& pos, std::int32_t id, std::int32_t group, float distance,
                                float height, bool bStore);
    CActCharacter* const* GetSearchResult() const { return m_SearchResult; }
    CActCharacter* SearchNearestKind(std::int32_t id, const CActCharacter* chara, float distance) const;
    std::int32_t FindTransformed(std::int32_t id, std::int32_t team) const;
    std::int32_t FindKind(std::int32_t id) const;
    void GetRoleCounts(std::int32_t id, std::int32_t* r2, std::int32_t* r3, std::int32_t* r1) const;
    void AddRoleCount(std::int32_t id, std::int32_t role);
    std::int32_t ChooseRole(std::int32_t id);
    void Retarget(const CActCast* from, CActCast* to);
    std::int32_t CountInGroup(std::int32_t value) const;
    // The nearest waiting ride nobody rides within 5.5 of `chara`; null when none.
    CActRide* FindRideNear(const CActCharacter* chara) const override;
    bool IsRideNear(const CActCharacter* chara) const { return FindRideNear(chara) != nullptr; }

    // Groups of the common kinds.
    std::int32_t JoinGroup(std::int32_t id, std::uint64_t key);
    void LeaveGroup(std::int32_t id, std::int32_t index);
    std::int32_t GetGroupCount(std::int32_t id, std::uint64_t key) const;

    // Cooperative slots.
    bool CoopRegister(const EnemyCoopRecord& record);
    std::int32_t CoopFind(std::uint32_t keyA, const Vector4& pos, std::uint32_t slot) const;
    std::int32_t CoopGetJoined(std::uint32_t keyA, std::uint32_t keyB) const;
    bool CoopJoin(std::uint32_t keyA, std::uint32_t keyB);
    bool CoopLeave(std::uint32_t keyA, std::uint32_t keyB);
    CActCharacter* CoopFindOwner(std::uint32_t keyA, std::uint32_t keyB, const Vector4& pos) const;
    bool CoopRemove(std::uint32_t keyA, std::uint32_t keyB);
    bool CoopMarkDone(std::uint32_t keyA, std::uint32_t keyB);
    bool CoopIsDone(std::uint32_t keyA, std::uint32_t keyB) const;
    std::uint32_t CoopGetSlot(std::uint32_t keyB) const;
    std::int32_t CoopInUse() const;

    // Formations.
    std::int32_t FormationJoin(const PlacementRecord& record, Vector4* point, std::int32_t* place, float* offset);
    bool FormationNext(std::int32_t index, Vector4* point, std::int32_t* place, float* offset);
    void FormationLeave(std::int32_t index);
    bool FormationLeaveIfReleased(std::int32_t index);
    void FormationMarkRelease(std::int32_t index);
    bool FormationGet(std::int32_t index, float* value, std::uint16_t* a, std::uint16_t* b) const;
    void FormationSet(std::int32_t index, float value, std::uint16_t a, std::uint16_t b);

    // Dance spots. The template is the placement of the dancer AppearSetup builds: a kind-85 enemy record
    // (its enemy type number 1: the dancer dances alone) or a group record (kind byte 255: the spot's
    // leader sets the common frame); any other record gives no spot.
    const PlacementRecord& GetDanceTemplate() const { return m_DanceTemplate; }
    // Any job: a place in the template's spot for a dancer standing at `at`; index -1 when none is free.
    ZakoDanceGrant ReserveDanceSpot(const Vector4& at);
    // Any job: one dancer fewer; the spot is free once none is left. False for an index of no spot in use.
    bool ReleaseDanceSpot(std::int32_t index);
    // The spots as the last sync walk left them (the dancers read these during the cast jobs).
    bool ReadDanceSpot(std::int32_t index, ZakoDanceSpot* out) const;
    // Main thread, in the sync walk.
    void LatchDanceSpots();

    // Routes (missions 563..602).
    void SetupRoutes(std::int32_t missionId);
    std::int32_t FindNearestRoutePoint(std::int32_t routeId, const Vector4& pos, std::int32_t* route,
                                       std::int32_t* point) const;
    std::int32_t GetNextRoutePoint(std::int32_t route, std::int32_t point) const;

    // Physics of the player-bodied enemies, built on the cast workers' background lane: true when
    // there is no player-body pool, false once started (a second call starts nothing).
    bool CreateAnimInfo();
    // Returns at once while any build runs; then switches the bodies on (unless the enemies are held)
    // and empties the live list. Never waits for a worker.
    void WaitAnimInfo(bool bStartAction);
    bool IsAnimInfoRunning() const { return m_JobNum > 0; }
    // Every started build has ended.
    bool IsAnimInfoBuilt() const;
    std::int32_t GetLivePlayableNum() const { return m_LivePlayableNum; }
    // Enemies a story event brought on: one per flagged cast member it showed. Any thread.
    void AddEventLiveEnemy() { m_EventLiveCount.fetch_add(1, std::memory_order_relaxed); }
    std::int32_t GetEventLiveCount() const { return m_EventLiveCount.load(std::memory_order_relaxed); }

    // IBrainCtrl: the brains' names for the queries above.
    bool IsControlEnabled() const override { return IsCharaControlEnable(); }
    std::int32_t CountAttackers(std::int32_t charaId, const CActCast* target) const override;
    bool CanStartAction(std::int32_t category) const override { return IsActionBelowLimit(category); }
    std::int32_t CountKindInAction(std::int32_t charaId, std::int32_t kind, std::int32_t number) const override {
        return CountKindAction(charaId, kind, number);
    }
    std::int32_t JoinGroup(std::int32_t charaId, std::int32_t key) override {
        return JoinGroup(charaId, static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)));
    }
    std::int32_t GetKindNum(std::int32_t charaId) const override { return CountKind(charaId); }
    std::int32_t GetKindIndex(std::int32_t charaId, const CActCharacter* chara) const override {
        return GetKindIndexOf(chara, charaId);
    }
    std::int32_t CountKindNear(std::int32_t charaId, const Vector4& pos, float radius,
                               std::int32_t state) const override;
    std::int32_t CountFormationMembers(std::int32_t charaId, const Vector4& pos, float radius) const override;

    // The common enemies' attacker table is the kind's groups held under their target; published with
    // the controller.
    std::int32_t Join(std::int32_t charaId, const CActCast* target) override;
    void Leave(std::int32_t charaId, std::int32_t entry) override { LeaveGroup(charaId, entry); }
    std::int32_t CountKindNear(std::int32_t charaId, const Vector4& at, float radius) const override {
        return CountKindInRange(at, charaId, -1, radius);
    }

    // Reads for the scene and tests.
    const EnemySlot& GetSlot(std::int32_t i) const { return m_Slots[i]; }
    const EnemyStateRecord& GetState(std::int32_t i) const { return m_States[i]; }
    std::int32_t GetPlayableNum() const { return m_PlayableNum; }
    std::int32_t GetRideNum() const { return m_RideNum; }
    std::int32_t GetBossNum() const { return m_BossNum; }
    void* GetWorkBlock(std::int32_t which) const { return m_WorkBlocks[which]; }
    const EnemyTargetEntry* GetTargetTable() const { return m_Targets; }

protected:
    // Virtual so that tests can count the builds; the real one builds the character's class parts.
    virtual bool CreateChara(std::int32_t slot);
    void SetupFromRecord(std::int32_t slot);
    // Binds the character's action data and parameters for its id.
    virtual void SetResourceIds(std::int32_t id, CActCharacter* chara);
    void ApplyShow(EnemySlot& slot);
    void PlaySmoke(const CActCharacter* chara);
    // The enemy's Disappear, and its slot set up no more.
    void TakeOutOfPlay(EnemySlot& slot, bool flag);
    bool IsCutinCast(const CActCast* cast) const;
    void MarkPlacementRetry(const EnemyAppearRecord& record) const;
    bool ReclaimSummoned();
    // A slot handed to a new enemy is no one's summoned enemy any more.
    void ForgetSummoned(const EnemySlot* slot);
    bool FindMissionDrop(std::int32_t placementIndex, std::int32_t* value) const;
    // A slot holds the pool object: its character is in play or waits to be built.
    bool IsPoolObjectHeld(const void* object) const;
    // Player-body pool object i (null past the pool).
    CActPlayable* PoolPlayable(std::int32_t i) const;
    // The slot whose character `chara` is, or null.
    const EnemySlot* SlotOf(const CActCharacter* chara) const;
    std::int32_t FindFreeSlot() const;
    std::int32_t CountLiving(bool separate) const;
    // The groups, cooperative slots, formations, role counts and routes emptied.
    void ClearTables();

    EnemySlot m_Slots[kEnemySlotNum];
    EnemyStateRecord m_States[kEnemySlotNum];
    CActCharacter* m_SearchResult[kEnemySlotNum] = {};
    std::int32_t m_SearchCount = 0;
    std::int32_t m_Num = 0;
    std::int32_t m_OtherTeamNum = 0;
    std::int32_t m_PlayableNum = 0;
    std::int32_t m_RideNum = 0;
    std::int32_t m_BossNum = 0;
    void* m_WorkBlocks[3] = {};
    std::uint8_t m_bSetupEnable = 0;
    std::uint8_t m_bUpdateEnable = 0;
    std::uint8_t m_TargetResetCount = 0;
    void* m_Pools[kCastPoolCount] = {};
    std::int32_t m_PoolCount[kCastPoolCount] = {};
    std::uint64_t m_PlayerLink = 0;
    PlacementRecord m_AppearPlacement{};
    CActPlayable* m_LivePlayables[kEnemyPlayableNum] = {};
    std::int32_t m_LivePlayableNum = 0;
    std::atomic<std::int32_t> m_EventLiveCount{0};
    CActCharacter* m_pBoss = nullptr;

    static void PhysicsJob(void* argument, std::int32_t item);
    EnemyPhysicsJob m_Jobs[kEnemyPlayableNum];
    std::int32_t m_JobNum = 0;
    EnemyTargetEntry m_Targets[kEnemyTargetEntries];
    std::int32_t m_TargetNum = 0;
    EnemyAttackerEntry m_Attackers[kEnemyTargetEntries];
    std::int32_t m_AttackerNum = 0;
    std::int32_t m_RoleCounts[kZakoKindNum][3] = {}; // roles 3, 1, 2
    EnemyGroup m_Groups[kZakoKindNum][kEnemyGroupsPerKind]; // under m_mutex
    EnemyCoopRecord m_Coop[kEnemyCoopSlots];                // under m_mutex
    std::int32_t m_CoopInUse = 0;                           // under m_mutex
    EnemyFormation m_Formations[kEnemyFormations];          // under m_mutex
    EnemyRoute m_Routes[kEnemyRoutes];
    CEnemyDanceSpots m_DanceSpots{*this};
    PlacementRecord m_DanceTemplate{};                 // main thread, AppearSetup
    ZakoDanceSpot m_DanceLatched[kEnemyFormations];   // written in the sync walk only

    EnemyStageLinks m_links;
    CBrainScene m_BrainScene;
    const CRouteGraph* m_pRouteGraph = nullptr;
    std::uint32_t m_StageSeed = 0;
    mutable Vyxlib::CMutex m_mutex;
    std::atomic<std::int32_t> m_syncCounts[4] = {};
};

// The published controller (null outside a scene's Init .. Exit).
inline CEnemyCtrl* GetEnemyCtrl() {
    return CEnemyCtrl::GetInstance();
}
