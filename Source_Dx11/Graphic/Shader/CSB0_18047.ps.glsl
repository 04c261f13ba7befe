#version 450
// Inverted-hull outline of the flipped pass, skinned.
#define OUTLINE
#include "ModelLit.ps.glsl.inc"
