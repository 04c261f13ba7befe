/*
 * Finds an embedded effect shader by scanning the generated table for an equal mask and stage and
 * the same four tag characters.
 */
#include "fx/Shader/FxShaders.h"

#include <cstring>

namespace Fx {

const EmbeddedShader* FindFxShader(const char* tag, std::uint32_t mask, bool pixel) {
    for (std::size_t i = 0; i < kFxEmbeddedShaderCount; ++i) {
        const EmbeddedShader& shader = kFxEmbeddedShaders[i];
        if (shader.m_Variant == mask && shader.m_Pixel == pixel && std::strncmp(shader.m_Tag, tag, 4) == 0) {
            return &shader;
        }
    }
    return nullptr;
}

} // namespace Fx
