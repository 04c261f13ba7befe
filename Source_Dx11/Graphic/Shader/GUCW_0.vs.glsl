#version 450
// Cascade blur: the full-screen strip; the taps are formed per pixel, clamped to the pixel's cell.
layout(location = 9) out vec2 texCoord;

void main() {
    float a = float(gl_VertexID & 2);
    float b = float((gl_VertexID * 2) & 2);
    texCoord = vec2(a, b);
    gl_Position = vec4(2.0 * a - 1.0, 1.0 - 2.0 * b, 0.0, 1.0);
}
