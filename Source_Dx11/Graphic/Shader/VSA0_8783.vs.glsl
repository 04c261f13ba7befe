#version 450
// Skinned alpha-tested shadow caster.
#define ALPHA_TEST
#define SKINNED
#include "ShadowCaster.vs.glsl.inc"
