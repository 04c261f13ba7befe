#version 450
// Alpha-tested shadow caster.
#define ALPHA_TEST
#include "ShadowCaster.vs.glsl.inc"
