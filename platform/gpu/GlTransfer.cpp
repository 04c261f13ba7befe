/*
 * Moves texels between CPU memory and one subresource of a texture, converting row pitch and
 * depth-stencil bit order on the way. CheckRect tests a region; UploadTexels and ReadTexels do not
 * repeat that test, so the region must already be valid when they run. Both go through tightly
 * packed rows, which relies on SetTransferDefaults having run on the current context, and both
 * report driver errors through GlFailed without returning them.
 */
#include "platform/gpu/GlTransfer.h"

#include "platform/gpu/GlFormat.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::gpu {
namespace {

// Subresources run through all mips of a slice before the next slice: with 5 mips, subresource 7
// is mip 2 of slice 1.
std::uint32_t MipOf(const Texture2D& texture, std::uint32_t subresource) {
    return subresource % texture.Desc().mipLevels;
}

std::uint32_t SliceOf(const Texture2D& texture, std::uint32_t subresource) {
    return subresource / texture.Desc().mipLevels;
}

// Rows of the transfer: block rows for compressed formats.
std::uint32_t RowCount(const GlFormat& format, std::uint32_t height) {
    // Rounds up so that a partial block still counts: a height of 10 gives 3 block rows.
    return format.block ? (height + 3) / 4 : height;
}

} // namespace

TexelRect SubresourceRect(const Texture2D& texture, std::uint32_t subresource) {
    const std::uint32_t mip = MipOf(texture, subresource);
    return {0, 0, texture.MipWidth(mip), texture.MipHeight(mip)};
}

bool CheckRect(const Texture2D& texture, std::uint32_t subresource, const TexelRect& rect,
               const char* caller) {
    // Has to come before SubresourceRect, which would otherwise compute a size for a mip and slice
    // that do not exist.
    if (subresource >= texture.SubresourceCount()) {
        os::DebugPrint("%s: subresource %u out of range (%u)\n", caller, subresource,
                       texture.SubresourceCount());
        return false;
    }
    const TexelRect level = SubresourceRect(texture, subresource);
    // The order matters with unsigned values: x and y are compared first so that the subtractions
    // cannot wrap, and subtracting avoids an overflow in x + width. In a level 256 wide, x 200
    // with width 100 fails because only 56 texels remain.
    if (rect.width == 0 || rect.height == 0 || rect.x > level.width || rect.y > level.height ||
        rect.width > level.width - rect.x || rect.height > level.height - rect.y) {
        os::DebugPrint("%s: region %u,%u %ux%u outside the %ux%u level\n", caller, rect.x, rect.y, rect.width,
                       rect.height, level.width, level.height);
        return false;
    }
    if (IsBlockCompressed(texture.Desc().format)) {
        // A size that is no multiple of 4 is accepted only where the region ends at the level's
        // edge: in a level 10 wide, x 8 with width 2 passes, x 4 with width 2 does not.
        const bool widthOk = rect.width % 4 == 0 || rect.x + rect.width == level.width;
        const bool heightOk = rect.height % 4 == 0 || rect.y + rect.height == level.height;
        if (rect.x % 4 != 0 || rect.y % 4 != 0 || !widthOk || !heightOk) {
            os::DebugPrint("%s: region %u,%u %ux%u is not block aligned\n", caller, rect.x, rect.y,
                           rect.width, rect.height);
            return false;
        }
    }
    return true;
}

// Hands the caller's memory straight to the driver when its rows are already tight and need no
// conversion; otherwise it builds a packed copy first. A pitch that is too small is logged and
// nothing is uploaded.
void UploadTexels(const Texture2D& texture, std::uint32_t subresource, const TexelRect& rect,
                  const void* data, std::uint32_t rowPitch) {
    const GlFormat& format = *FindGlFormat(texture.Desc().format);
    const std::uint32_t tightPitch = RowPitch(format.format, rect.width);
    const std::uint32_t rows = RowCount(format, rect.height);
    // With a single row there is no next row to step to, so a pitch of 0 is accepted; with several
    // rows it fails the test below.
    if (rowPitch == 0 && rows == 1) {
        rowPitch = tightPitch;
    }
    if (rowPitch < tightPitch) {
        os::DebugPrint("UploadTexels: row pitch %u is below the %u bytes of a row\n", rowPitch, tightPitch);
        return;
    }
    const auto* source = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t> packed;
    const bool depthStencil = format.transferType == GL_UNSIGNED_INT_24_8;
    // Depth-stencil data is copied even when tightly pitched, because its values are rewritten and
    // the caller's data is const.
    if (rowPitch != tightPitch || depthStencil) {
        packed.resize(static_cast<std::size_t>(tightPitch) * rows);
        for (std::uint32_t row = 0; row < rows; ++row) {
            std::memcpy(packed.data() + static_cast<std::size_t>(row) * tightPitch,
                        source + static_cast<std::size_t>(row) * rowPitch, tightPitch);
        }
        if (depthStencil) {
            for (std::size_t i = 0; i + 4 <= packed.size(); i += 4) {
                std::uint32_t value = 0;
                std::memcpy(&value, packed.data() + i, 4);
                // Moves stencil from the high byte to the low one: 0xFF123456 becomes 0x123456FF.
                value = DepthStencilToGl(value);
                std::memcpy(packed.data() + i, &value, 4);
            }
        }
        source = packed.data();
    }
    const std::uint32_t mip = MipOf(texture, subresource);
    const auto slice = static_cast<GLint>(SliceOf(texture, subresource));
    const auto x = static_cast<GLint>(rect.x);
    const auto y = static_cast<GLint>(rect.y);
    const auto w = static_cast<GLsizei>(rect.width);
    const auto h = static_cast<GLsizei>(rect.height);
    // For a layered target the slice is passed as the z offset with a depth of 1, so one call
    // touches one slice.
    const bool layered = texture.Target() != GL_TEXTURE_2D;
    if (format.block) {
        const auto size = static_cast<GLsizei>(static_cast<std::size_t>(tightPitch) * rows);
        if (layered) {
            glCompressedTextureSubImage3D(texture.Name(), static_cast<GLint>(mip), x, y, slice, w, h, 1,
                                          texture.StorageFormat(), size, source);
        } else {
            glCompressedTextureSubImage2D(texture.Name(), static_cast<GLint>(mip), x, y, w, h,
                                          texture.StorageFormat(), size, source);
        }
    } else if (layered) {
        glTextureSubImage3D(texture.Name(), static_cast<GLint>(mip), x, y, slice, w, h, 1,
                            format.transferFormat, format.transferType, source);
    } else {
        glTextureSubImage2D(texture.Name(), static_cast<GLint>(mip), x, y, w, h, format.transferFormat,
                            format.transferType, source);
    }
    GlFailed("UploadTexels");
}

// Reads into a tight temporary buffer, restores Direct3D's depth-stencil order there, then spreads
// the rows out at the caller's pitch. rowPitch is used as given: it must be at least the tight
// pitch, or later rows would overwrite earlier ones.
void ReadTexels(const Texture2D& texture, std::uint32_t subresource, const TexelRect& rect, void* data,
                std::uint32_t rowPitch) {
    const GlFormat& format = *FindGlFormat(texture.Desc().format);
    const std::uint32_t tightPitch = RowPitch(format.format, rect.width);
    const std::uint32_t rows = RowCount(format, rect.height);
    // The vector starts zeroed, so a read the driver rejects delivers zeros to the caller.
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(tightPitch) * rows);
    const auto mip = static_cast<GLint>(MipOf(texture, subresource));
    const auto slice = static_cast<GLint>(SliceOf(texture, subresource));
    const auto size = static_cast<GLsizei>(packed.size());
    if (format.block) {
        glGetCompressedTextureSubImage(texture.Name(), mip, static_cast<GLint>(rect.x),
                                       static_cast<GLint>(rect.y), slice, static_cast<GLsizei>(rect.width),
                                       static_cast<GLsizei>(rect.height), 1, size, packed.data());
    } else {
        glGetTextureSubImage(texture.Name(), mip, static_cast<GLint>(rect.x), static_cast<GLint>(rect.y),
                             slice, static_cast<GLsizei>(rect.width), static_cast<GLsizei>(rect.height), 1,
                             format.transferFormat, format.transferType, size, packed.data());
    }
    GlFailed("ReadTexels");
    if (format.transferType == GL_UNSIGNED_INT_24_8) {
        for (std::size_t i = 0; i + 4 <= packed.size(); i += 4) {
            std::uint32_t value = 0;
            std::memcpy(&value, packed.data() + i, 4);
            value = DepthStencilFromGl(value);
            std::memcpy(packed.data() + i, &value, 4);
        }
    }
    auto* destination = static_cast<std::uint8_t*>(data);
    for (std::uint32_t row = 0; row < rows; ++row) {
        // Copies only the tight part of a row; padding bytes up to rowPitch in the destination
        // keep their contents.
        std::memcpy(destination + static_cast<std::size_t>(row) * rowPitch,
                    packed.data() + static_cast<std::size_t>(row) * tightPitch, tightPitch);
    }
}

std::string ProgramLog(std::uint32_t program) {
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    // The reported length includes the terminating null; the minimum of 1 covers a reported length
    // of 0.
    std::string log(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
    glGetProgramInfoLog(program, logLength, nullptr, log.data());
    return log;
}

std::uint32_t GlCompareFunc(std::uint32_t comparison) {
    static constexpr GLenum kFuncs[] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    // The comparison value is the table index, so 4 gives GL_LEQUAL; slot 0 only fills the place
    // before the first valid value. Values of 9 and up compare as always.
    return comparison < 9 ? kFuncs[comparison] : GL_ALWAYS;
}

void SetTransferDefaults() {
    // Rows are passed without padding. With OpenGL's default alignment of 4, a 5-byte row would be
    // taken to occupy 8 bytes and the following rows would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void DiscardEarlierGlErrors() {
    GlFailed("an earlier call");
}

bool GlFailed(const char* what) {
    bool failed = false;
    // glGetError returns one recorded error per call, so the loop runs until none is left; a
    // leftover would be blamed on the next caller that checks.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        os::DebugPrint("%s: OpenGL error 0x%04x\n", what, error);
        failed = true;
    }
    return failed;
}

} // namespace platform::gpu
