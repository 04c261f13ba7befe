#version 450
// Brightness: the sample's luma (Rec. 601 weights) in red, green and blue.
layout(binding = 0) uniform sampler2D screenTex;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec3 c = texture(screenTex, texCoord).rgb;
    float y = dot(c, vec3(0.299, 0.587, 0.114));
    color = vec4(y, y, y, 1.0);
}
