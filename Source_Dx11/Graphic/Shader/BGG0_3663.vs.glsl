#version 450
// Lit model, skinned.
#define SKINNED
#include "ModelLit.vs.glsl.inc"
