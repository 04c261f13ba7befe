#version 450
#include "ftma.ps.glsl.inc"
