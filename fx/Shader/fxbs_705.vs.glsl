#version 450
#define HAS_OFFSET
#define HAS_UV0
#include "FxVs.glsl.inc"
