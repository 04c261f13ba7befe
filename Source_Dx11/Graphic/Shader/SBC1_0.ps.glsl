#version 450
// With coverage: the glow's own alpha, summed like its colour and kept in 0..1.
#define GLOW_ALPHA clamp(sum.a, 0.0, 1.0)
#include "ClampedTap.glsl.inc"
#include "GlowComposite.glsl.inc"
