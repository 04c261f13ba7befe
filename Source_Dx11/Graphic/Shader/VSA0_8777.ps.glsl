#version 450
// Alpha-tested exponential variance moments: texels at or under the alpha reference cast nothing.
layout(std140, row_major, binding = 18) uniform ShadowPs {
    mat4 m_ShadowMatrix;
    mat4 m_ShadowFieldMatrix;
    mat4 m_CascadeMatrix[4];
    vec4 m_CascadeBorder[2];
    vec4 m_CascadeValid;
    vec4 m_ShadowParam;
    vec4 m_ShadowDir;
    vec4 m_VariantPower;
    vec4 m_ExShadowParam[2];
};
layout(std140, row_major, binding = 20) uniform ParamPs {
    mat4 m_ModelMatrix;
    vec4 m_Param[8];
    vec4 m_AlphaParam;
};
layout(binding = 0) uniform sampler2D diffuseMap;

layout(location = 0) flat in int vInstance;
layout(location = 1) in vec4 vClip;
layout(location = 2) in vec2 vTexcoord;
layout(location = 3) in float vAlpha;
layout(location = 0) out vec4 color;

void main() {
    float u = vClip.x / vClip.w * 0.5 + 0.5;
    float v = vClip.y / vClip.w * 0.5 + 0.5;
    float u0 = float(vInstance & 1) * 0.5;
    float v0 = float(vInstance >> 1) * 0.5;
    if (!(u > u0 && u < u0 + 0.5 && v > v0 && v < v0 + 0.5)) {
        discard;
    }
    if (texture(diffuseMap, vTexcoord).a * vAlpha <= m_AlphaParam.x) {
        discard;
    }
    float d = vClip.z / vClip.w * 0.5 + 0.5;
    float e = exp(m_ExShadowParam[1].z * pow(d, m_ExShadowParam[1].y));
    color = vec4(e, e * e, m_ExShadowParam[1].w, 1.0);
}
