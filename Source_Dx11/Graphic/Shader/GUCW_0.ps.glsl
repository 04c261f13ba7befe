#version 450
// Cascade blur, horizontal.
#include "CascadeBlur.ps.glsl.inc"
