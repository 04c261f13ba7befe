#version 450
// Velocity blur: taps along the pixel's velocity, each nearer than the pixel weighted by its own
// velocity's edge term; the centre counts once.
layout(binding = 0) uniform sampler2D screenTex;
layout(binding = 1) uniform sampler2D velocityTex;
layout(binding = 2) uniform sampler2D depthTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Param; // sample count, scale
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec4 V = texture(velocityTex, texCoord);
    vec2 stepUv = V.xy * m_Param.y;
    vec4 acc = texture(screenTex, texCoord);
    float wsum = 1.0;
    int n = int(m_Param.x);
    for (int i = 1; i < n; ++i) {
        vec2 q = texCoord + stepUv * float(i);
        if (texture(depthTex, q).r < V.w) {
            float s = clamp(texture(velocityTex, q).w, 0.0, 1.0);
            float e = exp2(3000.0 * log2(s));
            float wt = V.z * (1.0 - e) + e;
            acc += texture(screenTex, q) * wt;
            wsum += wt;
        }
    }
    color = acc / wsum;
}
