#version 450
// Depth pre-pass of a rigid model's grass parts (alpha-tested).
#define ALPHA_TEST
#include "Skinning.vs.glsl.inc"
#include "PrePass.vs.glsl.inc"
