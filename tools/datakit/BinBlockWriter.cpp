/*
 * Builds blocks in two layers: BinListWriter packs entries into a list, and BinBlockWriter packs
 * such lists as sections with ids. Both write a header with zeroed arrays, then append the data
 * and patch in offsets counted from their own start. A finished block is plain bytes, so it can
 * become an entry of another list, which is how the container and pack helpers nest. BuildSwapped
 * works on a finished block and reads its sections as lists.
 */
#include "tools/datakit/BinBlockWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {
namespace {

constexpr std::size_t kAlign = 16;

std::uint32_t Swap(std::uint32_t value) {
    return __builtin_bswap32(value);
}

} // namespace

void BinListWriter::Add(Bytes entry, std::optional<Bytes> extra) {
    m_entries.push_back({std::move(entry), std::move(extra)});
}

void BinListWriter::AddEmpty() {
    m_entries.push_back({});
}

// The header takes 20 bytes, followed by one array each for offsets, sizes and, if used, extra
// offsets. Two entries without extras end the arrays at 36, so the first entry starts at 48. Build
// leaves the entries in place and can be called again.
Bytes BinListWriter::Build() const {
    // One entry with extra data is enough to give the whole list the third array; entries without
    // any keep 0 there.
    bool hasExtra = m_forceExtra;
    for (const Entry& entry : m_entries) {
        hasExtra = hasExtra || entry.extra.has_value();
    }
    const auto m = static_cast<std::uint32_t>(m_entries.size());
    ByteWriter out;
    out.U32(hasExtra ? 1u : 0u);
    out.U32(m);
    out.Zeros(12);
    const std::size_t offsets = out.Size();
    out.Zeros(4ull * m * (hasExtra ? 3 : 2));
    for (std::uint32_t i = 0; i < m; ++i) {
        const Entry& entry = m_entries[i];
        // An entry added with zero bytes still gets an offset, unlike one from AddEmpty, whose
        // offset and size both stay 0.
        if (entry.bytes.has_value()) {
            out.AlignTo(kAlign);
            out.PatchU32(offsets + 4ull * i, static_cast<std::uint32_t>(out.Size()));
            out.PatchU32(offsets + 4ull * (m + i), static_cast<std::uint32_t>(entry.bytes->size()));
            out.Bytes(entry.bytes->data(), entry.bytes->size());
        }
        if (entry.extra.has_value()) {
            out.AlignTo(kAlign);
            // Only the offset of the extra data is stored, not its size.
            out.PatchU32(offsets + 4ull * (2 * m + i), static_cast<std::uint32_t>(out.Size()));
            out.Bytes(entry.extra->data(), entry.extra->size());
        }
    }
    return out.Take();
}

void BinBlockWriter::AddSection(std::int32_t id, Bytes bytes) {
    m_sections.push_back({id, std::move(bytes)});
}

// The arrays of offsets, sizes and ids start at 12, so a single section begins at 32. Sections
// start on 16-byte boundaries, which keeps the entries inside their lists aligned within the block
// as well. The extra flag comes from SetHasExtra alone and is not derived from the sections.
Bytes BinBlockWriter::Build() const {
    const auto n = static_cast<std::uint32_t>(m_sections.size());
    ByteWriter out;
    out.U32(m_hasExtra ? 2u : 0u);
    out.U32(n);
    out.U32(0);
    const std::size_t arrays = out.Size();
    out.Zeros(12ull * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        out.AlignTo(kAlign);
        out.PatchU32(arrays + 4ull * i, static_cast<std::uint32_t>(out.Size()));
        out.PatchU32(arrays + 4ull * (n + i), static_cast<std::uint32_t>(m_sections[i].bytes.size()));
        out.PatchU32(arrays + 4ull * (2 * n + i), static_cast<std::uint32_t>(m_sections[i].id));
        out.Bytes(m_sections[i].bytes.data(), m_sections[i].bytes.size());
    }
    return out.Take();
}

// Swaps counts, offsets and sizes in place; entry contents, section ids and the lists' flag words
// keep their bytes. Each section must be a list, and with m_hasExtra set each list must carry the
// third array, since its words are swapped unconditionally.
Bytes BinBlockWriter::BuildSwapped() const {
    Bytes bytes = Build();
    ByteWriter patch;
    patch.Bytes(bytes.data(), bytes.size());
    auto word = [&patch](std::size_t at) {
        const Bytes& data = patch.Data();
        return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                          static_cast<std::uint32_t>(data[at + 3]) << 24);
    };
    auto swapAt = [&](std::size_t at) { patch.PatchU32(at, Swap(word(at))); };
    const std::uint32_t n = word(4);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Offset and count must be read before their words are swapped, because word() reads the
        // patched buffer and would return the reversed value.
        const std::uint32_t offset = word(12 + 4ull * i);
        const std::uint32_t m = word(offset + 4);
        for (std::size_t w = 4; w < 16; w += 4) {
            swapAt(offset + w);
        }
        for (std::uint32_t j = 0; j < m; ++j) {
            swapAt(offset + 20 + 4ull * j);
            swapAt(offset + 20 + 4ull * (m + j));
            if (m_hasExtra) {
                swapAt(offset + 20 + 4ull * (2 * m + j));
            }
        }
        swapAt(12 + 4ull * i);
        swapAt(12 + 4ull * (n + i));
    }
    swapAt(4);
    patch.PatchU32(0, word(0) | 1u);
    return patch.Take();
}

std::string CsvNameText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name;
        text += ',';
    }
    return text;
}

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The names take entry 0, so object i is entry i + 1.
Bytes TypedBlock(std::int32_t kind, const std::vector<std::string>& names,
                 const std::vector<Bytes>& objects) {
    BinListWriter list;
    list.Add(ToBytes(CsvNameText(names)));
    for (const Bytes& object : objects) {
        list.Add(object);
    }
    BinBlockWriter block;
    block.AddSection(kind, list.Build());
    return block.Build();
}

Bytes RawBlock(const Bytes& data) {
    BinListWriter list;
    list.Add(data);
    BinBlockWriter block;
    block.AddSection(5, list.Build());
    return block.Build();
}

Bytes ContainerBlock(const std::vector<Bytes>& subBlocks) {
    BinListWriter list;
    for (const Bytes& sub : subBlocks) {
        list.Add(sub);
    }
    BinBlockWriter block;
    block.AddSection(0, list.Build());
    return block.Build();
}

// Each pack is wrapped in its own block with section id 0; `kind` appears only as the section id
// of the outer block.
Bytes PackBlock(std::int32_t kind, const std::vector<PackEntry>& packs) {
    BinListWriter list;
    for (const PackEntry& pack : packs) {
        BinListWriter inner;
        inner.Add(ToBytes(CsvNameText(pack.names)));
        inner.Add(pack.data);
        BinBlockWriter sub;
        sub.AddSection(0, inner.Build());
        list.Add(sub.Build());
    }
    BinBlockWriter block;
    block.AddSection(kind, list.Build());
    return block.Build();
}

} // namespace datakit
