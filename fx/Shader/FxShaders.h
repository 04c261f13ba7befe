#pragma once
// The effect library's GLSL sources, embedded at build time (the build generates the table).

#include "Source_Dx11/Graphic/Shader/EmbeddedShaders.h"

extern const EmbeddedShader kFxEmbeddedShaders[];
extern const std::size_t kFxEmbeddedShaderCount;
extern const EmbeddedInclude kFxEmbeddedIncludes[];

namespace Fx {
// The source of a tag, mask and stage; null when the build has none.
const EmbeddedShader* FindFxShader(const char* tag, std::uint32_t mask, bool pixel);
} // namespace Fx
