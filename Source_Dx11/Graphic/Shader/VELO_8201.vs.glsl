#version 450
// Velocity of a rigid model.
#include "Skinning.vs.glsl.inc"
#include "Velocity.vs.glsl.inc"
