#pragma once
// The memory regions and the resource layer's blocks, small, for tests that build files on the engine's
// device; BuildFile reads bytes into the cache and builds the record as the deploy thread does.

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

class ResourceBlocks {
public:
    explicit ResourceBlocks(FileId file) : m_file(file) {
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        m_ready = CResManager::MakeBuffer(1 << 20);
    }
    ~ResourceBlocks() {
        CResManager::FreeData(m_file);
        CResManager::Exit();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
    }
    ResourceBlocks(const ResourceBlocks&) = delete;
    ResourceBlocks& operator=(const ResourceBlocks&) = delete;

    bool Ready() const { return m_ready; }

    void BuildFile(const std::vector<std::uint8_t>& bytes) const { BuildFile(m_file, bytes); }
    // Another file beside the first; the caller frees it (CResManager::FreeData) before this goes.
    static void BuildFile(FileId file, const std::vector<std::uint8_t>& bytes) {
        void* cache = CResManager::AllocWorkBuffer(file, static_cast<std::uint32_t>(bytes.size()), -1, 0, 0);
        ASSERT_NE(cache, nullptr);
        std::memcpy(cache, bytes.data(), bytes.size());
        CResManager::LoadEnd(file);
        CResManager::RegisterData(file);
        ASSERT_TRUE(CResManager::IsBuilt(file));
    }

private:
    FileId m_file;
    bool m_ready = false;
};
