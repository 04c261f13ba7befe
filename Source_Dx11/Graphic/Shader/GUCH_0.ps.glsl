#version 450
// Cascade blur, vertical: as the horizontal pass along v; the depth moments come from screenTex and
// the third channel from stencilTex (the horizontal pass's second target).
layout(binding = 0) uniform sampler2D screenTex;
layout(binding = 1) uniform sampler2D stencilTex;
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
    float texel = 1.0 / m_Offset.y;
    float lo = float(cell.y) * 0.5 + 0.5 * texel;
    float hi = lo + 0.5 - texel;
    float v = texCoord.y;
    if (v < lo || v > hi) {
        color0 = texture(screenTex, texCoord);
        color1 = texture(stencilTex, texCoord);
        return;
    }
    vec2 b = vec2(0.0);
    float s = 0.0;
    for (int i = 0; i < 3; ++i) {
        vec2 top = vec2(texCoord.x, clamp(v - float(2 * i + 1) * texel, lo, hi));
        vec2 bottom = vec2(texCoord.x, clamp(v - float(5 - 2 * i) * texel + m_Offset.w, lo, hi));
        b += w[i] * (texture(screenTex, top).rg + texture(screenTex, bottom).rg);
        s += w[i] * (texture(stencilTex, top).r + texture(stencilTex, bottom).r);
    }
    color0 = vec4(b.r, b.g, 1.0, 1.0);
    color1 = vec4(s, 0.0, 0.0, 0.0);
}
