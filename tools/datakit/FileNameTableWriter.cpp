/*
 * Collects entries by file id and turns them into the table's bytes. Build lays down blank
 * records, points them all at one empty name, then appends the real names and patches their
 * records.
 */
#include "tools/datakit/FileNameTableWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

bool FileNameTableWriter::Add(std::int32_t id, FileNameEntry entry) {
    // Build does not check ids again, so the record count must be set before entries are added.
    if (id < 0 || id >= m_recordCount) {
        return false;
    }
    m_entries[id] = std::move(entry);
    return true;
}

std::vector<std::uint8_t> FileNameTableWriter::Build() const {
    ByteWriter out;
    out.I16(m_versionHigh);
    out.I16(m_versionLow);
    out.U32(0);

    const std::size_t recordsStart = out.Size();
    const std::size_t count = static_cast<std::size_t>(m_recordCount);
    // Reserved now because name offsets are known later; record 3 sits at 8 + 3 * 8 = 32.
    out.Zeros(count * 8);

    // Names follow the records; ids without an entry share one empty name.
    const auto emptyName = static_cast<std::uint32_t>(out.Size());
    out.U8(0);
    for (std::size_t id = 0; id < count; ++id) {
        const std::size_t record = recordsStart + id * 8;
        out.PatchU32(record, emptyName);
        out.PatchU32(record + 4, 0x0000FF00u); // type 0, group none, parameter 0
    }
    for (const auto& [id, entry] : m_entries) {
        const std::size_t record = recordsStart + static_cast<std::size_t>(id) * 8;
        out.PatchU32(record, static_cast<std::uint32_t>(out.Size()));
        out.CString(entry.name);
        // Type 2, group 255 and param 5 pack to 0x0005FF02.
        const std::uint32_t packed = entry.type | (static_cast<std::uint32_t>(entry.group) << 8) |
                                     (static_cast<std::uint32_t>(static_cast<std::uint16_t>(entry.param)) << 16);
        out.PatchU32(record + 4, packed);
    }
    return out.Take();
}

bool FileNameTableWriter::WriteFile(const std::filesystem::path& path) const {
    return WriteFileBytes(path, Build());
}

} // namespace datakit
