#version 450
// HSV correction: saturation and value scaled, the hue turned by a fraction of the colour circle
// (0 and 1 leave it as it is); opaque.
layout(binding = 0) uniform sampler2D screenTex;
layout(std140, binding = 16) uniform PsConstants {
    vec4 m_Correct; // hue, saturation, value, overall
};
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;

void main() {
    vec3 c = texture(screenTex, texCoord).rgb;
    float mx = max(c.r, max(c.g, c.b));
    float mn = min(c.r, min(c.g, c.b));
    float delta = mx - mn;
    float sat = mx != 0.0 ? delta / mx : 0.0;
    float S = sat * m_Correct.y * m_Correct.w;
    float V = mx * m_Correct.z * m_Correct.w;
    if (S == 0.0) {
        color = vec4(V, V, V, 1.0);
        return;
    }
    float H;
    if (c.r == mx) {
        H = (c.g - c.b) / delta;
    } else if (c.g == mx) {
        H = (c.b - c.r) / delta + 2.0;
    } else {
        H = (c.r - c.g) / delta + 4.0;
    }
    H = H / 6.0;
    if (H < 0.0) {
        H += 1.0;
    }
    H += m_Correct.x;
    if (H >= 1.0) {
        H -= 1.0;
    }
    float i = floor(6.0 * H);
    float f = 6.0 * H - i;
    float p = V * (1.0 - S);
    float q = V * (1.0 - S * f);
    float t = V * (1.0 - S * (1.0 - f));
    vec3 rgb;
    if (i < 1.0) {
        rgb = vec3(V, t, p);
    } else if (i < 2.0) {
        rgb = vec3(q, V, p);
    } else if (i < 3.0) {
        rgb = vec3(p, V, t);
    } else if (i < 4.0) {
        rgb = vec3(p, q, V);
    } else if (i < 5.0) {
        rgb = vec3(t, p, V);
    } else {
        rgb = vec3(V, p, q);
    }
    color = vec4(rgb, 1.0);
}
