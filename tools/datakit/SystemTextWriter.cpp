/*
 * Builds a text file from the inside out: each table serialises its own texts, then the file
 * writer collects the tables into a list that becomes section 0 of a block. A table slot holds a
 * writer, given bytes or neither; the later of Table and SetTableBytes on a slot decides what
 * Build writes for it.
 */
#include "tools/datakit/SystemTextWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <map>
#include <stdexcept>

namespace datakit {
namespace {

constexpr std::size_t kEntryBytes = 12;

} // namespace

void SystemTextTableWriter::Set(int n, std::string text) {
    if (n < 0) {
        throw std::out_of_range("SystemTextTableWriter::Set: negative text number");
    }
    if (static_cast<std::size_t>(n) >= m_texts.size()) {
        // Setting text 5 in an empty table makes six entries, 0 to 4 empty.
        m_texts.resize(static_cast<std::size_t>(n) + 1);
    }
    m_texts[static_cast<std::size_t>(n)] = std::move(text);
}

Bytes SystemTextTableWriter::Build() const {
    ByteWriter out;
    out.Zeros(kEntryBytes * m_texts.size());
    std::map<std::string, std::uint32_t> stored;
    for (std::size_t n = 0; n < m_texts.size(); ++n) {
        const std::string& text = m_texts[n];
        // out.Size() is where a new text would land; for a text already stored, try_emplace keeps
        // the earlier offset and nothing is written.
        auto [at, added] = stored.try_emplace(text, static_cast<std::uint32_t>(out.Size()));
        if (added) {
            out.CString(text);
        }
        out.PatchU32(kEntryBytes * n, static_cast<std::uint32_t>(n));
        out.PatchU32(kEntryBytes * n + 4, static_cast<std::uint32_t>(text.size()));
        out.PatchU32(kEntryBytes * n + 8, at->second);
    }
    return out.Take();
}

SystemTextFileWriter::SystemTextFileWriter(int tableCount) : m_tables(static_cast<std::size_t>(tableCount)) {}

SystemTextTableWriter& SystemTextFileWriter::Table(int k) {
    // A negative k becomes a huge index in the cast, so at() throws for it as for one past the
    // end.
    TableSource& table = m_tables.at(static_cast<std::size_t>(k));
    table.bytes.reset();
    if (!table.writer) {
        table.writer.emplace();
    }
    return *table.writer;
}

void SystemTextFileWriter::SetTableBytes(int k, Bytes bytes) {
    TableSource& table = m_tables.at(static_cast<std::size_t>(k));
    table.writer.reset();
    table.bytes = std::move(bytes);
}

Bytes SystemTextFileWriter::Build() const {
    BinListWriter list;
    for (const TableSource& table : m_tables) {
        if (table.writer) {
            list.Add(table.writer->Build());
        } else if (table.bytes) {
            list.Add(*table.bytes);
        } else {
            // An absent table still takes up its list entry, so the tables after it keep their
            // numbers.
            list.AddEmpty();
        }
    }
    BinBlockWriter block;
    block.AddSection(0, list.Build());
    return block.Build();
}

} // namespace datakit
