/*
 * Builds the drawing state a shadow test needs in SetUp and takes it down in the reverse order, so
 * the device outlives what was made on it. A derived fixture calls this SetUp before its own work
 * and this TearDown after releasing its own resources. ReadFloats copies a texture into a staging
 * one the CPU can map and returns its texels tightly packed.
 */
#pragma once
// The engine started headless with render states, shader constants and the shadow scene's shaders,
// a unit box for casters, and float read-back of shadow maps.

#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "tests/GameRender/ShadowScene.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <cstring>
#include <vector>

class ShadowDraw : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        platform::gpu::Device& device = *GetDeviceObject()->m_Device;
        ASSERT_TRUE(Vyxlib::InitRenderStates(device));
        InitShaderParams(device);
        ASSERT_TRUE(shadow_scene::RegisterShaders(device));
        Vyxlib::ResetRenderSettings();
        Vyxlib::SetCullMode(0);
        m_Box = shadow_scene::MakeVertexBuffer(device, shadow_scene::UnitBox(), shadow_scene::kCasterVariant);
        ASSERT_TRUE(m_Box);
    }
    void TearDown() override {
        m_Box.reset();
        ReleaseShaders();
        ExitShaderParams();
        Vyxlib::ReleaseRenderStates();
        EngineStart::TearDown();
    }

    // Float texels (four channels, or two for R32G32), rows top first.
    static std::vector<float> ReadFloats(platform::gpu::Texture2D& texture) {
        namespace gpu = platform::gpu;
        gpu::Texture2DDesc desc = texture.Desc();
        // A float has four bytes: a row of 16 texels in 256 bytes gives 256 / 64 = 4 channels, one
        // in 128 bytes gives 2.
        const std::size_t channels = gpu::RowPitch(desc.format, desc.width) / (std::size_t{desc.width} * 4);
        desc.usage = gpu::Usage::kStaging;
        desc.bindFlags = 0;
        desc.cpuAccessFlags = gpu::kCpuAccessRead;
        gpu::Device& device = *GetDeviceObject()->m_Device;
        auto staging = device.CreateTexture2D(desc);
        std::vector<float> texels(std::size_t{desc.width} * desc.height * channels);
        gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
        context.CopyResource(staging.get(), &texture);
        gpu::MappedSubresource mapped;
        if (!context.Map(staging.get(), 0, gpu::MapType::kRead, &mapped)) {
            ADD_FAILURE() << "map failed";
            // The vector already has its full size and holds zeros, so a caller can still index it
            // after the failed map.
            return texels;
        }
        // Rows are copied one by one because the mapped row pitch can be larger than the texel
        // bytes of a row.
        for (std::uint32_t row = 0; row < desc.height; ++row) {
            std::memcpy(&texels[std::size_t{row} * desc.width * channels],
                        static_cast<const std::uint8_t*>(mapped.data) + std::size_t{row} * mapped.rowPitch,
                        std::size_t{desc.width} * channels * sizeof(float));
        }
        context.Unmap(staging.get(), 0);
        return texels;
    }

    std::shared_ptr<platform::gpu::Buffer> m_Box;
};
