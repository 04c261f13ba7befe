#version 450
// Opaque shadow caster.
#include "ShadowCaster.ps.glsl.inc"
