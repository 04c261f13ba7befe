#version 450
// Depth pre-pass of a skinned model's opaque parts.
#define SKINNED
#include "Skinning.vs.glsl.inc"
#include "PrePass.vs.glsl.inc"
