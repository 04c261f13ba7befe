#pragma once
// The effect library's shaders and constants: the 43-entry shader table, the registration of its
// programs with the engine, four constant buffers with dirty bits, and the accessor through which the
// particle kinds pick a shader and pass matrices and textures. One instance of each for the program.
//
// Render worker only (and the main thread at start-up and shut-down), but for the variant flag,
// which the game's effect controller writes.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
class Device;
} // namespace platform::gpu

namespace Vyxlib {
class CRenderDevice;
class CTextureBase;
} // namespace Vyxlib

namespace Fx {

inline constexpr std::int32_t kShaderTableSize = 43;
inline constexpr std::int32_t kSecondSetOffset = 17;

// Shader indices of the table.
enum fxShaderIndex : std::int32_t {
    kShaderFxcl = 9,
    kShaderFxct = 10,
    kShaderFxcm = 11,
    kShaderFxps = 12,
    kShaderFxbb = 13,
    kShaderFxbl = 14,
    kShaderFxbs = 15,
    kShaderFxbm = 16,
    kShaderFxmg = 17,
    kShaderFxbd = 18,
    kShaderFtct = 19,
    kShaderFttn = 20,
    kShaderFtmg = 21,
    kShaderFtra = 22,
    kShaderFtrm = 23,
    kShaderFtam = 24,
    kShaderFtma = 25,
};

// Vertex-format mask bits of the effect streams.
inline constexpr std::uint32_t kMaskPosition = 0x001;
inline constexpr std::uint32_t kMaskNormal = 0x008;
inline constexpr std::uint32_t kMaskColor0 = 0x040;
inline constexpr std::uint32_t kMaskColor1 = 0x080;
inline constexpr std::uint32_t kMaskUv0 = 0x200;
inline constexpr std::uint32_t kMaskUv1 = 0x400;
// The skinned model mask; the model programs are registered for it too and draw rigid.
inline constexpr std::uint32_t kMaskSkinnedModel = 0x24f;

struct fxShaderEntry {
    std::uint32_t tag;  // 0 for an empty entry
    std::uint32_t mask; // 0: no program of the library's own
};
const fxShaderEntry& GetShaderEntry(std::int32_t index);

// 0 at start; 1 selects the second set (26 to 42), whose empty entries fall back to the first.
extern std::atomic<std::uint32_t> fxShaderVariant;

class fxShaderAccessorDx11 {
public:
    virtual ~fxShaderAccessorDx11() = default;
    virtual void SetShader(std::uint32_t tag) { m_tag = tag; }
    virtual std::uint32_t GetShader() const { return m_tag; }
    virtual void Begin() {}
    virtual void End() {}
    // Forwarded to the renderer's texture slots.
    virtual void SetTexture(Vyxlib::CTextureBase* texture, std::uint32_t sampler, std::int32_t slot);
    virtual void SetModelMatrix(const Matrix44& m);
    virtual void SetTextureMatrix(const Matrix44& m, std::int32_t index);

private:
    std::uint32_t m_tag = 0;
};

class fxShaderAccessor : public fxShaderAccessorDx11 {};

// Dirty bits of the four constant groups (register 0 to 3).
inline constexpr std::uint32_t kDirtyMatrices = 1;
inline constexpr std::uint32_t kDirtyLight = 2;
inline constexpr std::uint32_t kDirtyParams = 4;
inline constexpr std::uint32_t kDirtyTexture = 8;
inline constexpr std::uint32_t kDirtyAll = 15;

class fxShaderBase {
public:
    virtual ~fxShaderBase() = default;
    virtual bool Init(platform::gpu::Device* device) = 0;
    virtual void Exit() = 0;
    virtual void Frame() = 0;
    virtual void SetAllDirty() = 0;
    virtual void Apply(const Vyxlib::CRenderDevice& device) = 0;
    virtual std::uint32_t IsDirty() const = 0;
    virtual std::uint32_t GetShaderTag(std::int32_t index) const = 0;
    virtual void SetViewMatrix(const Matrix44& m) = 0;
    virtual void SetProjectionMatrix(const Matrix44& m) = 0;
    virtual void SetEyePosition(const Vector4& v) = 0;
    virtual void SetModelMatrix(const Matrix44& m) = 0;
    virtual void SetLightDirection(const Vector4& v) = 0;
    virtual void SetLightColor(const Vector4& v) = 0;
    virtual void SetAmbientColor(const Vector4& v) = 0;
    virtual void SetTextureMatrix(const Matrix44& m, std::int32_t index) = 0;
    virtual void SetColorScale(const Vector4& v) = 0;
    virtual void SetParam1(float v) = 0;
    virtual void SetParam2(float v) = 0;
    virtual void SetParam0(float v) = 0;
    virtual void SetParam3(float v) = 0;
    virtual Matrix44 GetViewMatrix() const = 0;
    virtual Matrix44 GetProjectionMatrix() const = 0;
    virtual Vector4 GetEyePosition() const = 0;
    virtual Matrix44 GetModelMatrix() const = 0;
    virtual Matrix44 GetBillboardMatrix() const = 0;
    virtual Matrix44 GetViewProjectionMatrix() const = 0;
    virtual Matrix44 GetModelViewProjectionMatrix() const = 0;
    virtual Vector4 GetLightDirection() const = 0;
    virtual Vector4 GetLightColor() const = 0;
    virtual Vector4 GetAmbientColor() const = 0;
    virtual Matrix44 GetTextureMatrix(std::int32_t index) const = 0;
    virtual Vector4 GetColorScale() const = 0;
    virtual float GetParam1() const = 0;
    virtual float GetParam2() const = 0;
    virtual float GetParam0() const = 0;
};

class fxShaderDx11 : public fxShaderBase {
public:
    fxShaderDx11();
    ~fxShaderDx11() override;
    // Registers every program (false, with a log line naming tag and mask, when a source is missing or
    // the device refuses one), creates the buffers and sets the start values. A null device sets only
    // the values.
    bool Init(platform::gpu::Device* device) override;
    void Exit() override;
    void Frame() override {}
    void SetAllDirty() override { m_dirty = kDirtyAll; }
    // Uploads and binds the dirty groups in bit order; nothing when nothing is dirty.
    void Apply(const Vyxlib::CRenderDevice& device) override;
    std::uint32_t IsDirty() const override { return m_dirty; }
    std::uint32_t GetShaderTag(std::int32_t index) const override;
    void SetViewMatrix(const Matrix44& m) override { SetMatrix(m_view, m, kDirtyMatrices); }
    void SetProjectionMatrix(const Matrix44& m) override { SetMatrix(m_projection, m, kDirtyMatrices); }
    void SetEyePosition(const Vector4& v) override { SetVector(m_eye, v, kDirtyMatrices); }
    void SetModelMatrix(const Matrix44& m) override { SetMatrix(m_model, m, kDirtyMatrices); }
    void SetLightDirection(const Vector4& v) override { SetVector(m_lightDirection, v, kDirtyLight); }
    void SetLightColor(const Vector4& v) override { SetVector(m_lightColor, v, kDirtyLight); }
    void SetAmbientColor(const Vector4& v) override { SetVector(m_ambient, v, kDirtyLight); }
    void SetTextureMatrix(const Matrix44& m, std::int32_t index) override;
    void SetColorScale(const Vector4& v) override { SetVector(m_colorScale, v, kDirtyTexture); }
    void SetParam1(float v) override { SetParam(1, v); }
    void SetParam2(float v) override { SetParam(2, v); }
    void SetParam0(float v) override { SetParam(0, v); }
    void SetParam3(float v) override { SetParam(3, v); }
    Matrix44 GetViewMatrix() const override { return m_view; }
    Matrix44 GetProjectionMatrix() const override { return m_projection; }
    Vector4 GetEyePosition() const override { return m_eye; }
    Matrix44 GetModelMatrix() const override { return m_model; }
    Matrix44 GetBillboardMatrix() const override;
    Matrix44 GetViewProjectionMatrix() const override;
    Matrix44 GetModelViewProjectionMatrix() const override;
    Vector4 GetLightDirection() const override { return m_lightDirection; }
    Vector4 GetLightColor() const override { return m_lightColor; }
    Vector4 GetAmbientColor() const override { return m_ambient; }
    Matrix44 GetTextureMatrix(std::int32_t index) const override { return m_texture[index & 1]; }
    Vector4 GetColorScale() const override { return m_colorScale; }
    float GetParam1() const override { return m_params[1]; }
    float GetParam2() const override { return m_params[2]; }
    float GetParam0() const override { return m_params[0]; }
    virtual void SetParam4(float v) { SetParam(4, v); }

    float GetParam(std::int32_t index) const { return m_params[index]; }
    // Uploads made by Apply, per group (tests read them).
    std::uint32_t UploadCount() const { return m_uploads; }

private:
    void SetDefaults();
    void SetMatrix(Matrix44& slot, const Matrix44& m, std::uint32_t bit);
    void SetVector(Vector4& slot, const Vector4& v, std::uint32_t bit);
    void SetParam(std::int32_t index, float v);

    Matrix44 m_view, m_projection, m_model;
    Matrix44 m_texture[2];
    Vector4 m_eye, m_lightDirection, m_lightColor, m_ambient, m_colorScale;
    float m_params[16] = {};
    std::uint32_t m_dirty = 0;
    std::uint32_t m_uploads = 0;
    std::shared_ptr<platform::gpu::Buffer> m_buffers[4];
};

fxShaderDx11& GetShaderSet();
fxShaderAccessor& GetShaderAccessor();

// Both stages of one program from the embedded sources; false, with a log line naming tag and mask,
// when a source is missing or the device refuses it.
[[nodiscard]] bool RegisterProgram(std::uint32_t tag, std::uint32_t mask, platform::gpu::Device& device);

// The start-up and shut-down of the shader set (variant 0 first) and its empty frame hook.
[[nodiscard]] bool InitShader(platform::gpu::Device* device);
void ExitShader();
void FrameShader();
// The index the variant flag makes of `index` (9 to 25 become 26 to 42 under variant 1).
std::int32_t ResolveShaderIndex(std::int32_t index);
// The accessor's shader becomes the entry's tag (an empty second-set entry falls back to the first).
fxShaderAccessor& SelectShader(std::int32_t index);

// Forwarders of the kinds.
inline void SetParam0(float v) { GetShaderSet().SetParam0(v); }
inline void SetParam1(float v) { GetShaderSet().SetParam1(v); }
inline void SetParam2(float v) { GetShaderSet().SetParam2(v); }
inline void SetParam3(float v) { GetShaderSet().SetParam3(v); }
inline Matrix44 GetBillboardMatrix() { return GetShaderSet().GetBillboardMatrix(); }
inline Matrix44 GetModelViewProjectionMatrix() { return GetShaderSet().GetModelViewProjectionMatrix(); }
inline Vector4 GetEyePosition() { return GetShaderSet().GetEyePosition(); }

} // namespace Fx
