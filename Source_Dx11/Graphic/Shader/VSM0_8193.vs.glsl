#version 450
// Opaque shadow caster.
#include "ShadowCaster.vs.glsl.inc"
