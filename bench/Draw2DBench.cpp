// Immediate 2-D quads per frame through C2D into a 1280 x 720 target, headless on Mesa's software
// rasteriser: each quad is one map-discard of the shared vertex buffer and one draw, as the text
// printer and the UI draw them. "quads_per_ms" is the figure to compare with a 16.7 ms frame.
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/window/SdlSystem.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include "bench/GpuFinish.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

namespace gpu = platform::gpu;

// Both benchmarks share this body. Iterations are frames: state.range(0) quads are submitted, then
// the GPU is waited for. A null return from StartHeadlessEngine leaves before anything else has
// been set up, so that path has nothing to tear down.
void QuadsPerFrame(benchmark::State& state, bool textured) {
    const auto sdl = bench::StartHeadlessEngine(state);
    if (sdl == nullptr) {
        return;
    }
    gpu::Device& device = *GetDeviceObject()->m_Device;
    RegisterEngineShaders(device);
    Vyxlib::InitRenderStates(device);
    {
        // The inner block destroys the target, the render device and the texture before the render
        // states, the shaders and the system are released below.
        Vyxlib::CColorRenderTargetVr target;
        target.SetSize(1280, 720, 0);
        target.Create();
        Vyxlib::CDeferredRenderDevice renderDevice;
        target.Begin(&renderDevice);
        // A 16 x 16 glyph-page stand-in.
        const std::vector<std::uint8_t> page(16 * 16 * 4, 200);
        const std::vector<std::uint8_t> pack =
            datakit::TexturePack({datakit::DdsFileBytes(datakit::RgbaDds(16, 16, page))});
        Vyxlib::CTexture texture;
        texture.Construct(pack.data(), pack.size());
        Vyxlib::C2D::SetTexture(&texture, 0, 0);
        const auto quads = static_cast<std::int32_t>(state.range(0));
        for (auto _ : state) {
            for (std::int32_t i = 0; i < quads; ++i) {
                // 32 x 32 pixel quads in rows across the target.
                const float x = -1.0f + static_cast<float>(i % 40) * 0.05f;
                // Quad 45 sits in column 5 of row 1, at x = -0.75 and y = 0.9112. A width of 0.05
                // is 32 of 1280 pixels. After 40 * 22 = 880 quads the rows start again at the top,
                // so the run of 1024 draws its last 144 over the first rows.
                const float y = 1.0f - static_cast<float>((i / 40) % 22) * 0.0888f;
                const float s = static_cast<float>(i & 255) / 255.0f;
                const Vyxlib::C2DVertex quad[4] = {{x, y, 0, s, 1, 1, 1, 0, 0},
                                                   {x, y - 0.0888f, 0, s, 1, 1, 1, 0, 1},
                                                   {x + 0.05f, y, 0, s, 1, 1, 1, 1, 0},
                                                   {x + 0.05f, y - 0.0888f, 0, s, 1, 1, 1, 1, 1}};
                // The texture is bound for both benchmarks, so they differ in this first argument
                // alone.
                Vyxlib::C2D::RenderQuad(textured ? 2 : 1, quad, &renderDevice, MakeShaderTag("2d00"));
            }
            // One wait a frame, after the last quad; without it the loop would time the submission
            // and leave out the rasterising.
            bench::WaitForGpu(device, *target.m_Image.m_Texture);
        }
        // kIsRate divides by elapsed seconds, and the 1000 turns that into milliseconds: 100
        // frames of 256 quads in one second give 25.6.
        state.counters["quads_per_ms"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * quads / 1000.0, benchmark::Counter::kIsRate);
        // The texture is a local of this block, so it is taken out of C2D and the device's slots
        // before it is destroyed.
        Vyxlib::C2D::ClearTextures();
        Vyxlib::ClearTextureSlots(&renderDevice);
    }
    Vyxlib::ReleaseRenderStates();
    ReleaseShaders();
    Vyxlib::ExitSystem();
}

void ColourQuads(benchmark::State& state) {
    QuadsPerFrame(state, false);
}
void TexturedQuads(benchmark::State& state) {
    QuadsPerFrame(state, true);
}

BENCHMARK(ColourQuads)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TexturedQuads)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
