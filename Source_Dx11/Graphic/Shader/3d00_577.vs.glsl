#version 450
// Immediate 3-D drawing with colour and texture coordinate.
#include "Render3DColourUv.vs.glsl.inc"
