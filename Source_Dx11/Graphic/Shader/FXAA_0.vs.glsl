#version 450
// FXAA: the screen coordinate and the corner half a 1280 x 720 texel up and left of it.
layout(location = 9) out vec2 texCoord;
layout(location = 10) out vec2 corner;

void main() {
    float a = float(gl_VertexID & 1);
    float b = float(gl_VertexID & 2);
    texCoord = vec2(a, b);
    corner = texCoord - vec2(1.0 / 2560.0, 1.0 / 1440.0);
    gl_Position = vec4(2.0 * a - 1.0, 1.0 - 2.0 * b, 0.0, 1.0);
}
