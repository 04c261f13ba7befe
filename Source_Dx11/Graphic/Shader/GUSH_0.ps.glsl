#version 450
// Separable Gaussian, vertical: sixteen taps in odd texel steps; each right tap is a left tap moved
// sixteen texels on.
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Offset;
    vec4 m_Weight[2];
};
layout(location = 0) in vec2 tap[8];
layout(location = 0) out vec4 color;

void main() {
    vec2 shift = vec2(0.0, m_Offset.w);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i) {
        float w = m_Weight[i / 4][i % 4];
        sum += w * (texture(screenTex, tap[i]) + texture(screenTex, tap[7 - i] + shift));
    }
    color = sum;
}
