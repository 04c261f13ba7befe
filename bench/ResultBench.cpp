// The result's five screens on the sample files (the result screen past its sequence, the point gauge,
// the medal and money windows and an unlock page of 20 lines, all open) with the two get effects live
// on the result's own effect controller, heap and camera: one frame's update, sync and draw
// submission, with the heap allocations of a steady frame; and the booking of a result alone. No font
// is loaded, so the texts' prints are left out of the draw figure.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Menu/Task/TaskResult.h"
#include "Menu/Ui/ResultBooking.h"
#include "Menu/Ui/ResultUi.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "bench/SampleUiEngine.h"
#include "bench/UiFrameParts.h"
#include "platform/gpu/Context.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleEffectFiles.h"
#include "tools/sampledata/SampleResult.h"

#include <benchmark/benchmark.h>

namespace {

constexpr FileId kBasePack = 9227;

class Fixture {
public:
    Fixture() {
        m_ok = m_engine.Ok();
        CGameCom::InitGameWork();
        GetGameWork().chara[0].statisticB = 900;
        CGameCom::BackupCharaStatus();
        GetGameWork().chara[0].statisticB = 40000;
        for (CUiBase* ui : Screens()) {
            ui->Init();
        }
        m_ok = m_ok && m_result.SetUp(0, kResultModelPack, kResultLayouts, false) &&
               m_medal.SetUp(0, kResultModelPack, kResultWindowLayouts, false) &&
               m_bonus.SetUp(1, kResultModelPack, kResultWindowLayouts, false) &&
               m_unlock.SetUp(2, kResultModelPack, kResultWindowLayouts, false) &&
               m_gauge.SetUp(3, kResultModelPack, kResultWindowLayouts, false);
        if (!m_ok) {
            return;
        }
        // No playable character on the result screen: its rank voice would wait for the loader, which
        // does not run here.
        GetGameWork().currentChara = 70;
        m_result.SetResult();
        m_result.Open();
        m_gauge.SetMode(CResultYinYangUiQVX::kModeYang);
        m_gauge.SetChara(0);
        m_gauge.Open();
        m_medal.SetMedal(2);
        m_medal.Open();
        m_bonus.Open();
        for (int k = 0; k < CUnlockListUiQVX::kMaxLines; ++k) {
            (void)m_unlock.AddLine("an unlocked costume of the sample");
        }
        m_unlock.SetHeading("Costumes");
        m_unlock.Open();
        m_ok = StartEffects();
        if (!m_ok) {
            return;
        }
        for (int k = 0; k < 200; ++k) {
            Update();
            Sync();
            Draw();
        }
        GetDeviceObject()->m_ImmediateContext->Flush();
    }
    ~Fixture() {
        for (CUiBase* ui : Screens()) {
            ui->Exit();
        }
        // The controller first: its data sets and effects lie in the heap.
        m_effects.Exit();
        if (m_effectHeap != nullptr) {
            MemoryCtrl::Free(MemoryRegion::kGameCpu, m_effectHeap);
        }
    }
    bool Ok() const { return m_ok; }
    std::int32_t LiveEffects() const { return m_effects.GetLiveCount(); }
    void Update() {
        for (CUiBase* ui : Screens()) {
            ui->Update(1.0f);
        }
        m_effects.Update(1.0f);
    }
    void Sync() {
        for (CUiBase* ui : Screens()) {
            ui->UpdateLayout();
        }
        m_camera.Calc(1.0f);
        m_effects.Sync();
        m_effects.SortDraw(&m_camera, false);
    }
    // In the result's order: the result screen, the effects, then the windows.
    void Draw() {
        m_result.Draw();
        m_effects.Draw(&m_camera);
        for (CUiBase* ui : {static_cast<CUiBase*>(&m_gauge), static_cast<CUiBase*>(&m_medal),
                            static_cast<CUiBase*>(&m_bonus), static_cast<CUiBase*>(&m_unlock)}) {
            ui->Draw();
        }
    }

private:
    // The result's effect file through its loader, the 4 MiB heap and the camera, then both get effects.
    bool StartEffects() {
        m_effects.Init();
        m_loader.Reset();
        m_loader.SetController(&m_effects);
        m_loader.RequestLoad(sampledata::kSampleResultEffectFile);
        // The file is in the cache already: the loader's request, wait and creation take a few calls.
        int calls = 0;
        while (!m_loader.IsLoaded() && ++calls < 100) {
        }
        m_effectHeap = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, kResultEffectHeapSize);
        if (m_effectHeap == nullptr) {
            return false;
        }
        m_effects.SetupBuffer(m_effectHeap, static_cast<std::uint32_t>(kResultEffectHeapSize));
        for (std::int32_t group = 0; group < 3; ++group) {
            m_effects.SetGroupEnable(group, true);
        }
        m_camera.Init();
        SetResultEffectCamera(m_camera);
        const std::array<EffectHandle, 2> handles = CreateResultGetEffects(m_effects);
        return handles[0] >= 0 && handles[1] >= 0;
    }

    std::array<CUiBase*, 5> Screens() { return {&m_result, &m_gauge, &m_medal, &m_bonus, &m_unlock}; }

    bench::SampleUiEngine m_engine{{kBasePack, kResultModelPack, kResultLayouts, kResultWindowLayouts,
                                    sampledata::kSampleResultEffectFile},
                                   {sampledata::SampleResultPack, sampledata::SampleResultBlock,
                                    sampledata::SampleCommonUiBlock, sampledata::SampleEffectFileBlock}};
    CResultUiQVX m_result;
    CMedalUiQVX m_medal;
    CBonusUiQVX m_bonus;
    CUnlockListUiQVX m_unlock;
    CResultYinYangUiQVX m_gauge;
    CEffectCtrl m_effects;
    CEffectLoader m_loader;
    void* m_effectHeap = nullptr;
    Vyxlib::CCamera m_camera;
    bool m_ok = false;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void ResultFrame(benchmark::State& state) {
    bench::MeasureUiFrameParts(state, Shared(), "no engine, no sample result layouts or no get effects");
    state.counters["live_effects"] = Shared().Ok() ? Shared().LiveEffects() : 0;
}
BENCHMARK(ResultFrame)->Apply(bench::UiFrameParts);

// The booking of a cleared result: bonus, experience, money, counters, rank and rewards.
void ResultBooking(benchmark::State& state) {
    CGameCom::InitGameWork();
    for (auto _ : state) {
        ProfileWork& profile = GetProfileWork();
        profile.cleared = 1;
        profile.totalA = 60 * 75;
        profile.entry[0].word[0] = 125;
        profile.entry[0].word[3] = 2000;
        benchmark::DoNotOptimize(BookResult());
    }
}
BENCHMARK(ResultBooking)->Unit(benchmark::kMicrosecond);

} // namespace
