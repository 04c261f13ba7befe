#version 450
#include "fttn.ps.glsl.inc"
