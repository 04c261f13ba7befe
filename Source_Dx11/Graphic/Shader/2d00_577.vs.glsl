#version 450
// Immediate 2-D drawing: clip-space position, colour and texture coordinate, passed through.
#include "PassThrough2D.vs.glsl.inc"
