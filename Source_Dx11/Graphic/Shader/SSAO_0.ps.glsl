#version 450
// Horizon-style occlusion without normals: along eight directions turned per pixel by the rotation
// texture, neighbours within the radius that rise toward the camera above the angle occlude, fading
// with distance. View depth is the depth texture's red times the distance scale; the view position
// comes from the screen coordinate and the projection terms. Writes (visibility, view depth).
layout(binding = 0) uniform sampler2D depthTex;
layout(binding = 1) uniform sampler2D rotationTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Radius;     // r, r r, -1 / (r r), view depth per depth unit
    vec4 m_Angle;      // angle, tan angle, strength, 1
    vec4 m_Screen;     // 1280, 720, 1 / 1280, 1 / 720
    vec4 m_Unproject;  // 2d, -2 / c, -d, 1 / c
    vec4 m_Project;    // c x 0.5625, c, d, 1 / c
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

const int kDirections = 8;
const int kSteps = 3;

vec3 ViewPosition(vec2 uv) {
    float z = texture(depthTex, uv).r * m_Radius.w;
    return vec3((uv * m_Unproject.xy + m_Unproject.zw) * z, z);
}

void main() {
    vec3 p = ViewPosition(texCoord);
    if (p.z <= 0.0) {
        color = vec4(1.0, 0.0, 0.0, 1.0);
        return;
    }
    vec4 rotation = texture(rotationTex, texCoord * m_Screen.xy / 32.0);
    // The radius on the screen, in texture units.
    vec2 reach = 0.5 * m_Radius.x * m_Project.xy / p.z;
    float sinBias = sin(m_Angle.x);
    float occlusion = 0.0;
    for (int i = 0; i < kDirections; ++i) {
        float a = float(i) * (6.2831853 / float(kDirections));
        vec2 base = vec2(cos(a), sin(a));
        vec2 dir = vec2(base.x * rotation.x - base.y * rotation.y, base.x * rotation.y + base.y * rotation.x);
        for (int j = 1; j <= kSteps; ++j) {
            vec2 uv = texCoord + dir * reach * ((float(j) - 0.5 + rotation.z * 0.5) / float(kSteps));
            vec3 v = ViewPosition(uv) - p;
            float d2 = dot(v, v);
            if (d2 < m_Radius.y && d2 > 0.0) {
                float rise = -v.z * inversesqrt(d2);
                float fade = 1.0 + d2 * m_Radius.z;
                occlusion += max(rise - sinBias, 0.0) / (1.0 - sinBias) * fade;
            }
        }
    }
    occlusion /= float(kDirections * kSteps);
    float visibility = pow(clamp(1.0 - occlusion, 0.0, 1.0), m_Angle.z);
    color = vec4(visibility, p.z / m_Radius.w, 0.0, 1.0);
}
