// A cut-in frame of the action scene: a special's start (id 0, the world frozen) running through the
// stage's UpdateObjects and Sync with 100 plain action casts registered beside its caster, against the
// 16.7 ms frame; heap allocations per steady frame. And the load's last step, CreateCutinCasts, over all
// 115 cut-in packs (two moving parts with their motions and texture sets each; no device, so no meshes).
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Cutin/CutinCast.h"
#include "Game/Cutin/CutinField.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/datakit/ModelPackWriter.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/GameActionScene.h"
#include "bench/IdleActionScene.h"
#include "bench/SteadyFrames.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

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

// Every cut-in pack loaded as the loader leaves a built file.
struct CutinPacks {
    CutinPacks() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        CResManager::MakeBuffer(64ull << 20);
        std::vector<datakit::ModelPackPart> parts(2);
        parts[0].name = "clothes00_ct_die_EE";
        parts[1].name = "skirt00_ct_die_EE";
        for (datakit::ModelPackPart& part : parts) {
            part.moves = true;
            part.pivot = {0.0f, 1.0f, 0.0f};
        }
        const std::vector<std::uint8_t> pack = datakit::ModelPackFile(parts, {60, 0.3f, 0.1f});
        for (std::int32_t i = 0; i < kCutinCastCount; ++i) {
            const FileId id = GetCutinCastFileId(i);
            void* block = CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(pack.size()), -1, 0, 0);
            if (block == nullptr) {
                return;
            }
            std::memcpy(block, pack.data(), pack.size());
            CResManager::LoadEnd(id);
            CResManager::RegisterData(id);
            built += CResManager::IsBuilt(id) ? 1 : 0;
        }
    }
    ~CutinPacks() {
        CutinField::ReleaseCasts();
        for (std::int32_t i = 0; i < kCutinCastCount; ++i) {
            CResManager::FreeData(GetCutinCastFileId(i));
        }
        CResManager::Exit();
        MemoryCtrl::Exit();
    }
    std::int32_t built = 0;
};

void BM_CreateCutinCasts(benchmark::State& state) {
    CutinPacks packs;
    if (packs.built != kCutinCastCount) {
        state.SkipWithError("the packs do not build");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        CutinField::InitCasts();
        const auto t0 = std::chrono::steady_clock::now();
        CutinField::CreateCutinCasts();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        if (CutinField::GetCutinCast(kCutinCastCount - 1)->GetPartsNum() != 2) {
            state.SkipWithError("the last cast has no parts");
        }
        CutinField::ReleaseCasts();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["createUs"] = seconds * 1e6 / n;
    state.counters["ofBudget"] = seconds * 1000.0 / n / kFrameBudgetMs;
}

BENCHMARK(BM_CreateCutinCasts)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK(BM_CutinFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
