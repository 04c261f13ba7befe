/*
 * Builds a small synthetic font and its pages, and brings an engine up and down around each test.
 * SetUp starts the engine, takes over the immediate device and binds a recording font; tests then
 * print through it and read the outcome either from its recorded quads or, after Trace(), from the
 * index counts that Draws() returns. TearDown undoes this in reverse.
 */
#include "tests/Source_Dx11/Graphic/Font/FontFixture.h"

#include "Source_Dx11/Graphic/2D.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

namespace fonttest {

datakit::FontGlyph Glyph(std::uint32_t code, std::int32_t page, std::uint16_t picture, float lineHeight) {
    datakit::FontGlyph g;
    // The code is the character's UTF-8 bytes packed into one number, so é is 0xC3A9.
    g.code = code;
    g.page = page;
    g.picture = picture;
    g.cellWidth = g.cellHeight = lineHeight;
    g.leftBlank = g.rightBlank = 1.5f;
    // Blanks and ink add up to the cell: 1.5 + 37 + 1.5 = 40 at the default line height.
    g.inkWidth = lineHeight - 3.0f;
    g.inkMeasure = 7.0f;
    g.leftU = static_cast<float>(code) / 65536.0f;
    g.rightU = g.leftU + 0.5f;
    g.topV = 0.25f;
    g.bottomV = 0.5f;
    return g;
}

std::vector<std::uint8_t> TestBinary(std::int32_t lineHeight, bool withAsterisk) {
    datakit::FontBinaryWriter writer(lineHeight);
    const float lh = static_cast<float>(lineHeight);
    for (const char c : std::string(" ABCDEFGHIJabcdefghijklmnopqrstuvwxyz")) {
        writer.Add(Glyph(static_cast<std::uint8_t>(c), 0, 0, lh));
    }
    if (withAsterisk) {
        writer.Add(Glyph('*', 0, 0, lh));
    }
    writer.Add(Glyph(0xC2A0, 0, 0, lh));                    // no-break space
    writer.Add(Glyph(datakit::FontCodeOf(U'é'), 1, 0, lh)); // on the second page
    writer.Add(Glyph(0xE28692, 0, 1, lh));                  // U+2192, a sign though flagged
    writer.Add(Glyph(0xE29886, 0, 1, lh));                  // U+2606, a picture
    return writer.Build();
}

std::vector<std::uint8_t> TwoPages(std::uint32_t height) {
    datakit::DdsImage page;
    page.width = 16;
    page.height = height;
    page.fill = 255;
    return datakit::TexturePack({datakit::DdsBytes(page), datakit::DdsBytes(page)});
}

void FontFixture::SetUp() {
    EngineStart::SetUp();
    Start(kScreenWindowed, 0);
    m_device.SetFrom(Vyxlib::CImmediateRenderDevice());
    m_font = std::make_unique<RecordingFont>();
    Bind(*m_font);
}

void FontFixture::TearDown() {
    // The trace is a member of the fixture, so the context must let go of it before the fixture
    // dies.
    Context().SetTrace(nullptr);
    m_font.reset();
    // The language is global and changes the default line space, so it must not leak into the next
    // test.
    Vyxlib::SetFontLanguage(0);
    EngineStart::TearDown();
}

void FontFixture::Bind(Vyxlib::CFontUTF8& font, std::vector<std::uint8_t> binary) {
    const std::vector<std::uint8_t> pages = TwoPages();
    ASSERT_TRUE(font.Construct(pages.data(), pages.size()));
    ASSERT_TRUE(font.SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()), 0.0f, 1.0f));
}

Vyxlib::CFontParam FontFixture::Block(float x, float y) {
    Vyxlib::CFontParam block;
    InitFontParam(&block);
    block.m_fX = x;
    block.m_fY = y;
    block.m_fLineSpace = 0.0f;
    return block;
}

std::vector<std::string> FontFixture::Draws() const {
    std::vector<std::string> counts;
    for (const platform::gpu::TraceEntry& entry : m_trace.Calls("DrawIndexed")) {
        // Keeps the text before the first comma, which is the index count.
        counts.push_back(entry.args.substr(0, entry.args.find(',')));
    }
    return counts;
}

} // namespace fonttest
