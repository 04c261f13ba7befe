#version 450
// Colour correction: each channel scaled by its factor, all three by the fourth; opaque.
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Correct; // red, green, blue, overall
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec3 col = texture(screenTex, texCoord).rgb;
    color = vec4(col * m_Correct.rgb * m_Correct.a, 1.0);
}
