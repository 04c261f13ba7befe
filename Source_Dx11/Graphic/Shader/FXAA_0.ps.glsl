#version 450
// FXAA in its simple form: the edge direction from the luma of four corner samples, two taps along
// it close in (A) and two further out (B); B unless its luma leaves the local luma range.
layout(binding = 0) uniform sampler2D screenTex;
layout(location = 9) in vec2 texCoord;
layout(location = 10) in vec2 corner;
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
    float lNW = dot(textureLodOffset(screenTex, corner, 0.0, ivec2(0, 0)).rgb, kLuma);
    float lNE = dot(textureLodOffset(screenTex, corner, 0.0, ivec2(1, 0)).rgb, kLuma);
    float lSW = dot(textureLodOffset(screenTex, corner, 0.0, ivec2(0, 1)).rgb, kLuma);
    float lSE = dot(textureLodOffset(screenTex, corner, 0.0, ivec2(1, 1)).rgb, kLuma);
    float lM = dot(At(texCoord), kLuma);
    vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 * kReduceMul), kReduceMin);
    float r = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * r, vec2(-kSpanMax), vec2(kSpanMax)) * kTexel;
    vec3 A = 0.5 * (At(texCoord - dir / 6.0) + At(texCoord + dir / 6.0));
    vec3 B = A * 0.5 + 0.25 * (At(texCoord - dir / 2.0) + At(texCoord + dir / 2.0));
    float lB = dot(B, kLuma);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    color = vec4((lB < lMin || lB >= lMax) ? A : B, 1.0);
}
