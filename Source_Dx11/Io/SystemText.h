#pragma once
// The localised texts every screen reads: the current language's text file (ten tables) and the common
// file (twenty-six voice-subtitle tables), the button glyphs of each input device and the lookups.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vyxlib {

enum LANGUAGE : std::int32_t {
    kLanguageEnglish,
    kLanguageFrench,
    kLanguageKorean,
    kLanguageChinese1,
    kLanguageChinese2,
    kLanguageJapanese,
    kLanguageCount,
};

constexpr std::int32_t kSystemTextFileBase = 10546;
constexpr std::int32_t kCommonTextFile = 13396;
constexpr int kTextTableCount = 10;
constexpr int kVoiceTableCount = 26;
constexpr int kGlyphSlotCount = 21;
constexpr int kGlyphBytes = 16;
constexpr int kKeyGlyphCount = 144;

// The language text file of a language (-1 for a language outside 0 to 5).
std::int32_t SystemTextFileId(std::int32_t language);

using GlyphText = std::array<char, kGlyphBytes>;

// One table of a text file: 12-byte entries, the third word of each the offset of its text.
struct TextTable {
    const std::uint8_t* base = nullptr;
    std::uint32_t size = 0;  // bytes up to the next table or the section's end
    std::uint32_t count = 0; // entries, from where the first text starts
};

struct SystemText {
    std::int32_t language = -1;
    std::array<TextTable, kTextTableCount> tables{};
    std::array<TextTable, kVoiceTableCount> voiceTables{};
    const char* closeText = nullptr;
    std::array<GlyphText, 6> sharedGlyphs{};
    std::array<std::array<GlyphText, kGlyphSlotCount>, 2> deviceGlyphs{};
    std::array<GlyphText, kKeyGlyphCount> keyGlyphs{};
    // The texts are kept here: the file cache may drop the files' bytes once they are built.
    std::vector<std::uint8_t> languageSection;
    std::vector<std::uint8_t> commonSection;
};

const SystemText& GetSystemTextState();

void RequestSystemText();
// Once both files are loaded; false (and nothing set) when either is missing or malformed.
bool SetupSystemText();
// The same from the two files' bytes.
bool SetupSystemTextFromFiles(std::int32_t language, std::span<const std::uint8_t> languageFile,
                              std::span<const std::uint8_t> commonFile);
void ReleaseSystemText();

// Entry n of table k; a number outside the table gives "" and a debug-log line.
const char* GetSystemText(int table, int n);
// n (0 to 999) in words, written into `destination`; without one, the hundred word.
const char* FormatNumberText(int n, char* destination, std::size_t size);

// 0 XInput pad, 1 other pad, 2 keyboard and mouse (written each frame by the game's device tracking).
enum InputDeviceMode : int { kDeviceXInput, kDeviceOtherPad, kDeviceKeyboard };
void SetInputDeviceMode(int mode);
int GetInputDeviceMode();

// The glyph of a slot for a device (-1: the current mode).
const char* GetButtonText(int slot, int device = -1);
// The glyph of a help-text action on the current device, from the key or pad binding; null when none.
const char* GetButtonIconText(int action);
// Copies `source` into `destination` (of `size` bytes, always terminated) with every button tag replaced
// by the current device's glyph; false when the result had to be cut.
bool ReplaceButtonTag(const char* source, char* destination, std::size_t size, bool keepOrder);
// The subtitle of a voice cue ("pl" + speaker + "_" + id), or null.
const char* ParseVoiceCueName(const char* name);

struct KeyGlyphRow {
    std::uint32_t code;        // DIK code
    std::int32_t textId;       // 1235 + row
    std::uint8_t switchesMode; // 1 for the keys that have a glyph
    char16_t glyph;            // 0: none
};
std::span<const KeyGlyphRow> GetKeyGlyphTable();
// The glyph slot of a physical pad input (-1 for none).
int PhysicalToGlyph(int physical);

// Each converts exactly `count` source units and writes no terminator: 0, or -1 when the result does not
// fit `size` units (the UTF-16 step holds at most 260 characters). The ANSI code page is CP932.
int ConvertUtf8ToAnsi(const char* source, std::size_t count, char* destination, std::size_t size);
int ConvertUtf16ToAnsi(const char16_t* source, std::size_t count, char* destination, std::size_t size);
int ConvertAnsiToUtf8(const char* source, std::size_t count, char* destination, std::size_t size);
int ConvertAnsiToUtf16(const char* source, std::size_t count, char16_t* destination, std::size_t size);
int ConvertUtf8ToUtf16(const char* source, std::size_t count, char16_t* destination, std::size_t size);
int ConvertUtf16ToUtf8(const char16_t* source, std::size_t count, char* destination, std::size_t size);

} // namespace Vyxlib
