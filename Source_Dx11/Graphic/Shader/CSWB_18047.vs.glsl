#version 450
// Inverted-hull outline of the flipped pass, skinned.
#define SKINNED
#define OUTLINE
#include "ModelLit.vs.glsl.inc"
