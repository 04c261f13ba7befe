#version 450
// Opaque white: position-only shapes carry no colour of their own.
layout(location = 0) out vec4 color;

void main() {
    color = vec4(1.0);
}
