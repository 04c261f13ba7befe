#pragma once
// The engine's shadow maps behind one interface: a plain depth map and moment maps that keep functions
// of depth in a float colour target, so they can be filtered and blurred. A map owns its targets,
// opens and closes caster passes and binds its result to a pixel-shader slot for the receivers.
// Caster and bind operations run on the render worker; Create and Release in the owner's set-up and
// tear-down, while no frame draws the map.

#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gaussian.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

namespace Vyxlib {

class CRenderDevice;
struct sTextureImage;

class CShadowBase {
public:
    CShadowBase() = default;
    virtual ~CShadowBase() = default;
    CShadowBase(const CShadowBase&) = delete;
    CShadowBase& operator=(const CShadowBase&) = delete;

    virtual void Create(std::uint32_t, std::uint32_t) {}
    virtual void CreateDefault() {}
    virtual void Release() {}
    virtual sTextureImage* GetMapTexture() { return nullptr; }
    virtual sTextureImage* GetDepthTexture() { return nullptr; }
    virtual sTextureImage* GetAuxTexture() { return nullptr; }
    virtual void BeginCaster(CRenderDevice*) {}
    virtual void EndCaster(CRenderDevice*) {}
    virtual void ClearMap(CRenderDevice*) {}
    virtual void PushCaster(CRenderDevice*) {}
    virtual void PopCaster(CRenderDevice*) {}
    // The record now in the slot; null (and nothing bound) when the map has no texture.
    virtual sTextureImage* BindMap(std::uint32_t, CRenderDevice*) { return nullptr; }
    virtual void UnbindMap(std::uint32_t slot, CRenderDevice* device);
};

// A depth map drawn with depth bias.
class CShadow : public CShadowBase {
public:
    ~CShadow() override;

    void Create(std::uint32_t width, std::uint32_t height) override;
    void CreateDefault() override { Create(2048, 2048); }
    void Release() override { m_Map.Release(); }
    sTextureImage* GetMapTexture() override { return m_Map.GetTexture(); }
    void BeginCaster(CRenderDevice* device) override;
    void EndCaster(CRenderDevice* device) override;
    void ClearMap(CRenderDevice* device) override;
    void PushCaster(CRenderDevice* device) override;
    void PopCaster(CRenderDevice* device) override;
    sTextureImage* BindMap(std::uint32_t slot, CRenderDevice* device) override;

    CDepthRenderTarget m_Map;
};

// Moments of depth in an R32G32 float target with its own depth buffer.
class CShadowVsm : public CShadowBase {
public:
    ~CShadowVsm() override;

    void Create(std::uint32_t width, std::uint32_t height) override;
    void CreateDefault() override { Create(128, 128); }
    void Release() override { m_Map.Release(); }
    sTextureImage* GetMapTexture() override { return m_Map.GetTexture(); }
    sTextureImage* GetDepthTexture() override { return m_Map.GetDepthTexture(); }
    sTextureImage* GetAuxTexture() override { return m_Map.GetDepthTexture(); }
    void BeginCaster(CRenderDevice* device) override;
    void EndCaster(CRenderDevice* device) override { m_Map.End(device); }
    void ClearMap(CRenderDevice* device) override;
    void PushCaster(CRenderDevice* device) override;
    void PopCaster(CRenderDevice* device) override;
    sTextureImage* BindMap(std::uint32_t slot, CRenderDevice* device) override;

    CColorDepthRenderTarget m_Map;

protected:
    // Creates the map target of the format, array size 1 and flags, cleared to the colour.
    void CreateMapTarget(std::uint32_t width, std::uint32_t height, std::uint32_t flags,
                         platform::gpu::Format format, float clear);
};

class CShadowVsmCascade : public CShadowVsm {
public:
    void Create(std::uint32_t width, std::uint32_t height) override;
    void SelectCascadeSlice(std::uint32_t index);

    std::uint32_t m_CascadeIndex = 0;
};

// Moments blurred into target A after each caster pass, so receivers can filter them.
class CShadowVsmBlur : public CShadowVsm {
public:
    CShadowVsmBlur() : m_BlurInUse(&m_Blur) {}
    ~CShadowVsmBlur() override;

    void Create(std::uint32_t width, std::uint32_t height) override;
    void CreateDefault() override { Create(128, 128); }
    void Release() override;
    sTextureImage* GetMapTexture() override { return m_TargetA.GetTexture(); }
    sTextureImage* GetAuxTexture() override { return m_TargetB.GetTexture(); }
    void EndCaster(CRenderDevice* device) override;
    void ClearMap(CRenderDevice* device) override;
    void PopCaster(CRenderDevice* device) override;

    CColorRenderTarget m_TargetA;
    // Second blur output, created by the cascade variant only.
    CColorRenderTarget m_TargetB;
    CGaussian m_Blur;
    CGaussianBase* m_BlurInUse;

protected:
    // Init of the map target, A and the blur in use; A and the blur get format R32G32 and the size.
    void InitBlurTargets(std::uint32_t width, std::uint32_t height);
};

// The cascade map's clear value: far beyond any moment a caster writes, so an empty texel never
// shadows. It is a quarter of the largest float because the blur adds two taps and then filters its
// own output: the largest float itself overflows there to infinity, and filtering infinities gives
// NaN moments to the receivers.
inline constexpr float kShadowCascadeClear = 3.4028235e38f / 4.0f;

// The four cascades of the game's renderer in the quadrants of one float map cleared to
// kShadowCascadeClear; one blur pass pair per frame takes the moments into A and the map's depth into
// B, with a width per cascade.
class CShadowVsmBlurCascade : public CShadowVsmBlur {
public:
    CShadowVsmBlurCascade() { m_BlurInUse = &m_CascadeBlur; }
    ~CShadowVsmBlurCascade() override;

    void Create(std::uint32_t width, std::uint32_t height) override;
    void Release() override;
    void EndCaster(CRenderDevice* device) override;
    void ClearMap(CRenderDevice* device) override;
    void PopCaster(CRenderDevice* device) override;
    void SelectCascadeSlice(std::uint32_t index);

    std::uint32_t m_CascadeIndex = 0;
    CGaussianCascade m_CascadeBlur;

private:
    void BlurCascades(CRenderDevice* device);
};

// The light as a camera; its matrices are written directly by the renderers.
class CShadowCamera : public CCamera {};

// The eight world-space corners of the camera's frustum (current set), w 1: near quad then far quad.
void CalcFrustumCorners(Vector4 corners[8], const CCamera& camera);
// Near and far of cascade index (0..3) of four, from the range given on entry.
void CalcCascadeSplit(float& nearClip, float& farClip, std::uint32_t index, float lambda);
// (min x, max x, max y, min y) of the eight corners times the matrix.
void CalcCornersExtent(float rect[4], const Matrix44& matrix, const Vector4 corners[8]);
// The same rectangle for count points (w taken as 1), with near = -(max z) and far = -(min z).
void CalcPointsExtent(float rect[4], float* nearClip, float* farClip, const Matrix44& matrix,
                      const Vector4* points, std::uint32_t count);

} // namespace Vyxlib
