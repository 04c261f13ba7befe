#pragma once
// The two resident hair tables the character draw reads. Styles (file 14209): a 4-byte header (u16
// style count, u16 row length) and one row of row-length bytes per style, a byte above 0 marking a mesh
// that takes the highlight. Highlights (file 14208): a 4-byte header (u8 colour count, u8 variant count,
// u8 bytes per entry, at least 6, u8 reserved) and colour x variant entries, the first six bytes of an
// entry being the highlight parameters (each / 255).

#include <cstdint>

inline constexpr std::int32_t kHairHighlightFile = 14208;
inline constexpr std::int32_t kHairStyleFile = 14209;
inline constexpr std::uint32_t kHairTableHeaderSize = 4;
inline constexpr std::uint32_t kHairHighlightParams = 6;

class CHairStyleTable {
public:
    // False (and nothing bound) when the header's counts do not fit `size`.
    bool Bind(const void* data, std::uint64_t size);
    // The style's byte for the mesh; false outside the table.
    bool Get(std::int32_t style, std::int32_t mesh, std::uint8_t* out) const;

    std::int32_t GetStyleCount() const { return m_Styles; }
    std::int32_t GetRowLength() const { return m_RowLength; }

private:
    const std::uint8_t* m_Rows = nullptr;
    std::int32_t m_Styles = 0;
    std::int32_t m_RowLength = 0;
};

class CHairHighlightTable {
public:
    bool Bind(const void* data, std::uint64_t size);
    // The entry's six parameter bytes; null outside the table.
    const std::uint8_t* Get(std::int32_t colour, std::int32_t variant) const;

    std::int32_t GetColourCount() const { return m_Colours; }
    std::int32_t GetVariantCount() const { return m_Variants; }

private:
    const std::uint8_t* m_Entries = nullptr;
    std::int32_t m_Colours = 0;
    std::int32_t m_Variants = 0;
    std::int32_t m_EntryBytes = 0;
};
