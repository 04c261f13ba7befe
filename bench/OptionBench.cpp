// The option screen on its sample layouts, built through the resource layer, open on the sound page: one
// running frame's update, sync (UpdateLayout) and draw submission, the three apart, and one StoreValues
// of the working values (what a volume step costs). The steady loop must not allocate (counted below).
// The English sample texts and the three font slots are set up as the boot does, so the draw prints the
// labels and values.
#include "Game/Global/GameCom.h"
#include "Game/Task/LoadStaticData.h"
#include "Menu/Ui/OptionCtrlQvx.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/SystemText.h"
#include "bench/AllocCounter.h"
#include "bench/SampleUiEngine.h"
#include "platform/gpu/Context.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleFonts.h"
#include "tools/sampledata/SampleOptionUi.h"

#include <benchmark/benchmark.h>

namespace {

// Times one option screen that all the benchmarks here share. Shared() builds the fixture on first
// use and keeps it until the process ends, so the screen carries its state from one benchmark to
// the next. Each benchmark first goes through Ready(), which stops it if the setup failed and
// otherwise runs 60 untimed frames. The measured loops then run the whole frame, one of its three
// steps, or a store of the working values.
class Fixture {
public:
    Fixture()
        : m_engine({9227, 9258, OptionCtrlQvx::kLayoutFile},
                   {&sampledata::SampleCommonUiBlock, &sampledata::SampleOptionUiBlock}) {
        CGameCom::InitGameWork();
        m_screen.Init();
        // The order matters: the texts and fonts are set up only once the engine is good, and the
        // screen is opened only when both succeeded.
        m_ok = m_engine.Ok() && SetUpTexts();
        if (m_ok) {
            m_screen.SetUp();
            OptionEnableFlags flags{};
            OptionCtrlQvx::MakeEnableFlags(flags);
            m_screen.Open(&flags);
        }
    }
    ~Fixture() {
        // This body runs before the members are destroyed, so the screen exits with the engine
        // still up, and the system texts are cleared while the vectors they point into still
        // exist.
        m_screen.Exit();
        Vyxlib::ReleaseFonts();
        Vyxlib::ClearSystemText();
    }

    bool Ok() const { return m_ok; }
    OptionCtrlQvx& Screen() { return m_screen; }

private:
    // Stops at the first failure and leaves the font slots filled so far as they are; the
    // destructor's ReleaseFonts also runs in that case.
    bool SetUpTexts() {
        if (!Vyxlib::SetupSystemTextData(0, m_languageText, m_commonText)) {
            return false;
        }
        for (std::int32_t n = 0; n < kFontCount; ++n) {
            const sampledata::SampleFont& files = sampledata::SampleFontOf(0, n);
            std::vector<std::uint8_t> binary = files.binary;
            const FontBinding binding = GetFontBinding(0, n);
            Vyxlib::CFontUTF8_3D* font = Vyxlib::GetFontSlot(n);
            if (!font->Construct(files.pack.data(), files.pack.size()) ||
                !font->SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()),
                                 binding.verticalShift, binding.scale)) {
                return false;
            }
        }
        Vyxlib::SyncFontSlots();
        return true;
    }

    // Declared first, so it is constructed before the texts and the screen and destroyed after
    // them.
    bench::SampleUiEngine m_engine;
    // The system texts point into these until the end.
    std::vector<std::uint8_t> m_languageText = sampledata::SampleLanguageTextFile(0);
    std::vector<std::uint8_t> m_commonText = sampledata::SampleCommonTextFile();
    OptionCtrlQvx m_screen;
    bool m_ok = false;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Frame(OptionCtrlQvx& screen) {
    screen.Update(1.0f);
    screen.UpdateLayout();
    screen.Draw();
}

// The benchmark library may call a benchmark function several times while it settles the iteration
// count, and each call repeats these frames. They keep the opening and first-use work out of the
// timing and the allocation count.
bool Ready(benchmark::State& state, Fixture& fixture) {
    if (!fixture.Ok()) {
        state.SkipWithError("no engine, no sample option layouts, texts or fonts");
        return false;
    }
    for (int k = 0; k < 60; ++k) {
        Frame(fixture.Screen());
    }
    return true;
}

void OptionFrame(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    OptionCtrlQvx& screen = fixture.Screen();
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        Frame(screen);
    }
    // Submits the recorded draws after the timed loop. The allocation count is read after this, so
    // anything the flush allocates is included, spread over all iterations.
    GetDeviceObject()->m_ImmediateContext->Flush();
    state.counters["allocations_per_frame"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(OptionFrame)->Unit(benchmark::kMicrosecond);

void OptionFrameParts(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    OptionCtrlQvx& screen = fixture.Screen();
    // Only the chosen step repeats, on the state the last full frame left, so the three results
    // need not add up to OptionFrame.
    const auto part = state.range(0);
    for (auto _ : state) {
        if (part == 0) {
            screen.Update(1.0f);
        } else if (part == 1) {
            screen.UpdateLayout();
        } else {
            screen.Draw();
        }
    }
    GetDeviceObject()->m_ImmediateContext->Flush();
}
BENCHMARK(OptionFrameParts)->ArgName("update0_sync1_draw2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void OptionStoreValues(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    // A copy taken once, so every iteration stores the same unchanged values.
    const OptionValues values = fixture.Screen().GetWorkingValues();
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        OptionCtrlQvx::StoreValues(values);
    }
    state.counters["allocations_per_store"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(OptionStoreValues)->Unit(benchmark::kMicrosecond);

} // namespace
