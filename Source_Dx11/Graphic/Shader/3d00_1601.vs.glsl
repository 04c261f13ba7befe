#version 450
// Immediate 3-D drawing with colour and two texture coordinates; the second set is not read.
#include "Render3DColourUv.vs.glsl.inc"
