#pragma once
// Everything on a stage that is neither a character nor the field: the field objects (embedded first),
// the stage's object table, five prop casts, the scapegoat enemies a character summons, the scapegoat
// statue with its ball and explosion, and three optional strategies. Update runs on the update worker,
// Sync on the main thread while both workers wait; one instance is published while it lives.

#include "Game/Obj/CObj/BrassiereFlag.h"
#include "Game/Obj/CObj/EasyCast.h"
#include "Game/Obj/CObj/FieldObjCtrl.h"
#include "Game/Obj/Item/ItemGimmicks.h"
#include "Game/Placement/DataCast.h"
#include "Source_Dx11/System/Mutex.h"

#include <atomic>
#include <cstdint>

class CItem;
struct EnemySlot;
class CPlacementData;
class IStageFiles;

// Gives the ninja bombs the item drop and the ride (start-up, keeping their other hooks).
void RegisterObjectBombHooks();

class CGimmickCtrl : public IItemGimmicks {
public:
    class Impl {
    public:
        virtual ~Impl() = default;
        virtual void Update() = 0;
        virtual void Sync() = 0;
    };

    // Points of placement block 32 + n whose word 10 is 255 throw kind-19 items every 36 frames.
    class ThrowPants : public Impl {
    public:
        explicit ThrowPants(CGimmickCtrl* owner) : m_owner(owner) {}
        void Setup(const CPlacementData& placement);
        void Update() override;
        void Sync() override {}
        std::int32_t GetPointCount() const { return m_count; }

    private:
        CGimmickCtrl* m_owner;
        float m_interval = 36.0f;
        float m_timer = 0.0f;
        PlacementRecord m_points[5] = {};
        std::int32_t m_count = 0;
    };

    // Breakables that come back an hour of frames after they went.
    class ReplaceObjects : public Impl {
    public:
        static constexpr std::int32_t kEntryMax = 96;
        static constexpr float kReturnTime = 3600.0f;
        explicit ReplaceObjects(CGimmickCtrl* owner) : m_owner(owner) {}
        bool Add(const FieldObjAppearRecord& record, std::int32_t slot);
        void Update() override;
        void Sync() override;
        std::int32_t GetCount() const { return m_count; }
        float GetTimer(std::int32_t i) const { return m_entries[i].timer; }
        std::int32_t GetSlot(std::int32_t i) const { return m_entries[i].slot; }

    private:
        struct Entry {
            FieldObjAppearRecord record{};
            std::int32_t slot = -1;
            float timer = -1.0f;
        };
        CGimmickCtrl* m_owner;
        Entry m_entries[kEntryMax];
        std::int16_t m_count = 0;
    };

    class RebirthTower : public Impl {
    public:
        explicit RebirthTower(CGimmickCtrl*) {}
        void Update() override;
        void Sync() override {}
        bool AddTower(CBreakableObject* tower);
        std::int32_t GetState(std::int32_t i) const { return m_towers[i].state; }
        // Tower i (0..4), null when none was added there.
        CBreakableObject* GetTower(std::int32_t i) const {
            return i >= 0 && i < 5 ? m_towers[i].object : nullptr;
        }

    private:
        struct Tower {
            CBreakableObject* object = nullptr;
            std::int32_t state = -1;
            std::int32_t effect = -1;
        };
        Tower m_towers[5];
    };

    static constexpr std::int32_t kScapegoatMax = 32;
    // A scapegoat kind's models: file 9080 + kind.
    static constexpr std::int32_t kEnemyModelFileBase = 9080;
    static constexpr std::int32_t kPropCount = 5;
    static constexpr FileId kFlagFile = 9299;

    CGimmickCtrl();
    ~CGimmickCtrl();
    CGimmickCtrl(const CGimmickCtrl&) = delete;
    CGimmickCtrl& operator=(const CGimmickCtrl&) = delete;
    static CGimmickCtrl* GetInstance();

    void Reset();
    // The file service the stage's loads go through (null: the load manager's).
    void SetStageFiles(IStageFiles* files) { m_files = files; }
    // -1: the play work's stage number.
    void SetStage(std::int32_t stage);
    // The object-table file of a stage list (s = list - 1).
    static FileId ObjectTableFileOf(std::int32_t list);
    bool LoadObjectTable(FileId file);
    void AllocateAndAsignMemory();
    void SetupPlacementObjects(const CPlacementData& placement, bool useOwnTable);
    // The slot, or -1.
    std::int32_t AppearObj(const FieldObjAppearRecord& record);
    void Update();
    void Sync();
    void Exit();

    bool NotifySummonScapegoat(std::int32_t count, std::int32_t enemyKind, CActCast* caster);
    bool RemoveScapegoat();
    void RemoveAllScapegoats();
    std::int32_t CountScapegoats() const;
    CActCast* GetScapegoat(std::int32_t i) const;
    // The enemy controller takes one back when its table is full (the scene links them).
    std::atomic<EnemySlot*>* GetScapegoatSlots() { return m_scapegoats; }
    void NotifyCreateScapegoatBall(CItem* ball) override;
    void NotifyGetScapegoatBall(CActCast* holder) override;
    CActCast* GetScapegoatBallHolder() const override { return m_ballHolder; }
    void ReleaseFlagHolder(const CActCast* holder) override { m_flag.ClearHolder(holder); }
    // The stage's one flag (the flag battle's); nothing in the shipped modes holds it.
    CBrassiereFlag& GetFlag() { return m_flag; }
    // While the flag takes part: its cast from file 9299 (its first model and textures, its own
    // memory); false when the file holds no model (logged). The object table's load calls it.
    bool CreateFlag();
    // Render worker: the flag as the last sync handed it over, while it is shown.
    void DrawFlag(const Vyxlib::CCamera* camera);
    void CheckScapegoatBall(float change) override;
    void SetStatue(CBreakableObject* statue) { m_statue = statue; }
    bool IsScapegoatBallPresent() const override { return m_ballPresent != 0; }
    bool IsSpecialItemPresent() const override { return m_specialPresent != 0; }
    void ClaimObjects(std::int32_t objectId);
    void FreezePhysics();
    void ThawPhysics();
    void SetPropsActive(bool on);
    // An enemy of kind 89 at the place, on team 10, with the smoke effect (a ninja bomb's ride).
    void SummonRide(const Vector4& position, const Vector4& direction, std::int32_t variant);
    // Strategies run only when given; the stage flow gives none.
    void SetStrategy(std::int32_t index, Impl* strategy);

    CFieldObjCtrl& Objects() { return m_objects; }
    std::int32_t GetStageList() const { return m_stageList; }
    const CDataCast& GetObjectTable() const { return m_objectTable; }
    ThrowPants& GetThrowStrategy() { return m_throw; }
    ReplaceObjects& GetReplaceStrategy() { return m_replace; }
    RebirthTower& GetTowerStrategy() { return m_tower; }
    std::int32_t GetExplosions() const { return m_explosions; }
    std::int32_t GetTeamScore(std::int32_t team) const { return m_teamScores[team]; }
    // The flag battle's value: a flag picked up raises its holder's points to at least this.
    void SetFlagActive(std::uint8_t value) { m_flagActive = value; }
    std::uint8_t GetFlagActive() const { return m_flagActive; }

private:
    void ExplodeAt(CBreakableObject& object);
    void AppearFromPlacement(const PlacementRecord& record);
    IStageFiles& Files() const;

    CFieldObjCtrl m_objects;
    std::int32_t m_stageList = 0;
    CDataCast m_objectTable;
    // Characters summon from their updates on the cast jobs, several at once.
    mutable Vyxlib::CMutex m_scapegoatLock;
    std::atomic<EnemySlot*> m_scapegoats[kScapegoatMax] = {};
    Impl* m_strategies[3] = {};
    void* m_workBlock = nullptr;
    std::int32_t m_towerRegistrations = 0;
    CItem* m_ball = nullptr;
    CActCast* m_ballHolder = nullptr;
    CBreakableObject* m_statue = nullptr;
    std::uint8_t m_ballPresent = 0;
    std::uint8_t m_specialPresent = 0;
    std::uint8_t m_flagActive = 0;
    CBrassiereFlag m_flag;
    std::uint8_t m_flagDrawn = 0; // the sync's hand-over: the render worker draws the flag
    ev_util::CEasyCast m_props[kPropCount];
    ThrowPants m_throw{this};
    ReplaceObjects m_replace{this};
    RebirthTower m_tower{this};
    std::int32_t m_teamScores[3] = {};
    std::int32_t m_explosions = 0;
    IStageFiles* m_files = nullptr;
};
