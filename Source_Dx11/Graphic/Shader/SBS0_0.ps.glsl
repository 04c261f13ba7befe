#version 450
// Glow source: the glare mask, halved by a 2 x 2 box, kept only where the effect pass left stencil.
#include "ClampedTap.glsl.inc"
#include "GlowBox.glsl.inc"
layout(binding = 0) uniform sampler2D maskTex;
layout(binding = 1) uniform usampler2D stencilTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Texel; // 1 / width, 1 / height of the virtual screen
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    ivec2 size = textureSize(stencilTex, 0);
    // The stencil view is X24_G8: stencil in green, as Direct3D reads it.
    uint stencil = texelFetch(stencilTex, ivec2(texCoord * vec2(size)), 0).g;
    color = stencil != 0u ? Box(maskTex, texCoord, m_Texel.xy) : vec4(0.0);
}
