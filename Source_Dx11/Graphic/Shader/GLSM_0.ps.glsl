#version 450
// The software tier's glare: the six blurred levels summed at the first level's size, so that the
// full-screen pass reads one glare texture instead of six.
layout(std140, binding = 16) uniform PsConstants {
    vec4 bloomParam; // threshold, strength, width, exposure
    vec4 screen_size;
};
#include "GlareLevels.glsl.inc"
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    color = AddGlareLevels(vec4(0.0), texCoord);
}
