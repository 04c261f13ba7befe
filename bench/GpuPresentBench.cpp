// Frames per second of clearing the 1280 x 720 back buffer and presenting it without vertical sync,
// and the cost of draw submission in the render-state cache's pattern (states made per apply,
// constants updated per draw). Headless: run with SDL_VIDEODRIVER=offscreen.
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/SwapChain.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace platform;

// Each object is made only if the one before it exists, so the single test of the chain covers a
// failure of window, device or swap chain. Being declared in that order, they are destroyed in
// reverse, each before what it was made from.
void BM_ClearAndPresent720p(benchmark::State& state) {
    window::SdlSystem sdl;
    auto win = window::Window::Create({"GpuPresentBench", 1280, 720, false, false});
    auto device = win != nullptr ? gpu::Device::Create(*win) : nullptr;
    auto chain = device != nullptr ? gpu::SwapChain::Create(*device, {1280, 720}) : nullptr;
    if (chain == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    auto backBuffer = chain->GetBuffer();
    auto view = device->CreateRenderTargetView(backBuffer.get());
    gpu::DeviceContext& context = device->ImmediateContext();
    float colour[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (auto _ : state) {
        // Red climbs by 0.01 a frame and falls back to 0 once above 0.99, after about a hundred
        // frames, so no two clears in a row have the same colour.
        colour[0] = colour[0] > 0.99f ? 0.0f : colour[0] + 0.01f;
        context.ClearRenderTargetView(view.get(), colour);
        chain->Present(0);
    }
    state.SetItemsProcessed(state.iterations());
    // The benchmark is registered with UseRealTime, so the rate is frames per wall-clock second
    // and includes time spent waiting in Present, which CPU time would miss.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Drops the context's bindings while the view and the back buffer still exist; both are
    // destroyed when the function returns.
    context.ClearState();
}
BENCHMARK(BM_ClearAndPresent720p)->Unit(benchmark::kMillisecond)->UseRealTime();

// Vertex numbers 0, 1 and 2 give the corners (0, 0), (0.02, 0) and (0, 0.02), so the draw needs no
// vertex buffer. On a 64 x 36 target the triangle spans about 0.64 by 0.36 pixels, which keeps the
// cost of filling out of the result.
constexpr const char* kVs = "#version 450\n"
                            "layout(std140, binding = 0) uniform VsConstants { vec4 offset; };\n"
                            "void main() { vec2 c = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 0.01;\n"
                            " gl_Position = vec4(c + offset.xy, 0.5, 1.0); }\n";
constexpr const char* kPs = "#version 450\nlayout(location = 0) out vec4 t;\nvoid main() { t = vec4(1); }\n";

// One thousand tiny draws per iteration into a 64 x 36 target in the render-state cache's pattern:
// states made and bound before every draw (equal values, as between most draws of a pass) and the
// constants written through a discard map, so that the layer's own cost shows.
void BM_DrawSubmission1000(benchmark::State& state) {
    window::SdlSystem sdl;
    auto win = window::Window::Create({"GpuDrawBench", 64, 36, false, false});
    auto device = win != nullptr ? gpu::Device::Create(*win) : nullptr;
    if (device == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    gpu::Texture2DDesc desc;
    desc.width = 64;
    desc.height = 36;
    desc.format = gpu::Format::kR8G8B8A8Unorm;
    desc.bindFlags = gpu::kBindRenderTarget;
    auto target = device->CreateTexture2D(desc);
    auto view = device->CreateRenderTargetView(target.get());
    auto vs = device->CreateVertexShader(kVs, std::char_traits<char>::length(kVs));
    auto ps = device->CreatePixelShader(kPs, std::char_traits<char>::length(kPs));
    gpu::BufferDesc constantsDesc;
    // 16 bytes are the one vec4 of the shader's uniform block and the four floats copied for each
    // draw; the three sizes have to change together.
    constantsDesc.byteWidth = 16;
    constantsDesc.usage = gpu::Usage::kDynamic;
    constantsDesc.bindFlags = gpu::kBindConstantBuffer;
    constantsDesc.cpuAccessFlags = gpu::kCpuAccessWrite;
    auto constants = device->CreateBuffer(constantsDesc);
    gpu::DeviceContext& context = device->ImmediateContext();
    gpu::RenderTargetView* views[] = {view.get()};
    context.OMSetRenderTargets(1, views, nullptr);
    const gpu::Viewport viewport{0, 0, 64, 36, 0, 1};
    context.RSSetViewports(1, &viewport);
    context.IASetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleList);
    context.VSSetShader(vs.get());
    context.PSSetShader(ps.get());
    gpu::Buffer* buffers[] = {constants.get()};
    context.VSSetConstantBuffers(0, 1, buffers);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            gpu::DepthStencilDesc depth;
            depth.depthFunc = gpu::ComparisonFunc::kLessEqual;
            auto depthState = device->CreateDepthStencilState(depth);
            context.OMSetDepthStencilState(depthState.get(), 0);
            gpu::RasterizerDesc raster;
            raster.cullMode = gpu::CullMode::kNone;
            auto rasterState = device->CreateRasterizerState(raster);
            context.RSSetState(rasterState.get());
            gpu::MappedSubresource mapped;
            // A discard map gives each draw fresh storage, so the write need not wait for earlier
            // draws that still use the old contents.
            if (context.Map(constants.get(), 0, gpu::MapType::kWriteDiscard, &mapped)) {
                // Lays the triangles out in 20 rows of 50; the row uses integer division. Draw 57
                // is column 7 of row 1, at (-0.36, -0.45), and draw 999 ends at (0.48, 0.45),
                // inside the clip range.
                const float offset[4] = {float(i % 50) * 0.02f - 0.5f, float(i / 50) * 0.05f - 0.5f, 0, 0};
                std::memcpy(mapped.data, offset, sizeof(offset));
                context.Unmap(constants.get(), 0);
            }
            context.Draw(3, 0);
        }
        // One flush per thousand draws hands the commands on. Nothing is read back, so the loop
        // does not wait for the pixels themselves.
        context.Flush();
    }
    // The 1000.0 repeats the bound of the inner loop and must follow it if that changes.
    state.counters["draws"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0, benchmark::Counter::kIsRate);
    // Unbinds the target, shaders and constants before these locals are destroyed at the end of
    // the function.
    context.ClearState();
}
BENCHMARK(BM_DrawSubmission1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
