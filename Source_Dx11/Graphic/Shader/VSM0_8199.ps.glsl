#version 450
// Skinned opaque shadow caster: the pixel stage of the unskinned one.
#include "ShadowCaster.ps.glsl.inc"
