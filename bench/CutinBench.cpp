// A cut-in frame of the action scene: a special's start (id 0, the world frozen) running through the
// stage's UpdateObjects and Sync with 100 plain action casts registered beside its caster, against the
// 16.7 ms frame; heap allocations per steady frame.
#include "Engine/Effect/ScreenFade.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/GameActionScene.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "bench/AllocCounter.h"
#include "tests/support/IdleStageFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr double kFrameBudgetMs = 16.7;

class PlainCast : public CActCast {};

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
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::SetSizeShift(6);
    MemoryCtrl::Init();
    ScreenFade::Init();
    IdleStageFiles files;
    Vyxlib::CTask host;
    auto scene = std::make_unique<CGameActionScene>();
    scene->SetStageFiles(&files);
    scene->Init();
    while (!scene->Load(&host)) {
    }
    std::vector<std::unique_ptr<PlainCast>> casts;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        auto c = std::make_unique<PlainCast>();
        c->ResetData();
        c->SetPos({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10), 1.0f});
        c->Activate();
        casts.push_back(std::move(c));
    }
    Caster caster;
    CutinField& field = scene->Work().cutinField;
    field.StartCutin(0, &caster, nullptr, 0, nullptr, false, false, false, 0);
    CActCastThreadCtrl& registry = scene->Work().castThreadCtrl;
    double seconds = 0.0;
    const auto frame = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& c : casts) {
            registry.RegistCast(c.get());
        }
        scene->UpdateObjects();
        scene->Sync();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int warm = 0; warm < 8; ++warm) {
        frame();
    }
    if (field.GetStep() != 4) {
        state.SkipWithError("the cut-in does not play");
    }
    seconds = 0.0;
    const bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const auto n = static_cast<double>(frames);
    state.counters["news/frame"] = static_cast<double>(span.News()) / n;
    state.counters["frameUs"] = seconds * 1e6 / n;
    state.counters["ofBudget"] = seconds * 1000.0 / n / kFrameBudgetMs;
    scene->Exit();
    for (const auto& c : casts) {
        c->Exit();
    }
    scene.reset();
    ScreenFade::Exit();
    MemoryCtrl::Exit();
    MemoryCtrl::SetSizeShift(0);
}
BENCHMARK(BM_CutinFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
