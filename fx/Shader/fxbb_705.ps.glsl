#version 450
#define HAS_UV0
#include "FxPs.glsl.inc"
vec4 Shade() { return texture(map0, uv0) * vertexColour; }
