#version 450
// The software tier's merged pass: colour and HSV corrections.
#include "MergedPixelPass.glsl.inc"
