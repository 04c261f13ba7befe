#version 450
// The software tier's merged pass: glare composite, depth of field by depth with its mask and the corrections.
#define GLARE
#define DOF
#define DOF_MASK
#include "MergedPixelPass.glsl.inc"
