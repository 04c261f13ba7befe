#pragma once
// The grid font's three variants: code substitution, picture glyphs from a second page set, and glyph
// cells listed in a table. No screen creates one; they print through the base's grid path.

#include "Source_Dx11/Graphic/Font/FontUTF8.h"

#include <cstdint>

namespace Vyxlib {

struct SwapFontEntry {
    std::uint32_t code;
    std::uint16_t replacement;
    std::uint16_t reserved;
};
static_assert(sizeof(SwapFontEntry) == 8);

struct PictureGlyphEntry {
    std::uint32_t code;
    std::int32_t image;
    float leftU, topV, rightU, bottomV;
};
static_assert(sizeof(PictureGlyphEntry) == 24);

// One listed cell: the image (negative: no glyph) and its rectangle in image pixels.
struct CompressCellEntry {
    std::int16_t image;
    std::uint16_t x, y;
    std::uint8_t width, height;
};
static_assert(sizeof(CompressCellEntry) == 8);

class CSwapFont : public CFontBase {
public:
    std::uint32_t GetGridCell(GridCell* out, std::uint32_t code) override;
    void SetSwapTable(const SwapFontEntry* entries, std::int32_t count) {
        m_pSwap = entries;
        m_iSwapCount = entries != nullptr && count > 0 ? count : 0;
    }

private:
    const SwapFontEntry* m_pSwap = nullptr;
    std::int32_t m_iSwapCount = 0;
};

class CPictorialFont : public CSwapFont {
public:
    void AddGridQuad(std::int32_t page, float x0, float x1, float y0, float y1, float z, float leftU,
                     float rightU, float topV, float bottomV, const float color[4],
                     const CRenderDevice* device) override;
    std::uint32_t GetGridCell(GridCell* out, std::uint32_t code) override;
    void SetPictures(CTextureBase* pictures, const PictureGlyphEntry* entries, std::int32_t count) {
        m_pPictures = pictures;
        m_pEntries = entries;
        m_iEntryCount = entries != nullptr && count > 0 ? count : 0;
    }

private:
    CTextureBase* m_pPictures = nullptr;
    const PictureGlyphEntry* m_pEntries = nullptr;
    std::int32_t m_iEntryCount = 0;
};

class CFontCompress : public CFontBase {
public:
    std::uint32_t GetGridCell(GridCell* out, std::uint32_t code) override;
    // The cell table: u32 words 1, 2 and 3 give the offsets of the one-byte table, the table of 0x8140 to
    // 0x9FFC and that of 0xE040 to 0xEFFC. Offsets are checked against `size` at each lookup, so a
    // table cut short gives no glyph for the codes past its end. The bytes stay the caller's.
    void SetCellTable(const void* data, std::uint64_t size) {
        m_pCells = static_cast<const std::uint8_t*>(data);
        m_CellBytes = data != nullptr ? size : 0;
    }

private:
    const std::uint8_t* m_pCells = nullptr;
    std::uint64_t m_CellBytes = 0;
};

} // namespace Vyxlib
