#version 450
// Depth pre-pass of a skinned model's grass parts (alpha-tested).
#define ALPHA_TEST
#include "PrePass.ps.glsl.inc"
