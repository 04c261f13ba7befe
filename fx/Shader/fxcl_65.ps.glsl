#version 450
#include "FxPs.glsl.inc"
vec4 Shade() { return vertexColour; }
