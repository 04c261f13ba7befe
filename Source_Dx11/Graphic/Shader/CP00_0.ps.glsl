#version 450
// Copies "screenTex" (t0, s0): its colour, opaque.
layout(binding = 0) uniform sampler2D screenTex;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    color = vec4(texture(screenTex, texCoord).rgb, 1.0);
}
