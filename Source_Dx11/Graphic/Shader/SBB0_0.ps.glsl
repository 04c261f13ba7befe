#version 450
// Glare composite: the scene plus the six blurred levels, each half the weight of the one above.
layout(binding = 0) uniform sampler2D resolveTexture;
layout(binding = 1) uniform sampler2D glareScaledBuffer0;
layout(binding = 2) uniform sampler2D glareScaledBuffer1;
layout(binding = 3) uniform sampler2D glareScaledBuffer2;
layout(binding = 4) uniform sampler2D glareScaledBuffer3;
layout(binding = 5) uniform sampler2D glareScaledBuffer4;
layout(binding = 6) uniform sampler2D glareScaledBuffer5;
layout(std140, binding = 16) uniform PsConstants {
    vec4 bloomParam; // threshold, strength, width, exposure
    vec4 screen_size;
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec4 l[6] = vec4[6](texture(glareScaledBuffer0, texCoord), texture(glareScaledBuffer1, texCoord),
                        texture(glareScaledBuffer2, texCoord), texture(glareScaledBuffer3, texCoord),
                        texture(glareScaledBuffer4, texCoord), texture(glareScaledBuffer5, texCoord));
    vec4 src = texture(resolveTexture, texCoord);
    vec3 rgb = src.rgb;
    float a = src.a;
    float f = 64.0;
    for (int k = 0; k < 6; ++k) {
        rgb += l[k].rgb * bloomParam.y * f / 127.0;
        a += l[k].a / 6.0;
        f *= 0.5;
    }
    color = vec4(rgb, a);
}
