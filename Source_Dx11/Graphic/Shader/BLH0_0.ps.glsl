#version 450
// Glare blur, horizontal: the mean of thirteen taps spread by the width in texels of the full screen,
// whatever the size of the level being drawn.
layout(binding = 0) uniform sampler2D srcTexture;
layout(std140, binding = 16) uniform PsConstants {
    vec4 bloomParam; // threshold, strength, width, exposure
    vec4 screen_size;
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

const float kOffsets[6] = float[6](0.194, 0.3957, 0.6151, 0.8694, 1.1984, 1.7688);

void main() {
    vec2 step = vec2(bloomParam.z * screen_size.z, 0.0);
    vec4 sum = texture(srcTexture, texCoord);
    for (int i = 0; i < 6; ++i) {
        sum += texture(srcTexture, texCoord + step * kOffsets[i]);
        sum += texture(srcTexture, texCoord - step * kOffsets[i]);
    }
    color = sum / 13.0;
}
