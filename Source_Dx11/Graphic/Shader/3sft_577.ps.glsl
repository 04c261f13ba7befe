#version 450
// Soft-depth 3-D drawing with colour and texture coordinate.
#define TEXTURED
#include "SoftDepth.ps.glsl.inc"
