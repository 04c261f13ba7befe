#version 450
// Velocity of a rigid model.
#include "Velocity.ps.glsl.inc"
