#version 450
// Horizontal.
#define GLOW_AXIS vec2(m_Texel.x, 0.0)
#include "ClampedTap.glsl.inc"
#include "GlowLevelBlur.glsl.inc"
