#version 450
#include "ftmg.ps.glsl.inc"
