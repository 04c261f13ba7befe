#version 450
#include "FtVs.glsl.inc"
