#version 450
// Depth pre-pass of a skinned model's grass parts (alpha-tested).
#define ALPHA_TEST
#define SKINNED
#include "Skinning.vs.glsl.inc"
#include "PrePass.vs.glsl.inc"
