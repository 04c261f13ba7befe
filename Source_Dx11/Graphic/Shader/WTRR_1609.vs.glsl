#version 450
// Lit water over the scene behind it.
#include "ModelLit.vs.glsl.inc"
