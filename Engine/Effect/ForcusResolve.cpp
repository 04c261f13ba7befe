/*
 * Blurs the screen behind menus by a level handed from the main thread to the render worker.
 * Initialize makes the one shared capture target, SyncBlur copies the record across, and the draws
 * read it through GetDrawBlur. DrawBlur captures the current target and blurs from that copy,
 * while DrawBlurUi runs the post chain's depth-of-field pass instead. Both borrow the shared
 * DepthOfField settings and put them back before returning.
 */
#include "Engine/Effect/ForcusResolve.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/Graphic/DepthOfField.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <memory>

namespace {

// The capture target keeps its image in a block of game GPU memory sized for four bytes a pixel.
constexpr std::uint64_t kTargetAlignment = 256;

struct ResolveState {
    std::unique_ptr<Vyxlib::CResolve> resolve; // main thread creates and frees; render worker draws
    void* memory = nullptr;                    // main thread
    FocusLevel drawFocus;                      // written in the sync walk, read by the render worker
};

ResolveState g_resolve;

// The blend, depth and rasterizer states of the scene, put back after the blur's defaults.
struct SavedStates {
    // Member initialisers run before the constructor body, so the scene's states are read here
    // before the body overwrites them.
    bool blend = Vyxlib::GetBlendEnable();
    std::uint32_t blendMode = Vyxlib::GetBlendMode();
    bool depth = Vyxlib::GetDepthEnable();
    bool depthWrite = Vyxlib::GetDepthWrite();
    std::uint32_t cull = Vyxlib::GetCullMode();

    SavedStates() {
        Vyxlib::SetBlendEnable(false);
        Vyxlib::SetBlendMode(0);
        Vyxlib::SetDepthEnable(false);
        Vyxlib::SetDepthWrite(false);
        Vyxlib::SetCullMode(0);
    }
    ~SavedStates() {
        Vyxlib::SetBlendEnable(blend);
        Vyxlib::SetBlendMode(blendMode);
        Vyxlib::SetDepthEnable(depth);
        Vyxlib::SetDepthWrite(depthWrite);
        Vyxlib::SetCullMode(cull);
    }
    SavedStates(const SavedStates&) = delete;
    SavedStates& operator=(const SavedStates&) = delete;
};

} // namespace

bool ForcusResolve::Initialize() {
    if (g_resolve.resolve != nullptr) {
        return true;
    }
    // A screen size of zero or less becomes 1, so neither the allocation nor the target has a zero
    // extent.
    const auto width = static_cast<std::uint32_t>(std::max(1, GetScreenWidth()));
    const auto height = static_cast<std::uint32_t>(std::max(1, GetScreenHeight()));
    // Four bytes a pixel: a 1920 by 1080 screen asks for 8,294,400 bytes.
    void* memory =
        MemoryCtrl::AllocAlign(MemoryRegion::kGameGpu, kTargetAlignment, std::uint64_t{width} * height * 4);
    if (memory == nullptr) {
        platform::os::DebugPrint("ForcusResolve::Initialize: no %ux%u target memory in region 3\n", width,
                                 height);
        return false;
    }
    auto resolve = std::make_unique<Vyxlib::CResolve>();
    resolve->m_Target.Init();
    resolve->m_Target.SetSize(width, height, 0);
    if (resolve->m_Target.m_Views.m_Device != nullptr) {
        resolve->m_Target.Create();
    }
    g_resolve.memory = memory;
    g_resolve.resolve = std::move(resolve);
    return true;
}

void ForcusResolve::Exit() {
    if (g_resolve.resolve == nullptr) {
        return;
    }
    // The target goes before the memory block reserved for it. The cleared pointer makes a second
    // Exit return at once and lets Initialize run again.
    g_resolve.resolve.reset();
    MemoryCtrl::Free(MemoryRegion::kGameGpu, g_resolve.memory);
    g_resolve.memory = nullptr;
    g_resolve.drawFocus = {};
}

bool ForcusResolve::IsInitialized() {
    return g_resolve.resolve != nullptr;
}

// Copied by value, so later changes to the caller's record do not reach the render worker until
// the next sync.
void ForcusResolve::SyncBlur(const FocusLevel& focus) {
    g_resolve.drawFocus = focus;
}

const FocusLevel& ForcusResolve::GetDrawBlur() {
    return g_resolve.drawFocus;
}

void ForcusResolve::DrawBlur(const FocusLevel& focus, Vyxlib::CRenderDevice* device) {
    Vyxlib::CRenderTarget* screen = Vyxlib::RenderTargetSlots().m_Color[0].m_Target;
    if (focus.level >= 1.0f || g_resolve.resolve == nullptr || screen == nullptr ||
        screen->GetTexture() == nullptr) {
        return;
    }
    // Has to be a named object: it restores the states when the function ends, after the blur is
    // drawn.
    const SavedStates saved;
    // Direct3D 11 cannot read a texture that is bound as the render target, so the blur samples
    // this copy.
    g_resolve.resolve->Resolve(screen, device);
    DepthOfField& dof = GetDepthOfField();
    const float blend = dof.GetBlend();
    // The level becomes the blend for this draw only; the scene's own value returns right after
    // it.
    dof.SetBlend(focus.level);
    DrawDofBlur(nullptr, g_resolve.resolve->m_Target.GetTexture(), device);
    dof.SetBlend(blend);
    Vyxlib::ApplyRenderTargets(device);
}

void ForcusResolve::DrawBlurUi(const FocusLevel& focus, Vyxlib::CRenderDevice* device) {
    if (focus.level >= 1.0f || g_resolve.resolve == nullptr) {
        return;
    }
    DepthOfField& dof = GetDepthOfField();
    const Vyxlib::DofDistances distances = dof.Distances();
    const float blend = dof.GetBlend();
    // Only the focus pair is replaced and the blur pair is passed through unchanged. All four
    // distances and the blend are put back below, even when no post effect is active and nothing
    // was drawn.
    dof.SetDistances(0.5f, 0.075f, distances.m_BlurNear, distances.m_BlurFar);
    dof.SetBlend(focus.level);
    if (IsPostEffectActive()) {
        RenderPostEffectsDofOnly(device);
    }
    dof.SetDistances(distances.m_FocusNear, distances.m_FocusFar, distances.m_BlurNear, distances.m_BlurFar);
    dof.SetBlend(blend);
}
