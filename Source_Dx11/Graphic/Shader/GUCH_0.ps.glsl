#version 450
// Cascade blur, vertical.
#define VERTICAL
#include "CascadeBlur.ps.glsl.inc"
