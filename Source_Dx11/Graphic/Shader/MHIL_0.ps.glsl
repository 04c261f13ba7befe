#version 450
// Highlight by subtraction: the part of each colour above the luminance threshold, so a bright area
// keeps its hue while everything at or below the threshold goes black.
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    float m_Luminance;
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec4 col = texture(screenTex, texCoord);
    color = vec4(max(col.rgb - vec3(m_Luminance), vec3(0.0)), col.a);
}
