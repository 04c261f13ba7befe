#include "Source_Dx11/Graphic/ShaderParams.h"

std::uint32_t ShaderDirtyWord = 0;

namespace {

std::array<float, 4> m_ScreenSize = {};

} // namespace

void SetShaderDirty(std::uint32_t group) {
    ShaderDirtyWord |= 1u << group;
}

void SetScreenSizeParam(float width, float height) {
    m_ScreenSize = {width, height, 1.0f / width, 1.0f / height};
    SetShaderDirty(kShaderGroupShadow);
}

std::array<float, 4> GetScreenSizeParam() {
    return m_ScreenSize;
}
