/*
 * Runs the frame's post-processing by passing the image back and forth between two full-screen
 * buffers. BeginPostEffectFrame binds buffer 0 and opens the frame, one of the Render functions
 * runs the enabled steps, and FinishFrameTargets copies the outcome to the back buffer and closes
 * it. The shared m_Index says which buffer holds the current image; each RunPass flips it, so a
 * pass reads one buffer and writes the other. The targets are made by InitPostEffects, remade on a
 * resize and freed by ExitPostEffects.
 */
#include "Source_Dx11/Graphic/PostEffect.h"

#include "Source_Dx11/Graphic/AmbientOcclusion.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/ColorCorrect.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DepthOfField.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/Fxaa.h"
#include "Source_Dx11/Graphic/Glare.h"
#include "Source_Dx11/Graphic/MergedPixelPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Resolve.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/ToneMap.h"
#include "Source_Dx11/Graphic/VelocityBlur.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

namespace gpu = platform::gpu;
using Vyxlib::CColorRenderTarget;
using Vyxlib::CDepthRenderTarget;
using Vyxlib::CRenderDevice;
using Vyxlib::CRenderTarget;
using Vyxlib::sTextureImage;

constexpr std::uint32_t kPE00 = MakeShaderTag("PE00");
constexpr std::uint32_t kPEUV = MakeShaderTag("PEUV");
constexpr std::uint32_t kCP00 = MakeShaderTag("CP00");
constexpr std::uint32_t kCP02 = MakeShaderTag("CP02");
constexpr std::uint32_t kLNDP = MakeShaderTag("LNDP");

// Members in the engine's start-up order (the depth copy comes much later, on its own).
struct PostEffectState {
    std::array<CColorRenderTarget, 2> m_Buffer;
    CColorRenderTarget m_LinearDepth;
    // Wrappers around the images of the two buffers, index for index, so m_Texture[m_Index] is the
    // current image.
    std::array<Vyxlib::CTextureUser, 2> m_Texture;
    CColorRenderTarget m_Result;
    Vyxlib::CTextureUser m_ResultTexture;
    CColorRenderTarget m_SceneCopy;
    CColorRenderTarget m_PreviousFrame;
    CColorRenderTarget m_SceneFloat;
    CColorRenderTarget m_DofMask;
    CColorRenderTarget m_GlareMask;
    CDepthRenderTarget m_Depth;

    // The buffer that holds the current image, 0 or 1. Everything that reads or continues the
    // chain starts from it.
    std::int32_t m_Index = 0;
    // Set from BeginPostEffectFrame until FinishFrameTargets; most chain functions do nothing
    // while it is 0.
    std::uint8_t m_Active = 0;
    // Set once InitPostEffects has run to its end; a resize before that is ignored.
    std::uint8_t m_Created = 0;

    std::shared_ptr<gpu::Buffer> m_LinearDepthConstants;

    // Not owned. Whoever sets it must keep it alive until it is cleared or replaced.
    Vyxlib::IAppendPostEffect* m_Appended = nullptr;
};

constinit Vyxlib::CStaticSlot<PostEffectState> postEffectState("post-effect targets");
// The depth copy is the target of a resolve object.
constinit Vyxlib::CStaticSlot<Vyxlib::CResolve> depthCopyTarget("depth copy target");

PostEffectState& State() {
    return postEffectState.Get();
}
CColorRenderTarget& DepthCopy() {
    return depthCopyTarget.Get().m_Target;
}

gpu::Device* Device() {
    DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_Device.get() : nullptr;
}

void CreateColorTarget(CColorRenderTarget& target, std::uint32_t w, std::uint32_t h, gpu::Format format) {
    // Size and format have to be in place before Create, which makes the texture from them.
    target.Init();
    target.SetSize(w, h, 0);
    target.m_Format = format;
    target.Create();
}

void LinearDepthPass(CRenderDevice* device) {
    PostEffectState& s = State();
    DeviceDx11* object = GetDeviceObject();
    // The main depth target is asked for only when there is a device object; otherwise the pass
    // draws with a null texture.
    CDepthRenderTarget* mainDepth = object != nullptr ? GetMainDepthTarget() : nullptr;
    s.m_LinearDepth.Begin(device);
    BeginFullScreenPass(kPE00, kLNDP, device);
    const Vyxlib::LinearDepthValues& values = Vyxlib::GetDrawRenderSettings().m_LinearDepth;
    const float constants[4] = {values.m_Near, values.m_Far, 0.0f, 0.0f};
    UpdatePsConstantBuffer(s.m_LinearDepthConstants.get(), 0, constants, *device);
    DrawFullScreenPass(mainDepth != nullptr ? mainDepth->GetTexture() : nullptr, device);
    s.m_LinearDepth.End(device);
}

// Flips the index, draws from the current image into the other buffer (inside its Begin and End
// unless the pass binds the buffer itself) and makes that buffer the current image.
template <typename Draw> void RunPass(sTextureImage*& src, bool wrap, CRenderDevice* device, Draw draw) {
    PostEffectState& s = State();
    // The exclusive or turns 0 into 1 and 1 into 0. The flip comes before the draw, so dst is the
    // buffer that src does not live in.
    s.m_Index ^= 1;
    CColorRenderTarget& dst = s.m_Buffer[static_cast<std::size_t>(s.m_Index)];
    if (wrap) {
        dst.Begin(device);
    }
    draw(dst, src);
    if (wrap) {
        dst.End(device);
    }
    // src is the caller's own pointer, so the next RunPass in a row reads what this one wrote
    // without further bookkeeping.
    src = s.m_Texture[static_cast<std::size_t>(s.m_Index)].m_Image;
}

// The copy onto a target of the source's own size, with texture coordinates 0..1: every sample falls on
// a texel centre, where the linear record returns the texel itself, so the point twin draws the same
// pixels with one fetch instead of four (a full-screen copy is several milliseconds of CPU on Mesa's
// software rasteriser).
void RenderTexelCopy(std::uint32_t vertexTag, CRenderTarget* source, CRenderDevice* device) {
    BeginFullScreenPass(vertexTag, kCP00, device);
    DrawTexelPass(source != nullptr ? source->GetTexture() : nullptr, device);
}

// The non-final end: an odd number of passes left the image in buffer 1, which goes back to 0.
void CopyBack(CRenderDevice* device) {
    PostEffectState& s = State();
    // The copy binds no target itself: buffer 0 must already be the bound one, as
    // BeginPostEffectFrame leaves it. With index 0 the image is already home and the copy is
    // saved.
    if (s.m_Index == 1) {
        RenderTexelCopy(kPE00, &s.m_Buffer[1], device);
        s.m_Index = 0;
    }
}

// The software tier's non-final end: the image stays in the buffer the last pass wrote, which becomes
// the frame's target, where the full tier copies it back into buffer 0 (the same bytes for a
// full-screen pass of the rasteriser's time). The callers bind GetPostEffectBuffer() after the chain.
void KeepCurrentBuffer(CRenderDevice* device) {
    PostEffectState& s = State();
    Vyxlib::SetRenderTarget(0, &s.m_Buffer[static_cast<std::size_t>(s.m_Index)]);
    Vyxlib::ApplyRenderTargets(device);
}

void DisplayFilterWhenOn(CRenderDevice* device) {
    if (Vyxlib::GetDrawRenderSettings().m_Switch.m_DisplayFilterEnable != 0) {
        DrawDisplayFilter(nullptr, device);
    }
}

void GlareWhenOn(sTextureImage*& src, std::int32_t entry, CRenderDevice* device) {
    if (Vyxlib::GetDrawRenderSettings().m_Switch.m_GlareEnable != 0) {
        // No wrapping here: the glare draws into its own targets first and then calls Begin and
        // End on dst itself.
        RunPass(src, false, device, [device, entry](CColorRenderTarget& dst, sTextureImage* source) {
            // Extraction and blur into the glare object's own targets, the composite into dst.
            Vyxlib::GetGlare().Draw(&dst, source, GetGlareMaskTarget(), entry, device);
        });
    }
}

void FxaaWhenOn(sTextureImage*& src, CRenderDevice* device) {
    if (Vyxlib::GetDrawRenderSettings().m_Switch.m_FxaaEnable != 0) {
        RunPass(src, false, device, [device](CColorRenderTarget& dst, sTextureImage* source) {
            Vyxlib::GetFxaa().Draw(&dst, source, device);
        });
    }
}

// The glare, the depth of field and the two corrections, each its own pass, as the switches say.
void ChainSteps(sTextureImage*& src, CRenderDevice* device) {
    PostEffectState& s = State();
    const Vyxlib::PostEffectSwitches& on = Vyxlib::GetDrawRenderSettings().m_Switch;
    // The order matters, since each step works on the previous one's output: glare is blurred by
    // the depth of field, and the corrections see both. With glare and depth of field on, the
    // index goes 0, 1, 0.
    GlareWhenOn(src, 0, device);
    if (on.m_DofEnable != 0) {
        // A null mask tells the depth of field to go without one.
        CColorRenderTarget* mask = on.m_DofMaskEnable != 0 ? &s.m_DofMask : nullptr;
        RunPass(src, false, device, [device, mask](CColorRenderTarget& dst, sTextureImage* source) {
            DrawDepthOfField(&dst, source, State().m_Depth.GetTexture(), mask, device);
        });
    }
    if (on.m_ColorCorrectEnable != 0) {
        // The correction draws into whatever target is bound, so RunPass does the Begin and End
        // around it.
        RunPass(src, true, device, [device](CColorRenderTarget&, sTextureImage* source) {
            DrawColorCorrect(GetColorCorrectRecord(), source, device, true);
        });
    }
    if (on.m_HsvCorrectEnable != 0) {
        RunPass(src, true, device, [device](CColorRenderTarget&, sTextureImage* source) {
            DrawHsvCorrect(GetHsvCorrectRecord(), source, device, true);
        });
    }
}

} // namespace

Vyxlib::CStaticSlotBase& PostEffectTargetsStatic() {
    return postEffectState;
}
Vyxlib::CStaticSlotBase& DepthCopyTargetStatic() {
    return depthCopyTarget;
}

namespace Vyxlib {

Letterbox ComputeLetterbox(float width, float height) {
    // Compares the height with that of a 16:9 picture of the same width. 1920 x 1200 gives 1200 /
    // 1080 = 1.111 and an offset of -0.056, so v runs from -0.056 to 1.056 and the overshoot
    // becomes the bars. 1920 x 1080 gives exactly 1 and 0. A wider screen, such as 2560 x 1080
    // with 0.75, is clamped to 1 and gets no bars.
    const float r = std::max(height / (width * 0.0625f * 9.0f), 1.0f);
    return {r, -(r - 1.0f) * 0.5f};
}

} // namespace Vyxlib

void InitPostEffects() {
    PostEffectState& s = State();
    s.m_Index = 0;
    gpu::Device* device = Device();
    if (device == nullptr) {
        return;
    }
    // Each full-screen pass needs the quad, so nothing else is made when it fails; m_Created is
    // then not set here.
    if (!CreateScreenQuad()) {
        return;
    }
    const std::int32_t w = GetScreenWidth();
    const std::int32_t h = GetScreenHeight();
    CreatePostEffectTargets(w, h);
    InitDepthOfField();
    // Depth of field works at half size in both directions; the ambient occlusion below halves the
    // width only.
    SetDepthOfFieldSize(w / 2, h / 2);
    CreateDepthOfField();
    InitLumaTargets();
    CreateLumaTargets();
    CreateToneMapBuffer(GetToneMapRecord());
    CreateColorCorrectBuffer(GetColorCorrectRecord());
    CreateHsvBuffer(GetHsvCorrectRecord());
    CreateConstantBuffer(s.m_LinearDepthConstants, 16, *device);
    CreateMergedPassBuffer();
    Vyxlib::GetGlare().Init();
    Vyxlib::GetGlare().SetSize(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    Vyxlib::GetGlare().Create(0);
    InitAmbientOcclusion();
    CreateAmbientOcclusionTargets(w / 2, h);
    CreateAmbientOcclusion();
    InitVelocityBlur();
    ResizeVelocityBlur(w, h);
    Vyxlib::ResetRenderSettings();
    s.m_Active = 0;
    // Set last, so that a resize cannot touch targets that are only partly made.
    s.m_Created = 1;
}

void ExitPostEffects() {
    PostEffectState& s = State();
    ReleasePostEffectTargets();
    ReleaseDepthOfField();
    ReleaseLumaTargets();
    ReleaseToneMapBuffer(GetToneMapRecord());
    Vyxlib::GetGlare().Release();
    GetColorCorrectRecord().Release();
    GetHsvCorrectRecord().Release();
    ReleaseAmbientOcclusion();
    ReleaseVelocityBlur();
    s.m_LinearDepthConstants.reset();
    ReleaseMergedPassBuffer();
    ReleaseScreenQuad();
    s.m_Created = 0;
    s.m_Active = 0;
    // The appended effect is forgotten, not destroyed, because it belongs to its caller.
    s.m_Appended = nullptr;
}

void CreatePostEffectTargets(std::int32_t width, std::int32_t height) {
    PostEffectState& s = State();
    // Releasing first makes the function usable for a resize as well as for the first creation.
    ReleasePostEffectTargets();
    // A width or height of 0 or less becomes 1, since a texture cannot have an empty side.
    const auto w = static_cast<std::uint32_t>(std::max(width, 1));
    const auto h = static_cast<std::uint32_t>(std::max(height, 1));
    CreateColorTarget(s.m_Buffer[0], w, h, gpu::Format::kR8G8B8A8Unorm);
    CreateColorTarget(s.m_Buffer[1], w, h, gpu::Format::kR8G8B8A8Unorm);
    CreateColorTarget(s.m_Result, w, h, gpu::Format::kR8G8B8A8Unorm);
    // Set after the buffers are created, because every creation makes new images and the chain
    // reads them through these wrappers.
    s.m_Texture[0].SetImage(s.m_Buffer[0].GetTexture());
    s.m_Texture[1].SetImage(s.m_Buffer[1].GetTexture());
    s.m_ResultTexture.SetImage(s.m_Result.GetTexture());
    // The depth targets hold a single 32-bit float per pixel, as eight bits would be far too
    // coarse for distances.
    CreateColorTarget(s.m_LinearDepth, w, h, gpu::Format::kR32Float);
    CreateColorTarget(DepthCopy(), w, h, gpu::Format::kR32Float);
    CreateColorTarget(s.m_SceneCopy, w, h, gpu::Format::kR8G8B8A8Unorm);
    CreateColorTarget(s.m_PreviousFrame, w, h, gpu::Format::kR8G8B8A8Unorm);
    CreateColorTarget(s.m_SceneFloat, w, h, gpu::Format::kR16G16B16A16Float);
    CreateColorTarget(s.m_DofMask, w, h, gpu::Format::kR8G8B8A8Unorm);
    CreateColorTarget(s.m_GlareMask, w, h, gpu::Format::kR8G8B8A8Unorm);
    s.m_Depth.Init();
    s.m_Depth.SetSize(w, h, 0);
    s.m_Depth.Create();
}

void ReleasePostEffectTargets() {
    PostEffectState& s = State();
    for (CColorRenderTarget* target :
         {&s.m_Buffer[0], &s.m_Buffer[1], &s.m_Result, &s.m_LinearDepth, &DepthCopy(), &s.m_SceneCopy,
          &s.m_PreviousFrame, &s.m_SceneFloat, &s.m_DofMask, &s.m_GlareMask}) {
        target->Release();
    }
    for (Vyxlib::CTextureUser* texture : {&s.m_Texture[0], &s.m_Texture[1], &s.m_ResultTexture}) {
        // Dropped together with the targets, so the wrappers do not go on pointing to the released
        // images.
        texture->SetImage(nullptr);
    }
    s.m_Depth.Release();
}

void ResizePostEffects(std::int32_t width, std::int32_t height) {
    if (State().m_Created == 0) {
        return;
    }
    CreatePostEffectTargets(width, height);
    ResizeDepthOfField(width / 2, height / 2);
    // Setup takes the full size; the glare derives its halved levels from it.
    Vyxlib::GetGlare().Setup(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    ResizeVelocityBlur(width, height);
}

void BeginPostEffectFrame(CRenderDevice* device) {
    PostEffectState& s = State();
    // Each frame starts from buffer 0, whatever buffer the last one ended in. The scene is then
    // drawn straight into the chain's first image.
    s.m_Index = 0;
    Vyxlib::SetRenderTargetCount(1);
    Vyxlib::SetRenderTarget(0, &s.m_Buffer[0]);
    Vyxlib::ApplyRenderTargets(device);
    Vyxlib::SetDepthTarget(&s.m_Depth, device);
    s.m_Active = 1;
}

void BindSceneTargets(CRenderDevice* device) {
    PostEffectState& s = State();
    Vyxlib::SetRenderTarget(1, &s.m_SceneFloat);
    Vyxlib::SetRenderTarget(2, &s.m_DofMask);
    Vyxlib::SetRenderTarget(3, &s.m_GlareMask);
    // Four counts slot 0 as well, which stays as it was: the scene colour from
    // BeginPostEffectFrame.
    Vyxlib::SetRenderTargetCount(4);
    Vyxlib::ApplyRenderTargets(device);
}

void BindSceneTargetsWithoutChain(CRenderDevice* device) {
    if (!Vyxlib::IsSoftwareTier()) {
        BindSceneTargets(device);
        return;
    }
    // Emptied, not left to whatever a pass before bound there (a blur's target freed with its renderer):
    // the frame's finish puts slot 1 back as it found it.
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
        Vyxlib::SetRenderTarget(slot, nullptr);
    }
    Vyxlib::SetRenderTargetCount(1);
    Vyxlib::ApplyRenderTargets(device);
}

void RenderPostEffects(void*, bool final, CRenderDevice* device) {
    PostEffectState& s = State();
    if (s.m_Active == 0) {
        return;
    }
    // The scene's state goes before any pass: the game's appended passes keep the cull index they find,
    // and what is drawn over the image after a chain that ran no pass applies it too; a flipped
    // outline's winding with back faces culled drops their quads.
    ApplyFullScreenPassState(device);
    const Vyxlib::PostEffectSwitches& on = Vyxlib::GetDrawRenderSettings().m_Switch;
    // Starts from the current buffer, not from buffer 0, so a chain can follow passes that have
    // already flipped the index.
    sTextureImage* src = s.m_Texture[static_cast<std::size_t>(s.m_Index)].m_Image;
    // Depth of field alone gives 1 and needs no linear depth pass. Velocity blur or an explicit
    // request gives 2 and draws it, whether or not depth of field adds its 1.
    const int k = (on.m_VelocityBlurEnable != 0 ? 2 : 0) + (on.m_DofEnable != 0 ? 1 : 0) +
                  (on.m_LinearDepthRequest != 0 ? 2 : 0);
    if (k > 1) {
        LinearDepthPass(device);
    }
    if (on.m_ToneMapEnable != 0) {
        // The adapted luminance is brought up to date before the tone map that follows draws.
        UpdateAdaptedLuma();
        RunPass(src, true, device, [device](CColorRenderTarget&, sTextureImage* source) {
            DrawToneMap(GetToneMapRecord(), source, device);
        });
    }
    // In the full tier, or with fewer than two steps on, the set is empty and the steps run as
    // separate passes below.
    const MergedSteps merged = MergedStepsFor(on);
    if (AnyMerged(merged)) {
        RunPass(src, false, device, [device, &merged](CColorRenderTarget& dst, sTextureImage* source) {
            DrawMergedSteps(merged, &dst, source, State().m_Depth.GetTexture(), &State().m_GlareMask,
                            &State().m_DofMask, device);
        });
    } else {
        ChainSteps(src, device);
    }
    // Anti-aliasing comes after the colour steps, so it works on the edges as they will be shown.
    FxaaWhenOn(src, device);
    if (s.m_Appended != nullptr) {
        // Draws without a flip of the index: the current buffer stays the image that the code
        // below copies or keeps.
        s.m_Appended->Draw();
    }
    if (final) {
        Vyxlib::CImmediateRenderDevice immediate;
        // The final image goes into m_Result with a device object of its own. The index is left
        // alone here, and ApplyRenderTargets binds the slots' targets again afterwards.
        s.m_Result.Begin(&immediate);
        RenderTexelCopy(kPE00, &s.m_Buffer[static_cast<std::size_t>(s.m_Index)], &immediate);
        DisplayFilterWhenOn(&immediate);
        Vyxlib::ApplyRenderTargets(&immediate);
        return;
    }
    if (Vyxlib::IsSoftwareTier()) {
        KeepCurrentBuffer(device);
    } else {
        CopyBack(device);
    }
    // The filter follows the copy or the rebinding because it draws onto the bound target, which
    // by now holds the finished image.
    DisplayFilterWhenOn(device);
}

void RenderGlareFxaa(bool final, CRenderDevice* device) {
    PostEffectState& s = State();
    if (s.m_Active == 0) {
        return;
    }
    sTextureImage* src = s.m_Texture[static_cast<std::size_t>(s.m_Index)].m_Image;
    // Uses glare settings entry 1, where the main chain uses entry 0.
    GlareWhenOn(src, 1, device);
    // A call that is not final leaves the image in whichever buffer the glare wrote. The index
    // records it, so the next call carries on from there.
    if (final) {
        FxaaWhenOn(src, device);
        CopyBack(device);
        DisplayFilterWhenOn(device);
    }
}

void RenderDofBlend(void*, void*, float amount, CRenderDevice* device) {
    PostEffectState& s = State();
    if (s.m_Active == 0 || Vyxlib::GetDrawRenderSettings().m_Switch.m_DofEnable == 0) {
        return;
    }
    // The blend is the complement of the amount: 0.25 sets 0.75.
    GetDepthOfField().SetBlend(1.0f - amount);
    sTextureImage* src = s.m_Texture[static_cast<std::size_t>(s.m_Index)].m_Image;
    RunPass(src, false, device,
            [device](CColorRenderTarget& dst, sTextureImage* source) { DrawDofBlur(&dst, source, device); });
    CopyBack(device);
}

void RenderPostEffectsDofOnly(CRenderDevice* device) {
    PostEffectState& s = State();
    sTextureImage* src = s.m_Texture[static_cast<std::size_t>(s.m_Index)].m_Image;
    if (Vyxlib::GetDrawRenderSettings().m_Switch.m_DofEnable != 0) {
        RunPass(src, false, device, [device](CColorRenderTarget& dst, sTextureImage* source) {
            DrawDofOnly(&dst, source, device);
        });
    }
    // Runs even with the switch off, since an earlier pass may have left the image in buffer 1.
    CopyBack(device);
}

void RenderFxaaOnly(void*, void*, CRenderDevice* device) {
    PostEffectState& s = State();
    if (s.m_Active == 0) {
        return;
    }
    // Takes the image from the current index, so this can follow other passes of the same frame.
    sTextureImage* src = s.m_Texture[static_cast<std::size_t>(s.m_Index)].m_Image;
    FxaaWhenOn(src, device);
    CopyBack(device);
    DisplayFilterWhenOn(device);
}

void FinishFrameTargets(CRenderDevice* device) {
    PostEffectState& s = State();
    CColorRenderTarget* src = &s.m_Buffer[static_cast<std::size_t>(s.m_Index)];
    CColorRenderTarget* back = GetDeviceObject() != nullptr ? GetBackBufferTarget() : nullptr;
    const Vyxlib::Letterbox box = Vyxlib::ComputeLetterbox(GetScreenWidthF(), GetScreenHeightF());
    // A missing target or texture counts as 0 x 0, so the comparisons below need no null checks of
    // their own.
    const auto sizeOf = [](CColorRenderTarget* target) {
        const gpu::Texture2D* texture = target != nullptr ? target->m_Image.m_Texture.get() : nullptr;
        return texture != nullptr ? std::make_pair(texture->Desc().width, texture->Desc().height)
                                  : std::make_pair(0u, 0u);
    };
    // The test against 0 keeps two missing textures from passing as equal in size.
    const bool sameSize = sizeOf(back) == sizeOf(src) && sizeOf(src).first != 0;
    // Comparing floats exactly works here: ComputeLetterbox clamps to exactly 1, and the offset is
    // then a negative zero, which compares equal to 0.
    const bool unboxed = sameSize && box.m_ScaleY == 1.0f && box.m_OffsetY == 0.0f;
    // Both closing copies read the same texels at their centres and write them opaque: one draw
    // into the two targets gives the same bytes for half the rasteriser's work.
    const bool together = unboxed && sizeOf(&s.m_PreviousFrame) == sizeOf(src);
    if (!together) {
        // The image is kept as the previous frame in a pass of its own, before the back buffer is
        // bound.
        s.m_PreviousFrame.Begin(device);
        RenderTexelCopy(kPE00, src, device);
        Vyxlib::ApplyRenderTargets(device);
    }

    Vyxlib::SetRenderTarget(0, back);
    Vyxlib::ApplyRenderTargets(device);
    // The copy needs no depth, and Direct3D 11 wants colour and depth targets of one size, which
    // the back buffer may not share.
    Vyxlib::SetDepthTarget(nullptr, device);

    CShaderParamSet& params = GetDrawShaderParams();
    params.SetComponent(&ShaderGroupOutline::m_UVOffset, 0, 0.0f);
    params.SetComponent(&ShaderGroupOutline::m_UVOffset, 1, box.m_OffsetY);
    params.SetComponent(&ShaderGroupOutline::m_UVScale, 0, 1.0f);
    params.SetComponent(&ShaderGroupOutline::m_UVScale, 1, box.m_ScaleY);
    // The group has to be marked after its values change and before CommitShaderParams, which
    // sends the marked groups to the shader.
    SetShaderDirty(kShaderGroupOutline);
    // The bars take the border colour, opaque black; border stays until the frame-start reset.
    Vyxlib::SetSamplerAddressMode(0, 4, 4, 4);
    CommitShaderParams(*device);
    if (together) {
        // Slot 1 is borrowed for the second output, so its target is remembered here and put back
        // after the draw.
        Vyxlib::CRenderTarget* second = Vyxlib::RenderTargetSlots().m_Color[1].m_Target;
        Vyxlib::SetRenderTargetCount(2);
        Vyxlib::SetRenderTarget(1, &s.m_PreviousFrame);
        Vyxlib::ApplyRenderTargets(device);
        BeginFullScreenPass(kPE00, kCP02, device);
        DrawTexelPass(src->GetTexture(), device);
        Vyxlib::SetRenderTarget(1, second);
        Vyxlib::SetRenderTargetCount(1);
        // Applied again so that the previous frame's target is no longer bound as an output when
        // something wants to read it.
        Vyxlib::ApplyRenderTargets(device);
    } else if (unboxed) {
        // Same size and no bars means each pixel meets one texel centre, so the single-fetch copy
        // is enough.
        RenderTexelCopy(kPEUV, src, device);
    } else {
        // With bars or a different size the samples fall between texels, so this copy keeps the
        // ordinary filtering.
        RenderCopy(kPEUV, src, device);
    }

    // The main depth target returns for whatever is drawn over the back buffer next.
    Vyxlib::SetDepthTarget(GetDeviceObject() != nullptr ? GetMainDepthTarget() : nullptr, device);
    s.m_Active = 0;
}

void SetPostEffectNearFar(const Vyxlib::CCamera& camera) {
    // LinearDepthPass later reads these two distances from the draw settings as its shader
    // constants.
    Vyxlib::GetRenderSettings().m_LinearDepth.SetNearFar(camera.GetNear(), camera.GetFar());
}

Vyxlib::CTextureUser* GetPostEffectTexture() {
    // The answer changes with every pass, so a pointer taken before the chain may name the older
    // image after it.
    return &State().m_Texture[static_cast<std::size_t>(State().m_Index)];
}
Vyxlib::CTextureUser* GetPostResultTexture() {
    return &State().m_ResultTexture;
}
CColorRenderTarget* GetPostEffectBuffer() {
    return &State().m_Buffer[static_cast<std::size_t>(State().m_Index)];
}
CColorRenderTarget* GetPostEffectBufferAt(std::int32_t index) {
    // Only the lowest bit counts: 2 gives buffer 0 and 3 gives buffer 1, so no index can leave the
    // array.
    return &State().m_Buffer[static_cast<std::size_t>(index & 1)];
}
std::int32_t GetPostEffectIndex() {
    return State().m_Index;
}
void SetPostEffectIndex(std::int32_t index) {
    // Masked to 0 or 1, because the value is used as an array index without further checks.
    State().m_Index = index & 1;
}
bool IsPostEffectActive() {
    return State().m_Active != 0;
}
bool IsPostEffectsCreated() {
    return State().m_Created != 0;
}

CColorRenderTarget* GetPostResultTarget() {
    return &State().m_Result;
}
CColorRenderTarget* GetPreviousFrameTarget() {
    return &State().m_PreviousFrame;
}
CColorRenderTarget* GetSceneFloatTarget() {
    return &State().m_SceneFloat;
}
CColorRenderTarget* GetGlareMaskTarget() {
    return &State().m_GlareMask;
}
CColorRenderTarget* GetDofMaskTarget() {
    return &State().m_DofMask;
}
CColorRenderTarget* GetSceneCopyTarget() {
    return &State().m_SceneCopy;
}
CColorRenderTarget* GetDepthCopyTarget() {
    return &DepthCopy();
}
Vyxlib::CResolve* GetDepthResolve() {
    return &depthCopyTarget.Get();
}
CColorRenderTarget* GetLinearDepthTarget() {
    return &State().m_LinearDepth;
}
CDepthRenderTarget* GetPostDepthTarget() {
    return &State().m_Depth;
}

void SetAppendedPostEffect(Vyxlib::IAppendPostEffect* effect) {
    // Replaces any earlier effect; null means none, as RenderPostEffects checks before drawing.
    State().m_Appended = effect;
}
void ClearAppendedPostEffect() {
    State().m_Appended = nullptr;
}

void BindPostResultTarget(CRenderDevice* device) {
    Vyxlib::SetRenderTarget(0, &State().m_Result);
    Vyxlib::ApplyRenderTargets(device);
    // The result shares the chain's depth target, which is created with the same size.
    Vyxlib::SetDepthTarget(&State().m_Depth, device);
}

void ResetPostEffectBuffers(CRenderDevice* device) {
    PostEffectState& s = State();
    s.m_Index = 0;
    Vyxlib::SetRenderTarget(0, &s.m_Buffer[0]);
    Vyxlib::ApplyRenderTargets(device);
    Vyxlib::SetDepthTarget(&s.m_Depth, device);
    // Copies the result into buffer 0, bound just above, so that a further chain starts from the
    // finished image.
    RenderCopy(kPE00, &s.m_Result, device);
}

std::int32_t BindGlareMaskTarget(CRenderDevice* device) {
    // The mask sits at slot 1 here, not at slot 3 as in BindSceneTargets; the returned 1 is that
    // slot.
    Vyxlib::SetRenderTarget(1, &State().m_GlareMask);
    Vyxlib::SetRenderTargetCount(2);
    Vyxlib::ApplyRenderTargets(device);
    return 1;
}

void BindSceneTarget(std::int32_t n, CRenderDevice* device) {
    PostEffectState& s = State();
    Vyxlib::SetRenderTargetCount(4);
    CColorRenderTarget* targets[3] = {&s.m_SceneFloat, &s.m_DofMask, &s.m_GlareMask};
    // 1 is the float scene, 2 the depth of field mask and 3 the glare mask. Other values change no
    // slot, but the count is still set to 4 and applied.
    if (n >= 1 && n <= 3) {
        Vyxlib::SetRenderTarget(n, targets[n - 1]);
    }
    Vyxlib::ApplyRenderTargets(device);
}

void CopySceneColor(CRenderDevice* device) {
    PostEffectState& s = State();
    s.m_SceneCopy.Begin(device);
    // Copies whatever target is in colour slot 0 at this moment. Begin leaves the slots' record
    // alone, so applying it afterwards brings the scene's targets back.
    RenderCopy(kPE00, Vyxlib::RenderTargetSlots().m_Color[0].m_Target, device);
    Vyxlib::ApplyRenderTargets(device);
}

void CopySceneColorSingle(CRenderDevice* device) {
    // Slots 1 to 3 are emptied before the copy and not restored, so drawing goes on with a single
    // colour target.
    Vyxlib::SetRenderTargetCount(1);
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
        Vyxlib::SetRenderTarget(slot, nullptr);
    }
    Vyxlib::ApplyRenderTargets(device);
    CopySceneColor(device);
}

void CopyDepthToTarget(CRenderDevice* device) {
    // Only the main depth target is copied here, not the chain's own m_Depth.
    depthCopyTarget.Get().Resolve(GetMainDepthTarget(), device);
}
