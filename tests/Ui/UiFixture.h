#pragma once
// The engine started headless with small memory regions and the resource layer, and small generated UI
// files built into it as the deploy thread builds them: a model pack and a layout file.

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstring>
#include <gtest/gtest.h>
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
        void* cache = CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(bytes.size()), -1, 0, 0);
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
