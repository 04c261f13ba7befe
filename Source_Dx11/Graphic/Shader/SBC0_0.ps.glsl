#version 450
// Glow composite: the five blurred levels, each at its intensity, added onto the scene.
layout(binding = 0) uniform sampler2D level0;
layout(binding = 1) uniform sampler2D level1;
layout(binding = 2) uniform sampler2D level2;
layout(binding = 3) uniform sampler2D level3;
layout(binding = 4) uniform sampler2D level4;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Intensity[2];
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec4 sum = m_Intensity[0].x * texture(level0, texCoord) + m_Intensity[0].y * texture(level1, texCoord) +
               m_Intensity[0].z * texture(level2, texCoord) + m_Intensity[0].w * texture(level3, texCoord) +
               m_Intensity[1].x * texture(level4, texCoord);
    color = vec4(sum.rgb, 1.0);
}
