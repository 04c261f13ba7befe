#include "tools/sampledata/SampleFonts.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/FontBinaryWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

namespace sampledata {
namespace {

constexpr const char* kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

constexpr std::array<const char*, 6> kFolders = {"Localize/EN/system/font",  "Localize/FR/system/font",
                                                 "Localize/KO/system/font",  "Localize/CH/system/font",
                                                 "Localize/CH2/system/font", "system/font"};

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
constexpr char32_t kSigns[] = {0x014C, 0x014D, 0x016B, 0x203B, 0x2190, 0x2191, 0x2192,
                               0x2193, 0x21D2, 0x21D4, 0x2661, 0x266A, 0xFF8A, 0xFF8B};

constexpr float kMargin = 1.5f; // the layout's margin at pixel scale 1, on each side of the ink
constexpr int kPageWidth = 512;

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
        for (int k = 0; k < extra && *p != 0; ++k, ++p) {
            c = c << 6 | (*p & 0x3F);
        }
        out.push_back(c);
    }
    return out;
}

std::set<char32_t> CharactersOf(std::size_t language, int slot) {
    std::set<char32_t> chars;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        chars.insert(c);
    }
    for (char32_t c = 0xA0; c <= 0xFF; ++c) {
        chars.insert(c);
    }
    chars.insert(std::begin(kSigns), std::end(kSigns));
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

class Faces {
public:
    Faces() {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_error = "FreeType does not start";
            return;
        }
        if (FT_New_Face(m_library, kLatinFace, 0, &m_faces[0]) != 0) {
            m_error = std::string("cannot open ") + kLatinFace;
        } else if (FT_New_Face(m_library, kCjkFace, 0, &m_faces[1]) != 0) {
            m_error = std::string("cannot open ") + kCjkFace;
        }
    }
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
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    const std::string& Error() const { return m_error; }
    // The first face with a glyph for `c`, rendered at `pixels` per em; null when none has one.
    FT_Face Render(char32_t c, int pixels) {
        for (FT_Face face : m_faces) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            if (index == 0) {
                continue;
            }
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
                return nullptr;
            }
            return face;
        }
        return nullptr;
    }

private:
    FT_Library m_library = nullptr;
    std::array<FT_Face, 2> m_faces{};
    std::string m_error;
};

struct Page {
    int width = kPageWidth;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

bool Build(Faces& faces, std::size_t language, int slot, SampleFont& out) {
    const int lineHeight = kSampleFontLineHeights[static_cast<std::size_t>(slot)];
    const int pixels = static_cast<int>(std::lround(lineHeight * 0.72));
    const int baseline = static_cast<int>(std::lround(lineHeight * 0.8));
    const std::set<char32_t> chars = CharactersOf(language, slot);
    const int pageCount = slot == 2 ? 2 : 1;
    const int pitch = lineHeight + 1; // a clear texel row and column between cells
    const int columns = (kPageWidth - 1) / pitch;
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
        FT_Face face = faces.Render(c, pixels);
        if (face == nullptr) {
            std::fprintf(stderr, "sampledata: no face has U+%04X\n", static_cast<unsigned>(c));
            return false;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const int pageIndex = n / perPage;
        const int cell = n % perPage;
        ++n;
        Page& page = pages[static_cast<std::size_t>(pageIndex)];
        const int cellX = 1 + (cell % columns) * pitch;
        const int cellY = 1 + (cell / columns) * pitch;
        const float advance = static_cast<float>(glyph->advance.x) / 64.0f;
        const float ink = std::clamp(advance - 2.0f * kMargin, 0.5f, static_cast<float>(lineHeight));
        const float left = (static_cast<float>(lineHeight) - ink) * 0.5f;
        const float right = static_cast<float>(lineHeight) - ink - left;
        // The pen origin sits the margin before the ink's start, so pen-to-pen spacing is the advance.
        const int originX = static_cast<int>(std::lround(left - kMargin));
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = originX + glyph->bitmap_left + static_cast<int>(col);
                const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= lineHeight || y >= lineHeight) {
                    continue;
                }
                const std::uint8_t alpha = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
                const std::size_t at =
                    (static_cast<std::size_t>(cellY + y) * page.width + (cellX + x)) * 4 + 3;
                page.rgba[at] = std::max(page.rgba[at], alpha);
            }
        }
        datakit::FontGlyph record;
        record.code = datakit::FontCodeOf(c);
        record.page = pageIndex;
        record.picture = (c >= 0x2190 && c <= 0x21FF) ? 1 : 0;
        record.inkWidth = ink;
        record.inkMeasure = static_cast<float>(bitmap.width);
        record.cellWidth = static_cast<float>(lineHeight);
        record.cellHeight = static_cast<float>(lineHeight);
        record.leftU = static_cast<float>(cellX) / static_cast<float>(page.width);
        record.rightU = static_cast<float>(cellX + lineHeight) / static_cast<float>(page.width);
        record.topV = static_cast<float>(cellY) / static_cast<float>(page.height);
        record.bottomV = static_cast<float>(cellY + lineHeight) / static_cast<float>(page.height);
        record.leftBlank = left;
        record.rightBlank = right;
        binary.Add(record);
    }
    std::vector<std::vector<std::uint8_t>> images;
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

struct Generated {
    std::once_flag once;
    std::array<std::array<SampleFont, kSampleFontSlots>, 6> fonts;
    bool ok = false;
};
Generated g_generated;

const Generated& Generate() {
    std::call_once(g_generated.once, [] {
        Faces faces;
        if (!faces.Error().empty()) {
            std::fprintf(stderr, "sampledata: %s\n", faces.Error().c_str());
            return;
        }
        for (std::size_t language = 0; language < kFolders.size(); ++language) {
            for (int slot = 0; slot < kSampleFontSlots; ++slot) {
                if (!Build(faces, language, slot,
                           g_generated.fonts[language][static_cast<std::size_t>(slot)])) {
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
    return kWords[std::min(language, kWords.size() - 1)];
}

const char* EditorLabelCharacters() {
    return kEditorCharacters;
}

const char* SampleFontFolder(std::size_t language) {
    return language < kFolders.size() ? kFolders[language] : nullptr;
}

const SampleFont& SampleFontOf(std::size_t language, int slot) {
    return Generate().fonts[std::min(language, kFolders.size() - 1)]
                           [static_cast<std::size_t>(std::clamp(slot, 0, kSampleFontSlots - 1))];
}

bool WriteSampleFonts(const std::filesystem::path& gameData) {
    if (!Generate().ok) {
        return false;
    }
    for (std::size_t language = 0; language < kFolders.size(); ++language) {
        for (int slot = 0; slot < kSampleFontSlots; ++slot) {
            const SampleFont& font = SampleFontOf(language, slot);
            char name[32];
            std::snprintf(name, sizeof(name), "fontImage_win_%02d.lds", slot);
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
