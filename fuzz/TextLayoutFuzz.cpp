// Any bytes as a text (the first eight choose the block) through line counting, measuring and the search
// of rectangles on a small font: every walk ends, and nothing reads past the text.
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/FontBinaryWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Built on the first call and kept for the process, so all inputs lay out text on the same font.
// The texture pages are handed over before the glyph table.
Vyxlib::CFontUTF8_3D& Font() {
    static Vyxlib::CFontUTF8_3D* font = [] {
        Vyxlib::InitMemoryTrack();
        auto* made = new Vyxlib::CFontUTF8_3D;
        datakit::DdsImage page;
        const std::vector<std::uint8_t> pages = datakit::TexturePack({datakit::DdsBytes(page)});
        static_cast<void>(made->Construct(pages.data(), pages.size()));
        datakit::FontBinaryWriter writer(24);
        // Codes are the UTF-8 bytes packed into one integer, not code points: 0xC3A9 is the pair
        // C3 A9, and 0xE38182 is a three-byte character.
        for (std::uint32_t code : {0x20u, 0x2Au, 0x41u, 0x61u, 0x62u, 0xC3A9u, 0xE38182u, 0xE28692u}) {
            datakit::FontGlyph glyph;
            glyph.code = code;
            glyph.cellWidth = glyph.cellHeight = 24.0f;
            // Letter a (0x61) has no left blank and no ink width, which puts a glyph with zero ink
            // into the layout.
            glyph.leftBlank = code == 0x61u ? 0.0f : 3.0f;
            glyph.rightBlank = 2.0f;
            glyph.inkWidth = code == 0x61u ? 0.0f : 19.0f;
            glyph.picture = code == 0xE28692u ? 1 : 0;
            writer.Add(glyph);
        }
        std::vector<std::uint8_t> binary = writer.Build();
        static_cast<void>(
            made->SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()), 0.0f, 1.0f));
        return made;
    }();
    return *font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Eight bytes go to the block settings, so a size of exactly 8 means an empty text.
    if (size < 8) {
        return 0;
    }
    Vyxlib::CFontUTF8_3D& font = Font();
    Vyxlib::CFontParam block;
    InitFontParam(&block);
    // Bits 0 to 3 are the switches: 5 turns on vertical and proportional. Bit 7 goes to the
    // rectangle search below.
    block.m_bVertical = data[0] & 1;
    block.m_bWordWrap = (data[0] >> 1) & 1;
    block.m_bProportional = (data[0] >> 2) & 1;
    block.m_bEdge = (data[0] >> 3) & 1;
    block.m_iAlignH = data[1] % 3;
    block.m_iAlignV = data[2] % 3;
    block.m_fWrapLeft = block.m_fWrapTop = static_cast<float>(data[3]);
    // Built from the left edge so that right is not below left: bytes 10 and 50 give 10 to 110,
    // and a zero byte gives a wrap width of 0.
    block.m_fWrapRight = block.m_fWrapBottom =
        static_cast<float>(data[3]) + static_cast<float>(data[4]) * 2.0f;
    block.m_iFirstChar = data[5] % 8;
    block.m_iLastChar = data[6] % 16;
    block.m_fCharSpace = static_cast<float>(data[7] % 4);
    const std::string text(reinterpret_cast<const char*>(data) + 8, size - 8);
    const std::size_t cut = text.find('\0');
    // The font calls get c_str(), which ends at the first NUL, so up to five bytes after it can
    // serve as the search word. Without a NUL the first three bytes are searched for. A NUL in
    // last place gives an empty word, since substr accepts a start equal to the size.
    const std::string search = cut == std::string::npos ? text.substr(0, 3) : text.substr(cut + 1, 5);
    const std::int32_t lines = font.CountLines(text.c_str(), block, block.m_fWrapLeft, block.m_fWrapRight,
                                               block.m_bProportional != 0, true, true, 0.0f);
    // Even an empty text counts as one line, and n bytes can make at most n + 1.
    if (lines < 1 || static_cast<std::size_t>(lines) > text.size() + 1) {
        std::abort();
    }
    Vyxlib::FontSize size2;
    font.GetStringSize(&size2, text.c_str(), block.m_bVertical != 0, block.m_bProportional != 0, 1.0f, 1.0f,
                       block.m_bEdge != 0);
    Vyxlib::FontTextRects rects;
    font.FindTextRects(&rects, text.c_str(), search.c_str(), data[0] >> 7, block);
    if (rects.m_MatchCount < 0 || rects.m_MatchCount > 4) {
        std::abort();
    }
    return 0;
}
