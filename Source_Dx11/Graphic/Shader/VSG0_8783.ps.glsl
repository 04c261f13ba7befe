#version 450
// Shadow caster of a skinned model's grass parts: the pixel stage of the rigid one.
#define ALPHA_TEST
#include "ShadowCaster.ps.glsl.inc"
