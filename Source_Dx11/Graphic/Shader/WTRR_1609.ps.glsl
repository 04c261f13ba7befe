#version 450
// Lit water over the scene behind it.
#define WATER
#include "ModelLit.ps.glsl.inc"
