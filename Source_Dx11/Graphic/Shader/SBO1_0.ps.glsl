#version 450
// Vertical.
#define GLOW_AXIS vec2(0.0, m_Texel.y)
#include "GlowFirstBlur.glsl.inc"
