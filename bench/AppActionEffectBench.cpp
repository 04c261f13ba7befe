// Milliseconds per frame of the game's post passes, headless (offscreen video, Mesa's software
// rasteriser), at 1280 x 720 and 1920 x 1080: the colour grading, the radial blur (three draws), both
// (the appended step as the chain runs it) and the effect glow's eighteen passes. Each frame ends with a
// one-texel readback so the GPU work is inside the time.
#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Context.h"
#include "platform/window/SdlSystem.h"
#include "tools/datakit/ColorGradingPackWriter.h"

#include "bench/GpuFinish.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

enum Pass : int { kGrading, kRadialBlur, kAppendedStep, kGlow };

void AppPostPass(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::window::SdlSystem sdl;
    SetScreenModeValue(kScreenWindowed);
    SetResolutionIndex(static_cast<std::int32_t>(state.range(1)));
    if (!sdl.Ok() || !Vyxlib::InitSystem() || !RegisterAppPostEffectShaders()) {
        state.SkipWithError("no window, device or shaders");
        return;
    }
    InitAppPostEffect();
    DeviceDx11* object = GetDeviceObject();
    CAppActionEffect& effect = GetAppActionEffect();
    const std::vector<std::uint8_t> packBytes = datakit::ColorGradingPack({datakit::IdentityGradingTable()});
    Vyxlib::CTexture pack;
    pack.Construct(packBytes.data(), packBytes.size());

    const auto pass = static_cast<Pass>(state.range(0));
    if (pass == kGrading || pass == kAppendedStep) {
        effect.GetColorGrading().SetPack(&pack);
        effect.GetColorGrading().SetTable(0);
    }
    // Stencil set everywhere, so the glow's source keeps the whole mask.
    Vyxlib::sTextureImage stencil;
    Vyxlib::sDepthViews* depth = GetPostDepthTarget()->GetDepthBuffer();
    stencil.m_View = depth->m_StencilView;
    stencil.m_NotOwned = true;
    object->m_ImmediateContext->ClearDepthStencilView(depth->m_View.get(), platform::gpu::kClearStencil, 1.0f,
                                                      1);
    const auto frame = [&] {
        Vyxlib::CDeferredRenderDevice device;
        Vyxlib::ResetRenderStates();
        BeginPostEffectFrame(&device);
        if (pass == kRadialBlur || pass == kAppendedStep) {
            // Restarted every frame so it never decays away.
            effect.SetRadialCenter(960.0f, 540.0f);
            effect.StartRadialBlur(0.5f, 10.0f);
        }
        SyncAppActionEffect();
        if (pass == kGlow) {
            effect.GetEffectGlow().Draw(GetGlareMaskTarget()->GetTexture(), &stencil, &device);
        } else {
            effect.Draw();
        }
        bench::WaitForGpu(*object->m_Device, *GetPostEffectBuffer()->m_Image.m_Texture);
    };
    // The first draw of each shader pair links its program: once before the clock runs.
    frame();
    for (auto _ : state) {
        frame();
    }
    effect.Reset();
    effect.GetColorGrading().SetPack(nullptr);
    SyncAppActionEffect();
    pack.Destruct();
    ExitAppPostEffect();
    Vyxlib::ExitSystem();
}

// Resolution index 4 is 1280 x 720, 7 is 1920 x 1080.
BENCHMARK(AppPostPass)
    ->ArgNames({"pass", "size"})
    ->ArgsProduct({{kGrading, kRadialBlur, kAppendedStep, kGlow}, {4, 7}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
