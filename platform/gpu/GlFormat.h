#pragma once
// Internal: how each format is stored and transferred in OpenGL. Only this layer's sources include it.

#include "platform/gpu/Formats.h"

#include <epoxy/gl.h>

namespace platform::gpu {

enum class Swizzle : std::uint8_t {
    kNone,
    kAlphaOnly,  // A8: (0, 0, 0, r)
    kOpaque,     // X8 formats: alpha reads 1
    kStencilInG, // stencil plane view: the value is read from g, as Direct3D reads it
};

enum class Plane : std::uint8_t { kColor, kDepth, kDepthStencil, kStencil };

struct GlFormat {
    Format format;
    std::uint32_t elementBytes; // per texel, or per 4 x 4 block
    bool block;
    GLenum internal;      // sized internal format of storage and views
    GLenum depthInternal; // storage when the texture is bound as depth-stencil (0: cannot be)
    GLenum transferFormat;
    GLenum transferType;
    Swizzle swizzle;
    Plane plane; // what a shader-resource view of this format reads
    bool integer;
};

// Null for unsupported formats.
const GlFormat* FindGlFormat(Format format);

// How a vertex element of a format is fetched.
struct GlVertexFormat {
    Format format;
    GLint components;
    GLenum type;
    bool normalized;
    bool integer;
};

// Null for formats a vertex element cannot have.
const GlVertexFormat* FindGlVertexFormat(Format format);

// Direct3D keeps 24-bit depth in the low bits and stencil in the high byte; OpenGL the other way.
inline std::uint32_t DepthStencilToGl(std::uint32_t value) {
    return (value << 8) | (value >> 24);
}
inline std::uint32_t DepthStencilFromGl(std::uint32_t value) {
    return (value >> 8) | (value << 24);
}

} // namespace platform::gpu
