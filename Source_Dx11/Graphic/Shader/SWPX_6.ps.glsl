#version 450
// The software tier's merged pass: depth of field by depth with its mask and the corrections.
#define DOF
#define DOF_MASK
#include "MergedPixelPass.glsl.inc"
