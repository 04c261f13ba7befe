#version 450
// Immediate 2-D drawing: the vertex colour.
#include "ImmediateDraw.ps.glsl.inc"
