#version 450
// Lit model.
#include "ModelLit.ps.glsl.inc"
