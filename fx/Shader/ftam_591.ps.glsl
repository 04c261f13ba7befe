#version 450
#include "ftam.ps.glsl.inc"
