// Any bytes as a font slot's page file (.lds, a texture pack of glyph pages), built as the start-up
// builds it; then a valid glyph binary whose glyphs sit on pages 0 to 3 is bound over whatever pages
// were built (with the vertical shift that reads each page's height), its glyphs are looked up and a
// text is measured. A glyph on a page the file lacks must count as missing.
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "fuzz/FuzzPatch.h"
#include "tools/datakit/FontBinaryWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kCodes[] = {0x20u, 0x2Au, 0x41u, 0x62u, 0xC2A0u, 0xC3A9u, 0xE28692u, 0xE38182u};

std::vector<std::uint8_t> PagesSeed() {
    datakit::DdsImage small;
    datakit::DdsImage tall;
    tall.height = 16;
    tall.mipCount = 2;
    return datakit::TexturePack({datakit::DdsBytes(small), datakit::DdsBytes(tall)});
}

std::vector<std::uint8_t> Binary() {
    datakit::FontBinaryWriter writer(24);
    std::uint32_t page = 0;
    for (const std::uint32_t code : kCodes) {
        datakit::FontGlyph glyph;
        glyph.code = code;
        glyph.page = static_cast<std::int32_t>(page++ % 4);
        glyph.cellWidth = glyph.cellHeight = 24.0f;
        glyph.inkWidth = 18.0f;
        glyph.rightU = glyph.bottomV = 0.5f;
        writer.Add(glyph);
    }
    return writer.Build();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    static const std::vector<std::uint8_t> seed = PagesSeed();
    static const std::vector<std::uint8_t> binary = Binary();
    const std::vector<std::uint8_t> pages = PatchedInput(seed, data, size);
    auto font = std::make_unique<Vyxlib::CFontUTF8_3D>();
    if (!pages.empty()) {
        static_cast<void>(font->Construct(pages.data(), pages.size()));
    }
    std::vector<std::uint8_t> metrics = binary;
    if (!font->SetBinary(metrics.data(), static_cast<std::int32_t>(metrics.size()), -2.0f, 0.75f)) {
        std::abort();
    }
    const std::int32_t built = font->m_pTexture->GetImageCount();
    for (const std::uint32_t code : kCodes) {
        Vyxlib::GlyphInfo info;
        std::uint8_t missing = 0;
        char copy[4];
        char* cursor = copy;
        font->GetGlyph(&info,
                       static_cast<std::uint8_t>(code >> 16  ? code >> 16
                                                 : code >> 8 ? code >> 8
                                                             : code),
                       static_cast<std::uint8_t>(code >> 16 ? code >> 8 : code), static_cast<std::uint8_t>(code),
                       &missing, &cursor);
        if (missing == 0 && (info.page < 0 || info.page >= built)) {
            std::abort();
        }
    }
    Vyxlib::FontSize measured;
    font->GetStringSize(&measured, "Ab*\xC2\xA0\xC3\xA9\n\xE2\x86\x92\xE3\x81\x82", false, true, 1.0f, 1.0f, true);
    font->ReleaseBinary();
    font->Destruct();
    return 0;
}
