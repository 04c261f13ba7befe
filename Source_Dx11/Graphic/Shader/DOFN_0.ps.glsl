#version 450
// Depth of field mixed by depth, kept sharp where the scene's mask says so.
#define DOF_MASK
#include "DepthOfField.glsl.inc"
