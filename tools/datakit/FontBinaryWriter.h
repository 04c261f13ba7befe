#pragma once
// Writes font binaries: the header, the code ranges, then the glyph records. Glyphs are grouped into
// ranges by the writer (one range per run of glyphs added in order); tests can also write the tables
// as they please, broken ones included.

#include <cstdint>
#include <string_view>
#include <vector>

namespace datakit {

struct FontGlyph {
    std::uint32_t code = 0; // UTF-8 bytes read as one big-endian number
    std::int32_t page = 0;
    std::uint16_t picture = 0;
    float inkWidth = 0.0f;
    float inkMeasure = 0.0f;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    float leftU = 0.0f, rightU = 0.0f, topV = 0.0f, bottomV = 0.0f;
    float leftBlank = 0.0f;
    float rightBlank = 0.0f;
};

struct FontRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::int32_t glyphIndex = 0;
    std::int32_t glyphCount = 0;
};

// The packed code of the first character of UTF-8 text.
std::uint32_t FontCode(std::string_view utf8);
// UTF-8 of a code point (up to U+FFFF), then its packed code.
std::uint32_t FontCodeOf(char32_t codePoint);

class FontBinaryWriter {
public:
    explicit FontBinaryWriter(std::int32_t lineHeight) : m_lineHeight(lineHeight) {}

    // Glyphs in table order; Build makes one range per run of glyphs whose codes share their UTF-8
    // length and whose first byte (for two and three bytes, the first two) agree.
    void Add(const FontGlyph& glyph) { m_glyphs.push_back(glyph); }
    // Replaces the ranges Build would make.
    void SetRanges(std::vector<FontRange> ranges) {
        m_ranges = std::move(ranges);
        m_customRanges = true;
    }
    // Header counts written instead of the real ones (for broken tables).
    void SetCounts(std::int32_t ranges, std::int32_t glyphs) {
        m_rangeCount = ranges;
        m_glyphCount = glyphs;
        m_customCounts = true;
    }
    void SetLineHeight(std::int32_t lineHeight) { m_lineHeight = lineHeight; }

    std::vector<FontRange> Ranges() const;
    std::vector<std::uint8_t> Build() const;

private:
    std::int32_t m_lineHeight;
    std::vector<FontGlyph> m_glyphs;
    std::vector<FontRange> m_ranges;
    bool m_customRanges = false;
    std::int32_t m_rangeCount = 0;
    std::int32_t m_glyphCount = 0;
    bool m_customCounts = false;
};

} // namespace datakit
