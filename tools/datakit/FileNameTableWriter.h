#pragma once
// Writes the file-name table "GameData/Fnames/filename.bin": an 8-byte header with the data version,
// one 8-byte record per file id (name offset, type code, group, parameter), then the names.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datakit {

struct FileNameEntry {
    std::string name; // relative to GameData/, with the "Revision"/"Localize"/"Common" markers as wanted
    std::uint8_t type = 0;    // 0 marks a multi-section block
    std::uint8_t group = 255; // 255: none
    std::int16_t param = 0;
};

class FileNameTableWriter {
public:
    // The game's table has this many records; ids without an entry get an empty name.
    static constexpr std::int32_t kDefaultRecordCount = 16427;

    void SetDataVersion(std::int16_t high, std::int16_t low) {
        m_versionHigh = high;
        m_versionLow = low;
    }
    void SetRecordCount(std::int32_t count) { m_recordCount = count; }

    // Replaces any entry the id had. Ids outside 0..record count-1 are refused.
    bool Add(std::int32_t id, FileNameEntry entry);

    std::vector<std::uint8_t> Build() const;
    bool WriteFile(const std::filesystem::path& path) const;

private:
    std::int16_t m_versionHigh = 0;
    std::int16_t m_versionLow = 0;
    std::int32_t m_recordCount = kDefaultRecordCount;
    std::map<std::int32_t, FileNameEntry> m_entries;
};

} // namespace datakit
