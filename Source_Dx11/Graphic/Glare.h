#pragma once
// Glare: a masked, thresholded copy of the scene blurred through six halved levels and added back
// with weights halving per level. Also the simpler highlight bloom (threshold pass, one Gaussian,
// additive composite). Render worker only, except the start, end and resize with the post effects.

#include "Source_Dx11/Graphic/Gaussian.h"
#include "Source_Dx11/Graphic/RenderTarget.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
}

namespace Vyxlib {

class CRenderDevice;

// A full-screen pass with the bound textures and constants; blending (mode 0) when the flag is set.
class CBloomPass {
public:
    explicit CBloomPass(std::uint32_t tag) : m_Tag(tag) {}
    void Draw(CRenderDevice* device) const;

    std::uint32_t m_Tag;
    std::uint8_t m_Blend = 1;
};

class CBloom {
public:
    CBloom() = default;
    virtual ~CBloom() = default;
    CBloom(const CBloom&) = delete;
    CBloom& operator=(const CBloom&) = delete;

    virtual void Init() {}
    virtual void Release() {}
    virtual void SetSize(std::uint32_t, std::uint32_t) {}
    virtual int Create(std::uint32_t) { return 0; }
    virtual void SetIntensity(float) {}
    virtual float GetIntensity() const { return 0.0f; }
    virtual void SetSigma(float) {}
    virtual float GetSigma() const { return 0.0f; }
};

inline constexpr std::size_t kGlareLevelCount = 6;

class CScaleBufferBloom : public CBloom {
public:
    // bloomParam (threshold, strength, width, exposure), then the full screen's size vector.
    struct Constants {
        std::array<float, 4> m_BloomParam;
        std::array<float, 4> m_ScreenSize;
    };
    static_assert(sizeof(Constants) == 32);

    ~CScaleBufferBloom() override;
    void Init() override;
    void Release() override;
    // Level k is (w / 2^(k+1), h / 2^(k+1)).
    void SetSize(std::uint32_t width, std::uint32_t height) override;
    int Create(std::uint32_t flags) override;
    void Setup(std::uint32_t width, std::uint32_t height);
    // All three steps; inside dst's Begin and End when dst is given.
    void Draw(CColorRenderTarget* dst, sTextureImage* src, CRenderTarget* mask, std::int32_t entry,
              CRenderDevice* device);

    // The constant block of the settings entry (0 or 1), filled, updated and bound at b0.
    void BindConstants(std::int32_t entry, CRenderDevice* device);

    CColorRenderTarget m_Extract;
    std::array<std::array<CColorRenderTarget, 2>, kGlareLevelCount> m_Level;
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
};

// The highlight pass's target: output = source where its luminance reaches the threshold.
class CHighlightTarget : public CColorRenderTarget {
public:
    int CreateBuffer();
    void ReleaseBuffer();
    // Into the bound target.
    void Draw(sTextureImage* source, CRenderDevice* device);
    void Extract(sTextureImage* source, CRenderDevice* device);

    float m_Threshold = 0.95f;
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
};

class CBloomSteam : public CBloom {
public:
    ~CBloomSteam() override;
    void Init() override;
    void Release() override;
    void SetSize(std::uint32_t width, std::uint32_t height) override;
    int Create(std::uint32_t flags) override;
    void SetIntensity(float value) override { m_Intensity = value; }
    float GetIntensity() const override { return m_Intensity; }
    void SetSigma(float value) override { m_Gaussian.SetSigma(value); }
    float GetSigma() const override { return m_Gaussian.GetSigma(); }

    void ExtractFromTarget(CRenderTarget* source, CRenderDevice* device);
    void Extract(sTextureImage* source, CRenderDevice* device);
    // The highlight blurred into the result, then added onto dst (or the bound target).
    void DrawBloom(CColorRenderTarget* dst, CRenderDevice* device);
    // The texture added over the virtual-screen rectangle with alpha = intensity.
    void Composite(sTextureImage* texture, float x, float y, float w, float h, CRenderDevice* device);

    CColorRenderTarget m_Result;
    CHighlightTarget m_Highlight;
    CGaussian m_Gaussian;
    float m_Intensity = 0.8f;
};

// The engine's glare object, made with the post effects.
CScaleBufferBloom& GetGlare();

} // namespace Vyxlib

// Extraction from src masked by the green channel of the mask target; nothing when either is null.
void DrawGlareExtract(Vyxlib::CScaleBufferBloom* glare, Vyxlib::sTextureImage* src,
                      Vyxlib::CRenderTarget* mask, std::int32_t entry, Vyxlib::CRenderDevice* device);
void DrawGlareBlur(Vyxlib::CScaleBufferBloom* glare, void* ignored, std::int32_t entry,
                   Vyxlib::CRenderDevice* device);
// The software tier's composite: the six levels summed into the first level's first target, free once
// the blur has run; returns it (the glare to add at every pixel), null without a device.
Vyxlib::sTextureImage* DrawGlareLevelSum(Vyxlib::CScaleBufferBloom* glare, std::int32_t entry,
                                         Vyxlib::CRenderDevice* device);
// Into the bound target.
void DrawGlareComposite(Vyxlib::CScaleBufferBloom* glare, Vyxlib::sTextureImage* src, std::int32_t entry,
                        Vyxlib::CRenderDevice* device);
