#version 450
// Tone map: exposure by base over adapted luminance, an extended Reinhard curve whose white point
// comes from the brightness, then contrast about mid-grey.
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_ToneParam; // adapted luminance, base luminance, clamp(1 - brightness), contrast
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec4 col = texture(screenTex, texCoord);
    vec4 l = col * m_ToneParam.y / (m_ToneParam.x + 0.001);
    vec4 x = l * (1.0 + l / (m_ToneParam.z + 0.0000001));
    vec4 m = x / (x + 1.0);
    color = vec4(clamp((m.rgb - 0.5) * m_ToneParam.w + 0.5, 0.0, 1.0), m.a);
}
