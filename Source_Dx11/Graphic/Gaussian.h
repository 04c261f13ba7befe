#pragma once
// Separable Gaussian blurs drawn as two full-screen passes: horizontal from the source into the blur's
// own intermediate target, then vertical from there into the destination (or into whatever is
// bound). CGaussian has one kernel of eight weights, CQuadGaussian four, each with its own sigma, and
// CGaussianCascade four three-tap kernels over a 2 x 2 atlas of shadow cascades, drawn into target
// pairs. The weights are recomputed at every draw. Render worker only.

#include "Source_Dx11/Graphic/RenderTarget.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
}

namespace Vyxlib {

class CRenderDevice;

class CGaussianBase {
public:
    CGaussianBase() = default;
    virtual ~CGaussianBase() = default;
    CGaussianBase(const CGaussianBase&) = delete;
    CGaussianBase& operator=(const CGaussianBase&) = delete;

    virtual void Init() {}
    virtual void Release() {}
    virtual void SetSize(std::uint32_t, std::uint32_t) {}
    virtual int Create(std::uint32_t) { return 0; }
    // The intermediate target's texture record.
    virtual sTextureImage* GetTargetTexture() { return nullptr; }
    virtual CColorRenderTarget* DrawFromTarget(CColorRenderTarget*, CRenderTarget*, CRenderDevice*) {
        return nullptr;
    }
    virtual CColorRenderTarget* Draw(CColorRenderTarget*, sTextureImage*, CRenderDevice*) { return nullptr; }
    virtual CColorRenderTarget* DrawPair(CColorRenderTarget*, sTextureImage*, CColorRenderTarget*,
                                         sTextureImage*, CRenderDevice*) {
        return nullptr;
    }
    virtual void SetFormat(platform::gpu::Format) {}
    virtual void SetTargetTag(std::uint32_t) {}
    virtual void SetSigma(std::int32_t, float) {}
    virtual void SetSigma(float) {}
    virtual float GetSigma(std::int32_t) const { return 0.0f; }
    virtual float GetSigma() const { return 0.0f; }
    virtual void SetWidth(float) {}
    virtual void SetHeight(float) {}
    virtual void UpdateWeights() {}
    virtual void UpdateKernel(std::int32_t) {}
    virtual void ComputeWeights(float*, std::int32_t, std::int32_t) {}
    virtual void DrawHorizontal(sTextureImage*, CRenderDevice*) {}
    virtual void DrawVertical(sTextureImage*, CRenderDevice*) {}
    virtual std::uint32_t HorizontalTag() const { return 0; }
    virtual std::uint32_t VerticalTag() const { return 0; }
};

// The blur object's shared steps: an intermediate target, a constant buffer and the two passes.
class CGaussian : public CGaussianBase {
public:
    // 48 bytes: (width, height, 16 / width, 16 / height), then the eight weights.
    struct Constants {
        std::array<float, 4> m_Offset;
        std::array<float, 8> m_Weight;
    };
    static_assert(sizeof(Constants) == 48);

    ~CGaussian() override;

    void Init() override;
    void Release() override;
    void SetSize(std::uint32_t width, std::uint32_t height) override;
    int Create(std::uint32_t flags) override;
    sTextureImage* GetTargetTexture() override { return m_Target.GetTexture(); }
    CColorRenderTarget* DrawFromTarget(CColorRenderTarget* dst, CRenderTarget* source,
                                       CRenderDevice* device) override;
    // With sigma 0 or less nothing is drawn and dst is untouched.
    CColorRenderTarget* Draw(CColorRenderTarget* dst, sTextureImage* source, CRenderDevice* device) override;
    void SetFormat(platform::gpu::Format format) override { m_Target.m_Format = format; }
    void SetSigma(std::int32_t, float value) override { m_Sigma = value; }
    void SetSigma(float value) override { m_Sigma = value; }
    float GetSigma(std::int32_t) const override { return m_Sigma; }
    float GetSigma() const override { return m_Sigma; }
    void SetWidth(float width) override;
    void SetHeight(float height) override;
    // The eight weights of the sigma, summing to exactly 0.5; the size becomes the screen's.
    void UpdateWeights() override;
    void DrawHorizontal(sTextureImage* source, CRenderDevice* device) override;
    void DrawVertical(sTextureImage* source, CRenderDevice* device) override;

    CColorRenderTarget m_Target;
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
    std::array<float, 8> m_Weight{};
    float m_Width = 1920.0f;
    float m_Height = 1080.0f;
    float m_StepX = 16.0f / 1920.0f;
    float m_StepY = 16.0f / 1080.0f;
    float m_Sigma = 5.0f;

protected:
    void DrawPass(std::uint32_t tag, sTextureImage* source, CRenderDevice* device, const void* constants);
    void DrawPasses(CColorRenderTarget* dst, sTextureImage* source, CRenderDevice* device);
    void CreateBuffer(std::uint32_t bytes);
    virtual const void* ConstantBlock();
    virtual std::uint32_t ConstantBytes() const { return sizeof(Constants); }
    // Texels between a left tap and its right partner.
    virtual float StepTexels() const { return 16.0f; }

private:
    Constants m_Block{};
};

class CQuadGaussian : public CGaussian {
public:
    // 144 bytes: the size vector, then eight weight vectors (kernel k in vectors 2k and 2k + 1).
    struct QuadConstants {
        std::array<float, 4> m_Offset;
        std::array<std::array<float, 4>, 8> m_Weight;
    };
    static_assert(sizeof(QuadConstants) == 144);

    void Init() override;
    CColorRenderTarget* Draw(CColorRenderTarget* dst, sTextureImage* source, CRenderDevice* device) override;
    void SetTargetTag(std::uint32_t tag) override { m_TargetTag = tag; }
    void SetSigma(std::int32_t index, float value) override { m_Sigmas[Index(index)] = value; }
    void SetSigma(float value) override { m_Sigmas[0] = value; }
    float GetSigma(std::int32_t index) const override { return m_Sigmas[Index(index)]; }
    float GetSigma() const override { return m_Sigmas[0]; }
    // Screen size, then every kernel.
    void UpdateWeights() override;
    void UpdateKernel(std::int32_t k) override;
    // n taps for sigma k in single precision, summing to exactly 0.5.
    void ComputeWeights(float* out, std::int32_t n, std::int32_t k) override;
    void DrawHorizontal(sTextureImage* source, CRenderDevice* device) override;
    void DrawVertical(sTextureImage* source, CRenderDevice* device) override;
    std::uint32_t HorizontalTag() const override;
    std::uint32_t VerticalTag() const override;

    std::array<std::array<float, 4>, 8> m_Kernel{};
    std::array<float, 4> m_Sigmas{5.0f, 5.0f, 5.0f, 5.0f};
    std::uint32_t m_TargetTag = 0;

protected:
    static std::size_t Index(std::int32_t index) { return static_cast<std::size_t>(index & 3); }
    const void* ConstantBlock() override;
    std::uint32_t ConstantBytes() const override { return sizeof(QuadConstants); }
    QuadConstants m_QuadBlock{};
};

class CGaussianCascade : public CQuadGaussian {
public:
    void Init() override;
    void Release() override;
    void SetSize(std::uint32_t width, std::uint32_t height) override;
    int Create(std::uint32_t flags) override;
    void SetFormat(platform::gpu::Format format) override;
    void UpdateKernel(std::int32_t k) override;
    // Horizontal from (source, source2) into the intermediate pair, vertical into (dst, dst2).
    CColorRenderTarget* DrawPair(CColorRenderTarget* dst, sTextureImage* source, CColorRenderTarget* dst2,
                                 sTextureImage* source2, CRenderDevice* device) override;
    std::uint32_t HorizontalTag() const override;
    std::uint32_t VerticalTag() const override;

    CColorRenderTarget m_Target2;

protected:
    float StepTexels() const override { return 6.0f; }
};

} // namespace Vyxlib
