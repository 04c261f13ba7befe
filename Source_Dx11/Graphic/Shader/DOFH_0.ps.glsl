#version 450
// Depth of field across the screen: blurred left of u = start, sharp after a ramp of the given width.
layout(binding = 0) uniform sampler2D screenTex;
layout(binding = 1) uniform sampler2D blurTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Focus; // start, width
    vec4 m_Projection;
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec4 sharp = texture(screenTex, texCoord);
    vec4 blurred = texture(blurTex, texCoord);
    float u = texCoord.x - m_Focus.x;
    // A ramp of width 0 is a hard edge rather than 0 / 0.
    float factor = m_Focus.y != 0.0 ? clamp(u / m_Focus.y, 0.0, 1.0) : step(0.0, u);
    color = blurred + factor * (sharp - blurred);
}
