#version 450
// Depth of field mixed by depth.
#include "DepthOfField.glsl.inc"
