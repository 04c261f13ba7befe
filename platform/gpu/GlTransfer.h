#pragma once
// Internal: pixel transfers between CPU memory and a texture's subresources, in Direct3D's byte
// layout (rows from the top, depth-stencil packed with stencil in the high byte).

#include "platform/gpu/Resources.h"

#include <cstdint>
#include <string>

namespace platform::gpu {

struct TexelRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The whole level of a subresource.
TexelRect SubresourceRect(const Texture2D& texture, std::uint32_t subresource);
// False (with a debug line) when the rectangle lies outside the level or is not block aligned.
bool CheckRect(const Texture2D& texture, std::uint32_t subresource, const TexelRect& rect,
               const char* caller);

void UploadTexels(const Texture2D& texture, std::uint32_t subresource, const TexelRect& rect,
                  const void* data, std::uint32_t rowPitch);
void ReadTexels(const Texture2D& texture, std::uint32_t subresource, const TexelRect& rect, void* data,
                std::uint32_t rowPitch);

// The info log of a program that failed to link.
std::string ProgramLog(std::uint32_t program);
// Direct3D comparison value (1..8) to the OpenGL function.
std::uint32_t GlCompareFunc(std::uint32_t comparison);

// Pixel-store state every transfer relies on; once on each context that transfers.
void SetTransferDefaults();

// Drains errors left by earlier calls (logged, not failed), so that a creation judges only its own.
void DiscardEarlierGlErrors();
// Drains the GL error queue; true (with a debug line naming `what`) when there was an error.
bool GlFailed(const char* what);

} // namespace platform::gpu
