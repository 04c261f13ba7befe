#version 450
#include "ftct.ps.glsl.inc"
