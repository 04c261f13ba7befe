#version 450
// Velocity of a skinned model.
#include "Velocity.ps.glsl.inc"
