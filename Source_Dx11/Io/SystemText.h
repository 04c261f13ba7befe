#pragma once
// The localised system texts: the current language's ten text tables and the common file's twenty-six
// voice-subtitle tables, the button glyphs that show which key or pad button to press on the current
// device, and the lookups every screen uses. Set up once in the static-data loading task; read-only
// afterwards (from the update and the render worker) until released.

#include "Source_Dx11/Io/FileId.h"
#include "Source_Dx11/Io/GlyphCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Vyxlib {

constexpr int kSystemTextTableCount = 10;
constexpr int kVoiceTableCount = 26;
constexpr int kPhysicalGlyphCount = 25;    // one per PhysicalInput
constexpr int kButtonActionCount = 21;     // the button actions of the help texts
constexpr int kButtonAssignmentCount = 24; // one per BindingEntry
constexpr std::size_t kGlyphBytes = 16;

// The language file of LANGUAGE L is kSystemTextFileBase + the language's offset; the common file is fixed.
constexpr FileId kSystemTextFileBase = 10546;
constexpr FileId kCommonTextFile = 13396;
constexpr std::int32_t kSystemTextCategory = 1;

// Text numbers the glyphs are built from (table 2) and the close question (table 0).
constexpr int kButtonTagText = 3105; // + slot
constexpr int kCloseText = 1203;

// Which device the player uses (written each frame by the game-data code from the devices' activity).
enum InputDeviceModeValue : int {
    kInputXInputPad = 0,
    kInputOtherPad = 1,
    kInputKeyboardMouse = 2,
};

using GlyphText = std::array<char, kGlyphBytes>;

// A table of a text file: 12-byte entries whose third word is the offset, from the table's start, of the
// entry's zero-terminated UTF-8 text. `count` is the number of entries before the first text.
struct SystemTextTable {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    std::int32_t count = 0;
};

struct SystemText {
    std::int32_t language = -1;
    std::array<SystemTextTable, kSystemTextTableCount> tables{};
    std::array<SystemTextTable, kVoiceTableCount> voiceTables{};
    const char* closeText = nullptr;
    std::array<GlyphText, kSharedGlyphCount> sharedGlyphs{};
    // Set 0 for XInput pads, set 1 for keyboard and mouse.
    std::array<std::array<GlyphText, kGlyphSlotCount>, 2> deviceGlyphs{};
    std::array<GlyphText, kKeyGlyphCount> keyGlyphs{};
};

struct KeyGlyphRow {
    std::uint32_t scanCode; // DirectInput
    std::int32_t textId;
    bool switchesMode; // exactly the rows with a glyph
    char16_t glyph;    // 0: none
};

const SystemText& GetSystemTextWork();
std::span<const KeyGlyphRow, kKeyGlyphCount> GetKeyGlyphTable();
// The row of a scan code, -1 when the key is not in the table.
int FindKeyGlyphRow(std::uint32_t scanCode);
// The glyph slot of a PhysicalInput, -1 for none (also for a value outside 0 to 24).
int PhysicalToGlyph(int physical);
// The BindingEntry of a button action, -1 for none (also for an action outside 0 to 20).
int ActionToEntry(int action);

// -1 for a language without a text file.
FileId LanguageTextFile(std::int32_t language);

// The language whose files were requested (the resource layer's loading, Engine/File/SystemTextFiles.h).
void SetSystemTextLanguage(std::int32_t language);
// The tables from the two files' bytes, which must stay valid until the release, then the glyphs. False
// when a file is missing or malformed (a debug-log line says which; its tables then read as absent).
bool SetupSystemTextData(std::int32_t language, std::span<const std::uint8_t> languageFile,
                         std::span<const std::uint8_t> commonFile);
// Clears every table and glyph (the window's close question first); the files stay as they are.
void ClearSystemText();

// Entry n of table k; table 2's number 99 reads entry 2621. A table or number outside the file gives ""
// and a debug-log line.
const char* GetSystemText(int table, int n);

// n (0 to 999) in words from table 0: the hundreds part starts the destination's text, the tens and the
// units are appended to it (callers pass an empty destination); 0 writes nothing. Cut to `size` bytes.
// Returns the destination; without one, the hundred word.
const char* FormatNumberText(int n, char* destination, std::size_t size);

// The glyph of a slot on a device (-1: the current InputDeviceMode).
const char* GetButtonText(int slot, int device = -1);
// The glyph of the button bound to a help-text action in the saved configuration, or null.
const char* GetButtonIconText(int action);

// Copies `source` into `destination` (`size` bytes, always terminated) with every button tag replaced by
// the current device's glyph. Korean, Chinese and Japanese exchange cross and circle unless `keepOrder`.
// False (and a debug-log line) when the result had to be cut.
bool ReplaceButtonTag(const char* source, char* destination, std::size_t size, bool keepOrder);

// The subtitle of a voice cue, or null.
const char* ParseVoiceCueName(const char* cueName);

void SetInputDeviceMode(int mode);
int GetInputDeviceMode();

// The key configuration saved with the game: per BindingEntry the bound key's scan code and the bound
// pad PhysicalInput. The game-data code hands over its arrays; they must outlive the texts' use (null
// arrays: no configuration, and GetButtonIconText gives null).
void SetButtonAssignments(const std::uint32_t* keyCodes, const std::uint32_t* padInputs);

} // namespace Vyxlib
