#version 450
// Skinned alpha-tested shadow caster: the pixel stage of the unskinned one.
#define ALPHA_TEST
#include "ShadowCaster.ps.glsl.inc"
