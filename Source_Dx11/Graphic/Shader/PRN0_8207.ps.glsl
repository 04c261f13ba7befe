#version 450
// Depth pre-pass of a skinned model's opaque parts.
#include "PrePass.ps.glsl.inc"
