#version 450
#define HAS_UV0
#define HAS_UV1
#include "FxPs.glsl.inc"
vec4 Shade() { vec4 c = texture(map0, uv0) * vertexColour; c.a *= texture(map1, uv1).r; return c; }
