#version 450
// Lit model, skinned.
#include "ModelLit.ps.glsl.inc"
