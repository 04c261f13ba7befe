#pragma once
// Writes the multi-section block container: a header listing sections by id, each section a list of
// entries. Helpers build the typed blocks the resource layer reads (name text in entry 0, then objects),
// containers of sub-blocks, raw-data blocks and pack-style blocks (each entry a sub-block of names + data).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

class BinListWriter {
public:
    // An entry with content; `extra` sets the entry's extra data (the list then carries the third array).
    void Add(Bytes entry, std::optional<Bytes> extra = std::nullopt);
    // An entry whose offset is 0 (no entry).
    void AddEmpty();
    // Forces the third array even when no entry has extra data.
    void SetHasExtra(bool hasExtra) { m_forceExtra = hasExtra; }
    Bytes Build() const;

private:
    struct Entry {
        std::optional<Bytes> bytes;
        std::optional<Bytes> extra;
    };
    std::vector<Entry> m_entries;
    bool m_forceExtra = false;
};

class BinBlockWriter {
public:
    // Sections are laid out in the order added; `bytes` is usually a BinListWriter's output.
    void AddSection(std::int32_t id, Bytes bytes);
    // Sets header flag bit 1 (the lists carry a third array).
    void SetHasExtra(bool hasExtra) { m_hasExtra = hasExtra; }
    Bytes Build() const;
    // The same block stored in the other byte order (header flag bit 0 set).
    Bytes BuildSwapped() const;

private:
    struct Section {
        std::int32_t id;
        Bytes bytes;
    };
    std::vector<Section> m_sections;
    bool m_hasExtra = false;
};

// "a,b,c," — the name text of a CSV name table.
std::string CsvNameText(const std::vector<std::string>& names);
Bytes ToBytes(const std::string& text);

// A block of `kind` whose one section (id = kind) lists the name text and then each object's bytes.
Bytes TypedBlock(std::int32_t kind, const std::vector<std::string>& names, const std::vector<Bytes>& objects);
// A raw-data block (kind 5): its first section's entry 0 is the data.
Bytes RawBlock(const Bytes& data);
// A container (kind 0) whose section 0 lists the given sub-blocks.
Bytes ContainerBlock(const std::vector<Bytes>& subBlocks);

struct PackEntry {
    std::vector<std::string> names;
    Bytes data;
};
// A pack-style block (kinds 2 and 8): each entry of section `kind` is a sub-block whose section 0 lists
// the names and the data.
Bytes PackBlock(std::int32_t kind, const std::vector<PackEntry>& packs);

} // namespace datakit
