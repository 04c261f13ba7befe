#version 450
// Highlight: full colour at or above the luminance threshold, falling linearly to black at 0.9 of it.
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    float m_Luminance;
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec4 col = texture(screenTex, texCoord);
    float y = dot(col.rgb, vec3(0.299, 0.587, 0.114));
    float f = max((min(y, m_Luminance) / m_Luminance - 1.0) * 10.0 + 1.0, 0.0);
    color = col * f;
}
