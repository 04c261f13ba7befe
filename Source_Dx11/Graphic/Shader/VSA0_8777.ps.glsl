#version 450
// Alpha-tested shadow caster.
#define ALPHA_TEST
#include "ShadowCaster.ps.glsl.inc"
