#version 450
// Skinned opaque shadow caster.
#define SKINNED
#include "ShadowCaster.vs.glsl.inc"
