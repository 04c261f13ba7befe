#version 450
// Shadow caster of a skinned model's grass parts (alpha-tested).
#define ALPHA_TEST
#define SKINNED
#include "ShadowCaster.vs.glsl.inc"
