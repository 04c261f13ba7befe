#include "Source_Dx11/Graphic/RenderStatics.h"

#include <array>
#include <atomic>

namespace {

using SlotOf = Vyxlib::CStaticSlotBase& (*)();

// Start-up order. The UI controller, pointer block and icon names and the debug figures join this list when
// their owners exist. The render settings' display filter and lens-flare values are plain data of the
// settings block.
constexpr auto kStartOrder = std::to_array<SlotOf>({
    &BackBufferTargetStatic,
    &MainDepthTargetStatic,
    &WindowObjectStatic,
    // The post-effect buffer pair, linear depth, their texture wrappers, the result target and the
    // scene copy, previous frame, scene float, depth-of-field mask, glare mask and depth targets.
    &PostEffectTargetsStatic,
    &FxaaStatic,
    &GlareStatic,
    &DepthOfFieldStatic,
    &LuminanceTargetsStatic,
    // The constant buffers after the linear-depth one, which sits with the post-effect targets.
    &ColorCorrectStatic,
    &HsvCorrectStatic,
    &ToneMapStatic,
    &AmbientOcclusionStatic,
    &VelocityBlurStatic,
    &DepthCopyTargetStatic,
    &ThreadTableStatic,
    &FontSlotsStatic,
    &FontParamsStatic,
    &DrawShaderParamsStatic,
    &UpdateShaderParamsStatic,
    &MaterialParamsStatic,
    &VsShaderListStatic,
    &PsShaderListStatic,
    &CsShaderListStatic,
    &PsTextureCacheStatic,
    &RandomGeneratorStatic,
    &FileServiceLockStatic,
});

std::atomic<Vyxlib::StaticsHook> hook{nullptr};
bool building = false;
bool built = false;

// Builds the list before the application main and runs the exit steps after it returns.
struct StartUpList {
    StartUpList() { Vyxlib::ConstructRenderStatics(); }
    ~StartUpList() { Vyxlib::DestroyRenderStatics(); }
    StartUpList(const StartUpList&) = delete;
    StartUpList& operator=(const StartUpList&) = delete;
};
const StartUpList startUpList;

} // namespace

namespace Vyxlib {

void SetStaticsHook(StaticsHook value) {
    hook.store(value);
}

void NotifyStaticsHook(const char* name, bool constructed) {
    if (const StaticsHook current = hook.load()) {
        current(name, constructed);
    }
}

void EnsureStatics() {
    if (!built) {
        ConstructRenderStatics();
    }
}

void ConstructRenderStatics() {
    // An object whose constructor reaches another one of the list finds it already built or about to
    // be; it must not start the list a second time.
    if (building) {
        return;
    }
    building = true;
    built = true;
    for (const SlotOf slot : kStartOrder) {
        slot().Construct();
    }
    building = false;
}

void DestroyRenderStatics() {
    for (auto it = kStartOrder.rbegin(); it != kStartOrder.rend(); ++it) {
        (*it)().Destroy();
    }
}

} // namespace Vyxlib
