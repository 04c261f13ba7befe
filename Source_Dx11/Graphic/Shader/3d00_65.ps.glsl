#version 450
// Immediate 3-D drawing: the vertex colour.
#include "ImmediateDraw.ps.glsl.inc"
