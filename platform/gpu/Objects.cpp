// Lifetimes of the device's objects: each releases its driver object when the last holder lets go,
// on whichever thread that is.
#include "platform/gpu/GlFormat.h"
#include "platform/gpu/GlRelease.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/States.h"

#include <algorithm>

namespace platform::gpu {

Buffer::Buffer(const BufferDesc& desc, std::uint32_t name) : m_desc(desc), m_name(name) {}

Buffer::~Buffer() {
    if (DeviceAlive()) {
        // A staging buffer has name 0, which ReleaseGlObject ignores.
        ReleaseGlObject(GlObject::kBuffer, m_name);
    }
}

Texture2D::Texture2D(const Texture2DDesc& desc, std::uint32_t name, std::uint32_t target,
                     std::uint32_t storageFormat)
    : m_desc(desc), m_name(name), m_target(target), m_storageFormat(storageFormat) {}

Texture2D::~Texture2D() {
    if (DeviceAlive()) {
        ReleaseGlObject(GlObject::kTexture, m_name);
    }
}

std::uint32_t Texture2D::MipWidth(std::uint32_t mip) const {
    // Halves per level and stops at 1: a width of 100 gives 12 at mip 3 and 1 from mip 6 on.
    return std::max(m_desc.width >> mip, 1u);
}

std::uint32_t Texture2D::MipHeight(std::uint32_t mip) const {
    return std::max(m_desc.height >> mip, 1u);
}

// Adds up the sizes of all earlier subresources. With 3 mips, subresource 4 (slice 1, mip 1)
// starts after the whole of slice 0 and the top level of slice 1. Passing SubresourceCount() gives
// the total size.
std::size_t Texture2D::SubresourceOffset(std::uint32_t subresource) const {
    std::size_t offset = 0;
    for (std::uint32_t sub = 0; sub < subresource; ++sub) {
        const std::uint32_t mip = sub % m_desc.mipLevels;
        offset += LevelSize(m_desc.format, MipWidth(mip), MipHeight(mip));
    }
    return offset;
}

TextureView::TextureView(std::shared_ptr<Texture2D> texture, const ViewDesc& desc, std::uint32_t name,
                         bool integer)
    : m_texture(std::move(texture)), m_desc(desc), m_name(name), m_integer(integer) {}

TextureView::~TextureView() {
    if (DeviceAlive()) {
        // The view's own texture name goes first; m_texture is let go only after this body, when
        // the members are destroyed.
        ReleaseGlObject(GlObject::kTexture, m_name);
    }
}

SamplerState::~SamplerState() {
    if (DeviceAlive()) {
        ReleaseGlObject(GlObject::kSampler, m_name);
        ReleaseGlObject(GlObject::kSampler, m_pointName);
    }
}

InputLayout::InputLayout(std::vector<ResolvedInputElement> elements) : m_elements(std::move(elements)) {}

// Builds the vertex array on first use and caches it. Vertex arrays are not shared between
// contexts, so this must run with the drawing context current. Every element's format must be one
// that FindGlVertexFormat knows.
std::uint32_t InputLayout::VertexArray() {
    if (m_vertexArray != 0) {
        return m_vertexArray;
    }
    glCreateVertexArrays(1, &m_vertexArray);
    for (const ResolvedInputElement& entry : m_elements) {
        const GlVertexFormat& format = *FindGlVertexFormat(entry.format);
        const auto location = static_cast<GLuint>(entry.location);
        glEnableVertexArrayAttrib(m_vertexArray, location);
        if (format.integer) {
            // Integer formats reach the shader as integers; the other call converts to float, and
            // a normalized byte of 255 arrives as 1.0.
            glVertexArrayAttribIFormat(m_vertexArray, location, format.components, format.type, entry.offset);
        } else {
            glVertexArrayAttribFormat(m_vertexArray, location, format.components, format.type,
                                      format.normalized ? GL_TRUE : GL_FALSE, entry.offset);
        }
        glVertexArrayAttribBinding(m_vertexArray, location, entry.inputSlot);
        // The divisor belongs to the slot, not the attribute, so elements sharing a slot need the
        // same stepRate: the last one set applies. 0 advances per vertex.
        glVertexArrayBindingDivisor(m_vertexArray, entry.inputSlot, entry.stepRate);
    }
    return m_vertexArray;
}

InputLayout::~InputLayout() {
    if (DeviceAlive()) {
        // The name is still 0 if VertexArray was never called, and nothing is released then.
        ReleaseGlObject(GlObject::kVertexArray, m_vertexArray);
    }
}

Shader::Shader(ShaderStage stage, std::uint32_t name, std::vector<int> inputLocations)
    : m_stage(stage), m_name(name), m_inputLocations(std::move(inputLocations)) {}

Shader::~Shader() {
    // Programs linked from this shader keep it until the context lets them go.
    if (DeviceAlive()) {
        ReleaseGlObject(GlObject::kShader, m_name);
    }
}

} // namespace platform::gpu
