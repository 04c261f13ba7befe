// One frame's cascade shadows on a 1280 x 720 screen, headless on Mesa's software rasteriser: set-up of
// the four cascades, the reach test of every caster box, the caster pass into the 1536 x 1536 map with
// its blur (whose constants follow the screen size), and (second benchmark) a 1280 x 720 ground plane
// receiving the shadows. Each frame ends with a one-texel read-back so the GPU work is counted; one
// frame before the timing lets the driver build its shader variants.
#include "GameRender/CascadeVariantShadowRender.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "platform/window/SdlSystem.h"
#include "tests/GameRender/ShadowScene.h"

#include "bench/GpuFinish.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

namespace gpu = platform::gpu;
using namespace shadow_scene;

// How the receivers sample the map: with the record the renderer sets (16 x anisotropic), or with its
// linear twin, which shades the same pixels except along the seams between cascades.
enum class MapRecord { kNone, kOwn, kLinearTwin };

void CascadeShadowFrame(benchmark::State& state, MapRecord record) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::window::SdlSystem sdl;
    SetScreenModeValue(kScreenWindowed);
    SetResolutionIndex(kDefaultResolutionIndex);
    if (!sdl.Ok() || !Vyxlib::InitSystem()) {
        state.SkipWithError("no window or device");
        return;
    }
    if (GetScreenWidthF() != 1280.0f || GetScreenHeightF() != 720.0f) {
        state.SkipWithError("the screen is not 1280 x 720");
    }
    gpu::Device& device = *GetDeviceObject()->m_Device;
    Vyxlib::InitRenderStates(device);
    InitShaderParams(device);
    if (!RegisterShaders(device)) {
        state.SkipWithError("shaders refused");
    }
    Vyxlib::ResetRenderSettings();
    Vyxlib::SetCullMode(0);
    {
        CCascadeVariantShadowRender* renderer = GetSharedCascadeShadowRender();
        Vyxlib::SyncRenderSettings();
        SyncShaderParams();
        Vyxlib::CCamera camera;
        camera.Init();
        camera.SetViewMode(Vyxlib::kViewModeLookAt);
        camera.SetEye({0.0f, 14.0f, 30.0f, 1.0f});
        camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
        camera.SetNearFar(0.5f, 200.0f);
        camera.SetAspect(1280.0f / 720.0f);
        camera.Calc(1.0f);
        camera.Flip();
        const std::shared_ptr<gpu::Buffer> boxBuffer = MakeVertexBuffer(device, UnitBox(), kCasterVariant);
        const std::shared_ptr<gpu::Buffer> plane = MakeVertexBuffer(device,
                                                                    {{-60, 0, -60, 1},
                                                                     {60, 0, -60, 1},
                                                                     {60, 0, 60, 1},
                                                                     {-60, 0, -60, 1},
                                                                     {60, 0, 60, 1},
                                                                     {-60, 0, 60, 1}},
                                                                    1);
        const auto count = static_cast<std::int32_t>(state.range(0));
        std::vector<BoxCaster> boxes;
        boxes.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            // A 10 x 10 grid, 4 units apart, standing on the plane.
            const float x = static_cast<float>(i % 10) * 4.0f - 18.0f;
            const float z = static_cast<float>(i / 10) * 4.0f - 18.0f;
            boxes.emplace_back(boxBuffer.get(), Vector4{x, 1.5f, z, 1.0f}, Vector4{1.5f, 3.0f, 1.5f, 0.0f});
        }
        std::vector<CShadowCaster*> casts;
        for (BoxCaster& box : boxes) {
            casts.push_back(&box);
        }
        Vyxlib::CColorRenderTargetVr target;
        target.SetSize(1280, 720, 0);
        target.Create();
        Vyxlib::CImmediateRenderDevice renderDevice;
        const auto frame = [&] {
            CastShadows(*renderer, camera, {0.4f, -1.0f, 0.3f, 0.0f}, casts);
            target.Begin(&renderDevice);
            renderer->BindShadowMap();
            if (record != MapRecord::kNone) {
                if (record == MapRecord::kLinearTwin) {
                    ApplyTwinSampler(15, 1, renderDevice);
                }
                GetDrawShaderParams().SetExShadowSwitch(0, true);
                GetDrawShaderParams().SetExShadowSwitch(1, true);
                SetCameraConstants(camera);
                SetShaderWorldMatrix(kIdentityMatrix);
                SetShaders(kReceiverTag, 1, renderDevice);
                DrawBuffer(plane.get(), 1, 6, 1);
            }
            target.End(&renderDevice);
            bench::WaitForGpu(device, *target.m_Image.m_Texture);
        };
        if (!state.error_occurred()) {
            frame();
        }
        for (auto _ : state) {
            frame();
        }
        ReleaseSharedCascadeShadowRender(renderer);
    }
    ReleaseShaders();
    ExitShaderParams();
    Vyxlib::ReleaseRenderStates();
    Vyxlib::ExitSystem();
}

// The caster side alone, and the whole frame with the plane's 921,600 receiving pixels, each sampling
// the map through the 16 x anisotropic sampler the renderer sets, or through its linear twin.
void CasterPass(benchmark::State& state) {
    CascadeShadowFrame(state, MapRecord::kNone);
}
void FrameWithReceivers(benchmark::State& state) {
    CascadeShadowFrame(state, MapRecord::kOwn);
}
void FrameWithLinearTwinReceivers(benchmark::State& state) {
    CascadeShadowFrame(state, MapRecord::kLinearTwin);
}

// 0 boxes is a scene where nothing casts. The software rasteriser draws on its own threads: the CPU column is
// the whole process's, which a loaded machine disturbs less than the wall-clock time.
void Configure(benchmark::internal::Benchmark* family) {
    family->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
    family->MinTime(2.0);
}

BENCHMARK(CasterPass)->Apply(Configure);
BENCHMARK(FrameWithReceivers)->Apply(Configure);
BENCHMARK(FrameWithLinearTwinReceivers)->Apply(Configure);

} // namespace
