#version 450
// Soft-depth 3-D drawing of positions, in the draw's own colour.
#include "SoftDepth.ps.glsl.inc"
