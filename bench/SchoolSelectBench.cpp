// The school select on its sample layout, built through the resource layer, four schools on the
// carousel with the dim overlay: one waiting frame's update, sync and draw submission, and the three
// apart. The steady loop must not allocate (counted below). No fonts are loaded: the texts are not drawn.
#include "Game/Global/GameCom.h"
#include "Menu/Ui/SchoolSelUi.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "bench/AllocCounter.h"
#include "bench/SampleUiEngine.h"
#include "platform/gpu/Context.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleSchoolUi.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

namespace {

class Fixture {
public:
    Fixture()
        : m_engine({9227, 9255, CSchoolSelUiQVX::kLayoutFile},
                   {&sampledata::SampleCommonUiBlock, &sampledata::SampleSchoolUiBlock}) {
        CGameCom::InitGameWork();
        CGameCom::SetUnlock(CSchoolSelUiQVX::kSchool2Bit, true);
        CGameCom::SetUnlock(CSchoolSelUiQVX::kSchool3Bit, true);
        m_select.Init();
        m_ok = m_engine.Ok() && m_select.SetUp();
        if (m_ok) {
            m_select.SetDimOverlay(true);
            m_select.Open();
        }
    }
    ~Fixture() { m_select.Exit(); }

    bool Ok() const { return m_ok; }
    CSchoolSelUiQVX& Select() { return m_select; }

private:
    bench::SampleUiEngine m_engine;
    CSchoolSelUiQVX m_select;
    bool m_ok = false;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Frame(CSchoolSelUiQVX& select) {
    select.Update(1.0f);
    select.UpdateLayout();
    select.Draw();
}

// The opening run out: the carousel waits with its six panels shown.
bool Ready(benchmark::State& state, Fixture& fixture) {
    if (!fixture.Ok()) {
        state.SkipWithError("no engine or no sample school select");
        return false;
    }
    for (int k = 0; k < 60; ++k) {
        Frame(fixture.Select());
    }
    return true;
}

void SchoolSelectWaiting(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    CSchoolSelUiQVX& select = fixture.Select();
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        Frame(select);
    }
    GetDeviceObject()->m_ImmediateContext->Flush();
    state.counters["allocations_per_frame"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(SchoolSelectWaiting)->Unit(benchmark::kMicrosecond);

void SchoolSelectParts(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    CSchoolSelUiQVX& select = fixture.Select();
    const auto part = state.range(0);
    for (auto _ : state) {
        if (part == 0) {
            select.Update(1.0f);
        } else if (part == 1) {
            select.UpdateLayout();
        } else {
            select.Draw();
        }
    }
    GetDeviceObject()->m_ImmediateContext->Flush();
}
BENCHMARK(SchoolSelectParts)
    ->ArgName("update0_sync1_draw2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

} // namespace
