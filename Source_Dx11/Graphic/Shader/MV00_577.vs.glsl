#version 450
// Movie frames: the full-screen quad of the movie player, positions and texture coordinates passed on.
layout(location = 0) in vec3 position;
layout(location = 6) in vec4 colour;
layout(location = 9) in vec2 texCoordIn;
layout(location = 6) out vec4 vertexColour;
layout(location = 9) out vec2 texCoord;

void main() {
    gl_Position = vec4(position, 1.0);
    vertexColour = colour;
    texCoord = texCoordIn;
}
