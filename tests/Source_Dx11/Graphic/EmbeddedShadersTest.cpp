// Every shader source the build embeds compiles on the device: a source is otherwise only compiled
// when its pass first registers, and a broken one would draw with whatever was bound.
#include "Source_Dx11/Graphic/Shader/EmbeddedShaders.h"
#include "tests/platform/gpu/GpuFixture.h"

#include <cstring>
#include <string>

namespace platform::gpu::testing {
namespace {

using EmbeddedShadersTest = GpuTest;

TEST_F(EmbeddedShadersTest, everyEmbeddedSourceCompiles) {
    ASSERT_GT(kEmbeddedShaderCount, 0u);
    std::string failed;
    for (std::size_t i = 0; i < kEmbeddedShaderCount; ++i) {
        const EmbeddedShader& shader = kEmbeddedShaders[i];
        const std::size_t size = std::strlen(shader.m_Source);
        const bool ok = shader.m_Pixel ? Dev().CreatePixelShader(shader.m_Source, size) != nullptr
                                       : Dev().CreateVertexShader(shader.m_Source, size) != nullptr;
        if (!ok) {
            failed += std::string(shader.m_Tag, 4) + "_" + std::to_string(shader.m_Variant) +
                      (shader.m_Pixel ? ".ps " : ".vs ");
        }
    }
    EXPECT_EQ(failed, "");
}

} // namespace
} // namespace platform::gpu::testing
