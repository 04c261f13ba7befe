#pragma once
// The UTF-8 font: a page set (a texture pack of glyph pages) and a font binary that maps each
// character to its page, texture window and metrics; the layout that cuts a text into lines or
// columns, trims the glyphs' side blanks and queues textured quads; and the measuring operations
// screens size their windows with. Set up in the loading steps on the update worker, printed with on
// the render worker only; one print per font at a time.

#include "Source_Dx11/Graphic/Font/FontBinary.h"
#include "Source_Dx11/Graphic/Font/FontParam.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/Matrix44.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Vyxlib {

class CCamera;
class CRenderDevice;

inline constexpr std::int32_t kFontMaxSteps = 2999;
inline constexpr std::int32_t kFontLineGlyphs = 256;
inline constexpr std::int32_t kFontQueueSize = 256;
inline constexpr std::int32_t kFontPlacedSize = 2048;
inline constexpr std::int32_t kFontPrintedBytes = 2048;

struct PlacedGlyph {
    float x, y, z;
    float w, h;
    float color[4];
    GlyphInfo glyph;
};

struct FontQuad {
    std::int32_t page = -1; // -1: empty
    float x0, x1, y0, y1;   // clip space
    float z;
    float leftU, rightU, topV, bottomV;
    float color[4]; // red, green, blue, alpha
    float w, h;
    std::uint8_t pass; // 1: a shadow or edge copy
};

struct FontLine {
    float x0, x1;
    float baseline; // clip y of the cell's bottom (3-D mode: the placed y)
    float thickness;
    float z;        // 3-D mode only
    float color[4]; // red, green, blue, alpha
};

// One line (or column) of the layout in progress: its glyphs and each one's 1-based character index.
struct FontLineWork {
    std::array<GlyphInfo, kFontLineGlyphs> glyph;
    std::array<std::int32_t, kFontLineGlyphs> charIndex;
    std::int32_t count = 0;
};

// Rectangles of up to four matches of a search text, each cut into up to four per-line segments;
// entry match x 4 + segment.
struct FontTextRects {
    std::int32_t m_MatchCount;
    std::int32_t m_SegmentCount[4];
    float m_X[16];
    float m_Y[16];
    std::int32_t m_Width[16];
    std::int32_t m_Height[16];
    std::int32_t m_CharCount[16];
};

struct FontSize {
    float width = 0.0f;
    float height = 0.0f;
};

// A glyph cell of the grid fonts: its page, texture window and size in page pixels.
struct GridCell {
    std::int32_t page = -1;
    float leftU = 0.0f, rightU = 0.0f, topV = 0.0f, bottomV = 0.0f;
    float width = 0.0f, height = 0.0f;
    std::uint8_t hasGlyph = 0; // 0: nothing is drawn for it (line feeds, codes outside the grids)
};
inline constexpr std::uint32_t kGridLineFeed = 1;
inline constexpr std::uint32_t kGridSpace = 2;
inline constexpr std::uint32_t kGridTwoBytes = 16;
inline constexpr std::uint32_t kGridSwapped = 32;
inline constexpr std::int32_t kGridPageCount = 42;
inline constexpr std::int32_t kGridPageQuads = 64;

// The font base: the page set and binary pointers the UTF-8 font inherits, and an older font for one-
// and two-byte (Shift-JIS style) codes whose glyphs sit in fixed grids on 42 pages, printed through
// its own path into page buffers shared by every grid font (render worker, one grid print at a time).
class CFontBase {
public:
    CFontBase() = default;
    virtual ~CFontBase();
    CFontBase(const CFontBase&) = delete;
    CFontBase& operator=(const CFontBase&) = delete;

    virtual void Print(const char* text, CFontParam* param, const CRenderDevice* device);
    // Clip-space rectangle; a negative page is ignored; a full page buffer is drawn first.
    virtual void AddGridQuad(std::int32_t page, float x0, float x1, float y0, float y1, float z, float leftU,
                             float rightU, float topV, float bottomV, const float color[4],
                             const CRenderDevice* device);
    // The cell of (first byte x 256 + second byte); returns kGrid* flags.
    virtual std::uint32_t GetGridCell(GridCell* out, std::uint32_t code);
    virtual float GetGridTextWidth(const char* text, float scale, float charSpace);
    // Width of the first line; `next` gets the start of the next line, null at the end.
    virtual float GetGridLineWidth(const char* text, float scale, float charSpace, const char** next);
    virtual float GetGridFirstLineWidth(const char* text, float scale, float charSpace);
    virtual float GetGridTextHeight(const char* text, float scale, float lineSpace);
    // Builds the page images from a texture pack (the texture keeps its own copy of the data).
    virtual bool Construct(const void* pack, std::uint64_t size, void* imageArray = nullptr,
                           void* packCopy = nullptr);
    virtual bool Destruct();
    virtual std::uint64_t GetImageRecordSize(const void* pack, std::uint64_t size) const;
    virtual std::uint32_t GetAlignment() const { return 16; }
    virtual std::uint64_t GetPackDataSize(const void* pack, std::uint64_t size) const;
    virtual std::int32_t GetMaxChars() const { return kFontLineGlyphs; }
    virtual CTexture* GetTexture() { return m_pTexture; }
    virtual void SetTexture(CTexture* texture) { m_pTexture = texture; }
    virtual void PrintParam(const char* text, CFontParam* param, const CRenderDevice* device);
    // Fills `out` from the argument list (colours red, green, blue, alpha) and prints it.
    virtual CFontParam* PrintArgs(CFontParam* out, const char* text, float x, float y, float z, float r,
                                  float g, float b, float a, float scaleX, float scaleY, std::int32_t alignH,
                                  std::int32_t alignV, float charSpace, float lineSpace, float wrapLeft,
                                  float wrapRight, float wrapTop, float wrapBottom, std::uint8_t vertical,
                                  std::uint8_t proportional, std::uint8_t edge, const float edgeColor[4],
                                  std::uint8_t shadow, const float shadowColor[4], std::uint8_t underline,
                                  const float underlineColor[4], std::int32_t firstChar,
                                  std::int32_t lastChar, std::uint8_t wordWrap, const CRenderDevice* device);
    // Alignments: 0 start, 1 end, 2 centre (horizontal across, vertical along the lines).
    virtual void PrintGrid(const char* text, float x, float y, float z, float r, float g, float b, float a,
                           float scaleX, float scaleY, std::int32_t alignH, std::int32_t alignV,
                           float charSpace, float lineSpace, bool vertical, const CRenderDevice* device);
    virtual void PrintGridColor(const char* text, float x, float y, float r, float g, float b, float a,
                                const CRenderDevice* device);
    virtual void PrintGridWhite(const char* text, float x, float y, const CRenderDevice* device);
    // Line feeds (+1 with `countLastLine`); characters stepped by UTF-8 lengths, or by Shift-JIS lead
    // bytes when `utf8` is false.
    virtual std::int32_t CountLinesSimple(const char* text, bool utf8, bool countLastLine) const;

    bool IsSetUp() const { return m_pHeader != nullptr; }
    std::int32_t GetLineHeight() const { return m_pHeader != nullptr ? m_pHeader->m_LineHeight : 0; }
    std::int32_t GetGlyphCount() const { return m_pHeader != nullptr ? m_pHeader->m_GlyphCount : 0; }

    CTexture m_Texture;
    CTexture* m_pTexture = &m_Texture;
    GlyphRange* m_pRanges = nullptr;
    FontBinaryHeader* m_pHeader = nullptr;
};

class CFontUTF8 : public CFontBase {
public:
    CFontUTF8();
    ~CFontUTF8() override;

    void Print(const char* text, CFontParam* param, const CRenderDevice* device) override;

    // Frees the binary copy, then the pages.
    virtual void ReleaseBinary();
    // Draws and empties the quad and underline queues.
    virtual void FlushQuads(const CRenderDevice* device);
    virtual GlyphInfo* GetGlyphAt(GlyphInfo* out, const char* text);
    virtual float GetCharAdvance(const char* text);
    virtual FontTextRects* FindTextRects(FontTextRects* out, const char* text, const char* search,
                                         std::int32_t firstOnly, const CFontParam& param);
    virtual FontSize* MeasureText(FontSize* out, const char* line, bool vertical, bool proportional,
                                  float scaleX, float scaleY, bool edge);
    virtual FontSize* GetStringSize(FontSize* out, const char* text, bool vertical, bool proportional,
                                    float scaleX, float scaleY, bool edge);
    virtual std::int32_t CountLines(const char* text, const CFontParam& param, float low, float high,
                                    bool proportional, bool utf8, bool countLastLine, float reserved);
    // Steps past one character; a byte that starts none is stepped over alone, and the terminator
    // is never passed.
    virtual void NextChar(std::uint8_t lead, const char*& text) const;
    virtual float GetPairTrim(std::int32_t i, const FontLineWork& line, const CFontParam& param);
    virtual float GetAdvance(std::int32_t i, const FontLineWork& line, const CFontParam& param);
    virtual void PrintHorizontal(const char* text, const CFontParam& param, const CRenderDevice* device);
    virtual void PrintVertical(const char* text, const CFontParam& param, const CRenderDevice* device);
    virtual void PrintWordWrap(const char* text, const CFontParam& param, const CRenderDevice* device);
    virtual void AddQuad(std::int32_t page, float x, float w, float xOffset, float xOffset2, float y, float h,
                         float yOffset, float yOffset2, float z, float leftU, float rightU, float topV,
                         float bottomV, const float color[4], std::uint8_t pass, const CRenderDevice* device);
    virtual void AddUnderline(float x, float w, float y, float h, float z, float thickness,
                              const float color[4]);
    virtual float GetPixelScaleX() const { return 1.0f; }
    virtual float GetPixelScaleY() const { return 1.0f; }
    virtual std::int32_t PlaceLine(const FontLineWork& line, std::int32_t count, std::int32_t placed,
                                   float penStart, float linePosition, const CFontParam& param,
                                   const CRenderDevice* device);
    // Shadow, edge copies, the glyph and its underline; colours of `param` (stored order).
    virtual void DrawGlyph(const GlyphInfo& glyph, float x, float y, float w, float h, float z,
                           const float color[4], const CFontParam& param, float xOffset, float xOffset2,
                           const CRenderDevice* device);

    // Binds a font binary. A size above 0 copies it (the caller may free its buffer); 0 or less binds
    // the caller's memory in place (built by the program, so its tables are trusted). The shift moves
    // every texture window by that many texels of its page; the scale scales the metrics. False, with
    // a debug-log line and the font left unbound, for a binary whose tables are inconsistent.
    bool SetBinary(void* data, std::int32_t size, float verticalShift, float scale);
    // The no-break space takes the space's glyph.
    void CopySpaceToNbsp();
    // Class of b0 (bit 1 for a line break). `missing` and `cursor` may be null; the cursor receives the
    // character's bytes or '*'.
    std::uint32_t GetGlyph(GlyphInfo* out, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                           std::uint8_t* missing, char** cursor) const;
    // The last print's text with '*' for missing glyphs when it had any, else null.
    const char* GetMissingGlyphText() const { return m_bMissingGlyph != 0 ? m_PrintedText.data() : nullptr; }

    std::array<FontQuad, kFontQueueSize> m_Quads{};
    std::int32_t m_iQuadCount = 0;
    std::array<FontLine, kFontQueueSize> m_Lines{};
    std::int32_t m_iLineCount = 0;
    std::array<PlacedGlyph, kFontPlacedSize> m_Placed{};
    void* m_pBinary = nullptr;
    std::array<char, kFontPrintedBytes> m_PrintedText{};
    std::uint8_t m_bMissingGlyph = 0;
    char* m_pPrintedCursor = nullptr;
    std::uint8_t m_bVertical = 0;
    CFontParam m_Param;

protected:
    // Appends a quad in the queue's own coordinates; a full queue is drawn at once.
    void QueueQuad(std::int32_t page, float x0, float x1, float y0, float y1, float z, float leftU,
                   float rightU, float topV, float bottomV, const float color[4], float w, float h,
                   std::uint8_t pass, const CRenderDevice* device);
    // Underlines on one baseline become one bar: f(first segment, left, right) per run.
    template <class F> void ForEachUnderlineRun(F&& f) const {
        for (std::int32_t k = 0; k < m_iLineCount;) {
            const FontLine& first = m_Lines[static_cast<std::size_t>(k)];
            float x0 = first.x0;
            float x1 = first.x1;
            std::int32_t next = k + 1;
            for (; next < m_iLineCount; ++next) {
                const FontLine& line = m_Lines[static_cast<std::size_t>(next)];
                if (std::fabs(line.baseline - first.baseline) > 0.001f) {
                    break;
                }
                x0 = std::min(x0, line.x0);
                x1 = std::max(x1, line.x1);
            }
            f(first, x0, x1);
            k = next;
        }
    }

    struct CharRecord {
        float x, y, advance;
        std::int32_t line;
    };
    // Lays out a text (horizontal, vertical or word wrap) between the wrap bounds, lines starting at
    // `start` and `step` apart. With `place` the lines are placed: drawn, or only their characters'
    // positions recorded into m_pRecords when that is set. Returns the number of breaks.
    std::int32_t RunWalk(const char* text, const CFontParam& param, bool vertical, bool wordWrap, float low,
                         float high, bool place, float start, float step, const CRenderDevice* device);
    void DrawPlaced(std::int32_t count, const CRenderDevice* device);
    float FirstLineY(const char* text, const CFontParam& param);
    const GlyphRecord* FindRecord(std::uint32_t code) const;
    float PairTrim(const GlyphInfo* previous, const GlyphInfo& glyph, const CFontParam& param) const;
    float Advance(const GlyphInfo& glyph, const CFontParam& param) const;
    void Record(const char* text, std::int32_t length, bool missing);

    std::array<CharRecord, kFontMaxSteps + 1>* m_pRecords = nullptr;
    std::int32_t m_iWalkLine = 0;
};

// The font slots' class. In 2-D mode, the mode the system prints in, a UTF-8 font whose quads have depth
// 0 whatever the block's z. In 3-D mode a print is laid out as on the screen, its pixels scaled to the
// world size they have at the text's distance from the camera, and drawn in the world with the block's
// matrix. Without a camera a 3-D print falls back to the 2-D drawing.
class CFontUTF8_3D : public CFontUTF8 {
public:
    void Print(const char* text, CFontParam* param, const CRenderDevice* device) override;
    void FlushQuads(const CRenderDevice* device) override;
    void PrintHorizontal(const char* text, const CFontParam& param, const CRenderDevice* device) override;
    void PrintVertical(const char* text, const CFontParam& param, const CRenderDevice* device) override;
    void PrintWordWrap(const char* text, const CFontParam& param, const CRenderDevice* device) override;
    void AddQuad(std::int32_t page, float x, float w, float xOffset, float xOffset2, float y, float h,
                 float yOffset, float yOffset2, float z, float leftU, float rightU, float topV, float bottomV,
                 const float color[4], std::uint8_t pass, const CRenderDevice* device) override;
    void AddUnderline(float x, float w, float y, float h, float z, float thickness,
                      const float color[4]) override;
    float GetPixelScaleX() const override;
    float GetPixelScaleY() const override;
    void DrawGlyph(const GlyphInfo& glyph, float x, float y, float w, float h, float z, const float color[4],
                   const CFontParam& param, float xOffset, float xOffset2,
                   const CRenderDevice* device) override;
    // Draws the queued underline runs in the world.
    virtual void FlushLines3D(const CRenderDevice* device);

    // The user of the font sets these before a 3-D print and clears them after it.
    void Set3DMode(CCamera* camera, bool on, bool depthScale) {
        m_pCamera = camera;
        m_b3D = on ? 1 : 0;
        m_bDepthScale = depthScale ? 1 : 0;
    }
    bool Is3D() const { return m_b3D != 0; }
    // World size of one pixel at the text's distance: 1 unless 3-D mode, a camera and the flag are set.
    float GetDepthScale() const;

    CCamera* m_pCamera = nullptr;
    std::uint8_t m_b3D = 0;
    std::uint8_t m_bDepthScale = 0;
    Matrix44 m_Matrix3D = kIdentityMatrix;
    Vector4 m_Pos3D{0.0f, 0.0f, 0.0f, 1.0f};

private:
    void Place3D(const CFontParam& param);
};

} // namespace Vyxlib
