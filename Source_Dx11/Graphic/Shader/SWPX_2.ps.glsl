#version 450
// The software tier's merged pass: depth of field by depth and the corrections.
#define DOF
#include "MergedPixelPass.glsl.inc"
