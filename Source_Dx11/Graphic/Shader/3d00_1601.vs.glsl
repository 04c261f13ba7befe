#version 450
// Immediate 3-D drawing with colour and two texture coordinates; the second set is not read.
#include "Render3D.vs.glsl.inc"
layout(location = 6) in vec4 colour;
layout(location = 9) in vec2 texCoordIn;
layout(location = 6) out vec4 vertexColour;
layout(location = 9) out vec2 texCoord;

void main() {
    gl_Position = ClipPosition();
    vertexColour = colour * m_ColorScale3D;
    texCoord = texCoordIn;
}
