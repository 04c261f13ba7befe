#include "tools/datakit/SystemTextWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

Bytes SystemTextFile(const std::vector<TextTableRows>& tables, int tableCount) {
    ByteWriter section;
    section.Zeros(4 * static_cast<std::size_t>(5 + tableCount));
    for (int k = 0; k < tableCount && k < static_cast<int>(tables.size()); ++k) {
        const TextTableRows& rows = tables[static_cast<std::size_t>(k)];
        if (rows.empty()) {
            continue;
        }
        section.AlignTo(4);
        const std::size_t start = section.Size();
        section.PatchU32(4 * static_cast<std::size_t>(5 + k), static_cast<std::uint32_t>(start));
        std::size_t text = 12 * rows.size();
        for (const std::string& row : rows) {
            section.U32(0);
            section.U32(0);
            section.U32(static_cast<std::uint32_t>(text));
            text += row.size() + 1;
        }
        for (const std::string& row : rows) {
            section.CString(row);
        }
    }
    BinBlockWriter block;
    block.AddSection(0, section.Take());
    return block.Build();
}

} // namespace datakit
