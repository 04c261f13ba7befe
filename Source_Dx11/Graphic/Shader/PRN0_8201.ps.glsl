#version 450
// Depth pre-pass of a rigid model's opaque parts.
#include "PrePass.ps.glsl.inc"
