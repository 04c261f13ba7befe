#pragma once
// The engine started headless at 640 x 360 with its shader constants and post effects, a render
// device around the immediate context, and a call trace that names the post-effect targets.

#include "Source_Dx11/Graphic/DepthOfField.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/TextureDx11.h"
#include "platform/gpu/Trace.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

class PostEffectFixture : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // The engine start made the shaders, render states, shader constants and post effects.
        ASSERT_TRUE(IsPostEffectsCreated());
        m_device.SetFrom(Vyxlib::CImmediateRenderDevice());
        SetViewportFull(&m_device);
    }
    void TearDown() override {
        Context().SetTrace(nullptr);
        ReleaseTextureImage(&m_source);
        EngineStart::TearDown();
    }

    static platform::gpu::DeviceContext& Context() { return *GetDeviceObject()->m_ImmediateContext; }

    // Every switch that makes a pass of its own off.
    static void AllSwitchesOff() {
        Vyxlib::GetRenderSettings().m_Switch =
            Vyxlib::PostEffectSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }

    void StartTrace() {
        m_trace.Clear();
        Context().SetTrace(&m_trace);
    }

    // For each draw, the name of the colour target bound at that time.
    std::vector<std::string> DrawTargets() const {
        std::map<std::string, std::string> names;
        const auto add = [&names](const char* name, Vyxlib::CColorRenderTarget* target) {
            if (target->m_Views.m_View) {
                names["#" + std::to_string(target->m_Views.m_View->Id())] = name;
            }
        };
        add("buffer0", GetPostEffectBufferAt(0));
        add("buffer1", GetPostEffectBufferAt(1));
        add("result", GetPostResultTarget());
        add("linear depth", GetLinearDepthTarget());
        add("previous frame", GetPreviousFrameTarget());
        add("back buffer", GetBackBufferTarget());
        add("dof blur", &GetDepthOfField().m_Blur.m_Target);
        add("dof target", &GetDepthOfField().m_Target);
        std::string bound = "none";
        std::vector<std::string> draws;
        for (const platform::gpu::TraceEntry& entry : m_trace.Entries()) {
            if (entry.call == "OMSetRenderTargets") {
                // "[#a, #b], depth": every colour target, joined by "+".
                const std::string list = entry.args.substr(1, entry.args.find(']') - 1);
                bound.clear();
                for (std::size_t at = 0; at <= list.size();) {
                    const std::size_t end = std::min(list.find(", ", at), list.size());
                    const std::string id = list.substr(at, end - at);
                    auto found = names.find(id);
                    bound += (bound.empty() ? "" : "+") + (found != names.end() ? found->second : id);
                    at = end + 2;
                }
            } else if (entry.call.rfind("Draw", 0) == 0) {
                draws.push_back(bound);
            }
        }
        return draws;
    }

    // The whole target as floats, every channel of its float format (four for R32G32B32A32_FLOAT).
    static std::vector<float> ReadFloats(platform::gpu::Texture2D& texture) {
        namespace gpu = platform::gpu;
        gpu::Texture2DDesc desc = texture.Desc();
        const std::size_t texelBytes = gpu::RowPitch(desc.format, desc.width) / desc.width;
        desc.usage = gpu::Usage::kStaging;
        desc.bindFlags = 0;
        desc.cpuAccessFlags = gpu::kCpuAccessRead;
        auto staging = GetDeviceObject()->m_Device->CreateTexture2D(desc);
        std::vector<float> values(std::size_t{desc.width} * desc.height * texelBytes / sizeof(float));
        gpu::MappedSubresource mapped;
        if (!staging || (Context().CopyResource(staging.get(), &texture),
                         !Context().Map(staging.get(), 0, gpu::MapType::kRead, &mapped))) {
            ADD_FAILURE() << "no readback";
            return values;
        }
        for (std::uint32_t row = 0; row < desc.height; ++row) {
            std::memcpy(values.data() + std::size_t{row} * desc.width * texelBytes / sizeof(float),
                        static_cast<const std::uint8_t*>(mapped.data) + std::size_t{row} * mapped.rowPitch,
                        std::size_t{desc.width} * texelBytes);
        }
        Context().Unmap(staging.get(), 0);
        return values;
    }

    // A texture record over a new float texture holding the given RGBA texels.
    Vyxlib::sTextureImage& MakeSource(std::uint32_t width, std::uint32_t height,
                                      const std::vector<float>& rgba) {
        return MakeFloatTexture(m_source, width, height, rgba);
    }
    // The same into a record the caller owns (released first; the caller releases it at the end).
    static Vyxlib::sTextureImage& MakeFloatTexture(Vyxlib::sTextureImage& image, std::uint32_t width,
                                                   std::uint32_t height, const std::vector<float>& rgba) {
        namespace gpu = platform::gpu;
        gpu::Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = gpu::Format::kR32G32B32A32Float;
        desc.bindFlags = gpu::kBindShaderResource;
        const gpu::SubresourceData data{rgba.data(), width * 16};
        ReleaseTextureImage(&image);
        image.m_Texture = GetDeviceObject()->m_Device->CreateTexture2D(desc, &data);
        EXPECT_NE(image.m_Texture, nullptr);
        image.m_View = GetDeviceObject()->m_Device->CreateShaderResourceView(image.m_Texture.get());
        image.m_Width = width;
        image.m_Height = height;
        return image;
    }

    // A float target of the given size.
    Vyxlib::CColorRenderTarget& MakeFloatTarget(Vyxlib::CColorRenderTarget& target, std::uint32_t width,
                                                std::uint32_t height) {
        target.Init();
        target.SetSize(width, height, 0);
        target.m_Format = platform::gpu::Format::kR32G32B32A32Float;
        EXPECT_EQ(target.Create(), 0);
        return target;
    }

    Vyxlib::CDeferredRenderDevice m_device{nullptr};
    platform::gpu::CallTrace m_trace;
    Vyxlib::sTextureImage m_source;
};
