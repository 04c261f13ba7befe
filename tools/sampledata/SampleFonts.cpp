/*
 * Rasterises the sample fonts with FreeType and packs each language and slot into a texture pack
 * and a table of glyph records. The first request for a font, or for writing them all, runs
 * Generate, which opens the faces and calls Build slot by slot. Build takes its character set from
 * CharactersOf, draws each character into a page cell, as a plain glyph or through DrawCap, and
 * records where it lies. The results stay in g_generated for the life of the process and are
 * handed out by reference. They are all or nothing: one character that no face can draw leaves
 * every font empty.
 */
#include "tools/sampledata/SampleFonts.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/FontBinaryWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/sampledata/SampleOptionUi.h"

#include "Source_Dx11/Io/GlyphCodes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace sampledata {
namespace {

// Tried in this order for each character, so the second face serves only what the first lacks.
// Both files must open at these absolute paths, or no font is generated.
constexpr const char* kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The index is the language number. kWords and Generated::fonts use the same six positions, so a
// language has to be added or moved in all three.
constexpr std::array<const char*, 6> kFolders = {"Localize/EN/system/font",  "Localize/FR/system/font",
                                                 "Localize/KO/system/font",  "Localize/CH/system/font",
                                                 "Localize/CH2/system/font", "system/font"};

// CharactersOf decodes these texts into the font's character set, so an edited text brings its own
// glyphs as long as one of the two faces has them.
const std::array<SampleWords, 6> kWords = {{
    {"Yes", "No", "Quit the game?"},
    {"Oui", "Non", "Quitter le jeu\u00A0?"},
    {"\uC608", "\uC544\uB2C8\uC694", "\uAC8C\uC784\uC744 \uC885\uB8CC\uD560\uAE4C\uC694?"},
    {"\u662F", "\u5426", "\u9000\u51FA\u6E38\u620F\u5417\uFF1F"},
    {"\u662F", "\u5426", "\u7D50\u675F\u904A\u6232\u55CE\uFF1F"},
    {"\u306F\u3044", "\u3044\u3044\u3048",
     "\u30B2\u30FC\u30E0\u3092\u7D42\u4E86\u3057\u307E\u3059\u304B\uFF1F"},
}};

// The editor's Shift-JIS labels, as UTF-8.
constexpr const char* kEditorCharacters =
    "\u3000\u3055\u3057\u306A\u306F\u30A1\u30AA\u30AB\u30AD\u30C9\u30D5\u30D6\u30E3\u30E9\u30EB\u30EC\u30F3"
    "\u30FC\u4E57\u5024\u51FA\u529B\u52A0\u534A\u5E38\u5E45\u5F37\u6575\u666F\u6E1B\u7121\u7B97\u80CC\u901A"
    "\u95BE\u9732";

// Signs that print as text; the arrows carry the picture flag all the same.
constexpr char32_t kSigns[] = {0x014C, 0x014D, 0x016B, 0x203B, 0x2190, 0x2191, 0x2192, 0x2193,
                               0x2194, 0x2195, 0x21D2, 0x21D4, 0x2661, 0x266A, 0xFF8A, 0xFF8B};

// Taken off the advance twice when the ink width is worked out: an advance of 14 leaves an ink of
// 11.
constexpr float kMargin = 1.5f; // the layout's margin at pixel scale 1, on each side of the ink
constexpr int kPageWidth = 512;

// Turns null-terminated UTF-8 into code points: the lead byte tells how many bytes follow, and
// each of those adds six bits. E2 86 91 runs 2, 0x86, 0x2191, the up arrow. The input is taken to
// be well formed.
std::u32string Decode(const char* utf8) {
    std::u32string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8);
    while (*p != 0) {
        char32_t c = *p;
        int extra = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            extra = 1;
        }
        ++p;
        // The test for null keeps a sequence cut short at the end of the string from reading past
        // the terminator.
        for (int k = 0; k < extra && *p != 0; ++k, ++p) {
            c = c << 6 | (*p & 0x3F);
        }
        out.push_back(c);
    }
    return out;
}

// A key's name short enough for a cap: the arrows as arrows, a few long names cut to their usual
// short forms, the rest to their first three letters.
std::string ShortKeyName(const std::string& name) {
    static const std::map<std::string, std::string> kShort = {
        {"Up", "\u2191"},    {"Down", "\u2193"},   {"Left", "\u2190"},   {"Right", "\u2192"},
        {"Backspace", "BS"}, {"Enter", "Ent"},     {"Num Enter", "nEn"}, {"Space", "Spc"},
        {"L Shift", "LSh"},  {"R Shift", "RSh"},   {"L Ctrl", "LCt"},    {"R Ctrl", "RCt"},
        {"L Alt", "Alt"},    {"Caps Lock", "Cap"}, {"Num Lock", "NmL"},  {"Scroll Lock", "ScL"},
        {"Page Up", "PgU"},  {"Page Down", "PgD"}, {"Insert", "Ins"},    {"Delete", "Del"}};
    // Whole names are looked up before the prefix rule, because "Num Enter" and "Num Lock" begin
    // with "Num " too and would come out as "nEnter" and "nLock".
    if (const auto it = kShort.find(name); it != kShort.end()) {
        return it->second;
    }
    // A keypad key keeps the rest of its name behind a small n: "Num 7" becomes "n7".
    if (name.rfind("Num ", 0) == 0) {
        return "n" + name.substr(4);
    }
    // Cuts bytes, not characters, which suits ASCII names. A name of three letters or fewer comes
    // back whole.
    return name.substr(0, 3);
}

// The button glyphs' characters and what each names: a pad's buttons by their tags, the keys by
// their names. The fonts draw each as its name in a cap, so a guide line shows what to press on the
// device in use.
const std::map<char32_t, std::string>& ButtonCaps() {
    // Built on the first call and constant afterwards. CharactersOf and Build both consult it, so
    // a character listed here is in every font and is drawn as a cap.
    static const std::map<char32_t, std::string> caps = [] {
        // By glyph slot: the tags' buttons, then the d-pad's four directions, back and the whole pad.
        static constexpr std::array<const char*, Vyxlib::kGlyphSlotCount> kPadNames = {
            "A",  "B",  "X",  "Y",  "",       "",       "LB",     "LT",     "RB", "RT", "LS",
            "RS", "L3", "R3", "ST", "\u2192", "\u2193", "\u2190", "\u2191", "BK", "+"};
        std::map<char32_t, std::string> out;
        for (int slot = 0; slot < Vyxlib::kGlyphSlotCount; ++slot) {
            const std::u16string_view codes = Vyxlib::kDeviceGlyphCodes[0][static_cast<std::size_t>(slot)];
            // Only a slot written as exactly one UTF-16 unit can be a key of this map; other slots
            // add nothing.
            if (codes.size() == 1) {
                out[codes[0]] = kPadNames[static_cast<std::size_t>(slot)];
            }
        }
        // The shared glyphs' names follow the text slots' names in kPadNames, hence the offset.
        // emplace leaves a name from the loop above in place.
        for (int k = 0; k < Vyxlib::kSharedGlyphCount; ++k) {
            out.emplace(Vyxlib::kSharedGlyphCodes[static_cast<std::size_t>(k)],
                        kPadNames[static_cast<std::size_t>(Vyxlib::kTextGlyphSlots + k)]);
        }
        // The keys the keyboard's glyph set shows (the guide lines' tags); the fonts stay small.
        const std::vector<std::string> keys = SampleKeyNames();
        // Row r of kKeyGlyphs belongs to name r of SampleKeyNames, so the two must keep the same
        // order; rows past the end of the names are skipped. Where several keys share one glyph,
        // the first row names it.
        for (const std::u16string_view codes : Vyxlib::kDeviceGlyphCodes[1]) {
            for (const char16_t code : codes) {
                for (int r = 0; r < Vyxlib::kKeyGlyphCount; ++r) {
                    if (Vyxlib::kKeyGlyphs[r].glyph == code && static_cast<std::size_t>(r) < keys.size()) {
                        out.emplace(code, ShortKeyName(keys[static_cast<std::size_t>(r)]));
                    }
                }
            }
        }
        return out;
    }();
    return caps;
}

// The set drops duplicates and sorts by code point. That order decides the cell each character
// gets and the order in which Build adds the records.
std::set<char32_t> CharactersOf(std::size_t language, int slot) {
    std::set<char32_t> chars;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        chars.insert(c);
    }
    for (char32_t c = 0xA0; c <= 0xFF; ++c) {
        chars.insert(c);
    }
    chars.insert(std::begin(kSigns), std::end(kSigns));
    for (const auto& cap : ButtonCaps()) {
        chars.insert(cap.first);
    }
    // Only the language's own words go in, so a font holds no other language's script beyond the
    // signs, the caps and, in slot 0, the editor's labels.
    const SampleWords& words = kWords[language];
    for (const char* text : {words.yes, words.no, words.close}) {
        for (const char32_t c : Decode(text)) {
            chars.insert(c);
        }
    }
    if (slot == 0) {
        for (const char32_t c : Decode(kEditorCharacters)) {
            chars.insert(c);
        }
    }
    return chars;
}

// Owns the FreeType library and both faces. The constructor reports failure through Error, which
// must be empty before Render is called, since Render hands the faces to FreeType without testing
// them.
class Faces {
public:
    Faces() {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_error = "FreeType does not start";
            return;
        }
        // Face index 0 picks the first font in the file, which matters for the second path, a
        // collection.
        if (FT_New_Face(m_library, kLatinFace, 0, &m_faces[0]) != 0) {
            m_error = std::string("cannot open ") + kLatinFace;
        } else if (FT_New_Face(m_library, kCjkFace, 0, &m_faces[1]) != 0) {
            m_error = std::string("cannot open ") + kCjkFace;
        }
    }
    // Faces go before the library, because closing the library destroys the faces it still holds.
    // The null tests cover a constructor that stopped early.
    ~Faces() {
        for (FT_Face face : m_faces) {
            if (face != nullptr) {
                FT_Done_Face(face);
            }
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
    }
    // A copy would free the same handles a second time.
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    const std::string& Error() const { return m_error; }
    // The first face with a glyph for `c`, rendered at `pixels` per em; null when none has one.
    FT_Face Render(char32_t c, int pixels) {
        for (FT_Face face : m_faces) {
            // Index 0 is FreeType's missing glyph, so the search moves on to the next face.
            const FT_UInt index = FT_Get_Char_Index(face, c);
            if (index == 0) {
                continue;
            }
            // The size belongs to the face and callers ask for different ones, so it is set on
            // each call. A width of 0 means the same as the height.
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
                return nullptr;
            }
            // The bitmap and metrics sit in the face's single glyph slot, so they hold only until
            // the next Render that uses this face.
            return face;
        }
        return nullptr;
    }

private:
    FT_Library m_library = nullptr;
    std::array<FT_Face, 2> m_faces{};
    std::string m_error;
};

// Four bytes per texel, row after row from the top. Build sets the height and allocates the pixels
// once it knows the number of rows.
struct Page {
    int width = kPageWidth;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Raises the alpha of one texel and leaves its colour alone. Coordinates are not checked here, so
// callers clip to the cell first.
void Cover(Page& page, int x, int y, std::uint8_t alpha) {
    std::uint8_t& at = page.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                                  static_cast<std::size_t>(x)) *
                                     4 +
                                 3];
    // Keeping the larger value lets a glyph's soft edge cross a cap's frame without thinning it.
    at = std::max(at, alpha);
}

// A button cap filling the `size`-texel cell at (cellX, cellY): a rounded frame and `name` centred in
// it, as large as fits up to half the cell.
bool DrawCap(Faces& faces, const std::string& name, int size, Page& page, int cellX, int cellY) {
    const float half = static_cast<float>(size) / 2.0f;
    // The stroke has to stay thinner than the radius: deep inside the cap the distance below
    // bottoms out at minus the radius, and a thicker stroke would fill the whole cap.
    const float radius = static_cast<float>(size) * 0.22f;
    const float stroke = std::max(1.5f, static_cast<float>(size) * 0.07f);
    // Distance from the centre-relative point to the rounded square of half-extent e.
    const auto outside = [radius](float dx, float dy, float e) {
        // Zero along the straight sides' inner part, so only the corners use both axes and come
        // out round.
        const float qx = std::max(std::fabs(dx) - (e - radius), 0.0f);
        const float qy = std::max(std::fabs(dy) - (e - radius), 0.0f);
        return std::sqrt(qx * qx + qy * qy) - radius;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Half a texel is added to measure from the texel's centre.
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            // The frame starts one texel inside the cell and covers distances from 0 down to minus
            // the stroke. At size 32, across the middle of the left side, columns 0 to 3 give 0.5,
            // -0.5, -1.5 and -2.5; with a stroke of 2.24, columns 1 and 2 are drawn.
            const float d = outside(dx, dy, half - 1.0f);
            if (d <= 0.0f && d > -stroke) {
                Cover(page, cellX + x, cellY + y, 255);
            }
        }
    }
    const std::u32string text = Decode(name.c_str());
    // The width between the strokes, less two texels on each side: 32 - 4.48 - 4 = 23.52.
    const float room = static_cast<float>(size) - 2.0f * stroke - 4.0f;
    int pixels = size / 2;
    const auto width = [&](int px) {
        float w = 0.0f;
        for (const char32_t c : text) {
            FT_Face face = faces.Render(c, px);
            // FreeType gives advances in 64ths of a pixel. A character without a glyph counts as
            // zero here; the drawing loop below is what refuses it.
            w += face != nullptr ? static_cast<float>(face->glyph->advance.x) / 64.0f : 0.0f;
        }
        return w;
    };
    // Shrinks the text a pixel at a time until it fits, but not below 6. A name still too wide
    // then is clipped at the cell's edge.
    while (pixels > 6 && width(pixels) > room) {
        --pixels;
    }
    float pen = half - width(pixels) / 2.0f;
    // The baseline lies 0.36 em below the cell's centre: at size 32 and 16 pixels, row 22.
    const int baseline = static_cast<int>(std::lround(half + static_cast<float>(pixels) * 0.36f));
    for (const char32_t c : text) {
        FT_Face face = faces.Render(c, pixels);
        if (face == nullptr) {
            std::fprintf(stderr, "sampledata: no face has U+%04X for a button cap\n",
                         static_cast<unsigned>(c));
            return false;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = static_cast<int>(std::lround(pen)) + glyph->bitmap_left + static_cast<int>(col);
                // bitmap_top counts upward from the baseline while page rows run downward, hence
                // the subtraction.
                const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
                // Ink beyond the cell is dropped, as it would land in a neighbour's cell or
                // outside the page.
                if (x >= 0 && y >= 0 && x < size && y < size) {
                    Cover(page, cellX + x, cellY + y,
                          bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col]);
                }
            }
        }
        pen += static_cast<float>(glyph->advance.x) / 64.0f;
    }
    return true;
}

// Fills `out` only at the very end; on a character that cannot be drawn it returns false and
// leaves `out` as it was.
bool Build(Faces& faces, std::size_t language, int slot, SampleFont& out) {
    const int lineHeight = kSampleFontLineHeights[static_cast<std::size_t>(slot)];
    // A line height of 32 gives 23 pixels per em and a baseline at row 26.
    const int pixels = static_cast<int>(std::lround(lineHeight * 0.72));
    const int baseline = static_cast<int>(std::lround(lineHeight * 0.8));
    const std::set<char32_t> chars = CharactersOf(language, slot);
    const int pageCount = slot == 2 ? 2 : 1;
    const int pitch = lineHeight + 1; // a clear texel row and column between cells
    // One texel is set aside for the clear column at the left edge. At line height 32, 511 / 33
    // gives 15 columns, the last ending at texel 495.
    const int columns = (kPageWidth - 1) / pitch;
    // Rounded up, so that n / perPage stays below the page count: 301 characters on two pages make
    // 151 and 150. At line height 28 that needs 9 rows of 17, and a page 262 texels high.
    const int perPage = static_cast<int>((chars.size() + pageCount - 1) / pageCount);
    const int rows = (perPage + columns - 1) / columns;
    std::vector<Page> pages(static_cast<std::size_t>(pageCount));
    for (Page& page : pages) {
        page.height = 1 + rows * pitch;
        page.rgba.assign(static_cast<std::size_t>(page.width) * page.height * 4, 0);
        for (std::size_t k = 0; k < page.rgba.size(); k += 4) {
            page.rgba[k] = page.rgba[k + 1] = page.rgba[k + 2] = 255; // white; coverage in alpha
        }
    }
    datakit::FontBinaryWriter binary(lineHeight);
    int n = 0;
    for (const char32_t c : chars) {
        const int pageIndex = n / perPage;
        const int cell = n % perPage;
        ++n;
        Page& page = pages[static_cast<std::size_t>(pageIndex)];
        // Cell 17 at line height 32 is column 2 of row 1, with its corner at (67, 34).
        const int cellX = 1 + (cell % columns) * pitch;
        const int cellY = 1 + (cell / columns) * pitch;
        const auto cap = ButtonCaps().find(c);
        float ink = 0.0f, inkMeasure = 0.0f;
        // The cap test comes first, so a character that is also in the ordinary ranges or the
        // signs still appears as a cap.
        if (cap != ButtonCaps().end()) {
            if (!DrawCap(faces, cap->second, lineHeight, page, cellX, cellY)) {
                return false;
            }
            // With the margins added back, a cap advances by exactly one line height.
            ink = inkMeasure = static_cast<float>(lineHeight) - 2.0f * kMargin;
        } else {
            FT_Face face = faces.Render(c, pixels);
            if (face == nullptr) {
                std::fprintf(stderr, "sampledata: no face has U+%04X\n", static_cast<unsigned>(c));
                return false;
            }
            const FT_GlyphSlot glyph = face->glyph;
            const float advance = static_cast<float>(glyph->advance.x) / 64.0f;
            // The lower bound keeps the ink positive for very narrow advances, the upper one keeps
            // it within the cell.
            ink = std::clamp(advance - 2.0f * kMargin, 0.5f, static_cast<float>(lineHeight));
            // The pen origin sits the margin before the ink's start, so pen-to-pen spacing is the
            // advance.
            const int originX =
                static_cast<int>(std::lround((static_cast<float>(lineHeight) - ink) * 0.5f - kMargin));
            // An advance of 14 at line height 32 leaves an ink of 11 and blanks of 10.5. The pen
            // then starts at 9 and the next one at 23, which is 1.5 past the ink's end.
            const FT_Bitmap& bitmap = glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int x = originX + glyph->bitmap_left + static_cast<int>(col);
                    const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
                    // Overhanging parts of a glyph are cut at its own cell.
                    if (x < 0 || y < 0 || x >= lineHeight || y >= lineHeight) {
                        continue;
                    }
                    const std::uint8_t alpha = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
                    Cover(page, cellX + x, cellY + y, alpha);
                }
            }
            // The width of the drawn bitmap, unlike `ink`, which follows from the advance; it is 0
            // for a space.
            inkMeasure = static_cast<float>(bitmap.width);
        }
        // Left blank, ink and right blank add up to the cell's width.
        const float left = (static_cast<float>(lineHeight) - ink) * 0.5f;
        const float right = static_cast<float>(lineHeight) - ink - left;
        datakit::FontGlyph record;
        record.code = datakit::FontCodeOf(c);
        record.page = pageIndex;
        record.picture = (c >= 0x2190 && c <= 0x21FF) ? 1 : 0;
        record.inkWidth = ink;
        record.inkMeasure = inkMeasure;
        record.cellWidth = static_cast<float>(lineHeight);
        record.cellHeight = static_cast<float>(lineHeight);
        // The coordinates span the whole cell without the clear texels around it: the first cell
        // at line height 32 runs from 1/512 to 33/512.
        record.leftU = static_cast<float>(cellX) / static_cast<float>(page.width);
        record.rightU = static_cast<float>(cellX + lineHeight) / static_cast<float>(page.width);
        record.topV = static_cast<float>(cellY) / static_cast<float>(page.height);
        record.bottomV = static_cast<float>(cellY + lineHeight) / static_cast<float>(page.height);
        record.leftBlank = left;
        record.rightBlank = right;
        binary.Add(record);
    }
    std::vector<std::vector<std::uint8_t>> images;
    // Images are added in page order, so a record's page number is also its image's position in
    // the pack. The pixels are moved out, leaving the pages empty.
    for (Page& page : pages) {
        datakit::DdsImage image;
        image.width = static_cast<std::uint32_t>(page.width);
        image.height = static_cast<std::uint32_t>(page.height);
        image.pixels = std::move(page.rgba);
        images.push_back(datakit::DdsBytes(image));
    }
    out.pack = datakit::TexturePack(images);
    out.binary = binary.Build();
    return true;
}

// `ok` turns true only after every language and slot has been built.
struct Generated {
    std::once_flag once;
    std::array<std::array<SampleFont, kSampleFontSlots>, 6> fonts;
    bool ok = false;
};
Generated g_generated;

const Generated& Generate() {
    // A failed run returns normally and so counts as done: later calls don't try again but get the
    // empty fonts with `ok` still false.
    std::call_once(g_generated.once, [] {
        Faces faces;
        // Has to come before the first Build, which would otherwise render with faces that did not
        // open.
        if (!faces.Error().empty()) {
            std::fprintf(stderr, "sampledata: %s\n", faces.Error().c_str());
            return;
        }
        for (std::size_t language = 0; language < kFolders.size(); ++language) {
            for (int slot = 0; slot < kSampleFontSlots; ++slot) {
                if (!Build(faces, language, slot,
                           g_generated.fonts[language][static_cast<std::size_t>(slot)])) {
                    // Throws away the fonts already finished, so that no caller sees a partial
                    // set.
                    g_generated.fonts = {};
                    return;
                }
            }
        }
        g_generated.ok = true;
    });
    return g_generated;
}

} // namespace

const SampleWords& WordsOf(std::size_t language) {
    // A number past the end gets the last language's words.
    return kWords[std::min(language, kWords.size() - 1)];
}

const char* EditorLabelCharacters() {
    return kEditorCharacters;
}

const char* SampleFontFolder(std::size_t language) {
    // Unlike its neighbours this doesn't clamp: a number past the end gives null, which the caller
    // has to test for.
    return language < kFolders.size() ? kFolders[language] : nullptr;
}

const SampleFont& SampleFontOf(std::size_t language, int slot) {
    // Both indices are clamped: slot -1 reads slot 0, and language 6 reads language 5.
    return Generate().fonts[std::min(language, kFolders.size() - 1)]
                           [static_cast<std::size_t>(std::clamp(slot, 0, kSampleFontSlots - 1))];
}

bool WriteSampleFonts(const std::filesystem::path& gameData) {
    // Stops before touching the disk, so a failed generation doesn't write empty files.
    if (!Generate().ok) {
        return false;
    }
    for (std::size_t language = 0; language < kFolders.size(); ++language) {
        for (int slot = 0; slot < kSampleFontSlots; ++slot) {
            const SampleFont& font = SampleFontOf(language, slot);
            char name[32];
            std::snprintf(name, sizeof(name), "fontImage_win_%02d.lds", slot);
            // The first write that fails ends the loop; files written before it stay.
            if (!datakit::WriteFileBytes(gameData / kFolders[language] / name, font.pack)) {
                return false;
            }
            std::snprintf(name, sizeof(name), "binary_win_%02d.bin", slot);
            if (!datakit::WriteFileBytes(gameData / kFolders[language] / name, font.binary)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace sampledata
