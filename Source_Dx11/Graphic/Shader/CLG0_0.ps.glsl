#version 450
// Colour grading through a 16 x 16 x 16 table stored as a 256 x 16 strip of blue slices (red across a
// slice, green down), interpolated by hand between the eight nearest entries; a second table is mixed
// in by blendRate.
layout(binding = 0) uniform sampler2D screenTex;
layout(binding = 1) uniform sampler2D LutTex;
layout(binding = 2) uniform sampler2D LutBlend;
layout(std140, binding = 16) uniform PsConstants {
    vec4 blendRate;
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

vec3 Entry(sampler2D lut, ivec3 i) {
    return texelFetch(lut, ivec2(i.b * 16 + i.r, i.g), 0).rgb;
}

vec3 Lookup(sampler2D lut, vec3 c) {
    vec3 p = clamp(c, 0.0, 1.0) * 15.0;
    ivec3 i0 = ivec3(floor(p));
    ivec3 i1 = min(i0 + 1, ivec3(15));
    vec3 f = p - vec3(i0);
    vec3 r00 = mix(Entry(lut, i0), Entry(lut, ivec3(i1.r, i0.g, i0.b)), f.r);
    vec3 r10 = mix(Entry(lut, ivec3(i0.r, i1.g, i0.b)), Entry(lut, ivec3(i1.r, i1.g, i0.b)), f.r);
    vec3 r01 = mix(Entry(lut, ivec3(i0.r, i0.g, i1.b)), Entry(lut, ivec3(i1.r, i0.g, i1.b)), f.r);
    vec3 r11 = mix(Entry(lut, ivec3(i0.r, i1.g, i1.b)), Entry(lut, i1), f.r);
    return mix(mix(r00, r10, f.g), mix(r01, r11, f.g), f.b);
}

void main() {
    vec4 src = texture(screenTex, texCoord);
    vec3 graded = Lookup(LutTex, src.rgb);
    if (blendRate.x > 0.0) {
        graded = mix(graded, Lookup(LutBlend, src.rgb), blendRate.x);
    }
    color = vec4(graded, src.a);
}
