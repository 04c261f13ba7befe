#version 450
// FXAA of the image; opaque.
layout(binding = 0) uniform sampler2D screenTex;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;
#include "Fxaa.ps.glsl.inc"

void main() {
    color = vec4(Fxaa(), 1.0);
}
