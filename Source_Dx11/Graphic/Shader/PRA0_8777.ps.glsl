#version 450
// Depth pre-pass of a rigid model's alpha-tested parts.
#define ALPHA_TEST
#include "PrePass.ps.glsl.inc"
