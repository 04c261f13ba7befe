#version 450
// "colorMap" (t0, s0) times the vertex colour.
layout(binding = 0) uniform sampler2D colorMap;
layout(location = 6) in vec4 vertexColour;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    color = texture(colorMap, texCoord) * vertexColour;
}
