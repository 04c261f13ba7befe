#version 450
// Whole-screen focus blur: the sharp and the blurred image mixed by one blend value (1 sharp).
layout(binding = 0) uniform sampler2D screenTex;
layout(binding = 1) uniform sampler2D blurTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Focus;
    vec4 m_Projection; // near, far, blend value
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec4 sharp = texture(screenTex, texCoord);
    vec4 blurred = texture(blurTex, texCoord);
    color = blurred + m_Projection.z * (sharp - blurred);
}
