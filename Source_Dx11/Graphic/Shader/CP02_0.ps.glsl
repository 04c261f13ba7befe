#version 450
// The frame's two closing copies in one draw: "screenTex" (t0, s0) opaque into both bound targets.
layout(binding = 0) uniform sampler2D screenTex;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color0;
layout(location = 1) out vec4 color1;

void main() {
    vec4 c = vec4(texture(screenTex, texCoord).rgb, 1.0);
    color0 = c;
    color1 = c;
}
