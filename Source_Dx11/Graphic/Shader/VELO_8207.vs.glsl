#version 450
// Velocity of a skinned model.
#define SKINNED
#include "Skinning.vs.glsl.inc"
#include "Velocity.vs.glsl.inc"
