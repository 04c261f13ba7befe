/*
 * Builds the world a resource test runs in: real files in a temporary folder, a table that names
 * them, and running resource and load managers. A test fills a DataFolder, installs its table and
 * then requests files, while ResourceEnvironment starts the managers and shuts them down. The
 * builder registered here makes objects that record what they were built from, and a shared
 * counter tells how many of them were destroyed. The memory regions must be up first, because
 * table blocks come from them.
 */
#include "tests/Engine/File/ResourceTestData.h"

#include "Engine/File/LoadManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/datakit/ByteWriter.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace restest {
namespace {

// The memory regions, started once for every test of the executable as the top controller does.
class MemoryEnvironment : public testing::Environment {
public:
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
    }
    void TearDown() override {
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
};

// Only the initializer matters: it registers the environment before main runs. GoogleTest owns the
// object and deletes it.
[[maybe_unused]] testing::Environment* const g_memory =
    testing::AddGlobalTestEnvironment(new MemoryEnvironment);

} // namespace

std::atomic<std::int32_t> g_destroyedObjects{0};

DataFolder::DataFolder() {
    // The counter separates folders within one process, the random number those of processes
    // running at once.
    static std::atomic<int> counter{0};
    m_root =
        std::filesystem::temp_directory_path() /
        ("valkor_res_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter.fetch_add(1)));
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root / "GameData");
    m_script = std::make_unique<platform::kit::ScopedFsScript>(m_root);
}

DataFolder::~DataFolder() {
    // The file system stops pointing at the folder before the folder goes. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    m_script.reset();
    std::error_code code;
    std::filesystem::remove_all(m_root, code);
}

void DataFolder::AddFile(FileId id, const std::string& name, const Bytes& bytes, std::uint8_t type) {
    m_table.Add(id, {name, type, 255, 0});
    datakit::WriteFileBytes(m_root / "GameData" / name, bytes);
}

void DataFolder::AddLocalizedFile(FileId id, const std::string& name,
                                  const std::vector<std::pair<std::string, Bytes>>& copies, std::uint8_t type) {
    m_table.Add(id, {"Localize" + name, type, 255, 0});
    for (const auto& [folder, bytes] : copies) {
        datakit::WriteFileBytes(m_root / "GameData/Localize" / folder / name, bytes);
    }
}

void DataFolder::AddMissing(FileId id, const std::string& name, std::uint8_t type) {
    m_table.Add(id, {name, type, 255, 0});
}

bool DataFolder::InstallTable() {
    const Bytes bytes = m_table.Build();
    datakit::WriteFileBytes(m_root / "GameData/Fnames/filename.bin", bytes);
    return InstallFileNameTable(bytes);
}

// The block is freed here only on refusal; after success it stays allocated for the installed
// table.
bool InstallFileNameTable(const Bytes& bytes) {
    void* block = MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    if (!CFileNameInfo::SetTable(block, static_cast<std::uint32_t>(bytes.size()))) {
        MemoryCtrl::Free(MemoryRegion::kResourceCpu, block);
        return false;
    }
    return true;
}

Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // i * 7 alone repeats every 256 bytes; i >> 8 shifts each further page by one. With seed
        // 1, byte 0 is 1 and byte 256 is 2, so data copied from the wrong page shows.
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    }
    return bytes;
}

void RegisterTestBuilder(std::int32_t kind) {
    CResBuilder builder;
    builder.m_objectSize = sizeof(TestObject);
    builder.m_init = [](void* object) { std::memset(object, 0, sizeof(TestObject)); };
    // The CPU share equals the entry size, which is what lets m_construct copy the whole entry
    // into it.
    builder.m_calcSize = [](const void*, std::uint32_t size, std::uint64_t* cpu, std::uint64_t* gpu) {
        *cpu = size;
        *gpu = 1;
    };
    builder.m_construct = [](void* object, void* data, std::uint32_t size, void* cpu, void* gpu) {
        auto* test = static_cast<TestObject*>(object);
        test->m_magic = kTestObjectMagic;
        test->m_size = size;
        test->m_cpu = static_cast<std::uint8_t*>(cpu);
        test->m_gpu = static_cast<std::uint8_t*>(gpu);
        test->m_file = CResManager::GetBuildingFile();
        if (size > 0) {
            std::memcpy(cpu, data, size);
        }
    };
    builder.m_destruct = [](void* object) {
        auto* test = static_cast<TestObject*>(object);
        // Clearing the magic afterwards means a second destruction, or one of an object that was
        // only zeroed by m_init, is not counted.
        if (test->m_magic == kTestObjectMagic) {
            g_destroyedObjects.fetch_add(1);
        }
        test->m_magic = 0;
    };
    CResManager::RegisterBuilder(kind, builder);
}

bool WaitLoadEnd(std::int32_t frames) {
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        if (CLoadManager::IsLoadEnd()) {
            return true;
        }
    }
    return false;
}

ResourceEnvironment::ResourceEnvironment(std::uint64_t cacheSize) {
    // Init is skipped when the buffer could not be made; tests must check Ready().
    m_ready = CResManager::MakeBuffer(cacheSize) && CLoadManager::Init();
}

ResourceEnvironment::~ResourceEnvironment() {
    // Requests are cancelled and loading stops before the resources and the name table it works
    // with are torn down.
    CLoadManager::CancelRequest();
    CLoadManager::Exit();
    CResManager::Exit();
    CFileNameInfo::Exit();
    for (std::int32_t kind = 1; kind <= 8; ++kind) {
        CResManager::UnregisterBuilder(kind);
    }
}

} // namespace restest
