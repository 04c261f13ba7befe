#pragma once
// Writes the system-text files: a block whose section 0 starts with header words (words 5 onwards the
// tables' offsets from the section's start, 0 for no table), then the tables. A table is 12-byte entries
// (two words 0, then the offset of the entry's text from the table's start) followed by the texts.

#include "tools/datakit/BinBlockWriter.h"

#include <string>
#include <vector>

namespace datakit {

using TextTableRows = std::vector<std::string>;

// `tables` beyond the file's table count are ignored; an empty table is written as absent.
Bytes SystemTextFile(const std::vector<TextTableRows>& tables, int tableCount);
// The language file (ten tables) and the common file (twenty-six voice tables).
inline Bytes LanguageTextFile(const std::vector<TextTableRows>& tables) { return SystemTextFile(tables, 10); }
inline Bytes CommonTextFile(const std::vector<TextTableRows>& tables) { return SystemTextFile(tables, 26); }

} // namespace datakit
