#version 450
// Lit model.
#include "ModelLit.vs.glsl.inc"
