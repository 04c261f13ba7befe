#version 450
// Glare blur, horizontal.
#include "GlareBlur.ps.glsl.inc"
