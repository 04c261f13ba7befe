#version 450
// The software tier's merged pass: glare composite and the corrections.
#define GLARE
#include "MergedPixelPass.glsl.inc"
