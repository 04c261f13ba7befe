/*
 * Adds colour grading and a radial blur to the end of the picture's post-effect chain, and
 * brackets the pass that gathers effects into a mask for the glow. Blur calls change one record;
 * Sync copies it to a second and drawing works from that copy, so a change shows after the next
 * Sync. Device objects live from InitDevice to ExitDevice. The effect pass is separate from Draw:
 * its start saves the bound targets and swaps in the mask, its end puts them back and adds the
 * glow if an effect asked for it.
 */
#include "GameRender/AppActionEffect.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Shader/EmbeddedShaders.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/TextureDx11.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

ActionCameraLookup& ActionCamera() {
    static ActionCameraLookup lookup = nullptr;
    return lookup;
}

} // namespace

CAppActionEffect::CAppActionEffect() = default;

// The chain is given a pointer to this object, which must not outlive it.
CAppActionEffect::~CAppActionEffect() {
    ClearAppendedPostEffect();
}

void CAppActionEffect::StartRadialBlur(float strength, float frames) {
    // Written as a negation so that a NaN strength is refused too; a blur already running is left
    // as it is.
    if (!(strength > 0.0f)) {
        return;
    }
    m_RadialBlur.m_Strength = strength;
    m_RadialBlur.m_Enabled = 1;
    // Fewer than one frame (or no number) would divide by zero or flip the decay's sign, leaving the
    // blur on for good: the blur then lasts one frame.
    m_RadialDecay = strength / (frames >= 1.0f ? frames : 1.0f);
}

void CAppActionEffect::UpdateRadialBlur(float frameFactor) {
    // Also runs with no blur on: the strength ends at zero or below and is put back to 0, so
    // nothing builds up.
    m_RadialBlur.m_Strength -= m_RadialDecay * frameFactor;
    if (m_RadialBlur.m_Strength <= 0.0f) {
        m_RadialBlur.m_Enabled = 0;
        m_RadialBlur.m_Strength = 0.0f;
    }
}

void CAppActionEffect::SetRadialCenter(float x, float y) {
    // The centre may lie up to a fifth of the screen outside it: x from -384 to 2304, y from -216
    // to 1296.
    m_RadialBlur.m_CenterX = std::clamp(x, -0.2f * kVirtualWidth, 1.2f * kVirtualWidth);
    m_RadialBlur.m_CenterY = std::clamp(y, -0.2f * kVirtualHeight, 1.2f * kVirtualHeight);
}

void CAppActionEffect::SetRadialCenterFromWorld(const Vector4& point) {
    const Vyxlib::CCamera* camera = ActionCamera() != nullptr ? ActionCamera()() : nullptr;
    if (camera == nullptr) {
        return;
    }
    Vector4 screen;
    camera->WorldToScreen(&screen, point);
    // A point in the camera's plane (w 0) has no place on the screen; the centre stays where it was.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        return;
    }
    SetRadialCenter(screen.x, screen.y);
}

void CAppActionEffect::Reset() {
    // Only the flag goes off; strength and decay stay and run down in later updates.
    m_RadialBlur.m_Enabled = 0;
    m_ColorGrading.SetTable(-1);
}

void CAppActionEffect::SetGradingPack() {
    constexpr FileId kGradingPackFile = 14211;
    Vyxlib::CTexture* pack = nullptr;
    if (CResManager::IsBuilt(kGradingPackFile) && CResManager::GetTextureNum(kGradingPackFile) >= 1) {
        pack = CResManager::GetTexture(kGradingPackFile, 0);
    }
    m_ColorGrading.SetPack(pack);
}

void CAppActionEffect::Sync() {
    m_DrawRadialBlur = m_RadialBlur;
    m_ColorGrading.Sync();
}

void CAppActionEffect::Draw() {
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::CColorRenderTarget* current = GetPostEffectBuffer();
    m_ColorGrading.Draw(current != nullptr ? current->GetTexture() : nullptr, &device);
    if (m_DrawRadialBlur.m_Enabled != 0) {
        DrawRadialBlur(&device);
    }
}

void CAppActionEffect::DrawRadialBlur(Vyxlib::CRenderDevice* device) {
    // Taken before the chain moves on: it is the blur's source, while the next buffer is drawn
    // into.
    Vyxlib::CColorRenderTarget* previous = GetPostEffectBuffer();
    if (previous == nullptr) {
        return;
    }
    BeginNextPostEffectBuffer(device->GetContext());
    Vyxlib::SetPsTexture(0, previous->GetTexture());
    Vyxlib::CommitPsTextures(device);
    // Opaque after the chain's last step, so each draw replaces the one before: the image keeps the
    // third, at a quarter of the strength.
    const float strength = m_DrawRadialBlur.m_Strength;
    for (int i = 0; i < 3; ++i) {
        UploadPassConstantBuffer(m_RadialBuffer, 0, &m_DrawRadialBlur, *device);
        DrawPostPass(nullptr, MakeShaderTag("RDAL"), i == 2, device);
        m_DrawRadialBlur.m_Strength *= 0.5f;
    }
    // Three halvings leave an eighth (0.8 becomes 0.1); without this a second draw from the same
    // copy would start there.
    m_DrawRadialBlur.m_Strength = strength;
    ReapplyRenderTargets();
}

void CAppActionEffect::InitDevice() {
    CreatePassConstantBuffer(m_RadialBuffer, 24);
    m_WorkAllocator.SetBuffer(0, 0x400000);
    m_ColorGrading.Reset();
    m_ColorGrading.CreateConstantBuffer();
    m_Glow.InitParameters();
    m_Glow.SetSize(1920, 1080);
    // Colour targets report no memory of their own, so the block is empty; taken all the same so that
    // the region's use matches the glow's targets.
    m_WorkAllocator.AllocAlign(16384, 0);
    m_Glow.Create();
}

void CAppActionEffect::ExitDevice() {
    ReleasePassConstantBuffer(m_RadialBuffer);
    m_ColorGrading.Release();
    m_Glow.Release();
}

CAppActionEffect& GetAppActionEffect() {
    static CAppActionEffect effect;
    return effect;
}

void SyncAppActionEffect() {
    GetAppActionEffect().Sync();
}

void SetActionCameraLookup(ActionCameraLookup lookup) {
    ActionCamera() = lookup;
}

void InitAppActionEffectGlobal() {
    SetAppendedPostEffect(&GetAppActionEffect());
}

void InitAppPostEffect() {
    GetAppActionEffect().InitDevice();
}

void ExitAppPostEffect() {
    GetAppActionEffect().ExitDevice();
}

bool RegisterAppPostEffectShaders() {
    static constexpr const char* kTags[] = {"RDAL", "CLG0", "CLG1", "SBS0", "SBS1", "SBO0",
                                            "SBO1", "SBG0", "SBG1", "SBC0", "SBC1"};
    DeviceDx11* object = GetDeviceObject();
    if (object == nullptr || object->m_Device == nullptr) {
        return false;
    }
    bool ok = true;
    // A missing source or a refused shader does not stop the loop: the rest are still registered
    // and the result is false.
    for (const char* name : kTags) {
        const EmbeddedShader* ps = FindEmbeddedShader(name, 0, true);
        if (ps == nullptr) {
            platform::os::DebugPrint("RegisterAppPostEffectShaders: no source for %s\n", name);
            ok = false;
            continue;
        }
        std::uint32_t tag = 0;
        std::memcpy(&tag, name, 4);
        // The call stands left of the &&, so it is made even after an earlier failure.
        ok = RegisterPsShader(tag, 0, ps->m_Source, std::strlen(ps->m_Source), *object->m_Device) >= 0 && ok;
    }
    return ok;
}

namespace {

// Room for one saved set only: a second start before the end would overwrite it, so passes cannot
// nest.
struct EffectPassState {
    Vyxlib::CRenderTarget* m_SavedTarget = nullptr;
    Vyxlib::CRenderTarget* m_SavedDepth = nullptr;
    std::int32_t m_SavedCount = 1;
};

EffectPassState& EffectPass() {
    static EffectPassState state;
    return state;
}

} // namespace

std::uint8_t EffectGlowRequest = 0;
std::uint8_t EffectPassActive = 0;

void BeginAppEffectPass(Vyxlib::CRenderDevice* device) {
    Vyxlib::RenderTargetSlotTable& slots = Vyxlib::RenderTargetSlots();
    EffectPassState& saved = EffectPass();
    saved.m_SavedTarget = slots.m_Color[0].m_Target;
    saved.m_SavedDepth = slots.m_DepthTarget;
    saved.m_SavedCount = slots.m_Count;
    Vyxlib::SetRenderTargetCount(1);
    Vyxlib::SetRenderTarget(0, GetGlareMaskTarget());
    Vyxlib::SetDepthTarget(GetPostDepthTarget(), device);
    ClearRenderTargetsStencil(0.0f, 0.0f, 0.0f, 0.0f, device);
    // Starts at 0 so that a request from an earlier pass cannot bring up the glow in this one.
    EffectGlowRequest = 0;
    EffectPassActive = 1;
    SetStencilEnable(true);
    SetStencilFuncAlways();
    SetStencilOpsKeepReplaceKeep();
}

void EndAppEffectPass(Vyxlib::CRenderDevice* device) {
    SetStencilEnable(false);
    EffectPassState& saved = EffectPass();
    // Restored before the glow, which is added onto the bound target; the mask must be unbound by
    // then to be read as a texture.
    Vyxlib::SetRenderTargetCount(saved.m_SavedCount);
    Vyxlib::SetRenderTarget(0, saved.m_SavedTarget);
    Vyxlib::SetDepthTarget(saved.m_SavedDepth, device);
    Vyxlib::CColorRenderTarget* mask = GetGlareMaskTarget();
    Vyxlib::CDepthRenderTarget* depth = GetPostDepthTarget();
    if (EffectGlowRequest != 0 && mask != nullptr && depth != nullptr && depth->GetDepthBuffer() != nullptr &&
        depth->GetDepthBuffer()->m_StencilView != nullptr) {
        Vyxlib::sTextureImage stencil;
        // The wrapper is a local that borrows the depth buffer's stencil view: marked not owned so
        // that it does not release the view, and forgotten by the texture cache before it goes out
        // of scope.
        stencil.m_View = depth->GetDepthBuffer()->m_StencilView;
        stencil.m_NotOwned = true;
        GetAppActionEffect().GetEffectGlow().Draw(mask->GetTexture(), &stencil, device);
        Vyxlib::ForgetPsTexture(&stencil);
    }
    EffectPassActive = 0;
}

bool IsNanVector(const float* v) {
    // One NaN among the four floats is enough; infinities do not count.
    return std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]) || std::isnan(v[3]);
}
