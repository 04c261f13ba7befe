#version 450
// Opaque shadow caster: one instance per cascade, each squeezed into its quadrant of the map.
layout(location = 0) in vec3 position;

layout(std140, row_major, binding = 2) uniform ShadowVs {
    mat4 m_ShadowMatrix;
    mat4 m_ShadowFieldMatrix;
    mat4 m_CascadeMatrix[4];
} shadowVs;
layout(std140, row_major, binding = 4) uniform ParamVs {
    mat4 m_ModelMatrix;
} paramVs;

layout(location = 0) flat out int vInstance;
layout(location = 1) out vec4 vClip;

void main() {
    vec4 world = vec4(position, 1.0) * paramVs.m_ModelMatrix;
    vec4 clip = world * shadowVs.m_CascadeMatrix[gl_InstanceID];
    // Cascade 0 lower left, 1 lower right, 2 upper left, 3 upper right (clip space, y up).
    float qx = float(gl_InstanceID & 1) - 0.5;
    float qy = float(gl_InstanceID >> 1) - 0.5;
    gl_Position = vec4(0.5 * clip.x + qx * clip.w, 0.5 * clip.y + qy * clip.w, clip.z, clip.w);
    vInstance = gl_InstanceID;
    vClip = gl_Position;
}
