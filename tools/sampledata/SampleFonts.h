#pragma once
// The sample fonts: three slots per language, rasterised with FreeType from DejaVu Sans and, for kana,
// kanji, hanzi and Hangul, WenQuanYi Micro Hei. Cells are line-height squares holding white glyphs
// with their coverage in alpha; the side blanks are set so that the layout's proportional advance is
// the face's. Generated once per process.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

inline constexpr int kSampleFontSlots = 3;
// Line heights of slots 0, 1 and 2; slot 2 lies on two pages.
inline constexpr std::array<int, kSampleFontSlots> kSampleFontLineHeights = {32, 20, 28};

// The answer labels and the close text of a language (0..5), in its own script.
struct SampleWords {
    const char* yes;
    const char* no;
    const char* close;
};
const SampleWords& WordsOf(std::size_t language);

// Characters of the settings editor's labels that are not ASCII (slot 0 of every language has them).
const char* EditorLabelCharacters();

struct SampleFont {
    std::vector<std::uint8_t> pack;   // "fontImage_win_%02d.lds"
    std::vector<std::uint8_t> binary; // "binary_win_%02d.bin"
};
// Empty files when a face is missing or lacks a character (the reason is on standard error).
const SampleFont& SampleFontOf(std::size_t language, int slot);

// Folder of a language's fonts below GameData/.
const char* SampleFontFolder(std::size_t language);

// Writes both files of every slot into the six font folders; false, naming the reason, on failure.
bool WriteSampleFonts(const std::filesystem::path& gameData);

} // namespace sampledata
