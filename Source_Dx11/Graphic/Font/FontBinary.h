#pragma once
// The font binary ("binary_win_%02d.bin"): a header, the code ranges, then the glyph records, all
// little-endian. Characters are keyed by their UTF-8 bytes read as one big-endian number.

#include <cstddef>
#include <cstdint>

namespace Vyxlib {

struct FontBinaryHeader {
    std::int32_t m_RangeCount;
    std::int32_t m_LineHeight; // also the cell of characters without a glyph and the unit of tabs
    std::int32_t m_Reserved;
    std::int32_t m_GlyphCount;
};
static_assert(sizeof(FontBinaryHeader) == 16);

struct GlyphRange {
    std::uint32_t m_First;
    std::uint32_t m_Last; // inclusive
    std::int32_t m_GlyphIndex;
    std::int32_t m_GlyphCount;
};
static_assert(sizeof(GlyphRange) == 16);

struct GlyphRecord {
    std::int32_t m_Page;
    std::uint32_t m_Code;
    std::uint16_t m_Reserved;
    std::uint16_t m_Picture;
    float m_InkWidth; // pixels of the glyph image
    float m_InkMeasure;
    float m_CellWidth; // layout pixels
    float m_CellHeight;
    float m_LeftU;
    float m_RightU;
    float m_TopV;
    float m_BottomV;
    float m_LeftBlank; // pixels of the glyph image
    float m_RightBlank;
    std::uint32_t m_Tail;
};
static_assert(sizeof(GlyphRecord) == 56);
static_assert(offsetof(GlyphRecord, m_Picture) == 10);
static_assert(offsetof(GlyphRecord, m_InkWidth) == 12);
static_assert(offsetof(GlyphRecord, m_CellWidth) == 20);
static_assert(offsetof(GlyphRecord, m_LeftU) == 28);
static_assert(offsetof(GlyphRecord, m_LeftBlank) == 44);

inline constexpr std::size_t kFontHeaderBytes = sizeof(FontBinaryHeader);

// Lead-byte classes; bit 1 marks a line break.
inline constexpr std::uint32_t kCharNone = 0;
inline constexpr std::uint32_t kCharBreakBit = 1;
inline constexpr std::uint32_t kCharTwoBytes = 16;
inline constexpr std::uint32_t kCharOneByte = 32;
inline constexpr std::uint32_t kCharLineFeed = 33;
inline constexpr std::uint32_t kCharThreeBytes = 64;

// GlyphInfo flags.
inline constexpr std::uint32_t kGlyphTab = 1;
inline constexpr std::uint32_t kGlyphPicture = 2;
inline constexpr std::uint32_t kGlyphOneByte = 4;
inline constexpr std::uint32_t kGlyphTwoBytes = 8;
inline constexpr std::uint32_t kGlyphThreeBytes = 16;

struct GlyphInfo {
    std::int32_t page = -1; // -1: no binary bound
    float leftU = 0.0f;
    float rightU = 0.0f;
    float topV = 0.0f;
    float bottomV = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::uint32_t flags = 0;
    float leftBlank = 0.0f;
    float rightBlank = 0.0f;
    float extraAdvance = 0.0f;
    float inkWidth = 0.0f;
    float inkMeasure = 0.0f;
};

constexpr std::uint32_t Utf8CharClass(std::uint8_t byte) {
    if (byte == 0x0A) {
        return kCharLineFeed;
    }
    if (byte >= 0x01 && byte <= 0x7F) {
        return kCharOneByte;
    }
    if (byte >= 0xC0 && byte <= 0xDF) {
        return kCharTwoBytes;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return kCharThreeBytes;
    }
    return kCharNone;
}

// Bytes a character of this class takes; a byte that starts no character is stepped over alone.
constexpr std::int32_t CharClassLength(std::uint32_t charClass) {
    return (charClass & kCharThreeBytes) != 0 ? 3 : (charClass & kCharTwoBytes) != 0 ? 2 : 1;
}

} // namespace Vyxlib
