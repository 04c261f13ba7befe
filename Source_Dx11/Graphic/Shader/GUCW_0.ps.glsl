#version 450
// Cascade blur, horizontal: the source is a 2 x 2 atlas of shadow cascades, each blurred with its
// own three-tap kernel; no tap leaves the pixel's cell, and the outer half texel of a cell is copied.
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Offset; // width, height, 6 / width, 6 / height
    vec4 m_Weight[8];
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color0;
layout(location = 1) out vec4 color1;

void main() {
    ivec2 cell = clamp(ivec2(trunc(2.0 * texCoord)), ivec2(0), ivec2(1));
    vec3 w = m_Weight[2 * (cell.x - 2 * cell.y) + 4].xyz;
    float texel = 1.0 / m_Offset.x;
    float lo = float(cell.x) * 0.5 + 0.5 * texel;
    float hi = lo + 0.5 - texel;
    float u = texCoord.x;
    if (u < lo || u > hi) {
        vec4 c = texture(screenTex, texCoord);
        color0 = c;
        color1 = vec4(c.b);
        return;
    }
    vec3 b = vec3(0.0);
    for (int i = 0; i < 3; ++i) {
        float left = clamp(u - float(2 * i + 1) * texel, lo, hi);
        float right = clamp(u - float(5 - 2 * i) * texel + m_Offset.z, lo, hi);
        b += w[i] * (texture(screenTex, vec2(left, texCoord.y)).rgb +
                     texture(screenTex, vec2(right, texCoord.y)).rgb);
    }
    color0 = vec4(b.r, b.g, 1.0, 1.0);
    color1 = vec4(b.b, 0.0, 0.0, 0.0);
}
