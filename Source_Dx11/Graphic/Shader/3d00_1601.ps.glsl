#version 450
// Immediate 3-D drawing of two texture coordinates: "colorMap" (t0, s0) times the vertex colour.
#define TEXTURED
#include "ImmediateDraw.ps.glsl.inc"
