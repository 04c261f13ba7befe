#version 450
// Glare blur, vertical.
#define VERTICAL
#include "GlareBlur.ps.glsl.inc"
