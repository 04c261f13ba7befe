#pragma once
// The events of the current area of a stage. Each event record of the area (placement category 3, the
// block of the stage index) and of the field (the stage file's category 0) becomes a CEventArea. Every
// frame the control finds the released areas the local player stands in and acts on them by type:
// enemy groups appear, barriers rise and fall, timers, music, tips and gauge gifts fire, and signal
// bits are raised for the play phases, which read and clear them. The action scene owns one: SetUp at
// load, SwapArea for another area, Update once a frame, Exit at the end. Update worker only; the arrays
// come from the engine heap at set-up and swap only.

#include "Game/Obj/Event/Barrier.h"
#include "Game/Obj/Event/EventArea.h"
#include "Game/Obj/Event/EventStage.h"

#include <array>
#include <cstdint>

class CActCastThreadCtrl;
class CPlacementData;
class CField;
struct EnemyAppearRecord;

// m_Flags bits.
inline constexpr std::uint32_t kEvGoal = 1u << 0;
inline constexpr std::uint32_t kEvType21 = 1u << 1;
inline constexpr std::uint32_t kEvBarrierSlot0 = 1u << 2;
inline constexpr std::uint32_t kEvBarrierSlot1 = 1u << 3;
inline constexpr std::uint32_t kEvSwitchesSet = 1u << 4;
inline constexpr std::uint32_t kEvMainPlay = 1u << 5;
inline constexpr std::uint32_t kEvType23 = 1u << 6;
inline constexpr std::uint32_t kEvType22Wait = 1u << 7;
inline constexpr std::uint32_t kEvIgnoreType21 = 1u << 8;
inline constexpr std::uint32_t kEvAppearBlocked = 1u << 9;
inline constexpr std::uint32_t kEvBarrierRisen = 1u << 10;
inline constexpr std::uint32_t kEvQuiet = 1u << 11;
inline constexpr std::uint32_t kEvGoalInRange = 1u << 12;
inline constexpr std::uint32_t kEvType28 = 1u << 13;
inline constexpr std::uint32_t kEvType31 = 1u << 14;
inline constexpr std::uint32_t kEvBarriersOffPlay = 1u << 15;
inline constexpr std::uint32_t kEvPhaseMark = 1u << 16;
inline constexpr std::uint32_t kEvAppearCueDue = 1u << 17;
inline constexpr std::uint32_t kEvRiseSoundDue = 1u << 18;
// Enemies appeared while a barrier slot was held: one bit per slot (slot 1 is bit 26).
inline constexpr std::uint32_t kEvAppearedSlot0 = 1u << 19;
inline constexpr std::uint32_t kEvType33 = 1u << 20;
inline constexpr std::uint32_t kEvBossGroup = 1u << 21;
inline constexpr std::uint32_t kEvBossPlaced = 1u << 22;
inline constexpr std::uint32_t kEvTipsEnabled = 1u << 23;
inline constexpr std::uint32_t kEvType62 = 1u << 24;
inline constexpr std::uint32_t kEvHasTips = 1u << 25;
inline constexpr std::uint32_t kEvAppearedSlot1 = 1u << 26;

inline constexpr std::int32_t kEventEffectSlots = 3;
inline constexpr std::int32_t kEventMusicTable1Size = 107;
inline constexpr std::int32_t kEventMusicTable2Size = 31;

struct EventMusic1 {
    std::int32_t key;
    std::uint32_t sound;
};
struct EventMusic2 {
    std::int32_t key;
    std::uint32_t sound[3];
};
const std::array<EventMusic1, kEventMusicTable1Size>& EventMusicTable1();
const std::array<EventMusic2, kEventMusicTable2Size>& EventMusicTable2();
// The music of table 1 for `key`, or of table 2 for `key` and `variant` (0..2); -1 for none.
std::int32_t FindEventMusic1(std::int32_t key);
std::int32_t FindEventMusic2(std::int32_t key, std::int32_t variant);
// The tip number of a tip event type (35..43, 46, 47 give 0..10); -1 for other types.
std::int32_t TipNumberOfType(std::int32_t type);

// What SetUp binds.
struct EventSetUp {
    CPlacementData* placement = nullptr;
    IEventStage* stage = nullptr;
    CField* field = nullptr;
    const void* triggerData = nullptr;
    std::int32_t stageIndex = 0;
    std::int32_t stageNumber = 0;
};

// A stage-wide area as the queries hand it out.
struct StageAreaInfo {
    Vector4 pos;
    std::int32_t index = -1;
    std::int32_t fields[12] = {};
    std::int32_t found = 0;
};

struct AreaListEntry {
    Vector4 pos;
    std::int32_t slot = -1;
};

class CEventCtrl {
public:
    CEventCtrl();
    virtual ~CEventCtrl();
    CEventCtrl(const CEventCtrl&) = delete;
    CEventCtrl& operator=(const CEventCtrl&) = delete;

    static CEventCtrl* GetInstance();

    virtual void Init();
    virtual void Exit();
    virtual void Update();
    virtual std::int32_t GetAreaCapacity() const { return m_AreaMax; }
    virtual bool IsAppearBlocked(std::int32_t /*kind*/) const { return false; }

    void SetUp(const EventSetUp& setUp);
    // Only while the scene is not drawn (its rebuild flag, after the one-frame gap): the barrier pieces
    // are freed here.
    void SwapArea(std::int32_t stageIndex, std::int32_t stageNumber, CField* field);
    // The cast registry the barrier pieces join each frame (null: none).
    void SetCastRegistry(CActCastThreadCtrl* registry) { m_pRegistry = registry; }
    void SetStage(IEventStage* stage) { m_pStage = stage != nullptr ? stage : &m_NoStage; }
    const IEventStage& GetStage() const { return *m_pStage; }

    // Set-up steps (SetUp runs them in order; the scene's load runs them itself).
    void CreateEventList(std::int32_t stageIndex);
    void SetupStageEvents(std::int32_t stageNumber);
    // Binds a stage file image directly (tools and tests).
    void SetupStageEventsFrom(const void* data, std::uint64_t size);
    bool CheckArea(CEventArea* area, const Vector4& playerPos);

    // Barriers.
    void CreateBarrierList();
    bool CreateBarrier(std::int32_t number, std::int32_t count, float width);
    void DestroyBarriers();
    void SetBarrierState(std::int32_t number, std::int32_t state);
    void LowerBarrier(std::int32_t number, bool fade);
    bool IsBarrierUp(std::int32_t number) const;
    void StartBarrier(CEventArea* area);
    void StartBarrierByGroup(std::int32_t group);
    void ReleaseBarrierSlot(std::int32_t slot);
    void ReleaseAllBarriers();
    void UpdateBarrierRelease();
    void UpdateBarriers();
    void SetupFieldSwitches();
    void ResetFieldSwitches();
    const BarrierRecord& GetBarrier(std::int32_t number) const { return m_Barrier[number & 31]; }

    // Groups.
    void StartGroupAppear(CEventArea* area);
    void UpdateGroupAppear();
    bool AppearGroup(CEventArea* area, bool force, bool oneAtATime);
    std::int32_t CountGroupEnemies(const CEventArea* area) const;
    std::int32_t CountAllGroupEnemies() const;
    void RandomGroupPoint(Vector4* out, const PlacementRecord& group) const;
    bool ArmGroupTrigger(std::int32_t key, bool setPending);
    bool SetType22Pending(std::int32_t key);
    void ReleaseType22();
    std::int32_t GetGroupKey(std::int32_t group) const;

    // Relays, camera events, tips and stage effects.
    void UpdateRelay();
    void StartCameraEvent(CEventArea* area);
    void StartTipEvent(CEventArea* area);
    void UpdateEffectTriggers();
    void UpdateEffectSlots();
    void StopEffectSlots();

    // Queries (empty slots of the active list are skipped).
    bool HasGroup(std::int32_t group) const;
    bool HasAreaType(std::int32_t type) const { return CountAreaType(type) > 0; }
    std::int32_t CountAreaType(std::int32_t type) const;
    bool FindAreaPos(std::int32_t type, std::int32_t key, bool byGroup, Vector4* pos, Vector4* rot) const;
    std::int32_t ListAreas(AreaListEntry* out, std::int32_t max, std::int32_t type) const;
    bool GetRelayPos(Vector4* out) const;
    bool GetType33Target(std::int32_t* group, Vector4* pos) const;
    // The fired type-33 area, null when none.
    const CEventArea* GetType33Area() const { return (m_Flags & kEvType33) != 0 ? m_pType33Area : nullptr; }
    bool GetEnemyPlacement(std::int32_t index, Vector4* pos, Vector4* rot) const;
    std::int32_t GetStageAreaCount() const { return m_StageAreaNum; }
    std::int32_t CountStageAreas(std::int32_t type) const;
    bool GetStageArea(StageAreaInfo* out, std::int32_t type, std::int32_t nth) const;
    // The stage-wide sound point (type 16) nearest `pos` among all (key -1) or those whose generic value 0
    // is `key`; with a key, `second` takes the best each nearer point replaced and every later point that
    // was not nearer. Both start cleared (index -1); false when no point qualifies.
    bool FindNearestPoint(StageAreaInfo* out, const Vector4& pos, std::int32_t key, StageAreaInfo* second) const;
    // The stage-wide areas of `type` in record order, at most `cap`; the count.
    std::int32_t ListStageAreas(std::int32_t type, StageAreaInfo* out, std::int32_t cap) const;
    const CEventArea* GetStageAreaAt(std::int32_t i) const;
    bool FindStageMarker(std::int32_t key, Vector4* pos, Vector4* rot) const;
    bool FindStartArea(Vector4* pos, Vector4* rot) const;
    std::int32_t IsBossGroupActive();
    void FireGoal(CEventArea* area);
    void ClearGoal();
    void SetType21(CEventArea* area);
    void ClearType21();
    void SetType33(CEventArea* area);
    void ClearType33();
    void SetRelay(CEventArea* area);
    void RemoveGroup(std::int32_t group);
    void RemoveGoalMarkers();
    void ClearEventSlots();
    void SetHideBarriers(bool hide) { m_HideBarriers = hide ? 1 : 0; }
    void SetMainPlay() { m_Flags |= kEvMainPlay; }

    // Active list.
    std::int32_t AddActive(CEventArea* area);
    void PutActive(std::int32_t slot, CEventArea* area);
    void RemoveActive(std::int32_t slot);
    void RemoveActive(const CEventArea* area);
    std::int32_t FindActive(const CEventArea* area) const;
    CEventArea* GetActive(std::int32_t slot) const;
    std::int32_t FirstEmptyActive() const;
    void ClearActive();
    std::int32_t GetActiveNum() const { return m_ActiveNum; }

    std::uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::uint32_t bits) { m_Flags |= bits; }
    void ClearFlags(std::uint32_t bits) { m_Flags &= ~bits; }
    CEventArea* GetArea(std::int32_t i) const { return i >= 0 && i < m_AreaMax ? &m_pArea[i] : nullptr; }
    CEventArea* GetGroupArea() const { return m_pGroupArea; }
    CEventArea* GetGoalArea() const { return m_pGoalArea; }
    CEventArea* GetBarrierArea(std::int32_t slot) const { return m_pBarrierArea[slot & 1]; }
    std::int32_t GetGroupSpawned() const { return m_GroupSpawned; }
    std::int32_t GetGroupTotal() const { return m_GroupTotal; }
    float GetGoalTimer() const { return m_GoalTimer; }
    float GetBarrierTimer(std::int32_t slot) const { return m_BarrierTimer[slot & 1]; }
    std::int32_t GetStageIndex() const { return m_StageIndex; }
    std::int32_t GetEffectHandle(std::int32_t slot) const { return m_EffectSlot[slot].handle; }

private:
    struct EffectSlot {
        std::int32_t handle = -1;
        float time = 0.0f;
    };

    void FreeArrays();
    void FreeStageAreas();
    void BuildAreas();
    void RecomputeTipBit();
    bool IsReleased(const CEventArea* area) const;
    bool IsPlayablesDown() const;
    bool AnyPlayableAtMost(float rate) const;
    bool GroupGone(std::int32_t group) const;
    void ActOn(CEventArea* area, bool* goalSeen, bool* type23Seen);
    void LeavePlay(CEventArea* area);
    void DropGroup();
    bool BarrierReleaseHolds(std::int32_t slot, const CEventArea* area) const;
    bool IsFieldSwitchPair(std::int32_t stageIndex, std::int32_t number) const;
    void StartEffectSlot(const Vector4& pos);
    void FillAppear(EnemyAppearRecord* out, const PlacementRecord& rec, std::int32_t index, std::int32_t kind,
                    bool member, const CEventArea* area) const;
    void PlaceEnemy(const EnemyAppearRecord& rec, const PlacementRecord& placement, const CEventArea* area);
    float Frame() const;

    IEventStage m_NoStage;
    IEventStage* m_pStage = &m_NoStage;
    CActCastThreadCtrl* m_pRegistry = nullptr;

    CEventArea* m_pArea = nullptr;
    CEventArea** m_pCandidate = nullptr;
    CEventArea* m_pGoalArea = nullptr;
    CEventArea* m_pType21Area = nullptr;
    CEventArea* m_pBarrierArea[2] = {};
    CEventArea* m_pRelayArea = nullptr;
    CEventArea* m_pRelayTarget = nullptr;
    CEventArea* m_pGroupArea = nullptr;
    CEventArea* m_pType22Area = nullptr;
    CEventArea* m_pType33Area = nullptr;
    CEventArea** m_pActive = nullptr;
    CPlacementData* m_pPlacement = nullptr;
    CField* m_pField = nullptr;
    const void* m_pTriggerData = nullptr;
    CEventArea* m_pStageArea = nullptr;
    std::int32_t m_StageAreaNum = 0;
    std::int32_t* m_pCandidateIndex = nullptr;
    std::int32_t m_CandidateNum = 0;
    std::int32_t m_StageIndex = 0;
    std::int32_t m_StageNumber = 0;
    std::int32_t m_AreaMax = 0;
    std::int32_t m_ActiveNum = 0;
    std::int32_t m_GroupSpawned = 0;
    std::int32_t m_GroupTotal = -1;
    float m_BarrierTimer[2] = {};
    float m_GoalTimer = 0.0f;
    float m_Type23Timer = 0.0f;
    std::uint32_t m_Flags = 0;
    std::int32_t m_GoalIndex = -1;
    EffectSlot m_EffectSlot[kEventEffectSlots];
    std::uint8_t m_HideBarriers = 0;
    BarrierRecord m_Barrier[kBarrierNum];
};
