#version 450
// HSV correction of the image; opaque.
#include "HsvCorrect.glsl.inc"
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Correct; // hue, saturation, value, overall
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    color = vec4(HsvCorrect(texture(screenTex, texCoord).rgb, m_Correct), 1.0);
}
