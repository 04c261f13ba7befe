#version 450
// Separable Gaussian, vertical: the eight left taps at odd texel offsets 15 .. 1 to the left.
layout(std140, binding = 0) uniform VsConstants {
    vec4 m_Offset; // width, height, 16 / width, 16 / height
    vec4 m_Weight[2];
} vsBlock;
layout(location = 0) out vec2 tap[8];

void main() {
    float a = float(gl_VertexID & 1);
    float b = float(gl_VertexID & 2);
    vec2 uv = vec2(a, b);
    for (int i = 0; i < 8; ++i) {
        float d = -float(2 * i + 1) / vsBlock.m_Offset.y;
        tap[i] = uv + vec2(0.0, d);
    }
    gl_Position = vec4(2.0 * a - 1.0, 1.0 - 2.0 * b, 0.0, 1.0);
}
