#version 450
// Immediate 3-D drawing of positions alone in the alternative variant (shadow-map casters).
// matrices.
#include "Render3D.vs.glsl.inc"
layout(location = 6) out vec4 vertexColour;

void main() {
    gl_Position = ClipPosition();
    vertexColour = m_AlphaParam;
}
