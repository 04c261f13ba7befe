#pragma once
// The engine started headless with small memory regions and the resource layer, and small generated UI
// files built into it as the deploy thread builds them: a model pack and a layout file.

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Ui/UiBase.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class UiFixture : public EngineStart {
protected:
    static constexpr FileId kPack = 9250;
    static constexpr FileId kLayouts = 14352;

    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // The common UI's packs together need the whole resource region.
        MemoryCtrl::Init();
        ASSERT_TRUE(CResManager::MakeBuffer(8 << 20));
    }
    void TearDown() override {
        for (const FileId id : m_files) {
            CResManager::FreeData(id);
        }
        CResManager::Exit();
        MemoryCtrl::Exit();
        EngineStart::TearDown();
    }

    void Build(FileId id, const std::vector<std::uint8_t>& bytes) {
        // Category 0, where the boot puts the resident UI files: region 0 alone cannot hold them all.
        void* cache = CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(bytes.size()), 0, 0, 0);
        ASSERT_NE(cache, nullptr);
        std::memcpy(cache, bytes.data(), bytes.size());
        CResManager::LoadEnd(id);
        CResManager::RegisterData(id);
        ASSERT_TRUE(CResManager::IsBuilt(id));
        m_files.push_back(id);
    }
    void BuildUi(const std::vector<datakit::UiModelSpec>& models,
                 const std::vector<datakit::UiLayoutSpec>& layouts) {
        Build(kPack, datakit::UiModelPack(models));
        Build(kLayouts, datakit::RawBlock(datakit::UiLayoutData(layouts)));
    }

public:
    // A target the size of the layout screen over ten, which a draw of UI fills and which is read back:
    // what the render worker would put on screen at a tenth of the size.
    class ReadBackTarget {
    public:
        static constexpr std::uint32_t kWidth = 192, kHeight = 108;

        ReadBackTarget() {
            platform::gpu::Texture2DDesc desc;
            desc.width = kWidth;
            desc.height = kHeight;
            desc.format = platform::gpu::Format::kR8G8B8A8Unorm;
            desc.bindFlags = platform::gpu::kBindRenderTarget | platform::gpu::kBindShaderResource;
            m_target = ::GetDeviceObject()->m_Device->CreateTexture2D(desc);
            if (m_target) {
                m_view = ::GetDeviceObject()->m_Device->CreateRenderTargetView(m_target.get());
            }
        }
        bool Ok() const { return m_target && m_view; }

        // Clears to `clear`, runs `draw` with the render states reset, and reads the pixels back (RGBA rows).
        template <typename Draw> std::vector<std::uint8_t> Drawn(const float (&clear)[4], Draw&& draw) {
            platform::gpu::DeviceContext& context = *::GetDeviceObject()->m_ImmediateContext;
            platform::gpu::RenderTargetView* views[] = {m_view.get()};
            context.OMSetRenderTargets(1, views, nullptr);
            platform::gpu::Viewport viewport;
            viewport.width = static_cast<float>(kWidth);
            viewport.height = static_cast<float>(kHeight);
            context.RSSetViewports(1, &viewport);
            context.ClearRenderTargetView(m_view.get(), clear);
            Vyxlib::ResetRenderStates();
            Vyxlib::ForgetBoundRenderStates();
            draw();
            return EngineStart::ReadPixels(*m_target);
        }

        // An opened page's update and sync until it waits (at most `frames`), then its draw on black;
        // empty when it never waits.
        std::vector<std::uint8_t> DrawnOnceWaiting(CUiBase& page, int frames = 200) {
            for (int k = 0; k < frames && page.GetState() != kUiWaiting; ++k) {
                page.Update(1.0f);
                page.UpdateLayout();
            }
            if (page.GetState() != kUiWaiting) {
                return {};
            }
            page.UpdateLayout();
            const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            return Drawn(black, [&] { page.Draw(); });
        }

    private:
        std::shared_ptr<platform::gpu::Texture2D> m_target;
        std::shared_ptr<platform::gpu::RenderTargetView> m_view;
    };

protected:
    std::vector<FileId> m_files;
};

// A part with the standard tracks (open 0-10, wait 10-20, selected 20-30, decide 30-35, close 35-45).
inline datakit::UiPartSpec TrackedPart(const char* name, std::int32_t id) {
    return datakit::UiStandardPart(name, id, nullptr);
}

inline datakit::UiModelSpec QuadModel(const char* name,
                                      std::uint16_t frames = datakit::kUiStandardMotionFrames) {
    datakit::UiModelSpec model;
    model.name = name;
    model.objects = {{"panel", {0.0f, 0.0f}, {200.0f, 100.0f}},
                     {"panel_Icon_L", {80.0f, 0.0f}, {32.0f, 32.0f}}};
    model.joints = {{"text", {10.0f, 20.0f, 0.0f}}, {"joint_window_top", {0.0f, 0.0f, 0.0f}}};
    model.frames = frames;
    return model;
}

// An orthographic layout camera whose world origin is the screen centre, y up, one unit a pixel.
inline datakit::UiLayoutSpec ScreenLayout(std::vector<datakit::UiPartSpec> parts) {
    return datakit::UiScreenLayout(std::move(parts));
}
