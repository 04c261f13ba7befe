#version 450
// Soft-depth 3-D drawing with colour.
#include "SoftDepth.vs.glsl.inc"
