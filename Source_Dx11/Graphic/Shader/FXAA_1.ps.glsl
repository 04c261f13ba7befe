#version 450
// The software tier's FXAA: variant 0's edge direction, with the luma of its four corners taken from
// the nine texels around the pixel (one fetch each; a bilinear sample at a texel corner is the mean of
// the four texels that meet there), and only the two taps close in along the edge. On Mesa's software
// rasteriser each bilinear sample costs about four fetches and their weights: five of the nine go.
layout(binding = 0) uniform sampler2D screenTex;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);
const vec2 kTexel = vec2(1.0 / 1920.0, 1.0 / 1080.0);
const float kReduceMin = 1.0 / 128.0;
const float kReduceMul = 1.0 / 8.0;
const float kSpanMax = 8.0;

vec3 At(vec2 uv) {
    return textureLod(screenTex, uv, 0.0).rgb;
}

void main() {
    ivec2 size = textureSize(screenTex, 0);
    ivec2 p = ivec2(texCoord * vec2(size));
    float l[9];
    for (int i = 0; i < 9; ++i) {
        ivec2 at = clamp(p + ivec2(i % 3 - 1, i / 3 - 1), ivec2(0), size - 1);
        l[i] = dot(texelFetch(screenTex, at, 0).rgb, kLuma);
    }
    float lNW = 0.25 * (l[0] + l[1] + l[3] + l[4]);
    float lNE = 0.25 * (l[1] + l[2] + l[4] + l[5]);
    float lSW = 0.25 * (l[3] + l[4] + l[6] + l[7]);
    float lSE = 0.25 * (l[4] + l[5] + l[7] + l[8]);
    vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 * kReduceMul), kReduceMin);
    float r = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * r, vec2(-kSpanMax), vec2(kSpanMax)) * kTexel;
    color = vec4(0.5 * (At(texCoord - dir / 6.0) + At(texCoord + dir / 6.0)), 1.0);
}
