#version 450
#define HAS_UV0
#include "FxPs.glsl.inc"
vec4 Shade() {
    // The normal map bends the screen image by the distortion strength.
    vec2 bend = (texture(map0, uv0).xy * 2.0 - 1.0) * m_Param[0].y;
    vec4 c = texture(screenMap, ScreenUv() + bend);
    return vec4(c.rgb, vertexColour.a);
}
