/*
 * Reads the current context's version through epoxy, and its renderer and vendor strings only when
 * that version is nonzero.
 */
#include "platform/gpu/GlContextInfo.h"

#include <epoxy/gl.h>

namespace platform::gpu {
namespace {

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // Constructing std::string from null is undefined behaviour.
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

GlContextInfo QueryCurrentContext() {
    GlContextInfo info;
    info.version = epoxy_gl_version();
    if (info.version == 0) {
        return info;
    }
    info.renderer = GlString(GL_RENDERER);
    info.vendor = GlString(GL_VENDOR);
    return info;
}

} // namespace platform::gpu
