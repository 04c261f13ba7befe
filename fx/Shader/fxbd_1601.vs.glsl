#version 450
#define HAS_UV0
#define HAS_UV1
#include "FxVs.glsl.inc"
