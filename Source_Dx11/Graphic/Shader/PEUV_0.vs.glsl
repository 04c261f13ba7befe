#version 450
// The letterboxed copy: the full-screen strip with its texture coordinate scaled and offset by the
// "Outline" group's UV scale and offset.
layout(std140, row_major, binding = 3) uniform Outline {
    vec4 m_UVOffset;
    vec4 m_UVOffset2;
    vec4 m_UVScale;
    vec4 m_UVScale2;
    vec4 m_OutlineColor;
    vec4 m_OutlineParam;
    vec4 m_RendOffset;
    vec4 m_BendPower;
    vec4 m_MaskParam;
    vec4 m_ToonLightDir;
};
layout(location = 9) out vec2 texCoord;

void main() {
    float a = float(gl_VertexID & 2);
    float b = float((gl_VertexID * 2) & 2);
    texCoord = vec2(a, b) * m_UVScale.xy + m_UVOffset.xy;
    gl_Position = vec4(2.0 * a - 1.0, 1.0 - 2.0 * b, 0.0, 1.0);
}
