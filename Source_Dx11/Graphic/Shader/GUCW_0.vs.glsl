#version 450
// Cascade blur, horizontal: the full-screen strip; the taps are formed per pixel.
#include "FullScreenStrip.vs.glsl.inc"
