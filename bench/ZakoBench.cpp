// 100 common enemies on the sample stage (88 of kinds 70 and 83, 6 group enemies carrying tornados, 3
// dancers without a spot, a ride, a tentacle and a gimmick carrier) under scripted brains, on the cast
// registry's eight workers: one registry round per frame (registration, updates, pair step, move
// batches, MainSync, ResetRegist) against its 16.7 ms budget, with heap allocations per frame.
#include "AllocCounter.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Zako/FestivalZako.h"
#include "Game/Obj/Zako/GimicZako.h"
#include "Game/Obj/Zako/GrpZako.h"
#include "Game/Obj/Zako/Ride.h"
#include "Game/Obj/Zako/TentacleZako.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Zako/FakeZakoBrain.h"
#include "tools/sampledata/SampleStage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kEnemies = 100;

// Every 150 updates: walks 40, guards 20 through two guard hits, attacks; the group enemies' think
// state walks 0, 13, 19.
class CycleZakoBrain : public zakotest::QuietZakoBrain {
public:
    explicit CycleZakoBrain(int offset) : m_update(offset) {}
    void Think(CActCharacter& chara, float) override {
        const int f = m_update++ % 150;
        m_state = f < 40 ? 0u : f < 90 ? 13u : 19u;
        if (f >= 10 && f < 50) {
            chara.CommandMoveStart();
            chara.CommandMove({(f / 10) % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f});
        }
        if (f >= 95 && f < 115) {
            chara.CommandGuard();
            if (f == 100 || f == 108) {
                chara.SetAction(kActGuard, 1);
            }
        }
        if (f == 130) {
            chara.CommandAttack(0);
        }
    }
    std::uint32_t GetState() const override { return m_state; }
    std::int32_t FindWakeUpRule(std::int32_t count) override { return count >= 3 ? 0 : -1; }

private:
    int m_update;
    std::uint32_t m_state = 0;
};

struct Stage {
    charatest::SampleFighters data;
    std::vector<std::uint8_t> floor = sampledata::StageFloorBlock();
    std::vector<std::uint8_t> wall = sampledata::StageWallBlock();
    CFieldTouch field;
    std::vector<std::unique_ptr<CycleZakoBrain>> brains;
    std::vector<std::unique_ptr<CActZako>> enemies;
    bool ready = false;
    std::unique_ptr<CActCastThreadCtrl> registry = std::make_unique<CActCastThreadCtrl>();

    Stage() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        ready = field.Setup(floor.data(), floor.size(), wall.data(), wall.size());
        for (int i = 0; i < kEnemies; ++i) {
            brains.push_back(std::make_unique<CycleZakoBrain>(i * 7));
            std::int32_t id = i % 2 == 0 ? 70 : 83;
            if (i >= 88 && i < 94) {
                enemies.push_back(std::make_unique<CActGrpZako>());
                id = 82;
            } else if (i >= 94 && i < 97) {
                enemies.push_back(std::make_unique<CActFestivalZako>());
                id = 85;
            } else if (i == 97) {
                enemies.push_back(std::make_unique<CActRide>());
                id = 89;
            } else if (i == 98) {
                enemies.push_back(std::make_unique<CActTentacleZako>());
                id = 94;
            } else if (i == 99) {
                enemies.push_back(std::make_unique<CActGimicZako>());
                id = 78;
            } else {
                enemies.push_back(std::make_unique<CActZako>());
            }
            CActZako& z = *enemies.back();
            const auto row = static_cast<float>(i / 10);
            const auto column = static_cast<float>(i % 10);
            charatest::PlaceFighter(z, data, field, false,
                                    {-14.0f + column * 0.9f, 0.0f, -12.0f + row * 2.4f, 1.0f}, nullptr);
            z.SetCharaId(id);
            z.Create(id, nullptr, 0);
            z.SetBrain(brains.back().get());
            // The dancers look for a spot (none here: they fight); the ride is a hostile one.
            z.StartIdleAction(id == 85 ? 5 : 0);
        }
        registry->Init();
    }
    ~Stage() {
        registry->Exit();
        for (auto& z : enemies) {
            z->Exit();
        }
        enemies.clear();
        field.Release();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
    void Frame() {
        for (auto& z : enemies) {
            registry->RegistCast(z.get());
        }
        registry->Update(1.0f, nullptr);
        registry->HitAsideMove();
        for (auto& z : enemies) {
            z->FlushOutbox();
        }
        registry->MainSync();
        registry->ResetRegist();
    }
};

void BM_HundredEnemiesRound(benchmark::State& state) {
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("the sample stage did not set up");
        return;
    }
    for (int i = 0; i < 300; ++i) {
        stage.Frame(); // every enemy through its cycle twice before the span
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        stage.Frame();
    }
    state.counters["news/frame"] =
        benchmark::Counter(static_cast<double>(span.News()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HundredEnemiesRound)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
