#version 450
#include "ftra.ps.glsl.inc"
