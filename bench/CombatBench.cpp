// The fighting characters' combat steps on sample data, on one thread: (a) Damage with the attacker's
// AcceptHit for one pair, by outcome (reaction, guard hit, guard break, defeat); (b) SearchComboAttack
// fresh, in a running combo that backs up once, and over a worst case of 13 link rows x 20 columns;
// (c) CreateAttackHit into a recycling stand-in hit control; (d) 100 characters fighting in 50 pairs on
// the sample stage, alone and with the hit pool kept near its 128 live hits: one registry round (updates, pair step with the hits'
// Damage and AcceptHit, moves, sync) per frame. Heap allocations per call or frame are counters.
#include "AllocCounter.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Chara/TestHitPool.h"
#include "tools/sampledata/SampleStage.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace charatest;

// Hands out its objects in turn; an index is reused once every object has been used.
class RingSink : public IAtkHitSink {
public:
    std::int32_t Create(const AtkHitParam& param) override {
        const std::int32_t i = m_next++ % static_cast<std::int32_t>(m_hits.size());
        m_hits[static_cast<std::size_t>(i)].Start(param);
        return i;
    }
    CAtkHitObj* Get(std::int32_t index) override { return &m_hits[static_cast<std::size_t>(index)]; }

private:
    std::array<CAtkHitObj, 128> m_hits;
    std::int32_t m_next = 0;
};

struct Pair {
    SampleFighters data;
    StageChara attacker;
    StageChara target;
    CAtkHitObj hit;
    AtkHitParam param;
    Pair() {
        for (StageChara* c : {&attacker, &target}) {
            const bool player = c == &attacker;
            c->CreateCast(CastCreate{}, nullptr, 0);
            c->SetTeam(player ? 0 : 1);
            c->SetCharaId(player ? 0 : 70);
            c->SetActionTables(GetCommonActionTable(), &data.view);
            c->SetActionData(player ? data.own0.info.get() : data.own70.info.get(), data.common.info.get(),
                             &data.actions.table, nullptr);
            c->SetCharaParam(&data.sub[player ? 0 : 1], &data.row[player ? 0 : 1]);
            c->SetMaxVitality(300.0f);
            c->SetActive(1);
            c->Activate();
            c->m_drawEffect = 1;
        }
        target.SetPos({0.0f, 0.0f, 1.0f, 1.0f});
        param.m_pOwner = &attacker;
        param.m_damage = 10.0f;
        param.m_baseDamage = 10.0f;
        param.m_stunDamage = 1.0f;
        param.m_knockBack = {0.0f, 0.0f, 0.05f, 0.0f};
    }
};

enum Outcome { kReaction, kGuardHit, kGuardBreak, kDefeat };

void BM_DamagePair(benchmark::State& state) {
    Pair pair;
    const auto outcome = static_cast<Outcome>(state.range(0));
    std::uint64_t news = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pair.target.SetVitality(outcome == kDefeat ? 5.0f : 300.0f);
        pair.target.SetActive(1);
        pair.target.SetAction(outcome == kGuardHit || outcome == kGuardBreak ? kActGuard : kActStand, 0);
        pair.target.m_stunGauge = outcome == kGuardBreak ? 0.5f : 100.0f;
        pair.target.ClearAllBadStatus();
        pair.hit.Start(pair.param); // a new serial: a hit the target has not taken
        state.ResumeTiming();
        const std::uint64_t before = bench::NewCount();
        pair.target.Damage(&pair.hit);
        news += bench::NewCount() - before;
    }
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(news) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DamagePair)->Arg(kReaction)->Arg(kGuardHit)->Arg(kGuardBreak)->Arg(kDefeat);

// A combo table for the search: situation 0 holds `rows` rows.
struct ComboTable {
    std::unique_ptr<ActionTable> table;
    explicit ComboTable(int rows, bool worst) {
        datakit::ActionTableFile file = CommonActionTableFile();
        for (auto& r : file.comboRows) {
            r.clear();
        }
        std::vector<std::array<sComboCell, kComboColumns>> list(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            auto& row = list[static_cast<std::size_t>(r)];
            for (int c = 0; c < kComboColumns; ++c) {
                // The worst case: every cell a link onward, the answer only in the last row.
                row[static_cast<std::size_t>(c)] = Cell(worst ? 1u : 18u, 0);
                row[static_cast<std::size_t>(c)].word4 = 0xFFFFFu;
            }
        }
        list.back()[kComboColumns - 1] = Cell(2, 0);
        file.comboRows[0] = list;
        table = std::make_unique<ActionTable>(file);
    }
};

void BM_SearchComboAttack(benchmark::State& state) {
    Pair pair;
    const int mode = static_cast<int>(state.range(0));
    ComboTable combo(mode == 2 ? 13 : 4, mode == 2);
    StageChara& c = pair.attacker;
    c.SetActionData(pair.data.own0.info.get(), pair.data.common.info.get(), &combo.table->table, nullptr);
    if (mode == 1) {
        // Running from row 1, whose mask sends the search through a dead end before it backs up.
        c.m_pAttack = GetAttackRecord(&combo.table->table, 0);
        c.m_atkStep = 0;
        c.m_pNextAttack = combo.table->table.category[0];
        c.m_atkHitCount = 4;
        c.m_atkHitCount2 = 0;
        c.m_chargeCell = Cell(2, 0);
        c.m_chargeCell.word4 = 0xFFFFFu | (1u << 21);
        c.m_pChargeInfo = &c.m_chargeCell;
        c.m_actKind = kActAttack;
    }
    ComboRequest request;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.SearchComboAttack(0, &request));
    }
}
BENCHMARK(BM_SearchComboAttack)->Arg(0)->Arg(1)->Arg(2);

void BM_CreateAttackHit(benchmark::State& state) {
    Pair pair;
    RingSink sink;
    SetAtkHitSink(&sink);
    StageChara& c = pair.attacker;
    c.m_pAttack = GetAttackRecord(&pair.data.actions.table, 0);
    std::uint64_t news = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::NewCount();
        c.CreateAttackHit(0, 10.0f, 1.0f);
        news += bench::NewCount() - before;
        state.PauseTiming();
        c.UpdateAttackHitShape(); // frees the table entries of reused objects
        if (c.GetLiveHitCount() >= 30) {
            for (CharaLiveHit& live : c.m_atkHit) {
                live = {};
            }
            c.m_atkHitLive = 0;
        }
        state.ResumeTiming();
    }
    SetAtkHitSink(nullptr);
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(news) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CreateAttackHit);

// Presses attack 0 every third frame, the combo running again and again.
class PressBrain : public CBrainBase {
public:
    PressBrain() : CBrainBase(2) {}
    void Think(CActCharacter& chara, float) override {
        if (m_update++ % 3 == 0) {
            chara.CommandAttack(0);
        }
    }

private:
    int m_update = 0;
};

struct FightStage {
    static constexpr int kPairs = 50;
    SampleFighters data;
    std::vector<std::uint8_t> floor = sampledata::StageFloorBlock();
    std::vector<std::uint8_t> wall = sampledata::StageWallBlock();
    CFieldTouch field;
    std::vector<std::unique_ptr<PressBrain>> brains;
    std::vector<StageChara> charas = std::vector<StageChara>(2 * kPairs);
    TestHitPool pool;
    std::unique_ptr<CActCastThreadCtrl> registry = std::make_unique<CActCastThreadCtrl>();
    bool ready = false;

    FightStage() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        ready = field.Setup(floor.data(), floor.size(), wall.data(), wall.size());
        SetAtkHitSink(&pool);
        for (int p = 0; p < kPairs; ++p) {
            brains.push_back(std::make_unique<PressBrain>());
            const float x = -14.0f + 3.0f * static_cast<float>(p % 10);
            const float z = -12.0f + 4.8f * static_cast<float>(p / 10);
            StageChara& a = charas[static_cast<std::size_t>(2 * p)];
            StageChara& t = charas[static_cast<std::size_t>(2 * p + 1)];
            PlaceFighter(a, data, field, true, {x, 0.0f, z, 1.0f}, brains.back().get());
            PlaceFighter(t, data, field, false, {x, 0.0f, z + 0.9f, 1.0f}, nullptr);
            t.SetRotation({0.0f, kPi, 0.0f, 0.0f});
            for (StageChara* c : {&a, &t}) {
                c->SetHitSphere(0.5f);
                c->m_drawEffect = 1;
                c->SetMaxVitality(1.0e9f);
                c->SetVitality(1.0e9f);
            }
        }
        registry->Init();
    }
    ~FightStage() {
        registry->Exit();
        SetAtkHitSink(nullptr);
        charas.clear();
        field.Release();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
    // Hits that linger on the targets until `count` stand, so the pool stays near its 128 with the
    // fighters' own.
    void Linger(std::int32_t count) {
        for (std::int32_t k = lingering; k < count; ++k) {
            const StageChara& owner = charas[static_cast<std::size_t>(2 * (k % kPairs))];
            const StageChara& target = charas[static_cast<std::size_t>(2 * (k % kPairs) + 1)];
            AtkHitParam a;
            InitAtkHitParam(&a);
            a.m_pOwner = const_cast<StageChara*>(&owner);
            a.m_team = 0;
            a.m_life = 1.0e9f;
            a.m_damage = 1.0f;
            a.m_shape.kind = HIT_SHAPE_SPHERE;
            a.m_shape.d[0] = 0.5f;
            target.GetPos(&a.m_pos);
            if (pool.Create(a) < 0) {
                break;
            }
            ++lingering;
        }
    }
    std::int32_t lingering = 0;

    void Frame() {
        for (StageChara& c : charas) {
            registry->RegistCast(&c);
        }
        pool.Regist(*registry);
        registry->Update(1.0f, nullptr);
        registry->HitAsideMove();
        pool.EndSpent();
        for (StageChara& c : charas) {
            c.FlushOutbox();
        }
        registry->MainSync();
        registry->ResetRegist();
    }
};

void BM_HundredFighting(benchmark::State& state) {
    FightStage stage;
    if (!stage.ready) {
        state.SkipWithError("the sample stage did not set up");
        return;
    }
    // Argument 1: the pool kept at its 128 live hits.
    const bool full = state.range(0) != 0;
    for (int i = 0; i < 200; ++i) {
        stage.Frame();
    }
    if (full) {
        stage.Linger(TestHitPool::kSize - 2);
    }
    const bench::CAllocationSpan span;
    std::int64_t live = 0;
    for (auto _ : state) {
        stage.Frame();
        live += stage.pool.CountLive();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["news/frame"] = benchmark::Counter(static_cast<double>(span.News()) / frames);
    state.counters["live hits"] = benchmark::Counter(static_cast<double>(live) / frames);
    state.counters["hits made"] = benchmark::Counter(static_cast<double>(stage.pool.created.load()));
}
BENCHMARK(BM_HundredFighting)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
