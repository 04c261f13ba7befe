#version 450
#define HAS_NORMAL
#define HAS_UV0
#include "FxPs.glsl.inc"
#include "FxLit.glsl.inc"
