#version 450
#define HAS_UV0
#define HAS_UV1
#include "FxPs.glsl.inc"
vec4 Shade() {
    vec2 bend = (texture(map1, uv1).xy * 2.0 - 1.0) * m_Param[0].y;
    return texture(map0, uv0 + bend) * vertexColour;
}
