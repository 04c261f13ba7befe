// The common UI controller on the sample common-UI files, built through the resource layer: one frame's
// update, sync and draw submission (middle and front), with every widget idle, with the doors shut, a
// message and the button guide open, and with a select panel over them. The steady loops must not
// allocate (counted below).
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Ui/CommonUiCtrl.h"
#include "bench/AllocCounter.h"
#include "bench/SampleUiEngine.h"
#include "platform/gpu/Context.h"
#include "tools/sampledata/SampleCommonUi.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Fixture {
public:
    Fixture() : m_engine({9227, 9250, 9255, 9258, 14352, 14369}, {&sampledata::SampleCommonUiBlock}) {
        m_ok = m_engine.Ok() && m_ui.SetUp();
    }
    ~Fixture() { m_ui.Exit(); }

    bool Ok() const { return m_ok; }
    CCommonUiCtrl& Ui() { return m_ui; }

private:
    bench::SampleUiEngine m_engine;
    CCommonUiCtrl m_ui;
    bool m_ok = false;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Frame(CCommonUiCtrl& ui) {
    ui.Update(1.0f);
    ui.UpdateLayout();
    ui.DrawMiddle();
    ui.DrawFront();
}

// Doors shut, a two-line question and the button guide open (with `selectPanel`, the two-choice
// panel too), every open animation run out.
void OpenBusy(CCommonUiCtrl& ui, bool selectPanel) {
    ui.StartLoading();
    CMsgLayoutParam param;
    param.m_bDim = 0;
    ui.RequestMessage(param, "Save the game?\nYour progress is kept.");
    ui.OpenHowTo("<A> decide <BB> back");
    if (selectPanel) {
        ui.OpenSelectPanel(SelectPanelParam{{"Retry", "Quit"}});
    }
    for (int k = 0; k < 60; ++k) {
        Frame(ui);
    }
}

void CloseBusy(CCommonUiCtrl& ui) {
    ui.EndLoading();
    ui.CloseMessage(false);
    if (ui.IsSelectPanelActive()) {
        ui.GetSelectPanel(0)->Close();
    }
    for (int k = 0; k < 60; ++k) {
        Frame(ui);
    }
}

bool Ready(benchmark::State& state, Fixture& fixture) {
    if (!fixture.Ok()) {
        state.SkipWithError("no engine or no sample common UI");
    }
    return fixture.Ok();
}

void Report(benchmark::State& state, const bench::CAllocationSpan& span) {
    GetDeviceObject()->m_ImmediateContext->Flush();
    state.counters["allocations_per_frame"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void CommonUiIdle(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    CCommonUiCtrl& ui = fixture.Ui();
    for (int k = 0; k < 5; ++k) {
        Frame(ui);
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        Frame(ui);
    }
    Report(state, span);
}
BENCHMARK(CommonUiIdle)->Unit(benchmark::kMicrosecond);

// Argument 1: the select panel open as well.
void CommonUiBusy(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    CCommonUiCtrl& ui = fixture.Ui();
    OpenBusy(ui, state.range(0) != 0);
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        Frame(ui);
    }
    Report(state, span);
    CloseBusy(ui);
}
BENCHMARK(CommonUiBusy)->ArgName("selectPanel")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A group entrance's screen: the doors shut and the boss warning on them, its open animation run out.
void CommonUiBossWarning(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    CCommonUiCtrl& ui = fixture.Ui();
    ui.StartLoading();
    ui.OpenBossWarning();
    for (int k = 0; k < 80; ++k) {
        Frame(ui);
    }
    if (!ui.IsBossWarningDone() || !ui.GetBossWarning()->IsWait()) {
        state.SkipWithError("the warning did not come to its wait");
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        Frame(ui);
    }
    Report(state, span);
    ui.CloseBossWarning();
    CloseBusy(ui);
}
BENCHMARK(CommonUiBossWarning)->Unit(benchmark::kMicrosecond);

// The parts of one busy frame apart: the update, the sync and the draw submission.
void CommonUiBusyParts(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    CCommonUiCtrl& ui = fixture.Ui();
    OpenBusy(ui, state.range(1) != 0);
    const auto part = state.range(0);
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        if (part == 0) {
            ui.Update(1.0f);
        } else if (part == 1) {
            ui.UpdateLayout();
        } else {
            ui.DrawMiddle();
            ui.DrawFront();
        }
    }
    Report(state, span);
    CloseBusy(ui);
}
BENCHMARK(CommonUiBusyParts)
    ->ArgNames({"update0_sync1_draw2", "selectPanel"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
