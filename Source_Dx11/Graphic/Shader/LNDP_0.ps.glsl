#version 450
// Linear depth: 0 at the near plane, 1 at the far plane, linear in view distance.
layout(binding = 0) uniform sampler2D depthTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Projection; // near, far
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    float d = texture(depthTex, texCoord).r;
    float n = m_Projection.x;
    float f = m_Projection.y;
    float z = n * f / (f - d * (f - n));
    color = vec4((z - n) / (f - n));
}
