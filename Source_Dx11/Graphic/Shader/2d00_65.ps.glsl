#version 450
// The vertex colour.
layout(location = 6) in vec4 vertexColour;
layout(location = 0) out vec4 color;

void main() {
    color = vertexColour;
}
