#version 450
// Glare composite: the scene plus the six blurred levels, each half the weight of the one above.
layout(binding = 0) uniform sampler2D resolveTexture;
layout(std140, binding = 16) uniform PsConstants {
    vec4 bloomParam; // threshold, strength, width, exposure
    vec4 screen_size;
};
#include "GlareLevels.glsl.inc"
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    color = AddGlareLevels(texture(resolveTexture, texCoord), texCoord);
}
