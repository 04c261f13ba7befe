#pragma once
// Vertex and pixel shaders from GLSL 4.50 source, and input layouts.
//
// Binding rules (written into the GLSL source with layout qualifiers):
// - texture tN and its sampler: texture unit N (`layout(binding = N) uniform sampler2D ...`);
// - constant buffer bN: uniform block binding N in a vertex shader, 16 + N in a pixel shader
//   (`layout(std140, row_major, binding = 16 + N) uniform PsConstants ...`); blocks of the two
//   stages must have different block names, since a linked program shares blocks by name;
// - vertex inputs: `layout(location = L) in ...` with L from SemanticLocation (bit index of the
//   vertex-format mask: POSITION 0, BONEWEIGHT 1, BONEINDICES 2, NORMAL 3, TANGENT 4, BINORMAL 5,
//   COLOR0..2 6..8, TEXCOORD0..6 9..15);
// - pixel outputs: `layout(location = N) out vec4 ...` for render target N.

#include "platform/gpu/DeviceChild.h"
#include "platform/gpu/Formats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gpu {

enum class InputClassification : std::uint32_t { kPerVertexData = 0, kPerInstanceData = 1 };

// Offset kAppendAlignedElement continues after the previous element of the same slot.
inline constexpr std::uint32_t kAppendAlignedElement = 0xFFFFFFFFu;

struct InputElementDesc {
    const char* semanticName = "";
    std::uint32_t semanticIndex = 0;
    Format format = Format::kUnknown;
    std::uint32_t inputSlot = 0;
    std::uint32_t alignedByteOffset = kAppendAlignedElement;
    InputClassification inputSlotClass = InputClassification::kPerVertexData;
    std::uint32_t instanceDataStepRate = 0;
};

// Vertex attribute location of a semantic; -1 for semantics without one.
int SemanticLocation(const char* semanticName, std::uint32_t semanticIndex);

// Input elements of a vertex-format mask: one per set bit 0..11, in bit order, slot 0, per vertex,
// packed; higher bits do not change the layout.
std::vector<InputElementDesc> VertexFormatElements(std::uint32_t mask);
// Bytes of one vertex of a vertex-format mask.
std::uint32_t VertexFormatStride(std::uint32_t mask);

struct ResolvedInputElement {
    int location = 0;
    Format format = Format::kUnknown;
    std::uint32_t inputSlot = 0;
    std::uint32_t offset = 0;
    bool perInstance = false;
    std::uint32_t stepRate = 0;
};

class InputLayout final : public DeviceChild {
public:
    // Made by Device::CreateInputLayout only.
    explicit InputLayout(std::vector<ResolvedInputElement> elements);
    ~InputLayout() override;

    const std::vector<ResolvedInputElement>& Elements() const { return m_elements; }
    // Vertex arrays are not shared between contexts, so the layout may be made on any thread but
    // its vertex array is made here, on first use by the drawing context (the caller).
    std::uint32_t VertexArray();

private:
    std::vector<ResolvedInputElement> m_elements;
    std::uint32_t m_vertexArray = 0;
};

enum class ShaderStage : std::uint8_t { kVertex, kPixel };

class Shader : public DeviceChild {
public:
    // Made by Device::CreateVertexShader / CreatePixelShader only.
    Shader(ShaderStage stage, std::uint32_t name, std::vector<int> inputLocations);
    ~Shader() override;

    ShaderStage Stage() const { return m_stage; }
    std::uint32_t Name() const { return m_name; }
    // Vertex shaders: the attribute locations the shader reads.
    const std::vector<int>& InputLocations() const { return m_inputLocations; }

private:
    ShaderStage m_stage;
    std::uint32_t m_name = 0;
    std::vector<int> m_inputLocations;
};

class VertexShader final : public Shader {
public:
    using Shader::Shader;
};

class PixelShader final : public Shader {
public:
    using Shader::Shader;
};

} // namespace platform::gpu
