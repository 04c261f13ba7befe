#pragma once
// Frame composition: the screen-sized targets every scene draws into, the pair of post-effect
// buffers the passes ping-pong between, the per-frame post-effect chain and the end of the render
// worker's frame, which copies the finished image letterboxed into the back buffer. Render worker
// only, except the start, end and resize, which run on the main thread while no frame is drawn.

#include <cstdint>

namespace Vyxlib {

class CCamera;
class CRenderDevice;
class CRenderTarget;
class CResolve;
class CColorRenderTarget;
class CDepthRenderTarget;
class CTextureBase;
class CTextureUser;
struct sTextureImage;

// An effect the game appends to the chain. It reads the current buffer, may draw into the other one
// and flip the index itself.
class IAppendPostEffect {
public:
    virtual ~IAppendPostEffect() = default;
    virtual void Draw() = 0;
};

// The 16:9 image inside a screen of any shape: texture v = screen v x scale + offset.
struct Letterbox {
    float m_ScaleY = 1.0f;
    float m_OffsetY = 0.0f;
};
Letterbox ComputeLetterbox(float width, float height);

} // namespace Vyxlib

void InitPostEffects();
void ExitPostEffects();
void CreatePostEffectTargets(std::int32_t width, std::int32_t height);
void ReleasePostEffectTargets();
void ResizePostEffects(std::int32_t width, std::int32_t height);

void BeginPostEffectFrame(Vyxlib::CRenderDevice* device);
void BindSceneTargets(Vyxlib::CRenderDevice* device);
// For a scene that runs no post chain (the hub's room): the four targets in the full tier; the
// software tier keeps to the frame's colour target, since nothing reads the other three there and
// Mesa would clear and write them for every fragment.
void BindSceneTargetsWithoutChain(Vyxlib::CRenderDevice* device);
// The chain; `final` leaves the result in the result target instead of buffer 0.
void RenderPostEffects(void* ignored, bool final, Vyxlib::CRenderDevice* device);
// The glare with settings entry 1 when its switch is on; with `final`, then FXAA and the non-final end.
void RenderGlareFxaa(bool final, Vyxlib::CRenderDevice* device);
// With the depth-of-field switch on: the whole-screen focus blur (amount 0 sharp, 1 fully blurred),
// then the copy-back.
void RenderDofBlend(void* ignored, void* ignored2, float amount, Vyxlib::CRenderDevice* device);
// The depth of field across the screen alone, then the copy-back; the caller checks the frame is on.
void RenderPostEffectsDofOnly(Vyxlib::CRenderDevice* device);
// FXAA when its switch is on, then the non-final end (copy-back, display filter).
void RenderFxaaOnly(void* ignored, void* ignored2, Vyxlib::CRenderDevice* device);
void FinishFrameTargets(Vyxlib::CRenderDevice* device);

void SetPostEffectNearFar(const Vyxlib::CCamera& camera);
// The texture wrapper of the current buffer, the chain's source.
Vyxlib::CTextureUser* GetPostEffectTexture();
Vyxlib::CTextureUser* GetPostResultTexture();
Vyxlib::CColorRenderTarget* GetPostEffectBuffer();
Vyxlib::CColorRenderTarget* GetPostEffectBufferAt(std::int32_t index);
std::int32_t GetPostEffectIndex();
void SetPostEffectIndex(std::int32_t index);
bool IsPostEffectActive();
bool IsPostEffectsCreated();

Vyxlib::CColorRenderTarget* GetPostResultTarget();
Vyxlib::CColorRenderTarget* GetPreviousFrameTarget();
Vyxlib::CColorRenderTarget* GetSceneFloatTarget();
Vyxlib::CColorRenderTarget* GetGlareMaskTarget();
Vyxlib::CColorRenderTarget* GetDofMaskTarget();
Vyxlib::CColorRenderTarget* GetSceneCopyTarget();
Vyxlib::CColorRenderTarget* GetDepthCopyTarget();
// The resolve object whose target the depth copy is.
Vyxlib::CResolve* GetDepthResolve();
Vyxlib::CColorRenderTarget* GetLinearDepthTarget();
Vyxlib::CDepthRenderTarget* GetPostDepthTarget();

void SetAppendedPostEffect(Vyxlib::IAppendPostEffect* effect);
void ClearAppendedPostEffect();

void BindPostResultTarget(Vyxlib::CRenderDevice* device);
void ResetPostEffectBuffers(Vyxlib::CRenderDevice* device);
std::int32_t BindGlareMaskTarget(Vyxlib::CRenderDevice* device);
void BindSceneTarget(std::int32_t n, Vyxlib::CRenderDevice* device);
void CopySceneColor(Vyxlib::CRenderDevice* device);
void CopySceneColorSingle(Vyxlib::CRenderDevice* device);
void CopyDepthToTarget(Vyxlib::CRenderDevice* device);
