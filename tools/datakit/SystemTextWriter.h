#pragma once
// Writes the system-text files: the language files (ten tables) and the common file (twenty-six voice
// subtitle tables). A file is a multi-section block whose section 0 lists the tables (offset 0: no table);
// a table is an array of 12-byte entries {text number, text length in bytes, text offset from the table's
// start}, then the zero-terminated UTF-8 texts (identical texts stored once).

#include "tools/datakit/BinBlockWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace datakit {

constexpr int kLanguageTextTableCount = 10;
constexpr int kCommonTextTableCount = 26;

class SystemTextTableWriter {
public:
    // Numbers below the highest one set that were never set hold empty texts.
    void Set(int n, std::string text);
    int Count() const { return static_cast<int>(m_texts.size()); }
    Bytes Build() const;

private:
    std::vector<std::string> m_texts;
};

class SystemTextFileWriter {
public:
    explicit SystemTextFileWriter(int tableCount);
    // Table k, created empty on first use; tables never asked for are absent.
    SystemTextTableWriter& Table(int k);
    // Table k as given bytes (for damaged tables).
    void SetTableBytes(int k, Bytes bytes);
    Bytes Build() const;

private:
    struct TableSource {
        std::optional<SystemTextTableWriter> writer;
        std::optional<Bytes> bytes;
    };
    std::vector<TableSource> m_tables;
};

} // namespace datakit
