// Milliseconds per frame of the post-effect passes that exist so far, headless (offscreen video,
// Mesa's software rasteriser), at 1280 x 720 and 1920 x 1080: each pass alone and the chain with its
// frame finish. Each iteration ends with a one-texel readback so the GPU work is inside the time.
#include "Source_Dx11/Graphic/AmbientOcclusion.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DepthOfField.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/Gaussian.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/ToneMap.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/window/SdlSystem.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

namespace {

namespace gpu = platform::gpu;

// The values go to the benchmark as its first argument and appear as plain numbers in the reported
// names, from 0 for the chain to 13 for kDofOnly. A new entry in the middle renumbers those after
// it, and earlier results no longer line up.
enum Pass : int {
    kChain,
    kToneMap,
    kLinearDepth,
    kFinish,
    kHalfGaussian,
    kColorCorrect,
    kHsvCorrect,
    kFxaa,
    kDisplayFilter,
    kAmbientOcclusion,
    kGlare,
    kDepthOfField,
    kDofBlend,
    kDofOnly
};

// Waits for the GPU by reading one texel of the target back.
class Fence {
public:
    // A staging texture can't be drawn to but can be mapped by the CPU. One texel is enough,
    // because the copy into it is queued behind the frame's other work.
    explicit Fence(gpu::Device& device) {
        gpu::Texture2DDesc desc;
        desc.width = 1;
        desc.height = 1;
        desc.format = gpu::Format::kR8G8B8A8Unorm;
        desc.usage = gpu::Usage::kStaging;
        desc.cpuAccessFlags = gpu::kCpuAccessRead;
        m_Staging = device.CreateTexture2D(desc);
    }
    void Wait(gpu::DeviceContext& context, gpu::Texture2D* texture) {
        gpu::Box one{0, 0, 0, 1, 1, 1};
        context.CopySubresourceRegion(m_Staging.get(), 0, 0, 0, 0, texture, 0, &one);
        gpu::MappedSubresource mapped;
        // Mapping for read has to wait until the copy has landed, and with it the commands queued
        // before it. If the map fails, both the read and the unmap are skipped.
        if (context.Map(m_Staging.get(), 0, gpu::MapType::kRead, &mapped)) {
            benchmark::DoNotOptimize(*static_cast<const std::uint8_t*>(mapped.data));
            context.Unmap(m_Staging.get(), 0);
        }
    }

private:
    std::shared_ptr<gpu::Texture2D> m_Staging;
};

// The library may call this function several times while it searches for an iteration count, so
// each call starts the engine and shuts it down again.
void PostPass(benchmark::State& state) {
    // SDL picks its video driver when video starts, so the variable has to be set before the
    // SdlSystem is constructed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::window::SdlSystem sdl;
    SetScreenModeValue(kScreenWindowed);
    SetResolutionIndex(static_cast<std::int32_t>(state.range(1)));
    if (!sdl.Ok() || !Vyxlib::InitSystem()) {
        state.SkipWithError("no window or device");
        return;
    }
    DeviceDx11* object = GetDeviceObject();
    Fence fence(*object->m_Device);
    // The two half-size objects serve the kHalfGaussian and kAmbientOcclusion cases but are made
    // for every pass. At 1280 x 720 they are 640 x 360, at 1920 x 1080 they are 960 x 540.
    // GetScreenWidth and GetScreenHeight are read after InitSystem has succeeded.
    Vyxlib::CGaussian blur;
    blur.Init();
    blur.SetSize(static_cast<std::uint32_t>(GetScreenWidth() / 2),
                 static_cast<std::uint32_t>(GetScreenHeight() / 2));
    blur.Create(0);
    Vyxlib::CColorRenderTarget half;
    half.Init();
    half.SetSize(static_cast<std::uint32_t>(GetScreenWidth() / 2),
                 static_cast<std::uint32_t>(GetScreenHeight() / 2), 0);
    half.Create();

    const auto pass = static_cast<Pass>(state.range(0));
    Vyxlib::RenderSettings& settings = Vyxlib::GetRenderSettings();
    // Everything is cleared first, since the settings are global and the preceding case may have
    // left switches on. With kFxaa, for instance, m_FxaaEnable alone is set again below.
    settings.m_Switch = Vyxlib::PostEffectSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    settings.m_Switch.m_ToneMapEnable = pass == kChain || pass == kToneMap;
    // No switch is named after linear depth; the kLinearDepth case gets its pass by turning
    // velocity blur on.
    settings.m_Switch.m_VelocityBlurEnable = pass == kChain || pass == kLinearDepth;
    settings.m_Switch.m_GlareEnable = pass == kChain || pass == kGlare;
    // The four depth-of-field cases share this switch, while the mask below stays off for
    // kDofBlend and kDofOnly.
    settings.m_Switch.m_DofEnable =
        pass == kChain || pass == kDepthOfField || pass == kDofBlend || pass == kDofOnly;
    settings.m_Switch.m_DofMaskEnable = pass == kChain || pass == kDepthOfField;
    settings.m_Switch.m_ColorCorrectEnable = pass == kChain || pass == kColorCorrect;
    settings.m_Switch.m_HsvCorrectEnable = pass == kChain || pass == kHsvCorrect;
    settings.m_Switch.m_FxaaEnable = pass == kChain || pass == kFxaa;
    // The conditional binds more loosely than ||, so both kChain and kDisplayFilter give 1.
    settings.m_Switch.m_DisplayFilterEnable = pass == kChain || pass == kDisplayFilter ? 1 : 0;
    Vyxlib::SyncRenderSettings();
    // The first draw of each shader pair links its program: once before the clock runs.
    const auto frame = [&] {
        Vyxlib::CDeferredRenderDevice device;
        Vyxlib::ResetRenderStates();
        BeginPostEffectFrame(&device);
        // The first group shares one call and differs just in the switches set above. The cases
        // after it call their pass directly, and kFinish draws nothing, which makes it the
        // baseline to subtract.
        switch (pass) {
        case kChain:
        case kToneMap:
        case kLinearDepth:
        case kGlare:
        case kColorCorrect:
        case kHsvCorrect:
        case kFxaa:
        case kDisplayFilter:
        case kDepthOfField:
            RenderPostEffects(nullptr, false, &device);
            break;
        case kDofBlend:
            RenderDofBlend(nullptr, nullptr, 0.5f, &device);
            break;
        case kDofOnly:
            RenderPostEffectsDofOnly(&device);
            break;
        case kAmbientOcclusion:
            DrawAmbientOcclusion(&half, GetPostEffectTexture()->m_Image, GetLinearDepthTarget()->GetTexture(),
                                 &device);
            break;
        case kHalfGaussian:
            blur.Draw(&half, GetPostEffectTexture()->m_Image, &device);
            break;
        case kFinish:
            break;
        }
        FinishFrameTargets(&device);
        // The readback uses the back buffer, the target of the finish, even for passes that draw
        // into the half-size target. It is queued last, so it still waits for them.
        fence.Wait(*object->m_ImmediateContext, GetBackBufferTarget()->m_Image.m_Texture.get());
    };
    frame();
    for (auto _ : state) {
        frame();
    }
    // kIsRate divides by the elapsed time, which UseRealTime makes wall time: 500 iterations in 2
    // s report 250.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // These hold GPU resources, so they are released while the device still exists.
    half.Release();
    blur.Release();
    Vyxlib::ExitSystem();
}

// Resolution index 4 is 1280 x 720, 7 is 1920 x 1080. Every case finishes its frame (the letterboxed
// copy into the back buffer), so a pass's share is its time less the finish-only time.
BENCHMARK(PostPass)
    ->ArgNames({"pass", "size"})
    ->ArgsProduct({{kChain, kToneMap, kLinearDepth, kFinish, kHalfGaussian, kColorCorrect, kHsvCorrect, kFxaa,
                    kDisplayFilter, kAmbientOcclusion, kGlare, kDepthOfField, kDofBlend, kDofOnly},
                   {4, 7}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
