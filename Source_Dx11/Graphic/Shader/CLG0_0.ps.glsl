#version 450
// The grading pass: one table, or two mixed.
#define GRADING_BLEND
#include "ColorGrading.glsl.inc"
