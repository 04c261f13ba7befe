/*
 * Binds a font binary to the glyph pages and looks characters up in it. The base class passes page
 * handling on to the texture behind m_pTexture, while SetBinary checks, copies and adjusts the
 * header, range and glyph tables and then sets m_pHeader and m_pRanges. FindRecord, GetGlyph and
 * CopySpaceToNbsp read through these two pointers, and a null m_pHeader means no font is bound.
 * The pages should be constructed before SetBinary, because a vertical shift is divided by the
 * page heights. CopySpaceToNbsp has an effect only after a successful SetBinary.
 */
#include "Source_Dx11/Graphic/Font/FontUTF8.h"

#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>

namespace Vyxlib {
namespace {

using platform::os::DebugPrint;

// Signs drawn as text although their records may carry the picture flag.
constexpr std::uint32_t kTextSigns[] = {0xC58C,   0xC58D,   0xC5AB,   0xE280BB, 0xE28690, 0xE28691, 0xE28692,
                                        0xE28693, 0xE28792, 0xE28794, 0xE299A1, 0xE299AA, 0xEFBE8A, 0xEFBE8B};
constexpr std::uint32_t kSpace = 0x20;
// Character codes here are the raw UTF-8 bytes packed into one number, not Unicode code points:
// U+00A0 is the bytes C2 A0 and so 0xC2A0.
constexpr std::uint32_t kNoBreakSpace = 0xC2A0;
constexpr std::uint32_t kAsterisk = 0x2A;

// Takes the packed bytes that GetGlyph builds, so U+2190 (bytes E2 86 90) matches as 0xE28690.
bool IsTextSign(std::uint32_t code) {
    return std::find(std::begin(kTextSigns), std::end(kTextSigns), code) != std::end(kTextSigns);
}

// Frees the font's own copy of its binary, when it made one.
void FreeBinaryCopy(void*& binary) {
    // Memory bound in place leaves m_pBinary null, so the caller's buffer is not freed here.
    // Clearing the pointer makes a repeated call do nothing.
    if (binary != nullptr) {
        MemoryFree(binary);
        binary = nullptr;
    }
}

// Returns false so that a failing check can log and leave in one statement. The meaning of the
// value depends on the reason: a size, a count or a range index.
bool Refuse(const char* reason, long long value) {
    DebugPrint("CFontUTF8::SetBinary: %s (%lld); the font stays unbound\n", reason, value);
    return false;
}

// The header and range table against the binary's size; every range inside the glyph table.
bool CheckTables(const std::uint8_t* bytes, std::uint64_t size) {
    // Must come before the subtraction below, which is unsigned and would wrap to a huge size for
    // a shorter binary.
    if (size < kFontHeaderBytes) {
        return Refuse("shorter than its header", static_cast<long long>(size));
    }
    FontBinaryHeader header;
    // Copied out rather than read through a cast pointer, since the caller's buffer may have any
    // alignment at this point. The range records below are read the same way.
    std::memcpy(&header, bytes, sizeof(header));
    if (header.m_RangeCount < 0 || header.m_GlyphCount < 0) {
        return Refuse("negative range or glyph count", std::min(header.m_RangeCount, header.m_GlyphCount));
    }
    if (header.m_LineHeight <= 0) {
        return Refuse("line height not above 0", header.m_LineHeight);
    }
    // Divide, don't multiply: the counts times the record sizes can wrap.
    const std::uint64_t afterHeader = size - kFontHeaderBytes;
    if (static_cast<std::uint64_t>(header.m_RangeCount) > afterHeader / sizeof(GlyphRange)) {
        return Refuse("range table past the end", header.m_RangeCount);
    }
    // Cannot wrap, because the range table has just been shown to fit into the bytes after the
    // header.
    const std::uint64_t afterRanges = afterHeader - sizeof(GlyphRange) * std::uint64_t(header.m_RangeCount);
    if (static_cast<std::uint64_t>(header.m_GlyphCount) > afterRanges / sizeof(GlyphRecord)) {
        return Refuse("glyph table past the end", header.m_GlyphCount);
    }
    for (std::int32_t r = 0; r < header.m_RangeCount; ++r) {
        GlyphRange range;
        std::memcpy(&range, bytes + kFontHeaderBytes + sizeof(GlyphRange) * std::uint64_t(r), sizeof(range));
        // The start is tested first so that the subtraction stays between 0 and the glyph count,
        // where adding start and count could overflow. With 100 glyphs, a range starting at 90 may
        // hold 10 glyphs but not 11; an empty range may start at 100.
        if (range.m_GlyphIndex < 0 || range.m_GlyphCount < 0 || range.m_GlyphIndex > header.m_GlyphCount ||
            range.m_GlyphCount > header.m_GlyphCount - range.m_GlyphIndex) {
            return Refuse("range outside the glyph table", r);
        }
    }
    return true;
}

} // namespace

// Destructs the font's own m_Texture, not the one m_pTexture points to. A texture given through
// SetTexture stays with its owner here, whereas Destruct() acts on whichever texture is current.
CFontBase::~CFontBase() {
    m_Texture.Destruct();
}

// Draws nothing: PrintParam and PrintArgs end in this virtual call, so they show text only for a
// class that overrides it.
void CFontBase::Print(const char*, CFontParam*, const CRenderDevice*) {}

bool CFontBase::Construct(const void* pack, std::uint64_t size, void* imageArray, void* packCopy) {
    return m_pTexture->Construct(pack, size, imageArray, packCopy);
}

bool CFontBase::Destruct() {
    m_pTexture->Destruct();
    return true;
}

std::uint64_t CFontBase::GetImageRecordSize(const void* pack, std::uint64_t size) const {
    return pack != nullptr ? CTexture::GetImageArraySize(pack, size) : 0;
}

std::uint64_t CFontBase::GetPackDataSize(const void* pack, std::uint64_t size) const {
    return pack != nullptr ? CTexture::GetPackCopySize(pack, size) : 0;
}

void CFontBase::PrintParam(const char* text, CFontParam* param, const CRenderDevice* device) {
    Print(text, param, device);
}

// The three effect colour arrays are read even when their effect is switched off, so each must
// point to four floats. The filled block stays in the caller's hands after the print.
CFontParam* CFontBase::PrintArgs(CFontParam* out, const char* text, float x, float y, float z, float r,
                                 float g, float b, float a, float scaleX, float scaleY, std::int32_t alignH,
                                 std::int32_t alignV, float charSpace, float lineSpace, float wrapLeft,
                                 float wrapRight, float wrapTop, float wrapBottom, std::uint8_t vertical,
                                 std::uint8_t proportional, std::uint8_t edge, const float edgeColor[4],
                                 std::uint8_t shadow, const float shadowColor[4], std::uint8_t underline,
                                 const float underlineColor[4], std::int32_t firstChar, std::int32_t lastChar,
                                 std::uint8_t wordWrap, const CRenderDevice* device) {
    CFontParam& p = *out;
    p.m_fWrapLeft = p.m_fWrapRight = p.m_fWrapTop = p.m_fWrapBottom = 0.0f;
    // The defaults go in before the arguments are stored; set later, they would overwrite them.
    InitFontParam(&p);
    p.m_fX = x;
    p.m_fY = y;
    p.m_fZ = z;
    p.m_Color[0] = r;
    p.m_Color[1] = g;
    p.m_Color[2] = b;
    p.m_Color[3] = a;
    p.m_fScaleX = scaleX;
    p.m_fScaleY = scaleY;
    p.m_iAlignH = alignH;
    p.m_iAlignV = alignV;
    p.m_fCharSpace = charSpace;
    p.m_fLineSpace = lineSpace;
    p.m_fWrapLeft = wrapLeft;
    p.m_fWrapRight = wrapRight;
    p.m_fWrapTop = wrapTop;
    p.m_fWrapBottom = wrapBottom;
    p.m_bVertical = vertical;
    p.m_bProportional = proportional;
    p.m_bEdge = edge;
    SetEffectColor(p.m_EdgeColor, edgeColor[0], edgeColor[1], edgeColor[2], edgeColor[3]);
    p.m_bShadow = shadow;
    SetEffectColor(p.m_ShadowColor, shadowColor[0], shadowColor[1], shadowColor[2], shadowColor[3]);
    p.m_bUnderline = underline;
    SetEffectColor(p.m_UnderlineColor, underlineColor[0], underlineColor[1], underlineColor[2],
                   underlineColor[3]);
    p.m_iFirstChar = firstChar;
    p.m_iLastChar = lastChar;
    p.m_bWordWrap = wordWrap;
    PrintParam(text, out, device);
    return out;
}

// Counts line feeds, not lines: "a\nb" gives 1, or 2 with countLastLine. A null text counts like
// an empty one. Wrapping is not considered.
std::int32_t CFontBase::CountLinesSimple(const char* text, bool utf8, bool countLastLine) const {
    if (text == nullptr) {
        return countLastLine ? 1 : 0;
    }
    std::int32_t lines = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    while (*p != 0) {
        if (*p == 0x0A) {
            ++lines;
        }
        std::int32_t length = 1;
        if (utf8) {
            length = CharClassLength(Utf8CharClass(*p));
        } else if ((*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC)) {
            length = 2;
        }
        // Stepping byte by byte keeps a character cut off by the end of the text from carrying the
        // pointer past the terminator.
        for (std::int32_t k = 0; k < length && *p != 0; ++k) {
            ++p;
        }
    }
    return lines + (countLastLine ? 1 : 0);
}

CFontUTF8::CFontUTF8() {
    for (FontQuad& quad : m_Quads) {
        quad.page = -1;
    }
    m_pPrintedCursor = m_PrintedText.data();
    m_Param.m_fWrapLeft = m_Param.m_fWrapRight = m_Param.m_fWrapTop = m_Param.m_fWrapBottom = 0.0f;
    InitFontParam(&m_Param);
}

// A virtual call in a destructor does not reach overrides of classes derived from this one. The
// base destructor destructs m_Texture afterwards in either case, so with the font's own texture
// CTexture::Destruct must accept a second call.
CFontUTF8::~CFontUTF8() {
    if (m_pBinary != nullptr) {
        FreeBinaryCopy(m_pBinary);
        Destruct();
    }
    m_pHeader = nullptr;
    m_pRanges = nullptr;
    m_bMissingGlyph = 0;
    m_pPrintedCursor = nullptr;
}

// Clearing both pointers makes IsSetUp false and the line height 0. Printing again needs the pages
// constructed and a binary bound anew.
void CFontUTF8::ReleaseBinary() {
    FreeBinaryCopy(m_pBinary);
    m_pHeader = nullptr;
    m_pRanges = nullptr;
    Destruct();
}

bool CFontUTF8::SetBinary(void* data, std::int32_t size, float verticalShift, float scale) {
    // The old binding goes first, so a failed call leaves no font bound rather than the previous
    // one. For the same reason data must not point into the font's own earlier copy.
    FreeBinaryCopy(m_pBinary);
    m_pHeader = nullptr;
    m_pRanges = nullptr;
    if (data == nullptr) {
        return Refuse("no data", 0);
    }
    auto* bytes = static_cast<std::uint8_t*>(data);
    if (size > 0) {
        if (!CheckTables(bytes, static_cast<std::uint64_t>(size))) {
            return false;
        }
        // The tables are used through cast pointers from here on, so the copy has to be aligned
        // for their records. The shift and scale below then change the copy and leave the caller's
        // buffer as it was.
        m_pBinary = CpuMemoryAllocAlign(16, static_cast<std::uint64_t>(size), "Source_Dx11/Graphic/Font",
                                        "Vyxlib::CFontUTF8::SetBinary", __LINE__);
        if (m_pBinary == nullptr) {
            return Refuse("no memory for the copy", size);
        }
        std::memcpy(m_pBinary, data, static_cast<std::size_t>(size));
        bytes = static_cast<std::uint8_t*>(m_pBinary);
    } else if (reinterpret_cast<std::uintptr_t>(data) % alignof(GlyphRecord) != 0) {
        // In-place memory must outlive the binding. The shift and scale are written into it, so
        // binding the same memory again applies them a second time.
        return Refuse("in-place binary not aligned", 0);
    }
    auto* header = reinterpret_cast<FontBinaryHeader*>(bytes);
    auto* ranges = reinterpret_cast<GlyphRange*>(bytes + kFontHeaderBytes);
    // The glyph table follows the last range directly, so its start depends on the range count.
    // FindRecord computes it the same way.
    auto* glyphs = reinterpret_cast<GlyphRecord*>(ranges + header->m_RangeCount);
    if (verticalShift != 0.0f) {
        for (std::int32_t k = 0; k < header->m_GlyphCount; ++k) {
            // A page the slot lacks has no height: its glyphs are missing anyway.
            const float h =
                static_cast<float>(static_cast<std::int32_t>(m_pTexture->GetHeight(glyphs[k].m_Page)));
            if (h > 0.0f) {
                // Turns texels into texture coordinates: a shift of 2 on a page 512 high adds 2 /
                // 512 = 0.00390625 to both edges, which moves the window without resizing it.
                glyphs[k].m_TopV += verticalShift / h;
                glyphs[k].m_BottomV += verticalShift / h;
            }
        }
    }
    if (scale != 1.0f) {
        // The cast drops the fraction: 30 at scale 0.75 is 22.5 and becomes 22. The cell sizes and
        // blanks below stay fractional.
        header->m_LineHeight = static_cast<std::int32_t>(static_cast<float>(header->m_LineHeight) * scale);
        for (std::int32_t k = 0; k < header->m_GlyphCount; ++k) {
            glyphs[k].m_CellWidth *= scale;
            glyphs[k].m_CellHeight *= scale;
            glyphs[k].m_LeftBlank *= scale;
            glyphs[k].m_RightBlank *= scale;
        }
    }
    // Scaling can bring a valid height down to 0, as with 1 at scale 0.5. This is also the only
    // height check that an in-place binary gets.
    if (const std::int32_t lineHeight = header->m_LineHeight; lineHeight <= 0) {
        FreeBinaryCopy(m_pBinary);
        return Refuse("line height not above 0 after scaling", lineHeight);
    }
    // Set only once every check and adjustment is done, so a non-null m_pHeader stands for a
    // usable line height and finished metrics.
    m_pHeader = header;
    m_pRanges = ranges;
    return true;
}

// Returns a pointer into the bound binary, valid until the next SetBinary or ReleaseBinary.
const GlyphRecord* CFontUTF8::FindRecord(std::uint32_t code) const {
    if (m_pHeader == nullptr) {
        return nullptr;
    }
    const auto* glyphs = reinterpret_cast<const GlyphRecord*>(m_pRanges + m_pHeader->m_RangeCount);
    for (std::int32_t r = 0; r < m_pHeader->m_RangeCount; ++r) {
        const GlyphRange& range = m_pRanges[r];
        if (code < range.m_First || code > range.m_Last) {
            continue;
        }
        // The records are compared one by one instead of indexed by code minus m_First, so a range
        // may have gaps.
        for (std::int32_t k = 0; k < range.m_GlyphCount; ++k) {
            const GlyphRecord& record = glyphs[range.m_GlyphIndex + k];
            if (record.m_Code == code) {
                return &record;
            }
        }
        // The first range whose bounds contain the code decides; later ranges are not searched, so
        // ranges should not overlap.
        return nullptr;
    }
    return nullptr;
}

// Needs a record for both characters and otherwise changes nothing, since no record can be added
// to the table. The change goes into the bound binary itself.
void CFontUTF8::CopySpaceToNbsp() {
    auto* space = const_cast<GlyphRecord*>(FindRecord(kSpace));
    auto* nbsp = const_cast<GlyphRecord*>(FindRecord(kNoBreakSpace));
    if (space == nullptr || nbsp == nullptr) {
        return;
    }
    // m_Code is left alone because FindRecord matches on it; m_Picture also keeps its own value.
    nbsp->m_Page = space->m_Page;
    nbsp->m_InkWidth = space->m_InkWidth;
    nbsp->m_InkMeasure = space->m_InkMeasure;
    nbsp->m_CellWidth = space->m_CellWidth;
    nbsp->m_CellHeight = space->m_CellHeight;
    nbsp->m_LeftU = space->m_LeftU;
    nbsp->m_RightU = space->m_RightU;
    nbsp->m_TopV = space->m_TopV;
    nbsp->m_BottomV = space->m_BottomV;
    nbsp->m_LeftBlank = space->m_LeftBlank;
    nbsp->m_RightBlank = space->m_RightBlank;
}

// The returned class always describes the character in the text, even when '*' is shown for it, so
// a caller can step by it over the right number of bytes.
std::uint32_t CFontUTF8::GetGlyph(GlyphInfo* out, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                  std::uint8_t* missing, char** cursor) const {
    std::uint32_t charClass = Utf8CharClass(b0);
    std::uint32_t code = 0;
    // Packs the bytes as the glyph table stores them: C3 A9 becomes 0xC3A9. A lead byte of no
    // known class leaves the code at 0.
    if ((charClass & kCharOneByte) != 0) {
        code = b0;
    } else if (charClass == kCharTwoBytes) {
        code = std::uint32_t{b0} << 8 | b1;
    } else if (charClass == kCharThreeBytes) {
        code = std::uint32_t{b0} << 16 | std::uint32_t{b1} << 8 | b2;
    }
    if (b0 == 0x0D && b1 == 0x0A) {
        // CR LF: one line break of two bytes.
        charClass = kCharTwoBytes | kCharBreakBit;
        code = 0x0A;
    }
    const float lineHeight = static_cast<float>(GetLineHeight());
    *out = GlyphInfo{};
    // A tab needs no record and is not reported as missing. Its cell is half the line height wide,
    // so 16 for a height of 32.
    if (b0 == 0x09) {
        out->page = 0;
        out->width = lineHeight * 0.5f;
        out->height = lineHeight;
        out->flags = kGlyphTab | kGlyphOneByte;
        return charClass;
    }
    out->width = lineHeight;
    out->height = lineHeight;
    // Without a binary or ranges the character gets a blank cell, but it is not marked missing and
    // nothing goes to the cursor. With no binary the cell is 0 by 0.
    if (m_pHeader == nullptr || m_pHeader->m_RangeCount == 0) {
        return charClass;
    }
    const GlyphRecord* record = FindRecord(code);
    // A glyph on a page the slot lacks (its pages did not load) counts as missing.
    if (record != nullptr && (record->m_Page < 0 || record->m_Page >= m_pTexture->GetImageCount())) {
        record = nullptr;
    }
    if (record != nullptr) {
        const std::int32_t length = CharClassLength(charClass);
        out->page = record->m_Page;
        out->leftU = record->m_LeftU;
        out->rightU = record->m_RightU;
        out->topV = record->m_TopV;
        out->bottomV = record->m_BottomV;
        out->width = record->m_CellWidth;
        out->height = record->m_CellHeight;
        out->leftBlank = record->m_LeftBlank;
        out->rightBlank = record->m_RightBlank;
        out->inkWidth = record->m_InkWidth;
        out->inkMeasure = record->m_InkMeasure;
        out->flags = length == 1 ? kGlyphOneByte : length == 2 ? kGlyphTwoBytes : kGlyphThreeBytes;
        // The listed text signs never get the picture flag, whatever their record says.
        if (record->m_Picture != 0 && !IsTextSign(code)) {
            out->flags |= kGlyphPicture;
        }
        // Copies as many bytes as the character has and moves the caller's cursor along; CR LF
        // with a line feed record copies both bytes. There is no bounds check here, so the caller
        // must leave room.
        if (cursor != nullptr && *cursor != nullptr) {
            const std::uint8_t bytes[3] = {b0, b1, b2};
            for (std::int32_t k = 0; k < length; ++k) {
                *(*cursor)++ = static_cast<char>(bytes[k]);
            }
        }
        return charClass;
    }
    // Missing (U+301C included): '*' in its place, looked up once; a font without '*' leaves a blank
    // cell of the line height.
    *out = GlyphInfo{};
    out->page = 0;
    out->width = lineHeight;
    out->height = lineHeight;
    if (cursor != nullptr && *cursor != nullptr) {
        *(*cursor)++ = '*';
    }
    if (missing != nullptr) {
        *missing = 1;
    }
    const GlyphRecord* star = FindRecord(kAsterisk);
    // The '*' record may itself lie on a page that did not load, so it needs the same page test;
    // failing it, the blank cell set above remains.
    if (star != nullptr && star->m_Page >= 0 && star->m_Page < m_pTexture->GetImageCount()) {
        out->page = star->m_Page;
        out->leftU = star->m_LeftU;
        out->rightU = star->m_RightU;
        out->topV = star->m_TopV;
        out->bottomV = star->m_BottomV;
        out->width = star->m_CellWidth;
        out->height = star->m_CellHeight;
        out->leftBlank = star->m_LeftBlank;
        out->rightBlank = star->m_RightBlank;
        out->inkWidth = star->m_InkWidth;
        out->inkMeasure = star->m_InkMeasure;
        out->flags = kGlyphOneByte;
    }
    return charClass;
}

GlyphInfo* CFontUTF8::GetGlyphAt(GlyphInfo* out, const char* text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    const std::uint8_t b0 = p[0];
    // Each byte is read only if the one before it is not the terminator, so a short text is not
    // read past its end: "A" gives 41, 0, 0.
    const std::uint8_t b1 = b0 != 0 ? p[1] : 0;
    const std::uint8_t b2 = b1 != 0 ? p[2] : 0;
    GetGlyph(out, b0, b1, b2, nullptr, nullptr);
    return out;
}

// The length comes from lead, not from the byte at text, so the two should belong to the same
// character.
void CFontUTF8::NextChar(std::uint8_t lead, const char*& text) const {
    const std::int32_t length = CharClassLength(Utf8CharClass(lead));
    for (std::int32_t k = 0; k < length && *text != 0; ++k) {
        ++text;
    }
}

} // namespace Vyxlib
