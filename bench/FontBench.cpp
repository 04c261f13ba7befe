// Text layout and drawing with the English sample font of slot 0. "time_per_glyph" is the layout cost of
// a 2,000-character word-wrapped paragraph (laid out and queued, drawn on no device), plain and with
// shadow, edge and underline; "draws_per_print" and the time per print come from a 100-character line
// drawn on Mesa's software rasteriser; "allocations_per_print" counts heap calls during one print (the
// layout's own, and on the GPU those of the device layer's draws too).
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Trace.h"
#include "platform/window/SdlSystem.h"
#include "tools/sampledata/SampleFonts.h"

#include "bench/AllocCounter.h"
#include "bench/GpuFinish.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Ten words of 49 characters in all are repeated until the text is long enough. The loop stops at
// 2003 characters, in the middle of the 41st round, and the resize cuts the last word to "do", so
// the length is exactly 2000.
std::string Paragraph() {
    const char* words[] = {"the ",  "quick ", "brown ", "fox ",  "jumps ",
                           "over ", "a ",     "lazy ",  "dog, ", "again "};
    std::string text;
    for (int k = 0; text.size() < 2000; ++k) {
        text += words[k % 10];
    }
    text.resize(2000);
    return text;
}

// Construct takes the texture pack and SetBinary the glyph data; the second runs after the first
// has succeeded, and false means that one of them failed. The sample is const, so the glyph data
// is passed as a copy that can be written to.
bool BindSample(Vyxlib::CFontUTF8& font) {
    const sampledata::SampleFont& files = sampledata::SampleFontOf(0, 0);
    std::vector<std::uint8_t> binary = files.binary;
    return font.Construct(files.pack.data(), files.pack.size()) &&
           font.SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()), 0.0f, 1.0f);
}

// Measures layout without a GPU. The font sits in an inner block so that it is destroyed before
// memory tracking ends.
void Layout(benchmark::State& state, bool effects) {
    Vyxlib::InitMemoryTrack();
    {
        Vyxlib::CFontUTF8_3D font;
        if (!BindSample(font)) {
            state.SkipWithError("no sample font");
            return;
        }
        const std::string text = Paragraph();
        Vyxlib::CFontParam block;
        InitFontParam(&block);
        block.m_bWordWrap = 1;
        block.m_fWrapLeft = 0.0f;
        block.m_fWrapRight = 1200.0f;
        block.m_bShadow = block.m_bEdge = block.m_bUnderline = effects ? 1 : 0;
        // A render device made on a null pointer: Print still lays out and queues the quads but
        // has no device to draw them on.
        const Vyxlib::CDeferredRenderDevice nowhere(nullptr);
        {
            // Counted on the first print of a fresh font, before the timed loop, so buffers that
            // grow on first use are part of this figure.
            const bench::CAllocationSpan span;
            font.Print(text.c_str(), &block, &nowhere);
            state.counters["allocations_per_print"] = static_cast<double>(span.News());
        }
        for (auto _ : state) {
            font.Print(text.c_str(), &block, &nowhere);
            benchmark::DoNotOptimize(font.m_iQuadCount);
        }
        // Rate and invert together give seconds per character, spaces included: 1,000 prints of
        // 2,000 characters in 0.1 s come out as 50 ns.
        state.counters["time_per_glyph"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(text.size()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        font.ReleaseBinary();
    }
    Vyxlib::ExitMemoryTrack();
}

// Measures a short line from layout to finished pixels. The argument switches shadow and edge on
// together, so the two runs show what the effects add in draws and time.
void PrintOnGpu(benchmark::State& state) {
    // SDL reads the driver name when its video starts, so it is set before the SdlSystem is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::window::SdlSystem sdl;
    // Screen mode and resolution are chosen before InitSystem creates the window and device.
    SetScreenModeValue(kScreenWindowed);
    SetResolutionIndex(4);
    if (!sdl.Ok() || !Vyxlib::InitSystem()) {
        state.SkipWithError("no window or device");
        return;
    }
    platform::gpu::Device& device = *GetDeviceObject()->m_Device;
    {
        Vyxlib::CColorRenderTargetVr target;
        target.SetSize(1280, 720, 0);
        static_cast<void>(target.Create());
        Vyxlib::CDeferredRenderDevice renderDevice;
        target.Begin(&renderDevice);
        Vyxlib::CFontUTF8_3D& font = *Vyxlib::GetFontSlot(0);
        if (!BindSample(font)) {
            state.SkipWithError("no sample font");
            return;
        }
        Vyxlib::SyncFontSlots();
        Vyxlib::SelectFont(0);
        const std::string line = Paragraph().substr(0, 100);
        Vyxlib::CFontParam block;
        InitFontParam(&block);
        block.m_fY = 100.0f;
        block.m_bShadow = block.m_bEdge = state.range(0) != 0 ? 1 : 0;
        platform::gpu::CallTrace trace;
        // The trace covers a single print and is detached straight afterwards, so recording adds
        // nothing to the allocation count or to the timed prints.
        GetDeviceObject()->m_ImmediateContext->SetTrace(&trace);
        Vyxlib::FontPrintParam(line.c_str(), &block, &renderDevice);
        GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
        const bench::CAllocationSpan span;
        // This is the second print, unlike in Layout, so what the first one set up is not counted.
        Vyxlib::FontPrintParam(line.c_str(), &block, &renderDevice);
        const std::uint64_t allocations = span.News();
        for (auto _ : state) {
            Vyxlib::FontPrintParam(line.c_str(), &block, &renderDevice);
            // Waiting after each print puts the rasteriser's work into the measured time and keeps
            // prints from queueing up.
            bench::WaitForGpu(device, *target.m_Image.m_Texture);
        }
        state.counters["draws_per_print"] = static_cast<double>(trace.Calls("DrawIndexed").size());
        state.counters["allocations_per_print"] = static_cast<double>(allocations);
        // The fonts are released while the device still exists, and the target and render device
        // follow at the end of the block, before ExitSystem.
        Vyxlib::ReleaseFonts();
    }
    Vyxlib::ExitSystem();
}

void PlainParagraph(benchmark::State& state) {
    Layout(state, false);
}
void ParagraphWithEffects(benchmark::State& state) {
    Layout(state, true);
}

} // namespace

BENCHMARK(PlainParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParagraphWithEffects)->Unit(benchmark::kMicrosecond);
// The count is fixed at 200 prints for both arguments, so the library does not search for a
// suitable number of iterations.
BENCHMARK(PrintOnGpu)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);
