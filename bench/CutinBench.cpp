// A cut-in frame of the action scene: a special's start (id 0, the world frozen) running through the
// stage's UpdateObjects and Sync with 100 plain action casts registered beside its caster, against the
// 16.7 ms frame; heap allocations per steady frame.
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/GameActionScene.h"
#include "bench/IdleActionScene.h"
#include "bench/SteadyFrames.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr double kFrameBudgetMs = 16.7;

// A caster that stays in its cut-in action.
class Caster : public CActCharacter {
public:
    Caster() {
        ResetData();
        SetActive(1);
        m_iObjType = OBJ_TYPE_CHARA2;
    }
    ~Caster() override { Exit(); }
    void SetAction(std::int32_t kind, std::int32_t number) override {
        m_actKind = kind;
        m_actNo = number;
    }
};

void BM_CutinFrame(benchmark::State& state) {
    std::unique_ptr<Caster> caster; // outlives the scene, whose cut-in field points at it
    bench::IdleActionScene stage(state.range(0), true);
    CGameActionScene& scene = stage.Scene();
    caster = std::make_unique<Caster>();
    CutinField& field = scene.Work().cutinField;
    field.StartCutin(0, caster.get(), nullptr, 0, nullptr, false, false, false, 0);
    double seconds = 0.0;
    const auto frame = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        stage.RegistCasts();
        scene.UpdateObjects();
        scene.Sync();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    bench::MeasureSteadyFrames(state, 8, frame, [&] {
        if (field.GetStep() != 4) {
            state.SkipWithError("the cut-in does not play");
        }
        seconds = 0.0;
    });
    const auto n = static_cast<double>(state.iterations());
    state.counters["frameUs"] = seconds * 1e6 / n;
    state.counters["ofBudget"] = seconds * 1000.0 / n / kFrameBudgetMs;
}

BENCHMARK(BM_CutinFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
