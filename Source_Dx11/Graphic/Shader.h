#pragma once
// Shaders by key: a four-character tag (first character in the lowest byte) and a 32-bit variant;
// for vertex shaders the variant is the vertex-format mask the input layout is built from. Draw code
// binds by key, never by object. The "blob" of a shader is its GLSL 4.50 source.
//
// Registration happens on the main thread before the frame workers run; lookups and binds run on the
// render worker. The lists are not locked and must not change while frames are drawn.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::gpu {
class Device;
class InputLayout;
class PixelShader;
class VertexShader;
} // namespace platform::gpu

// "PE00" -> the tag's u32.
constexpr std::uint32_t MakeShaderTag(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

namespace Vyxlib {

class CRenderDevice;

struct ShaderKey {
    std::uint32_t m_Tag = 0;
    std::uint32_t m_Variant = 0;
};

class CShaderBase {
public:
    CShaderBase() = default;
    virtual ~CShaderBase();
    CShaderBase(const CShaderBase&) = delete;
    CShaderBase& operator=(const CShaderBase&) = delete;

    virtual void Set(std::uint32_t tag, std::uint32_t variant);
    // Binds the shader on the render device's context; nothing in the base.
    virtual void Apply(const CRenderDevice& device) const;
    virtual const ShaderKey* GetKey() const { return &m_Key; }

    bool Is(std::uint32_t tag, std::uint32_t variant) const {
        return m_Key.m_Tag == tag && m_Key.m_Variant == variant;
    }
    // Tag in the high half, variant in the low half.
    std::uint64_t GetCombinedKey() const { return m_Combined; }

private:
    ShaderKey m_Key;
    std::uint64_t m_Combined = 0;
};

class CVsShader : public CShaderBase {
public:
    CVsShader(std::shared_ptr<platform::gpu::VertexShader> shader,
              std::shared_ptr<platform::gpu::InputLayout> layout);
    ~CVsShader() override;
    // Input layout, then the vertex shader.
    void Apply(const CRenderDevice& device) const override;
    platform::gpu::InputLayout* GetLayout() const { return m_Layout.get(); }
    platform::gpu::VertexShader* GetShader() const { return m_Shader.get(); }

private:
    std::shared_ptr<platform::gpu::VertexShader> m_Shader;
    std::shared_ptr<platform::gpu::InputLayout> m_Layout;
};

class CPsShader : public CShaderBase {
public:
    explicit CPsShader(std::shared_ptr<platform::gpu::PixelShader> shader);
    ~CPsShader() override;
    void Apply(const CRenderDevice& device) const override;

private:
    std::shared_ptr<platform::gpu::PixelShader> m_Shader;
};

// The compute list exists for the effect library's calls; the GPU layer has no compute stage, so
// registering one is refused.
class CCsShader : public CShaderBase {};

} // namespace Vyxlib

// Index of the shader under that key, registering it when new (the first registration of a key
// stays); -1 when the device refuses the shader or its input layout.
int RegisterVsShader(std::uint32_t tag, std::uint32_t variant, const void* blob, std::size_t size,
                     platform::gpu::Device& device);
int RegisterPsShader(std::uint32_t tag, std::uint32_t variant, const void* blob, std::size_t size,
                     platform::gpu::Device& device);
int RegisterCsShader(std::uint32_t tag, std::uint32_t variant, const void* blob, std::size_t size,
                     platform::gpu::Device& device);

// Bind the registered shader of that key; an unknown key leaves the bound shader in place.
void SetVsShader(std::uint32_t tag, std::uint32_t variant, const Vyxlib::CRenderDevice& device);
void SetPsShader(std::uint32_t tag, std::uint32_t variant, const Vyxlib::CRenderDevice& device);
void SetShaders(std::uint32_t tag, std::uint32_t variant, const Vyxlib::CRenderDevice& device);

Vyxlib::CVsShader* FindVsShader(std::uint32_t tag, std::uint32_t variant);
Vyxlib::CPsShader* FindPsShader(std::uint32_t tag, std::uint32_t variant);
Vyxlib::CCsShader* FindCsShader(std::uint32_t tag, std::uint32_t variant);
Vyxlib::CVsShader* GetVsShader(std::size_t index);
Vyxlib::CPsShader* GetPsShader(std::size_t index);
Vyxlib::CCsShader* GetCsShader(std::size_t index);
std::size_t GetVsShaderCount();
std::size_t GetPsShaderCount();
std::size_t GetCsShaderCount();

// The engine's shaders in their fixed order; false, with a log line for each, when the build has no
// source for one of them or the device refuses it (the others are still registered).
bool RegisterEngineShaders(platform::gpu::Device& device);
// The keys RegisterEngineShaders registers, in its order, with the stages of each.
struct EngineShaderKey {
    std::uint32_t m_Tag;
    std::uint32_t m_Variant;
    bool m_Vertex;
    bool m_Pixel;
};
std::span<const EngineShaderKey> EngineShaderKeys();
// Deletes every shader object and empties the lists (engine end, on the device's thread).
void ReleaseShaders();
