#version 450
// The grading pass with one table alone.
#include "ColorGrading.glsl.inc"
