#version 450
// Vertical.
#define GLOW_AXIS vec2(0.0, m_Texel.y)
#include "ClampedTap.glsl.inc"
#include "GlowLevelBlur.glsl.inc"
