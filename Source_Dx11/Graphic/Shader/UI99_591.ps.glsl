#version 450
// UI model with its overrides: unlit, tinted by the object's colour.
#define UNLIT
#define COLORSCALE
#include "ModelLit.ps.glsl.inc"
