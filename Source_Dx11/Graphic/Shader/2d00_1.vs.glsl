#version 450
// Immediate 2-D drawing of positions alone (masks and stencil shapes).
layout(location = 0) in vec3 position;

void main() {
    gl_Position = vec4(position, 1.0);
}
