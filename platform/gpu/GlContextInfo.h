#pragma once
// What the current OpenGL context offers; the device refuses to start below 4.5 core.

#include <string>

namespace platform::gpu {

struct GlContextInfo {
    int version = 0; // major * 10 + minor, 0 when no context is current
    std::string renderer;
    std::string vendor;
};

// Reads the context that is current on the calling thread.
GlContextInfo QueryCurrentContext();

} // namespace platform::gpu
