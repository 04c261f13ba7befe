#version 450
// Movie frames: Y (t0), U (t1) and V (t2) planes, one-channel textures read as alpha, turned into colour
// with the BT.601 studio-range matrix the movie decoder's frames are in (Y 16..235, U and V 16..240).
layout(binding = 0) uniform sampler2D lumaMap;
layout(binding = 1) uniform sampler2D blueMap;
layout(binding = 2) uniform sampler2D redMap;
layout(location = 6) in vec4 vertexColour;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    float y = (texture(lumaMap, texCoord).a * 255.0 - 16.0) / 219.0;
    float u = (texture(blueMap, texCoord).a * 255.0 - 128.0) / 224.0;
    float v = (texture(redMap, texCoord).a * 255.0 - 128.0) / 224.0;
    vec3 rgb = vec3(y + 1.402 * v, y - 0.344136 * u - 0.714136 * v, y + 1.772 * u);
    color = vec4(clamp(rgb, 0.0, 1.0), 1.0) * vertexColour;
}
