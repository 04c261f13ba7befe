// The generated sample fonts: every text the sample data and the settings editor print resolves in slot 0
// of its language, a printed word leaves ink under its quads, and the six folders stay small.
#include "GameRender/RenderSettingsEditor.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Io/GlyphCodes.h"
#include "Source_Dx11/Io/TextConvert.h"
#include "tests/Source_Dx11/Graphic/Font/FontFixture.h"
#include "tests/Source_Dx11/Graphic/RecordingTextPrinter.h"
#include "tools/sampledata/SampleFonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fonttest {
namespace {

using sampledata::SampleFontOf;

// Loads one generated sample, the glyph pack first and then its binary, into the font the caller
// owns. The ASSERT macros return from this helper only, so after a failure the calling test still
// runs on with a font that may be half set up.
void BindSample(Vyxlib::CFontUTF8& font, std::size_t language, int slot) {
    const sampledata::SampleFont& files = SampleFontOf(language, slot);
    ASSERT_FALSE(files.pack.empty());
    ASSERT_TRUE(font.Construct(files.pack.data(), files.pack.size()));
    // The sample is const and reached by reference, so the font is handed a writable local copy
    // and the sample stays as it is for the next test that loads it.
    std::vector<std::uint8_t> binary = files.binary;
    ASSERT_TRUE(font.SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()), 0.0f, 1.0f));
}

// The characters of `text` that come out as '*'.
std::string MissingIn(const Vyxlib::CFontUTF8& font, const std::string& text) {
    // Walks the text one character at a time and keeps the flagged ones in order, repeats
    // included, so a failed comparison with "" prints exactly which characters lack a glyph.
    std::string missing;
    for (const char* p = text.c_str(); *p != 0;) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(p);
        Vyxlib::GlyphInfo info;
        std::uint8_t flag = 0;
        // The third byte is read only if the second is not the terminator: for a final "A", b[1]
        // is already 0 and b[2] would lie past the end of the string.
        font.GetGlyph(&info, b[0], b[1], b[1] != 0 ? b[2] : 0, &flag, nullptr);
        const std::int32_t length = Vyxlib::CharClassLength(Vyxlib::Utf8CharClass(b[0]));
        // A line break is left out even when it is flagged, so texts of several lines can be
        // checked too.
        if (flag != 0 && b[0] != '\n') {
            missing.append(p, static_cast<std::size_t>(length));
        }
        // Steps by the length that the lead byte gives, so a continuation byte is not looked up as
        // a character of its own.
        p += length;
    }
    return missing;
}

// Every line the settings editor prints, as UTF-8: the section list and each open section.
std::vector<std::string> EditorLines() {
    // The printer is not passed to the draw calls, but its m_printed is read after them, so it has
    // to exist before the first draw.
    Vyxlib::test::RecordingTextPrinter printer;
    Vyxlib::CDeferredRenderDevice device{nullptr};
    // Visibility is set before the sync, because the drawing works from drawState and not from
    // state.
    SetRenderSettingsEditorVisible(1);
    RenderSettingsEditorState state;
    RenderSettingsEditorState drawState;
    SyncRenderSettingsEditor(state, drawState);
    DrawRenderSettingsEditor(drawState, 0.0f, 0.0f, &device);
    for (std::int32_t section = 0; section < kRenderSettingsEditorSectionCount; ++section) {
        // Writing the draw state directly opens one section after the other without any input or
        // further sync.
        drawState = {section, 0, 1};
        DrawRenderSettingsEditor(drawState, 0.0f, 0.0f, &device);
    }
    // The visible flag is global, so it is cleared and synced again before returning; otherwise
    // later tests would find the editor open.
    SetRenderSettingsEditorVisible(0);
    SyncRenderSettingsEditor(state, drawState);
    std::vector<std::string> lines;
    for (const auto& printed : printer.m_printed) {
        if (!printed.sjis) {
            lines.push_back(printed.text);
            continue;
        }
        // Zero-filled, with one byte held back from the converter, so the result is terminated
        // even at the full 511 bytes.
        char utf8[512] = {};
        EXPECT_EQ(
            Vyxlib::ConvertAnsiToUtf8(utf8, sizeof(utf8) - 1, printed.text.c_str(), printed.text.size()), 0);
        lines.emplace_back(utf8);
    }
    return lines;
}

using SampleFonts = FontFixture;

TEST_F(SampleFonts, everySampleTextAndEditorLabelResolvesInSlotZeroOfItsLanguage) {
    const std::vector<std::string> editor = EditorLines();
    // Guards against an empty pass: with no recorded lines, the loop below would have almost
    // nothing to look up.
    ASSERT_GT(editor.size(), 100u);
    // The order has to match the language index: language 1 gives the text "sample text fr 9".
    const char* codes[] = {"en", "fr", "ko", "ch", "ch2", "jp"};
    for (std::size_t language = 0; language < 6; ++language) {
        Vyxlib::CFontUTF8_3D font;
        BindSample(font, language, 0);
        const sampledata::SampleWords& words = sampledata::WordsOf(language);
        // MissingIn does not interpret tags, so "<A><BB><ST>" checks the angle brackets and
        // letters as ordinary characters.
        std::vector<std::string> texts = {words.yes,
                                          words.no,
                                          words.close,
                                          sampledata::EditorLabelCharacters(),
                                          std::string("sample text ") + codes[language] + " 9",
                                          "<A><BB><ST>"};
        texts.insert(texts.end(), editor.begin(), editor.end());
        for (const std::string& text : texts) {
            EXPECT_EQ(MissingIn(font, text), "") << "language " << language << ": " << text;
        }
        for (int slot = 1; slot < sampledata::kSampleFontSlots; ++slot) {
            Vyxlib::CFontUTF8_3D other;
            BindSample(other, language, slot);
            EXPECT_EQ(MissingIn(other, words.close), "") << language << " slot " << slot;
        }
    }
}

// What a guide line turns its button tags into on each device: the pad's and the keyboard's glyphs
// print in every slot of every language (as their caps), none as the missing-glyph mark.
TEST_F(SampleFonts, everyButtonGlyphOfEveryDevicePrintsInEverySlot) {
    // Joins the shared codes and those of the device sets into one string; a code that occurs
    // twice is simply looked up twice.
    std::u16string codes(Vyxlib::kSharedGlyphCodes.begin(), Vyxlib::kSharedGlyphCodes.end());
    for (const auto& set : Vyxlib::kDeviceGlyphCodes) {
        for (const std::u16string_view slot : set) {
            codes += slot;
        }
    }
    // A UTF-16 unit needs at most 3 bytes in UTF-8, so the 2047 usable bytes hold at least 682
    // units. The ASSERT matters because a failed conversion could leave an empty text, which has
    // no missing glyphs.
    char utf8[2048] = {};
    ASSERT_EQ(Vyxlib::ConvertUtf16ToUtf8(utf8, sizeof(utf8) - 1, codes.data(), codes.size()), 0);
    for (std::size_t language = 0; language < 6; ++language) {
        for (int slot = 0; slot < sampledata::kSampleFontSlots; ++slot) {
            Vyxlib::CFontUTF8_3D font;
            BindSample(font, language, slot);
            EXPECT_EQ(MissingIn(font, utf8), "") << "language " << language << " slot " << slot;
        }
    }
}

// Each font carries the button caps of the pad and the keyboard besides its characters.
TEST_F(SampleFonts, theSixFoldersStayUnderEighteenMegabytes) {
    std::size_t bytes = 0;
    for (std::size_t language = 0; language < 6; ++language) {
        for (int slot = 0; slot < sampledata::kSampleFontSlots; ++slot) {
            bytes += SampleFontOf(language, slot).pack.size() + SampleFontOf(language, slot).binary.size();
        }
    }
    // The limit is 18 * 1048576 = 18874368 bytes for packs and binaries together, over six
    // languages and their slots.
    EXPECT_LT(bytes, 18u << 20);
}

// Renders "Yes" into a small target, then compares the pixels read back with the quads the font
// recorded for the same print.
TEST_F(SampleFonts, aPrintedWordLeavesInkUnderItsQuadsAndNoneBesideThem) {
    constexpr int kWidth = 256;
    constexpr int kHeight = 64;
    RecordingFont font;
    BindSample(font, 0, 0);
    Vyxlib::CColorRenderTargetVr target;
    target.SetSize(kWidth, kHeight, 0);
    ASSERT_EQ(target.Create(), 0);
    target.Begin(&m_device);
    SetScreenOffsets(0.0f, 0.0f, kWidth, kHeight); // virtual pixels are target pixels
    Vyxlib::SelectFont(0);
    Vyxlib::CFontParam block = Block(8.0f, 16.0f);
    font.Print("Yes", &block, &m_device);
    // The offsets are global, so they go back to 1920 x 1080 before the checks, where a failed
    // ASSERT could leave the test early.
    SetScreenOffsets(0.0f, 0.0f, 1920.0f, 1080.0f);
    const std::vector<std::uint8_t> pixels = ReadPixels(*target.m_Image.m_Texture);
    // Counts pixels whose first channel is above 128 in a half-open box. The box is clamped to the
    // target, so a quad that reaches over the border does not read outside the pixels.
    auto inkIn = [&](int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) {
                ink += pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4] > 128 ? 1 : 0;
            }
        }
        return ink;
    };
    const std::vector<QueuedQuad> glyphs = font.Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    int right = 0;
    for (const QueuedQuad& q : glyphs) {
        const int x0 = static_cast<int>(q.x);
        EXPECT_GT(inkIn(x0, static_cast<int>(q.y), x0 + static_cast<int>(q.w), static_cast<int>(q.y + q.h)),
                  10);
        right = std::max(right, x0 + static_cast<int>(q.w));
    }
    // The casts drop fractions: a quad at 8.5 with width 10 ends at 18.5 while right is 18, so
    // column 18 may still hold ink and the check starts at 19.
    EXPECT_EQ(inkIn(right + 1, 0, kWidth, kHeight), 0);
    EXPECT_EQ(inkIn(0, 0, kWidth, 15), 0);
    target.Release();
}

} // namespace
} // namespace fonttest
