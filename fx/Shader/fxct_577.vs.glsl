#version 450
#define HAS_UV0
#include "FxVs.glsl.inc"
