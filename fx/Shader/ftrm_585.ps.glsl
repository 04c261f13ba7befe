#version 450
#include "ftrm.ps.glsl.inc"
