// The result's five screens on the sample files (the result screen past its sequence, the point gauge,
// the medal and money windows and an unlock page of 20 lines, all open): one frame's update, sync and
// draw submission, with the heap allocations of a steady frame; and the booking of a result alone. No
// font is loaded, so the texts' prints are left out of the draw figure; the get effects are queued
// only (nothing draws them yet).
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Menu/Ui/ResultBooking.h"
#include "Menu/Ui/ResultUi.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "bench/SampleUiEngine.h"
#include "bench/UiFrameParts.h"
#include "platform/gpu/Context.h"
#include "tools/sampledata/SampleCommonUi.h"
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
    }
    bool Ok() const { return m_ok; }
    void Update() {
        for (CUiBase* ui : Screens()) {
            ui->Update(1.0f);
        }
    }
    void Sync() {
        for (CUiBase* ui : Screens()) {
            ui->UpdateLayout();
        }
    }
    void Draw() {
        for (CUiBase* ui : Screens()) {
            ui->Draw();
        }
    }

private:
    std::array<CUiBase*, 5> Screens() { return {&m_result, &m_gauge, &m_medal, &m_bonus, &m_unlock}; }

    bench::SampleUiEngine m_engine{
        {kBasePack, kResultModelPack, kResultLayouts, kResultWindowLayouts},
        {sampledata::SampleResultPack, sampledata::SampleResultBlock, sampledata::SampleCommonUiBlock}};
    CResultUiQVX m_result;
    CMedalUiQVX m_medal;
    CBonusUiQVX m_bonus;
    CUnlockListUiQVX m_unlock;
    CResultYinYangUiQVX m_gauge;
    bool m_ok = false;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void ResultFrame(benchmark::State& state) {
    bench::MeasureUiFrameParts(state, Shared(), "no engine or no sample result layouts");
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
