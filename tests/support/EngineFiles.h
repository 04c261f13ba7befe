#pragma once
// A fixture for GPU tests over loaded files: the engine started headless with the app's materials, and a
// data folder of files the test names, loaded through the real loader and freed after the test.
#include "AppMaterial/AppMaterial.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/sampledata/SampleCharacter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EngineFiles : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        AppMaterial::Setup();
        m_folder = std::make_unique<restest::DataFolder>();
        m_resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_resources->Ready());
    }
    void TearDown() override {
        for (const FileId id : m_files) {
            CResManager::FreeData(id);
        }
        m_resources.reset();
        m_folder.reset();
        AppMaterial::Cleanup();
        EngineStart::TearDown();
    }
    // Names the files in the folder's table; nothing is loaded yet.
    void AddFiles(const std::vector<sampledata::SampleFileBytes>& files) {
        for (const sampledata::SampleFileBytes& file : files) {
            AddFile(file.id, "f" + std::to_string(file.id) + ".bin", file.bytes);
        }
        ASSERT_TRUE(m_folder->InstallTable());
    }
    // One file under `name`, freed after the test; the caller installs the table.
    void AddFile(FileId id, const std::string& name, const std::vector<std::uint8_t>& bytes) {
        m_folder->AddFile(id, name, bytes);
        m_files.push_back(id);
    }
    void LoadFiles() {
        for (const FileId id : m_files) {
            CLoadManager::RequestLoad(id, 6);
        }
        ASSERT_TRUE(restest::WaitLoadEnd());
    }

    std::unique_ptr<restest::DataFolder> m_folder;
    std::unique_ptr<restest::ResourceEnvironment> m_resources;
    std::vector<FileId> m_files;
};
