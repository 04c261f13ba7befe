#pragma once
// Small shaders the graphic tests draw with.

#include <string_view>

namespace graphic_testing {

inline constexpr std::string_view kRedPs = R"(#version 450
layout(location = 0) out vec4 color;
void main() { color = vec4(1.0, 0.0, 0.0, 1.0); }
)";

} // namespace graphic_testing
