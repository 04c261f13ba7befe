/*
 * Turns glyphs, kept in the order they were added, into a font binary, and computes packed
 * character codes for them. Build gets its ranges from Ranges, which returns the caller's own if
 * set and otherwise derives them from the glyph list.
 */
#include "tools/datakit/FontBinaryWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>

namespace datakit {
namespace {

// The top byte holds the UTF-8 length, so codes of different lengths cannot share a group: 0x41
// gives 0x1000000, 0xC3A9 gives 0x20000C3 and 0xE38182 gives 0x300E381.
std::uint32_t Group(std::uint32_t code) {
    return code > 0xFFFF ? (code >> 8) | 0x3000000u : code > 0xFF ? (code >> 8) | 0x2000000u : 0x1000000u;
}

} // namespace

std::uint32_t FontCode(std::string_view utf8) {
    if (utf8.empty()) {
        return 0;
    }
    const auto b0 = static_cast<std::uint8_t>(utf8[0]);
    const std::size_t length = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : 3;
    std::uint32_t code = 0;
    // Text that ends inside a character gives a code of the bytes present.
    for (std::size_t k = 0; k < length && k < utf8.size(); ++k) {
        code = code << 8 | static_cast<std::uint8_t>(utf8[k]);
    }
    return code;
}

std::uint32_t FontCodeOf(char32_t c) {
    if (c < 0x80) {
        return c;
    }
    if (c < 0x800) {
        return (0xC0u | (c >> 6)) << 8 | (0x80u | (c & 0x3F));
    }
    // U+3042 becomes the bytes E3 81 82, so 0xE38182.
    return (0xE0u | (c >> 12)) << 16 | (0x80u | ((c >> 6) & 0x3F)) << 8 | (0x80u | (c & 0x3F));
}

std::vector<FontRange> FontBinaryWriter::Ranges() const {
    if (m_customRanges) {
        return m_ranges;
    }
    std::vector<FontRange> ranges;
    for (std::size_t k = 0; k < m_glyphs.size(); ++k) {
        const std::uint32_t code = m_glyphs[k].code;
        // Compared with the last range alone, so a group that returns after another one opens a
        // second range. This keeps a range's glyphs contiguous from glyphIndex.
        if (!ranges.empty() && Group(ranges.back().first) == Group(code)) {
            FontRange& range = ranges.back();
            range.first = std::min(range.first, code);
            range.last = std::max(range.last, code);
            ++range.glyphCount;
            continue;
        }
        ranges.push_back({code, code, static_cast<std::int32_t>(k), 1});
    }
    return ranges;
}

std::vector<std::uint8_t> FontBinaryWriter::Build() const {
    const std::vector<FontRange> ranges = Ranges();
    ByteWriter out;
    // Custom counts change the header fields; the tables below are still written in full.
    out.I32(m_customCounts ? m_rangeCount : static_cast<std::int32_t>(ranges.size()));
    out.I32(m_lineHeight);
    out.I32(0);
    out.I32(m_customCounts ? m_glyphCount : static_cast<std::int32_t>(m_glyphs.size()));
    for (const FontRange& range : ranges) {
        out.U32(range.first);
        out.U32(range.last);
        out.I32(range.glyphIndex);
        out.I32(range.glyphCount);
    }
    for (const FontGlyph& glyph : m_glyphs) {
        out.I32(glyph.page);
        out.U32(glyph.code);
        out.U16(0);
        out.U16(glyph.picture);
        out.F32(glyph.inkWidth);
        out.F32(glyph.inkMeasure);
        out.F32(glyph.cellWidth);
        out.F32(glyph.cellHeight);
        out.F32(glyph.leftU);
        out.F32(glyph.rightU);
        out.F32(glyph.topV);
        out.F32(glyph.bottomV);
        out.F32(glyph.leftBlank);
        out.F32(glyph.rightBlank);
        out.U32(0);
    }
    return out.Take();
}

} // namespace datakit
