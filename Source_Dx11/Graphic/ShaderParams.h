#pragma once
// Shader constants: the dirty word of the eight parameter groups and the screen size that the
// "Shadow" group carries. Render thread only (and start-up and resizes while no frame is drawn).

#include <array>
#include <cstdint>

// Bit n set: group n changed since the last commit.
extern std::uint32_t ShaderDirtyWord;

inline constexpr std::uint32_t kShaderGroupShadow = 2;

void SetShaderDirty(std::uint32_t group);

// Stores (w, h, 1/w, 1/h) into m_ScreenSize and marks the "Shadow" group dirty.
void SetScreenSizeParam(float width, float height);
std::array<float, 4> GetScreenSizeParam();
