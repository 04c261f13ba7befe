#version 450
// Glow downsample: a 2 x 2 box of the previous level.
#include "ClampedTap.glsl.inc"
#include "GlowBox.glsl.inc"
layout(binding = 0) uniform sampler2D sourceTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Texel; // 1 / width, 1 / height of the source level
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    color = Box(sourceTex, texCoord, m_Texel.xy);
}
