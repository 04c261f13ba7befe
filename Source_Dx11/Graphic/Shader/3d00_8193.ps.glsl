#version 450
// Immediate 3-D drawing of positions: the colour the vertex stage took from the block.
#include "ImmediateDraw.ps.glsl.inc"
