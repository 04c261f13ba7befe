#version 450
// Shadow caster of a rigid model's grass parts (alpha-tested).
#define ALPHA_TEST
#include "ShadowCaster.vs.glsl.inc"
