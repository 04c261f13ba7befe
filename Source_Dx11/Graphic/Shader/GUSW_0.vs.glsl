#version 450
// Separable Gaussian, horizontal.
#define GAUSS_AXIS vec2(1.0, 0.0)
#include "SeparableGaussian.vs.glsl.inc"
