#version 450
// The software tier's merged pass: glare composite, depth of field by depth and the corrections.
#define GLARE
#define DOF
#include "MergedPixelPass.glsl.inc"
