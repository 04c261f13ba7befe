#version 450
// Radial blur: the average of eight taps along the line from the pixel towards the centre, reaching
// `strength` of the way there; the centre itself stays sharp.
#include "ClampedTap.glsl.inc"
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Center;   // centre x, y in virtual pixels, 1 / width, 1 / height
    vec4 m_Strength; // x: strength
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec2 centre = m_Center.xy * m_Center.zw;
    vec2 step = (centre - texCoord) * m_Strength.x / 8.0;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i) {
        sum += Tap(screenTex, texCoord + step * float(i));
    }
    color = sum / 8.0;
}
