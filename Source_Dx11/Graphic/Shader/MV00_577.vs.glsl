#version 450
// Movie frames: the full-screen quad of the movie player, positions and texture coordinates passed on.
#include "PassThrough2D.vs.glsl.inc"
