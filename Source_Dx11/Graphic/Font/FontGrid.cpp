// The grid fonts: glyph cells in fixed grids on 42 pages, measured and printed through per-page vertex
// buffers that every grid font shares.
#include "Source_Dx11/Graphic/Font/FontGrid.h"

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/Font/FontClip.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Vyxlib {
namespace {

constexpr std::uint32_t kTag2d00 = MakeShaderTag("2d00");
constexpr std::int32_t kTriangleList = 3;
constexpr std::int32_t kTriangleStrip = 4;
constexpr std::size_t kQuadVertices = 6;

// Quads waiting to be drawn, in one fixed list per texture page. The counts are in quads, so a
// list's next free vertex is at count * 6.
struct GridPages {
    std::array<std::array<C2DVertex, kGridPageQuads * kQuadVertices>, kGridPageCount> vertices{};
    std::array<std::int32_t, kGridPageCount> quads{};
    const CRenderDevice* device = nullptr;
};

// Built on first use and shared by the grid fonts. The lists don't record whose texture their
// quads need, so a print has to draw its quads before another font starts.
GridPages& Pages() {
    static GridPages pages;
    return pages;
}

// The lead bytes of two-byte Shift_JIS characters. The gap from 0xA0 to 0xDF belongs to one-byte
// characters, which GetGridCell finds on page 41.
bool IsLeadByte(std::uint32_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// One character of a grid text: its code (first byte x 256 + second) and its length in bytes.
struct GridChar {
    std::uint32_t code;
    std::int32_t length;
};
// The second byte goes into the code even for a one-byte character: "AB" reads as 0x4142 with
// length 1, so for such codes just the high byte counts. A lead byte right before the end of the
// text has length 1, so a caller can't step over the terminator.
GridChar ReadGridChar(const char* text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    const std::uint32_t b1 = p[0] != 0 ? p[1] : 0;
    const std::uint32_t code = (std::uint32_t{p[0]} << 8) | b1;
    return {code, IsLeadByte(p[0]) && b1 != 0 ? 2 : 1};
}

// Draws a page's waiting quads and resets its count, so the list can fill again in the middle of a
// print.
void DrawPage(CTextureBase* texture, std::int32_t page, const CRenderDevice* device) {
    GridPages& pages = Pages();
    const std::size_t index = static_cast<std::size_t>(page);
    if (pages.quads[index] == 0) {
        return;
    }
    C2D::SetTexture(texture, static_cast<std::uint32_t>(page), 0);
    C2D::Render(pages.vertices[index].data(), static_cast<std::uint32_t>(pages.quads[index]) * kQuadVertices,
                kTriangleList, kTag2d00, device);
    ClearTextureSlots(device);
    pages.quads[index] = 0;
}

// The four corners of a clip-space quad in one colour.
struct QuadCorners {
    C2DVertex topLeft, topRight, bottomLeft, bottomRight;
};
// The corners come in strip order, so they can be drawn as a four-vertex strip or split into two
// triangles.
QuadCorners Corners(float x0, float x1, float y0, float y1, float z, float leftU, float rightU, float topV,
                    float bottomV, const float c[4]) {
    return {{x0, y0, z, c[0], c[1], c[2], c[3], leftU, topV},
            {x1, y0, z, c[0], c[1], c[2], c[3], rightU, topV},
            {x0, y1, z, c[0], c[1], c[2], c[3], leftU, bottomV},
            {x1, y1, z, c[0], c[1], c[2], c[3], rightU, bottomV}};
}

// The fixed grids: {first code, last code, first page, columns x rows of a page}.
struct GridRange {
    std::uint32_t first, last;
    std::int32_t page;
    std::int32_t rows;
};
// A page holds 256 codes, so the ranges take 4, 25 and 11 pages: 0 to 3, 4 to 28 and 29 to 39.
// Pages 40 and 41 hold the one-byte characters, which makes 42. A changed range must not run into
// the next one's pages.
constexpr GridRange kTwoByteRanges[] = {
    {0x8140, 0x853F, 0, 16},
    {0x8740, 0x9FFE, 4, 16},
    {0xE040, 0xEB3F, 29, 16},
};

// Works out a cell's texture rectangle and pixel size in a grid of 16 columns. Cell 33 of an 8-row
// page is column 1, row 2: leftU 1/16 = 0.0625, topV 2/8 = 0.25, and 32 pixels wide on a 512 pixel
// page. Without a texture the size is 0. Setting hasGlyph is left to the caller.
void FillCell(GridCell* out, CTextureBase* texture, std::int32_t page, std::uint32_t cell,
              std::int32_t rows) {
    const float column = static_cast<float>(cell % 16);
    const float row = static_cast<float>(cell / 16);
    out->page = page;
    out->leftU = column / 16.0f;
    out->rightU = (column + 1.0f) / 16.0f;
    out->topV = row / static_cast<float>(rows);
    out->bottomV = (row + 1.0f) / static_cast<float>(rows);
    const float width = texture != nullptr ? static_cast<float>(texture->GetWidth(page)) : 0.0f;
    const float height = texture != nullptr ? static_cast<float>(texture->GetHeight(page)) : 0.0f;
    out->width = (out->rightU - out->leftU) * width;
    out->height = (out->bottomV - out->topV) * height;
}

// A table entry of `T` at `offset` + index x its size, when it lies inside the bytes.
template <class T>
bool ReadEntry(const std::uint8_t* bytes, std::uint64_t size, std::uint64_t offset, std::uint64_t index,
               T* out) {
    // Dividing the space that remains, rather than multiplying the index, keeps a huge index from
    // overflowing. The test lets through an index one past the last entry: 20 bytes, offset 4 and
    // 8-byte entries allow index 2, which the second test rejects because no bytes remain at 20.
    if (bytes == nullptr || offset > size || index > (size - offset) / sizeof(T)) {
        return false;
    }
    const std::uint64_t at = offset + index * sizeof(T);
    if (size - at < sizeof(T)) {
        return false;
    }
    // Copied bytewise, as the offset comes from the data and need not be aligned for T.
    std::memcpy(out, bytes + at, sizeof(T));
    return true;
}

} // namespace

void CFontBase::AddGridQuad(std::int32_t page, float x0, float x1, float y0, float y1, float z, float leftU,
                            float rightU, float topV, float bottomV, const float color[4],
                            const CRenderDevice* device) {
    if (page < 0 || page >= kGridPageCount) {
        return;
    }
    GridPages& pages = Pages();
    const std::size_t index = static_cast<std::size_t>(page);
    // A full list is drawn at once to make room, so a long text needs no larger buffer.
    if (pages.quads[index] == kGridPageQuads) {
        DrawPage(m_pTexture, page, device);
    }
    const QuadCorners q = Corners(x0, x1, y0, y1, z, leftU, rightU, topV, bottomV, color);
    C2DVertex* v = &pages.vertices[index][static_cast<std::size_t>(pages.quads[index]) * kQuadVertices];
    for (const C2DVertex& corner :
         {q.topLeft, q.topRight, q.bottomLeft, q.topRight, q.bottomRight, q.bottomLeft}) {
        *v++ = corner;
    }
    ++pages.quads[index];
}

// Finds the cell of a code as ReadGridChar builds it and returns the character's flags. One-byte
// characters are looked up by the high byte alone, for example 0x41 as cell 33 of page 40.
std::uint32_t CFontBase::GetGridCell(GridCell* out, std::uint32_t code) {
    *out = GridCell{};
    const std::uint32_t first = code >> 8;
    if (!IsLeadByte(first)) {
        if (first >= 0x20 && first <= 0x7F) {
            FillCell(out, m_pTexture, 40, first - 0x20, 8);
        } else if (first >= 0xA0 && first <= 0xDF) {
            FillCell(out, m_pTexture, 41, first - 0xA0, 8);
        } else {
            // Other bytes borrow the size of page 0's first cell and draw nothing. A line feed
            // needs that height, since GetGridTextHeight and PrintGrid step down by it.
            FillCell(out, m_pTexture, 0, 0, 16);
            return first == 0x0A ? kGridLineFeed : 0;
        }
        out->hasGlyph = 1;
        return first == 0x20 ? kGridSpace : 0;
    }
    for (const GridRange& range : kTwoByteRanges) {
        if (code >= range.first && code <= range.last) {
            // Code 0x8260 lies 0x120 = 288 past 0x8140, which is page 0 + 1 and cell 32, the start
            // of row 2.
            const std::uint32_t offset = code - range.first;
            FillCell(out, m_pTexture, range.page + static_cast<std::int32_t>(offset / 256), offset % 256,
                     range.rows);
            out->hasGlyph = 1;
            return kGridTwoBytes;
        }
    }
    // Outside the grids: page 0's first cell gives the measures, nothing is drawn.
    FillCell(out, m_pTexture, 0, 0, 16);
    return kGridTwoBytes;
}

// Measures up to the next line feed or the end. *next receives the start of the following line, or
// null when the text is finished. The spacing is added after the last character too: three cells
// of 16 at scale 2 and spacing 1 give 3 * 33 = 99.
float CFontBase::GetGridLineWidth(const char* text, float scale, float charSpace, const char** next) {
    float width = 0.0f;
    const char* p = text;
    while (p != nullptr && *p != 0) {
        const GridChar c = ReadGridChar(p);
        p += c.length;
        GridCell cell;
        if ((GetGridCell(&cell, c.code) & kGridLineFeed) != 0) {
            if (next != nullptr) {
                *next = p;
            }
            return width;
        }
        width += cell.width * scale + charSpace;
    }
    if (next != nullptr) {
        *next = nullptr;
    }
    return width;
}

float CFontBase::GetGridTextWidth(const char* text, float scale, float charSpace) {
    float widest = 0.0f;
    for (const char* line = text; line != nullptr;) {
        // The call takes the line's start by value and writes the next start back to the same
        // variable, null ending the loop.
        widest = std::max(widest, GetGridLineWidth(line, scale, charSpace, &line));
    }
    return widest;
}

float CFontBase::GetGridFirstLineWidth(const char* text, float scale, float charSpace) {
    return GetGridLineWidth(text, scale, charSpace, nullptr);
}

float CFontBase::GetGridTextHeight(const char* text, float scale, float lineSpace) {
    float height = 0.0f;
    float firstCell = 0.0f;
    bool first = true;
    for (const char* p = text; p != nullptr && *p != 0;) {
        const GridChar c = ReadGridChar(p);
        p += c.length;
        GridCell cell;
        const std::uint32_t flags = GetGridCell(&cell, c.code);
        if (first) {
            firstCell = cell.height * scale;
            first = false;
        }
        if ((flags & kGridLineFeed) != 0) {
            height += cell.height * scale + lineSpace;
        }
    }
    // A text without a line feed adds nothing in the loop, so the first cell's height stands in
    // for it.
    return std::max(height, firstCell);
}

void CFontBase::PrintGrid(const char* text, float x, float y, float z, float r, float g, float b, float a,
                          float scaleX, float scaleY, std::int32_t alignH, std::int32_t alignV,
                          float charSpace, float lineSpace, bool vertical, const CRenderDevice* device) {
    if (text == nullptr) {
        return;
    }
    const float along = GetGridFirstLineWidth(text, vertical ? scaleY : scaleX, charSpace);
    const float across = GetGridTextHeight(text, vertical ? scaleX : scaleY, lineSpace);
    const float alongShift = alignH == 1 ? along : alignH == 2 ? along * 0.5f : 0.0f;
    const float acrossShift = alignV == 1 ? across : alignV == 2 ? across * 0.5f : 0.0f;
    if (vertical) {
        y -= alongShift;
        x -= acrossShift;
    } else {
        x -= alongShift;
        y -= acrossShift;
    }
    GridPages& pages = Pages();
    // Clearing the counts drops leftover quads; the old vertices are simply overwritten.
    pages.quads.fill(0);
    pages.device = device;
    SetBlendEnable(true);
    SetBlendMode(0);
    SetDepthEnable(false);
    SetCullMode(1);

    const FontClipTransform clip;
    const float color[4] = {r, g, b, a};
    const float startX = x;
    const float startY = y;
    for (const char* p = text; *p != 0;) {
        const GridChar c = ReadGridChar(p);
        p += c.length;
        GridCell cell;
        const std::uint32_t flags = GetGridCell(&cell, c.code);
        const float w = cell.width * scaleX;
        const float h = cell.height * scaleY;
        // A line feed returns to the start of the line and moves one line on: downwards for
        // horizontal text, to the left for vertical. It skips the character spacing.
        if ((flags & kGridLineFeed) != 0) {
            if (vertical) {
                y = startY;
                x -= w + lineSpace;
            } else {
                x = startX;
                y += h + lineSpace;
            }
            continue;
        }
        // A character without a glyph draws nothing but still advances by its cell below.
        if (cell.hasGlyph != 0) {
            AddGridQuad(cell.page, clip.X(x), clip.X(x + w), clip.Y(y), clip.Y(y + h), z, cell.leftU,
                        cell.rightU, cell.topV, cell.bottomV, color, device);
        }
        if (vertical) {
            y += h + charSpace;
        } else {
            x += w + charSpace;
        }
    }
    // Quads were gathered by page, so the text needs one texture change per used page, however its
    // characters are mixed, unless a list filled up earlier.
    for (std::int32_t page = 0; page < kGridPageCount; ++page) {
        DrawPage(m_pTexture, page, device);
    }
    C2D::ClearTextures();
}

void CFontBase::PrintGridColor(const char* text, float x, float y, float r, float g, float b, float a,
                               const CRenderDevice* device) {
    PrintGrid(text, x, y, 0.0f, r, g, b, a, 1.0f, 1.0f, 0, 0, 0.0f, 0.0f, false, device);
}

void CFontBase::PrintGridWhite(const char* text, float x, float y, const CRenderDevice* device) {
    PrintGridColor(text, x, y, 1.0f, 1.0f, 1.0f, 1.0f, device);
}

std::uint32_t CSwapFont::GetGridCell(GridCell* out, std::uint32_t code) {
    if (m_iSwapCount == 0) {
        return CFontBase::GetGridCell(out, code);
    }
    // A one-byte code carries the following character in its low byte, so it is shifted down
    // before the comparison; otherwise "A" would match or not depending on its neighbour.
    const std::uint32_t key = IsLeadByte(code >> 8) ? code : code >> 8;
    for (std::int32_t i = 0; i < m_iSwapCount; ++i) {
        if (m_pSwap[i].code == key) {
            std::uint32_t replacement = m_pSwap[i].replacement;
            // A one-byte replacement is looked up as the lead of a code, as texts pass them.
            if (replacement < 0x100) {
                replacement <<= 8;
            }
            // The replacement goes straight to the base lookup, so it is never swapped again and a
            // pair of mutual swaps can't loop.
            return CFontBase::GetGridCell(out, replacement) | kGridSwapped;
        }
    }
    return CFontBase::GetGridCell(out, code);
}

// Pictures are looked for first, so an entry here wins over a swap or a grid glyph for the same
// code. The first matching entry counts.
std::uint32_t CPictorialFont::GetGridCell(GridCell* out, std::uint32_t code) {
    const bool twoBytes = IsLeadByte(code >> 8);
    const std::uint32_t key = twoBytes ? code : code >> 8;
    for (std::int32_t i = 0; i < m_iEntryCount; ++i) {
        const PictureGlyphEntry& entry = m_pEntries[i];
        if (entry.code == key) {
            *out = GridCell{};
            // The complement makes picture pages negative, image 0 becoming -1 and image 5
            // becoming -6, so AddGridQuad can tell them from grid pages.
            out->page = ~entry.image;
            out->leftU = entry.leftU;
            out->rightU = entry.rightU;
            out->topV = entry.topV;
            out->bottomV = entry.bottomV;
            out->width = out->height = 32.0f;
            out->hasGlyph = 1;
            return twoBytes ? kGridTwoBytes : 0;
        }
    }
    return CSwapFont::GetGridCell(out, code);
}

void CPictorialFont::AddGridQuad(std::int32_t page, float x0, float x1, float y0, float y1, float z,
                                 float leftU, float rightU, float topV, float bottomV, const float color[4],
                                 const CRenderDevice* device) {
    if (page >= 0) {
        CSwapFont::AddGridQuad(page, x0, x1, y0, y1, z, leftU, rightU, topV, bottomV, color, device);
        return;
    }
    // Without a picture set the quad is dropped, while PrintGrid still advances by the cell's 32
    // pixels.
    if (m_pPictures == nullptr) {
        return;
    }
    // Pictures come from their own page set and go at once.
    const QuadCorners q = Corners(x0, x1, y0, y1, z, leftU, rightU, topV, bottomV, color);
    const C2DVertex strip[4] = {q.topLeft, q.topRight, q.bottomLeft, q.bottomRight};
    // Undoes the complement from GetGridCell, so -6 is image 5 again.
    C2D::SetTexture(m_pPictures, static_cast<std::uint32_t>(~page), 0);
    C2D::Render(strip, 4, kTriangleStrip, kTag2d00, device);
    ClearTextureSlots(device);
}

// Looks the glyph up in a data block holding three tables: one-byte characters by their byte, and
// two ranges of two-byte codes by their distance from the range's start. The cell size is fixed
// before the lookup, so a character that isn't found still takes its place in the line.
std::uint32_t CFontCompress::GetGridCell(GridCell* out, std::uint32_t code) {
    *out = GridCell{};
    const std::uint32_t first = code >> 8;
    const bool twoBytes = IsLeadByte(first);
    out->width = twoBytes ? 32.0f : 16.0f;
    out->height = 32.0f;
    std::uint32_t tableWord = 1;
    std::uint32_t index = first;
    if (twoBytes) {
        if (code >= 0x8140 && code <= 0x9FFC) {
            tableWord = 2;
            index = code - 0x8140;
        } else if (code >= 0xE040 && code <= 0xEFFC) {
            tableWord = 3;
            index = code - 0xE040;
        } else {
            return kGridTwoBytes;
        }
    }
    std::uint32_t tableOffset = 0;
    CompressCellEntry entry{};
    // The first read takes the table's offset from byte 4, 8 or 12 of the block, the second the
    // entry in that table. Their order matters, as the second uses the offset only if the first
    // succeeded. A negative image also means no glyph.
    if (!ReadEntry(m_pCells, m_CellBytes, 4u * tableWord, 0, &tableOffset) ||
        !ReadEntry(m_pCells, m_CellBytes, tableOffset, index, &entry) || entry.image < 0) {
        return twoBytes ? kGridTwoBytes : first == 0x0A ? kGridLineFeed : 0;
    }
    const float imageWidth = static_cast<float>(m_pTexture->GetWidth(entry.image));
    const float imageHeight = static_cast<float>(m_pTexture->GetHeight(entry.image));
    // Guards the divisions below; an image without a size leaves hasGlyph unset. An entry at x 64
    // and 32 wide in a 512 wide image runs from u 0.125 to 0.1875.
    if (imageWidth > 0.0f && imageHeight > 0.0f) {
        out->page = entry.image;
        out->leftU = static_cast<float>(entry.x) / imageWidth;
        out->topV = static_cast<float>(entry.y) / imageHeight;
        out->rightU = static_cast<float>(entry.x + entry.width) / imageWidth;
        out->bottomV = static_cast<float>(entry.y + entry.height) / imageHeight;
        out->hasGlyph = 1;
    }
    // The line feed flag is returned with or without a glyph, because measuring and printing break
    // lines on it alone.
    return twoBytes ? kGridTwoBytes : first == 0x0A ? kGridLineFeed : first == 0x20 ? kGridSpace : 0;
}

} // namespace Vyxlib
