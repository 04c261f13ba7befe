#version 450
// Glare extraction: the cross-shaped minimum drops isolated bright texels, then exposure, the mask
// from the scene's glare target and the threshold cut.
layout(binding = 0) uniform sampler2D resolveTexture;
layout(binding = 1) uniform sampler2D maskTexture;
layout(std140, binding = 16) uniform PsConstants {
    vec4 bloomParam; // threshold, strength, width, exposure
    vec4 screen_size; // full screen: w, h, 1 / w, 1 / h
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

vec3 Tap(vec2 uv) {
    return min(texture(resolveTexture, uv).rgb, vec3(1e20));
}

void main() {
    vec2 dx = vec2(screen_size.z, 0.0);
    vec2 dy = vec2(0.0, screen_size.w);
    vec3 c = Tap(texCoord);
    c = min(c, min(min(Tap(texCoord - dx), Tap(texCoord + dx)), min(Tap(texCoord - dy), Tap(texCoord + dy))));
    c *= bloomParam.w;
    float t = bloomParam.x / max(1.0 - bloomParam.x, 0.001);
    float m = texture(maskTexture, texCoord).g;
    color = vec4(max(c * m - t, 0.0), m);
}
