#version 450
// Depth pre-pass of a rigid model's opaque parts.
#include "Skinning.vs.glsl.inc"
#include "PrePass.vs.glsl.inc"
