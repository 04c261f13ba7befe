#pragma once
// A generated data folder for the resource-layer tests: files written with the data kit into a fresh
// temporary folder, a file-name table naming them, and the kit's file system pointed at the folder.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/File/FileNameInfo.h"
#include "Engine/File/ResManager.h"
#include "platform/kit/FileSystem.h"
#include "tools/datakit/FileNameTableWriter.h"

namespace restest {

using Bytes = std::vector<std::uint8_t>;

class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Names the file in the table and writes it at GameData/<name> (plain names only).
    void AddFile(FileId id, const std::string& name, const Bytes& bytes, std::uint8_t type = 0);
    // Names a language-dependent file ("Localize" + name) and writes one copy per language folder given
    // (GameData/Localize/<folder>/<name>; a shared "Common/..." name takes the folder "").
    void AddLocalizedFile(FileId id, const std::string& name,
                          const std::vector<std::pair<std::string, Bytes>>& copies, std::uint8_t type = 0);
    // Names a file in the table without writing it.
    void AddMissing(FileId id, const std::string& name, std::uint8_t type = 0);
    // Writes the table and hands it to CFileNameInfo; false when the table was refused.
    bool InstallTable();

    const std::filesystem::path& Root() const { return m_root; }
    platform::kit::ScopedFsScript& Script() { return *m_script; }
    std::string PathOf(const std::string& name) const { return "GameData/" + name; }

private:
    std::filesystem::path m_root;
    datakit::FileNameTableWriter m_table;
    std::unique_ptr<platform::kit::ScopedFsScript> m_script;
};

// Hands a table image to CFileNameInfo in a block of its own; false when the table was refused.
bool InstallFileNameTable(const Bytes& bytes);

// Bytes of `size` with a recognisable pattern.
Bytes Pattern(std::size_t size, std::uint8_t seed);

// A test object kind, registered for block kind 1 (models): each object keeps a copy of its entry in its
// CPU share and takes one GPU step.
struct TestObject {
    std::uint32_t m_magic;
    std::uint32_t m_size;
    std::uint8_t* m_cpu;
    std::uint8_t* m_gpu;
    std::int32_t m_file; // the building file the builder saw
};
constexpr std::uint32_t kTestObjectMagic = 0x4A424F54;
extern std::atomic<std::int32_t> g_destroyedObjects;
void RegisterTestBuilder(std::int32_t kind);

// Polls IsLoadEnd as a scene does, once per "frame", at most `frames` times.
bool WaitLoadEnd(std::int32_t frames = 3000);

// The resource manager and load manager for one test, over a data folder.
class ResourceEnvironment {
public:
    explicit ResourceEnvironment(std::uint64_t cacheSize = 64ull << 20);
    ~ResourceEnvironment();
    ResourceEnvironment(const ResourceEnvironment&) = delete;
    ResourceEnvironment& operator=(const ResourceEnvironment&) = delete;
    bool Ready() const { return m_ready; }

private:
    bool m_ready = false;
};

} // namespace restest
