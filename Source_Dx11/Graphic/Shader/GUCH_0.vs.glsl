#version 450
// Cascade blur, vertical: the full-screen strip; the taps are formed per pixel.
#include "FullScreenStrip.vs.glsl.inc"
