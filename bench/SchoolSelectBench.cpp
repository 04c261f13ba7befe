// The school select on its sample layout, built through the resource layer, four schools on the
// carousel with the dim overlay: one waiting frame's update, sync and draw submission, and the three
// apart. The steady loop must not allocate (counted below). No fonts are loaded: the texts are not drawn.
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Menu/Ui/SchoolSelUi.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "bench/AllocCounter.h"
#include "platform/gpu/Context.h"
#include "platform/window/SdlSystem.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleSchoolUi.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr FileId kFiles[] = {9227, 9255, CSchoolSelUiQVX::kLayoutFile};

class Fixture {
public:
    Fixture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        SetScreenModeValue(kScreenWindowed);
        SetResolutionIndex(4);
        m_ok = m_sdl.Ok() && Vyxlib::InitSystem() && CResManager::MakeBuffer(64ull << 20);
        for (const FileId id : kFiles) {
            std::optional<std::vector<std::uint8_t>> bytes = sampledata::SampleCommonUiBlock(id);
            if (!bytes.has_value()) {
                bytes = sampledata::SampleSchoolUiBlock(id);
            }
            void* cache =
                m_ok && bytes.has_value()
                    ? CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(bytes->size()), -1, 0, 0)
                    : nullptr;
            if (cache == nullptr) {
                m_ok = false;
                continue;
            }
            std::memcpy(cache, bytes->data(), bytes->size());
            CResManager::LoadEnd(id);
            CResManager::RegisterData(id);
        }
        CGameCom::InitGameWork();
        CGameCom::SetUnlock(CSchoolSelUiQVX::kSchool2Bit, true);
        CGameCom::SetUnlock(CSchoolSelUiQVX::kSchool3Bit, true);
        m_select.Init();
        m_ok = m_ok && m_select.SetUp();
        if (m_ok) {
            m_select.SetDimOverlay(true);
            m_select.Open();
        }
    }
    ~Fixture() {
        m_select.Exit();
        for (const FileId id : kFiles) {
            CResManager::FreeData(id);
        }
        CResManager::Exit();
        Vyxlib::ExitSystem();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }

    bool Ok() const { return m_ok; }
    CSchoolSelUiQVX& Select() { return m_select; }

private:
    platform::window::SdlSystem m_sdl;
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
