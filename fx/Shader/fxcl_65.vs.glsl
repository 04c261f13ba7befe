#version 450
#include "FxVs.glsl.inc"
