#version 450
// The full-screen pass: vertex numbers 0..3 of a strip whose first triangle covers the screen,
// texture coordinate (0, 0) at the top left and (1, 1) at the bottom right.
layout(location = 9) out vec2 texCoord;

void main() {
    float a = float(gl_VertexID & 2);
    float b = float((gl_VertexID * 2) & 2);
    texCoord = vec2(a, b);
    gl_Position = vec4(2.0 * a - 1.0, 1.0 - 2.0 * b, 0.0, 1.0);
}
