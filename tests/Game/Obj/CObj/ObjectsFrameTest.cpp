// Field objects and items through the real frame loop on the sample stage: a stage stand-in on the
// update worker runs the item control, the gimmicks, the attack-hit pool and the cast registry in the
// scene's order; a scripted attacker strikes a barrel from the registry's jobs until it breaks, the
// barrel drops a healing item, and the scripted local player walks to it and takes it. The sync walk
// runs the gimmicks' Sync and the registry's hand-over.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Attack/AtkHitCtrl.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/support/StageFrames.h"
#include "tools/datakit/GimmickParamWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>

namespace {

using namespace actvec;

// The local player without its character logic: it walks to its goal and is touched.
class ScriptedPlayer : public CActPlayable {
public:
    // This and the overrides of Sync and UpdateMove go straight to CActCast, so what CActPlayable
    // does in them is left out.
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override {
        CActCast::Update(flags, dt, camera);
    }
    void UpdateLogic() override {
        Vector4 p;
        GetPos(&p);
        Vector4 to = Sub3(goal, p);
        // Height is dropped, so an item lying above or below the player does not tilt the walk or
        // keep it from arriving.
        to.y = 0.0f;
        // 0.04 is 0.2 squared: within 0.2 of the goal the player stops, which also keeps Unit3
        // from a vector of almost no length. Beyond that it walks 0.08 a step, so 8 units take
        // about 100 steps.
        SetVelocity(0, LengthSq3(to) > 0.04f ? Scale3(Unit3(to), 0.08f) : Vector4{});
    }
    void Sync() override { CActCast::Sync(); }
    void UpdateMove() override { CActCast::UpdateMove(); }
    // Taking no damage keeps the vitality at its starting 40 until the item heals it.
    void Damage(CActCast*) override {}
    Vector4 goal;
};

// Strikes `target` every 10 frames from its own update (a registry job).
class Attacker : public CActCast {
public:
    void UpdateLogic() override {
        // The order matters: without a target the frame is not counted, and the target is asked
        // last. The first strike falls on the tenth counted update, and strikes end when the
        // barrel breaks.
        if (target == nullptr || ++frames % 10 != 0 || !target->IsObjActive()) {
            return;
        }
        Vector4 at;
        target->GetPos(&at);
        AtkHitParam a;
        InitAtkHitParam(&a);
        a.m_pOwner = this;
        a.m_team = 1;
        a.m_pos = {at.x, at.y + 0.5f, at.z, 1.0f};
        a.m_life = 2.0f;
        // Five hits of 6 use up the barrel's 30 vitality. The second leaves 18, below the first
        // stage border at 20.
        a.m_damage = 6.0f;
        a.m_shape.kind = HIT_SHAPE_SPHERE;
        a.m_shape.d[0] = 1.0f;
        if (CAtkHitCtrl* hits = CAtkHitCtrl::GetActive()) {
            // A negative result means that no hit was created, so refused ones are left out of the
            // count.
            created += hits->Create(a) >= 0 ? 1 : 0;
        }
    }
    CBreakableObject* target = nullptr;
    int frames = 0;
    // Raised on a registry job and read by the test's thread, hence atomic.
    std::atomic<int> created{0};
};

CActPlayable* g_player = nullptr;
// Index 0 is the local player; other indexes have none.
CActPlayable* PlayerSource(std::int32_t index) {
    return index == 0 ? g_player : nullptr;
}

class ObjectStage : public Vyxlib::CTask {
public:
    ObjectStage() { m_sync = 1; }
    // The player source is cleared in the body, before the members are destroyed, so that nobody
    // can be handed a dead m_player.
    ~ObjectStage() override {
        m_stage.Exit();
        SetPlayerSource(nullptr);
        g_player = nullptr;
    }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        // The hit control needs the registry, so the stage services are set up first.
        m_hits.Init(m_stage.registry.get());
        m_items.Init();
        m_gimmick.Reset();
        m_gimmick.AllocateAndAsignMemory();
        FieldObjAppearRecord barrel{};
        barrel.position[0] = 4.0f;
        barrel.position[3] = 1.0f;
        barrel.objectId = 0;
        barrel.team = -1;
        barrel.itemKind = 0;
        barrel.enemyKind = -1;
        barrel.variant = -1;
        barrel.vitality = -1.0f;
        m_slot = m_gimmick.AppearObj(barrel);
        // The pointer leads to a slot of the controller and stays usable after the break, when
        // Update asks it whether the barrel is still active.
        m_barrel = m_gimmick.Objects().GetObject(m_slot);
        m_attacker.CreateCast(CastCreate{}, nullptr, 0);
        m_attacker.SetObjType(OBJ_TYPE_CHARA2);
        m_attacker.SetTeam(1);
        m_attacker.SetPos(Vector4{6.0f, 0.0f, 0.0f, 1.0f});
        m_attacker.SetActive(1);
        m_attacker.target = m_barrel;
        m_player.CreateCast(CastCreate{}, nullptr, 0);
        m_player.SetObjType(OBJ_TYPE_PLAYER);
        m_player.SetTeam(0);
        m_player.SetHitSphere(0.5f);
        m_player.SetHeightValue(1.6f);
        m_player.SetMaxVitality(100.0f);
        // 40 of 100 leaves room for the whole healing, so the result is not cut at the maximum.
        m_player.SetVitality(40.0f);
        m_player.SetTouchData(&m_stage.field.GetData(0), &m_stage.field.GetData(1), nullptr);
        m_player.SetPos(Vector4{-4.0f, 0.0f, 0.0f, 1.0f});
        // The goal equals the starting place, so the player stands still until Update finds an
        // item to walk to.
        m_player.goal = Vector4{-4.0f, 0.0f, 0.0f, 1.0f};
        m_player.SetActive(1);
        g_player = &m_player;
        SetPlayerSource(&PlayerSource);
        return Vyxlib::kTaskRun;
    }

    // The scene's order: items, gimmicks, attack hits, then the registry's round.
    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        // The controllers give their heap blocks back while the heap still stands.
        if (finish.load()) {
            // The hand-back must happen once, though Update goes on being called. The flag also
            // tells Sync to leave the controllers alone.
            if (!m_exited) {
                m_gimmick.Exit();
                m_items.Exit();
                m_hits.Exit();
                m_exited = true;
            }
            return Vyxlib::kTaskRun;
        }
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        m_items.Update();
        m_gimmick.Update();
        m_hits.Update();
        // Both casts are entered anew in each update because Sync empties the registry with
        // ResetRegist.
        m_stage.registry->RegistCast(&m_player);
        m_stage.registry->RegistCast(&m_attacker);
        m_stage.registry->Update(step, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        // The player heads for the first item it sees.
        if (!m_barrel->IsObjActive()) {
            broken = true;
            for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
                CItem& item = m_items.GetItem(i);
                if (item.IsActive()) {
                    item.GetPos(&m_player.goal);
                    dropped = true;
                    break;
                }
            }
        }
        // Keeps the highest stage seen, since the barrel is still read after it has broken and its
        // stage may by then be lower.
        stage = m_barrel->GetBreakStage() > stage ? m_barrel->GetBreakStage() : stage.load();
        ++updates;
        return Vyxlib::kTaskRun;
    }

    // Main thread, while both workers wait.
    void Sync() override {
        if (m_exited) {
            return;
        }
        m_gimmick.Sync();
        m_stage.registry->MainSync();
        m_stage.registry->ResetRegist();
        m_hits.Sync();
        // The test reads this copy between frames instead of the player itself, which the jobs
        // change.
        vitality = m_player.GetVitality();
    }

    SampleStageServices m_stage;
    CAtkHitCtrl m_hits;
    CItemCtrl m_items;
    CGimmickCtrl m_gimmick;
    ScriptedPlayer m_player;
    Attacker m_attacker;
    CBreakableObject* m_barrel = nullptr;
    std::int32_t m_slot = -1;
    bool m_ready = false;
    bool m_exited = false;
    // Set by the test and read in Update. The atomics after it carry results the other way.
    std::atomic<bool> finish{false};
    std::atomic<bool> broken{false};
    std::atomic<bool> dropped{false};
    std::atomic<int> stage{0};
    std::atomic<int> updates{0};
    std::atomic<float> vitality{0.0f};
};

class ObjectsFrames : public StageFrames<> {
protected:
    // The table has to be complete before a stage starts, because ObjectStage::Init already places
    // a barrel from it.
    ObjectsFrames() {
        GetPlayWork() = PlayWork{};
        CGimmickParameter::Reset();
        RegisterPhysicsBehaviors();
        datakit::GimmickRecordDesc barrel;
        barrel.kind = 0;
        barrel.vitality = 30.0f;
        barrel.breakStages = 3;
        barrel.size = {1.2f, 1.6f, 1.2f};
        m_param = datakit::GimmickParamBlock({std::vector<datakit::GimmickIdList>{{-1, {0}, std::nullopt}},
                                              std::vector<datakit::GimmickRecordDesc>{barrel}, std::nullopt});
        EXPECT_TRUE(CGimmickParameter::Init(m_param.data(), m_param.size()));
    }
    ~ObjectsFrames() override {
        CGimmickParameter::RegisterBehaviorFactory(nullptr);
        CGimmickParameter::Reset();
    }
    // Kept as a member so the bytes given to Init last until the destructor has reset the table.
    datakit::Bytes m_param;
};

TEST_F(ObjectsFrames, aBarrelBreaksUnderHitsAndThePlayerTakesTheItemItDropped) {
    ObjectStage* stage = Start(new ObjectStage);
    int frame = 0;
    // The bar of 64 lies between the starting 40 and the expected 65, so the loop ends with the
    // healing. The 1200 frames stop a run in which the item is not taken.
    for (; frame < 1200 && stage->vitality.load() < 64.0f; ++frame) {
        Frame();
    }
    EXPECT_GE(stage->stage.load(), 1) << "a hit passed a break stage before the barrel broke";
    EXPECT_TRUE(stage->broken.load());
    EXPECT_TRUE(stage->dropped.load());
    // 30 vitality at 6 a hit needs at least five hits.
    EXPECT_GE(stage->m_attacker.created.load(), 5);
    // 40 + 25 % of 100.
    EXPECT_FLOAT_EQ(stage->vitality.load(), 65.0f) << "after " << frame << " frames";
    // The controllers are given back inside Update, so frames have to run after the flag is set
    // and before the stage is torn down.
    stage->finish = true;
    Frame();
    Frame();
}

// Forty casts on the registry's eight jobs each ask for an item every frame while the pool empties every
// 50 frames: no item is lent twice in a frame and the live count equals the active
// items after every Update.
class Dropper : public CActCast {
public:
    // Runs on several jobs at once. The casts split by parity between two item kinds, so requests
    // for different kinds compete for the same pool.
    void UpdateLogic() override {
        if (CItemCtrl* items = CItemCtrl::GetInstance()) {
            ItemAppearRecord record;
            record.position = {static_cast<float>(id), 1.0f, 0.0f, 1.0f};
            record.kind = id % 2 == 0 ? 5 : kItemScapegoatBall;
            record.mode = 4;
            const std::int32_t index = items->Appear(record, 0, -1, 1);
            // A negative index means that no item was free, which is expected when the pool is
            // full and is not counted.
            if (index >= 0) {
                lent[index].fetch_add(1);
            }
        }
    }
    int id = 0;
    // One counter per item, shared by the casts and atomic because two jobs may raise the same one
    // together.
    static inline std::atomic<int> lent[CItemCtrl::kItemCount];
};

class DropStage : public Vyxlib::CTask {
public:
    DropStage() { m_sync = 1; }
    ~DropStage() override { m_stage.Exit(); }
    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        m_items.Init();
        m_gimmick.Reset();
        for (int i = 0; i < 40; ++i) {
            Dropper& d = m_droppers[static_cast<std::size_t>(i)];
            d.CreateCast(CastCreate{}, nullptr, 0);
            d.id = i;
            d.SetObjType(OBJ_TYPE_CHARA2);
            d.SetActive(1);
        }
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        if (!m_ready || m_exited) {
            return Vyxlib::kTaskRun;
        }
        if (finish.load()) {
            m_gimmick.Exit();
            m_items.Exit();
            m_exited = true;
            return Vyxlib::kTaskRun;
        }
        // Cleared before the registry starts its jobs, so the counts cover a single frame.
        for (auto& counter : Dropper::lent) {
            counter.store(0);
        }
        m_items.Update();
        // The active items are counted by hand right after the control's Update and before the
        // casts can ask for more, when its live count must agree.
        int active = 0;
        for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
            active += m_items.GetItem(i).IsActive() ? 1 : 0;
        }
        countMismatch += active != m_items.GetLiveCount() ? 1 : 0;
        // Every 50 frames the pool empties: the items end on the jobs while the casts ask again.
        if (updates.load() % 50 == 49) {
            m_items.VanishAll();
        }
        for (Dropper& d : m_droppers) {
            m_stage.registry->RegistCast(&d);
        }
        m_stage.registry->Update(Vyxlib::GetGameTime().frameFactorCopy, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        // Read once the registry's round is over. A count above 1 means that two requests in the
        // same frame were given the same item.
        for (const auto& counter : Dropper::lent) {
            lentTwice += counter.load() > 1 ? 1 : 0;
        }
        ++updates;
        return Vyxlib::kTaskRun;
    }
    void Sync() override {
        if (m_exited) {
            return;
        }
        m_gimmick.Sync();
        m_stage.registry->MainSync();
        m_stage.registry->ResetRegist();
    }

    SampleStageServices m_stage;
    CItemCtrl m_items;
    CGimmickCtrl m_gimmick;
    std::array<Dropper, 40> m_droppers;
    bool m_ready = false;
    bool m_exited = false;
    std::atomic<bool> finish{false};
    // This and countMismatch add up failures over the whole run, so one bad frame is enough to
    // fail the test.
    std::atomic<int> lentTwice{0};
    std::atomic<int> countMismatch{0};
    std::atomic<int> updates{0};
};

TEST_F(ObjectsFrames, itemsAskedFromEveryJobFor500FramesAreLentOnceAndCounted) {
    DropStage* stage = Start(new DropStage);
    for (int frame = 0; frame < 500; ++frame) {
        Frame();
    }
    // Zero failures would mean little if few updates had run; 400 of them empty the pool 8 times.
    // The gap to 500 leaves room for frames without an update.
    EXPECT_GE(stage->updates.load(), 400);
    EXPECT_EQ(stage->lentTwice.load(), 0);
    EXPECT_EQ(stage->countMismatch.load(), 0);
    // As with the barrel stage, the items and gimmicks are given back in an Update, so two more
    // frames follow.
    stage->finish = true;
    Frame();
    Frame();
}

} // namespace
