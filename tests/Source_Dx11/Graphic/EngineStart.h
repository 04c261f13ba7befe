#pragma once
// A fixture that starts the engine headless (window, device, screen targets) and stops it after the
// test, with the window object's settings reset around it.

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/WindowMessage.h"
#include "tests/Source_Dx11/Graphic/WindowObjectReset.h"
#include "tests/support/ScopedEnvironment.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class EngineStart : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_sdl.Ok());
        ResetWindowObject();
        platform::window::ClearWindowMessages();
    }
    void TearDown() override {
        Vyxlib::ExitSystem();
        SetQuitConfirmText(nullptr);
        SetWindowProcHooks({});
        platform::window::ClearWindowMessages();
        ResetWindowObject();
    }

    // The engine's tests check the full tier's pixels whatever the machine's driver calls for; the
    // tier is forced before the start, which sizes some targets by it.
    static void Start(std::int32_t mode, std::int32_t size) {
        SetScreenModeValue(mode);
        SetResolutionIndex(size);
        const valkor::test::ScopedEnv fullTier("VALKOR_RENDER_TIER", "full");
        ASSERT_TRUE(Vyxlib::InitSystem());
    }

    // Runs the message loop until the queue is empty; true when the quit message came.
    static bool Pump() {
        bool quit = false;
        platform::window::WindowMessage message;
        while (platform::window::PeekWindowMessage(message)) {
            if (message.message == platform::window::kMessageQuit) {
                quit = true;
                continue;
            }
            platform::window::DispatchWindowMessage(message);
        }
        return quit;
    }

    // A square RGBA8 texture to draw into and read back.
    static std::shared_ptr<platform::gpu::Texture2D> MakeColorTexture(std::uint32_t size) {
        namespace gpu = platform::gpu;
        gpu::Texture2DDesc desc;
        desc.width = desc.height = size;
        desc.format = gpu::Format::kR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
        return GetDeviceObject()->m_Device->CreateTexture2D(desc);
    }

    // The RGBA8 pixels of a colour texture, rows top first.
    static std::vector<std::uint8_t> ReadPixels(platform::gpu::Texture2D& texture) {
        namespace gpu = platform::gpu;
        DeviceDx11* device = GetDeviceObject();
        gpu::Texture2DDesc desc = texture.Desc();
        desc.usage = gpu::Usage::kStaging;
        desc.bindFlags = 0;
        desc.cpuAccessFlags = gpu::kCpuAccessRead;
        auto staging = device->m_Device->CreateTexture2D(desc);
        std::vector<std::uint8_t> pixels(std::size_t{desc.width} * desc.height * 4);
        if (!staging) {
            ADD_FAILURE() << "no staging texture";
            return pixels;
        }
        gpu::DeviceContext& context = *device->m_ImmediateContext;
        context.CopyResource(staging.get(), &texture);
        gpu::MappedSubresource mapped;
        if (!context.Map(staging.get(), 0, gpu::MapType::kRead, &mapped)) {
            ADD_FAILURE() << "map failed";
            return pixels;
        }
        for (std::uint32_t row = 0; row < desc.height; ++row) {
            const auto* source =
                static_cast<const std::uint8_t*>(mapped.data) + std::size_t{row} * mapped.rowPitch;
            std::copy(source, source + desc.width * 4, pixels.begin() + std::ptrdiff_t(row) * desc.width * 4);
        }
        context.Unmap(staging.get(), 0);
        return pixels;
    }

    static void ExpectEveryPixel(const std::vector<std::uint8_t>& pixels, int r, int g, int b, int a) {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            ASSERT_NEAR(pixels[i + 0], r, 1) << "pixel " << i / 4;
            ASSERT_NEAR(pixels[i + 1], g, 1) << "pixel " << i / 4;
            ASSERT_NEAR(pixels[i + 2], b, 1) << "pixel " << i / 4;
            ASSERT_NEAR(pixels[i + 3], a, 1) << "pixel " << i / 4;
        }
    }

    platform::window::SdlSystem m_sdl;
};
