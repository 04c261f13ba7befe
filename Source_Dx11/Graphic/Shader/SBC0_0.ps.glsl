#version 450
// Opaque: alpha 1.
#define GLOW_ALPHA 1.0
#include "ClampedTap.glsl.inc"
#include "GlowComposite.glsl.inc"
