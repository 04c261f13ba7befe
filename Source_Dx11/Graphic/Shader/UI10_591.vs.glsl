#version 450
// Unlit UI model, skinned.
#define SKINNED
#include "ModelLit.vs.glsl.inc"
