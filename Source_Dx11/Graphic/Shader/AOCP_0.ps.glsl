#version 450
// The colour darkened by the blurred visibility (red of the occlusion texture); opaque.
layout(binding = 0) uniform sampler2D screenTex;
layout(binding = 1) uniform sampler2D occlusionTex;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    color = vec4(texture(screenTex, texCoord).rgb * texture(occlusionTex, texCoord).r, 1.0);
}
