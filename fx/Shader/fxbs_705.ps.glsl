#version 450
#define HAS_UV0
#include "FxPs.glsl.inc"
vec4 Shade() {
    vec4 c = texture(map0, uv0) * vertexColour;
    // Soft edge: fades as the particle nears the scene depth behind it.
    float scene = texture(depthMap, ScreenUv()).r;
    float here = clipPosition.z / clipPosition.w;
    float range = max(m_Param[0].w, 1e-6);
    c.a *= clamp((scene - here) / range, 0.0, 1.0);
    return c;
}
