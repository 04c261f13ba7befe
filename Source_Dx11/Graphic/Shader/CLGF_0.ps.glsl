#version 450
// The software tier's grading pass: FXAA, then one table or two mixed, in one pass.
#define GRADING_BLEND
#define GRADING_FXAA
#include "ColorGrading.glsl.inc"
