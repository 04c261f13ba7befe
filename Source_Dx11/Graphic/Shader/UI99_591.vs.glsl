#version 450
// UI model with its overrides, skinned: the texture moved by the object's offset.
#define SKINNED
#define UVOFFSET
#include "ModelLit.vs.glsl.inc"
