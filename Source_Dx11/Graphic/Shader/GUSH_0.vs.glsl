#version 450
// Separable Gaussian, vertical.
#define GAUSS_AXIS vec2(0.0, 1.0)
#include "SeparableGaussian.vs.glsl.inc"
