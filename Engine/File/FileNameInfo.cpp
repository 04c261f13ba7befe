/*
 * Looks up file names and attributes in a loaded binary table and turns names into paths for the
 * current language. SetTable checks every name once, and the lookups rely on that afterwards.
 * Language and missing mask are atomics, but the table is not, so it has to be set before other
 * threads read it and must outlive their use of returned names.
 */
#include "Engine/File/FileNameInfo.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "platform/os/DebugLog.h"

#include <atomic>
#include <iterator>
#include <cstring>

namespace {

struct TableState {
    const std::uint8_t* bytes = nullptr;
    // The same memory as bytes, kept non-const because Exit has to free it.
    void* block = nullptr;
    std::uint32_t size = 0;
};

TableState g_table;
std::atomic<std::int32_t> g_language{0};
std::atomic<std::uint32_t> g_missingLanguages{0};

// Put together byte by byte, so the table is read as little-endian and needs no alignment.
std::uint32_t ReadU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int16_t ReadI16(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

// After an 8-byte header come 8-byte records: name offset, type at byte 4, group at byte 5 and
// parameter at bytes 6 and 7. File 3 starts at byte 32. Without a table or for an id out of range
// the result is null.
const std::uint8_t* Record(FileId id) {
    if (g_table.bytes == nullptr || id < 0 || id >= CFileNameInfo::kRecordCount) {
        return nullptr;
    }
    return g_table.bytes + 8 + 8 * static_cast<std::uint32_t>(id);
}

// Appends text to the buffer, never past size - 1, keeping it terminated.
class PathBuilder {
public:
    PathBuilder(char* buffer, std::uint32_t size) : m_buffer(buffer), m_size(size) {
        if (m_size > 0) {
            m_buffer[0] = '\0';
        }
    }
    void Append(const char* text) {
        // One byte is held back for the terminator: with a size of 8, "GameData/" becomes
        // "GameDat". A size of 0 writes nothing.
        while (*text != '\0' && m_length + 1 < m_size) {
            m_buffer[m_length++] = *text++;
        }
        if (m_size > 0) {
            m_buffer[m_length] = '\0';
        }
    }

private:
    char* m_buffer;
    std::uint32_t m_size;
    std::uint32_t m_length = 0;
};

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const char* SkipRevision(const char* name) {
    return StartsWith(name, "Revision") ? name + 8 : name;
}

// Drops a leading "Revision" and resolves a leading "Localize". In language 1, "Localizex.bin"
// becomes "GameData/Localize/FR/x.bin" and "LocalizeCommonx.bin" becomes
// "GameData/Localize/Common/x.bin". An unknown id leaves only the prefix.
char* BuildPath(FileId id, const char* prefix, char* buffer, std::uint32_t size) {
    if (buffer == nullptr) {
        return buffer;
    }
    PathBuilder path(buffer, size);
    path.Append(prefix);
    const char* name = SkipRevision(CFileNameInfo::GetFileName(id));
    if (!StartsWith(name, "Localize")) {
        path.Append(name);
        return buffer;
    }
    name += 8;
    const char* folder = CFileNameInfo::GetLanguageFolder(CFileNameInfo::GetLanguage());
    // Shared files live in Localize/Common/ for every language, including one without a folder of its own.
    if (StartsWith(name, "Common")) {
        path.Append("Localize/Common/");
        path.Append(name + 6);
        return buffer;
    }
    // Without a folder for the language, the rest of the name follows the prefix directly.
    if (folder != nullptr) {
        path.Append("Localize/");
        path.Append(folder);
        path.Append("/");
    }
    path.Append(name);
    return buffer;
}

} // namespace

// Accepts the table only if all records fit and each name ends inside it; on failure the previous
// table stays in use. An accepted block belongs to this class and must come from the resource
// region, where Exit frees it.
bool CFileNameInfo::SetTable(void* table, std::uint32_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(table);
    const std::uint64_t recordsEnd = 8 + 8ull * kRecordCount;
    if (bytes == nullptr || size < recordsEnd) {
        platform::os::DebugPrint("CFileNameInfo::SetTable: table of %u bytes is smaller than its records\n",
                                 size);
        return false;
    }
    for (std::uint32_t id = 0; id < static_cast<std::uint32_t>(kRecordCount); ++id) {
        const std::uint32_t offset = ReadU32(bytes + 8 + 8 * id);
        if (offset >= size || std::memchr(bytes + offset, '\0', size - offset) == nullptr) {
            platform::os::DebugPrint(
                "CFileNameInfo::SetTable: name of file %u at 0x%x is outside the table\n", id, offset);
            return false;
        }
    }
    g_table = {bytes, table, size};
    return true;
}

bool CFileNameInfo::HasTable() {
    return g_table.bytes != nullptr;
}

// Returns an empty string, never null, for an unknown id. The pointer leads into the table and is
// valid only until Exit.
const char* CFileNameInfo::GetFileName(FileId id) {
    const std::uint8_t* record = Record(id);
    return record == nullptr ? "" : reinterpret_cast<const char*>(g_table.bytes + ReadU32(record));
}

char* CFileNameInfo::GetFilePath(FileId id, char* buffer, std::uint32_t size) {
    return BuildPath(id, "GameData/", buffer, size);
}

char* CFileNameInfo::GetRelativePath(FileId id, char* buffer, std::uint32_t size) {
    return BuildPath(id, "/", buffer, size);
}

// Makes the same prefix tests as BuildPath, so -1 means that the path is the same in every
// language.
std::int32_t CFileNameInfo::GetPathLanguage(FileId id) {
    const char* name = SkipRevision(GetFileName(id));
    if (!StartsWith(name, "Localize") || StartsWith(name + 8, "Common")) {
        return -1;
    }
    return GetLanguage();
}

std::uint8_t CFileNameInfo::GetFileType(FileId id) {
    const std::uint8_t* record = Record(id);
    return record == nullptr ? 0 : record[4];
}

std::int32_t CFileNameInfo::GetFileGroup(FileId id) {
    const std::uint8_t* record = Record(id);
    // A stored 255 stands for no group.
    return record == nullptr || record[5] == 255 ? -1 : record[5];
}

std::int32_t CFileNameInfo::GetFileParam(FileId id) {
    const std::uint8_t* record = Record(id);
    return record == nullptr ? 0 : ReadI16(record + 6);
}

std::uint32_t CFileNameInfo::GetDataVersion() {
    if (g_table.bytes == nullptr) {
        return 0;
    }
    const auto high = static_cast<std::uint32_t>(static_cast<std::int32_t>(ReadI16(g_table.bytes)));
    const auto low = static_cast<std::uint32_t>(static_cast<std::int32_t>(ReadI16(g_table.bytes + 2)));
    // The first header word is the upper half: words 1 and 2 give 65538.
    return (high << 16) | low;
}

void CFileNameInfo::Exit() {
    MemoryCtrl::Free(MemoryRegion::kResourceCpu, g_table.block);
    g_table = {};
}

// Falls back to language 0 if the chosen one is marked missing: with a mask of 4, language 2
// becomes 0. The limit of 32 keeps the shift within the mask.
void CFileNameInfo::SetLanguage(std::int32_t language) {
    const std::uint32_t missing = g_missingLanguages.load(std::memory_order_relaxed);
    if (language > 0 && language < 32 && (missing >> language & 1u) != 0) {
        language = 0;
    }
    g_language.store(language, std::memory_order_relaxed);
}

void CFileNameInfo::SetMissingLanguages(std::uint32_t mask) {
    // Bit 0 is cleared because language 0 is the fallback. The current language is not checked
    // again, so the mask has to be set before SetLanguage.
    g_missingLanguages.store(mask & ~1u, std::memory_order_relaxed);
}

std::int32_t CFileNameInfo::GetLanguage() {
    return g_language.load(std::memory_order_relaxed);
}

const char* CFileNameInfo::GetLanguageFolder(std::int32_t language) {
    static constexpr const char* kFolders[] = {"EN", "FR", "KO", "CH", "CH2"};
    return language >= 0 && language < static_cast<std::int32_t>(std::size(kFolders)) ? kFolders[language]
                                                                                      : nullptr;
}
