#version 450
// Exponential variance moments of the caster's light depth, kept inside its cascade's quadrant.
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

layout(location = 0) flat in int vInstance;
layout(location = 1) in vec4 vClip;
layout(location = 0) out vec4 color;

void main() {
    float u = vClip.x / vClip.w * 0.5 + 0.5;
    float v = vClip.y / vClip.w * 0.5 + 0.5;
    float u0 = float(vInstance & 1) * 0.5;
    float v0 = float(vInstance >> 1) * 0.5;
    if (!(u > u0 && u < u0 + 0.5 && v > v0 && v < v0 + 0.5)) {
        discard;
    }
    float d = vClip.z / vClip.w * 0.5 + 0.5;
    float e = exp(m_ExShadowParam[1].z * pow(d, m_ExShadowParam[1].y));
    color = vec4(e, e * e, m_ExShadowParam[1].w, 1.0);
}
