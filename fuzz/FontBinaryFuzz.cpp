// Any bytes as a font binary on a font of two pages: binding either refuses them or every range and
// record stays inside the bytes; then every listed code, both ends of every range and a few unlisted
// characters are looked up, and a text is measured.
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// One font is made on the first call and shared by all inputs, so each run binds its own bytes to
// it and must unbind them before they are freed. Between the two, the record counts in the bound
// header drive the lookups, and every lookup checks how far the copy cursor moved.
Vyxlib::CFontUTF8_3D& Font() {
    static Vyxlib::CFontUTF8_3D* font = [] {
        Vyxlib::InitMemoryTrack();
        auto* made = new Vyxlib::CFontUTF8_3D;
        datakit::DdsImage page;
        const std::vector<std::uint8_t> pages =
            datakit::TexturePack({datakit::DdsBytes(page), datakit::DdsBytes(page)});
        static_cast<void>(made->Construct(pages.data(), pages.size()));
        return made;
    }();
    return *font;
}

// Splits a packed character code into three byte arguments, leading byte first. 0xE3809C passes
// E3, 80, 9C; the shorter 0xC2A0 passes C2, A0, A0, and 0x20 passes 20 three times.
void LookUp(Vyxlib::CFontUTF8& font, std::uint32_t code) {
    Vyxlib::GlyphInfo info;
    std::uint8_t missing = 0;
    char copy[4];
    char* cursor = copy;
    font.GetGlyph(&info,
                  static_cast<std::uint8_t>(code >> 16  ? code >> 16
                                            : code >> 8 ? code >> 8
                                                        : code),
                  static_cast<std::uint8_t>(code >> 16 ? code >> 8 : code), static_cast<std::uint8_t>(code),
                  &missing, &cursor);
    // A lookup may copy out three bytes at most, the longest character passed here.
    if (cursor > copy + 3) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vyxlib::CFontUTF8_3D& font = Font();
    std::vector<std::uint8_t> bytes(data, data + size);
    // The low bit of the first byte picks the scale, yet that byte also stays part of the binary.
    const float scale = size > 0 && (data[0] & 1) != 0 ? 0.75f : 1.0f;
    if (!font.SetBinary(bytes.data(), static_cast<std::int32_t>(bytes.size()), -2.0f, scale)) {
        // A refused binding must leave the font not set up, since the next input uses the same
        // object.
        if (font.IsSetUp()) {
            std::abort();
        }
        return 0;
    }
    const Vyxlib::FontBinaryHeader& header = *font.m_pHeader;
    // The glyph records start right after the last range: with 2 ranges, at the address of
    // m_pRanges[2].
    const auto* glyphs = reinterpret_cast<const Vyxlib::GlyphRecord*>(font.m_pRanges + header.m_RangeCount);
    for (std::int32_t r = 0; r < header.m_RangeCount; ++r) {
        LookUp(font, font.m_pRanges[r].m_First);
        LookUp(font, font.m_pRanges[r].m_Last);
    }
    for (std::int32_t k = 0; k < header.m_GlyphCount; ++k) {
        LookUp(font, glyphs[k].m_Code);
    }
    // Mixes one, two and three byte characters with 0x80, which cannot start a UTF-8 character.
    for (const std::uint32_t code : {0x20u, 0x2Au, 0x09u, 0x0Au, 0xC2A0u, 0xE3809Cu, 0x80u}) {
        LookUp(font, code);
    }
    font.CopySpaceToNbsp();
    Vyxlib::FontSize measured;
    font.GetStringSize(&measured, "Ab\t\xC2\xA0\xE3\x80\x9C\n*", false, true, 1.0f, 1.0f, true);
    font.ReleaseBinary();
    return 0;
}
