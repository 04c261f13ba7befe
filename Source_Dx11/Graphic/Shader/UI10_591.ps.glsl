#version 450
// Unlit UI model, skinned.
#define UNLIT
#include "ModelLit.ps.glsl.inc"
