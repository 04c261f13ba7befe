#version 450
// Immediate 3-D drawing with colour.
#include "Render3D.vs.glsl.inc"
layout(location = 6) in vec4 colour;
layout(location = 6) out vec4 vertexColour;

void main() {
    gl_Position = ClipPosition();
    vertexColour = colour * m_ColorScale3D;
}
