#pragma once
// The render-state cache: plain blend, depth-stencil, rasterizer and sampler values that draw code
// sets, and the applies that turn them into state objects on a render device's context. The ten
// blend states are made once; the others are made per apply (the device hands back the same object
// for the same description). An apply that would bind the object already bound on that context makes
// no device call. Render worker only (and the main thread while no frame is drawn), but for the
// sampler quality setters, which the game calls and the sync walk hands over.

#include <cstdint>

namespace platform::gpu {
class Device;
class DeviceContext;
} // namespace platform::gpu

namespace Vyxlib {

class CRenderDevice;

inline constexpr std::uint32_t kBlendModeCount = 10;
inline constexpr std::uint32_t kBlendModeOpaque = 8;
inline constexpr std::uint32_t kSamplerSlotCount = 16;

struct SamplerDescImage {
    float m_MipLodBias = 0.0f;
    std::uint32_t m_ComparisonFunc = 1; // NEVER
    float m_BorderColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_MinLod = 0.0f;
    float m_MaxLod = 0.0f;
};

struct SamplerRecord {
    std::uint32_t m_Slot = 0;
    std::uint32_t m_MipMode = 0;    // 0..2
    std::uint32_t m_MinMagMode = 1; // 0..3; 2 and 3 are anisotropic
    std::uint32_t m_AddressU = 0;   // 0 wrap, 1 mirror, 2 clamp, 3 mirror once, 4 border
    std::uint32_t m_AddressV = 0;
    std::uint32_t m_AddressW = 0;
    std::uint32_t m_Anisotropy = 0; // 0..4: 1, 2, 4, 8, 16
    std::uint32_t m_DefaultAnisotropy = 0;
    SamplerDescImage m_Image;
};

struct DepthBiasParams {
    std::uint32_t m_Enable = 0;
    float m_Slope = 0.0f;
    float m_Bias = 0.0f;
};

// Makes the ten blend states on the device (which also makes the per-apply states from then on) and
// sets every value to its default.
bool InitRenderStates(platform::gpu::Device& device);
void ReleaseRenderStates();

// The blend override: when off, draws are opaque whatever the blend mode.
void SetBlendEnable(bool on);
bool GetBlendEnable();
void SetBlendMode(std::uint32_t mode);
std::uint32_t GetBlendMode();
void SetDepthEnable(bool on);
bool GetDepthEnable();
void SetDepthWrite(bool on);
bool GetDepthWrite();
// 0 none, 1 front, 2 back, 3 none.
void SetCullMode(std::uint32_t index);
std::uint32_t GetCullMode();
// 0 counter-clockwise front faces, 1 clockwise.
void SetFrontFace(std::uint32_t index);
std::uint32_t GetFrontFace();
void SetSamplerAddressMode(std::uint32_t slot, std::uint32_t u, std::uint32_t v, std::uint32_t w);

// Blend state of the mode (opaque while the override is off), factor 0 and full sample mask; then the
// alpha reference goes into x of m_AlphaParam ("Param" dirty).
void SetBlendState(const CRenderDevice& device);
void SetDepthStencilState(const CRenderDevice& device);
void SetRasterizerState(const CRenderDevice& device);
// Blend, depth-stencil, rasterizer.
void ApplyRenderState(const CRenderDevice& device);
// Binds the record's sampler to its slot for the pixel and the vertex stage.
void SetSamplerState(const SamplerRecord& record, platform::gpu::DeviceContext& context);

// The start of the render worker's frame: every value back to its frame default, and the record of
// what is bound forgotten (so the frame's first applies always reach the device).
void ResetRenderStates();
// For code that binds states on a context directly, bypassing the cache.
void ForgetBoundRenderStates();
// Sync walk (main thread, workers idle): the sampler quality the game last set becomes the records'
// default anisotropy and the quality the draw reads.
void SyncSamplerQuality();

} // namespace Vyxlib

void SetAlphaRef(float value);
float GetAlphaRef();
// 0 NEVER, 1 LESS, 2 EQUAL, 3 LESS_EQUAL, 4 GREATER, 5 NOT_EQUAL, 6 GREATER_EQUAL, 7 ALWAYS.
void SetDepthFunc(std::uint32_t index);
std::uint32_t GetDepthFunc();
void SetStencilEnable(bool on);
bool GetStencilEnable();
void SetStencilFuncAlways();
// Fail KEEP, pass REPLACE, depth fail KEEP.
void SetStencilOpsKeepReplaceKeep();
std::uint32_t GetStencilFunc();
// Direct3D stencil operations (1 KEEP, 2 ZERO, 3 REPLACE, ...).
void GetStencilOps(std::uint32_t* fail, std::uint32_t* pass, std::uint32_t* depthFail);
// Also writes value / 255 into w of m_ExShadowParam[1] ("Shadow" dirty).
void SetStencilRef(std::uint32_t value);
std::uint32_t GetStencilRef();
void SetDepthBiasEnable(bool on);
void SetDepthBias(float slope, float bias);
void SetDepthBiasParams(const Vyxlib::DepthBiasParams& params);
Vyxlib::DepthBiasParams GetDepthBiasParams();

// Per sampler slot (0..15; another slot is refused with a log line).
void SetSamplerMipMode(std::uint32_t slot, std::uint32_t mode);
void SetSamplerFilterMode(std::uint32_t slot, std::uint32_t mode);
void SetSamplerAnisotropy(std::uint32_t slot, std::uint32_t index);
const Vyxlib::SamplerRecord* GetSamplerRecord(std::uint32_t slot);
// Every default anisotropy 4 and quality 3; every default 0 and quality 1; every default `index`.
// Game side (update worker): they take effect at the next sync walk, so a frame being drawn keeps its
// quality.
void SetAnisotropicQuality();
void SetNormalQuality();
void SetDefaultAnisotropy(std::uint32_t index);
// The draw's quality, as of the last sync walk.
bool IsAnisotropicQuality();
std::uint32_t GetSamplerQuality();
// Slot 0's anisotropy back to its default.
void RestoreSamplerAnisotropy();
void ApplySampler(std::uint32_t slot, const Vyxlib::CRenderDevice& device);
// Binds a twin of the slot's record, its min and mag filter mode replaced, the record unchanged: for
// draws whose samples the twin filters like the record (level 0 only, where an anisotropic record
// filters like its linear twin; texel centres, where a linear one returns the texel, as the point twin
// does) but where Mesa's software rasteriser would spend more probes per sample.
void ApplyTwinSampler(std::uint32_t slot, std::uint32_t minMagMode, const Vyxlib::CRenderDevice& device);

// Separate resets of the depth-stencil values, the rasterizer values and the blend values.
void ResetDepthStencilStates();
void ResetRasterizerStates();
void ResetBlendStates();
