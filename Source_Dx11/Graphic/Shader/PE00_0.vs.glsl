#version 450
// The full-screen pass.
#include "FullScreenStrip.vs.glsl.inc"
