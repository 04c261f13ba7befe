/*
 * Turns a language file and a common file into lookups for texts, button glyphs and voice
 * subtitles. SetupSystemTextData reads both into tables that point into the file bytes instead of
 * copying them, so those bytes must stay in memory until ClearSystemText or the next setup. The
 * glyphs are built last, since they draw on table 2 of the language file. GetButtonIconText
 * follows an action through the saved assignments to a glyph, while ReplaceButtonTag rewrites the
 * tags inside a text. Setup and clear must not overlap a lookup, as g_systemText has no lock.
 */
#include "Source_Dx11/Io/SystemText.h"

#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/Io/TextConvert.h"
#include "Source_Dx11/Io/VoiceCueName.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace Vyxlib {
namespace {

// A table starts with 12-byte entries; the word at byte 8 of an entry is the offset of its text
// from the start of the table.
constexpr std::uint32_t kEntryBytes = 12;
constexpr std::uint32_t kEntryTextWord = 8;
constexpr std::size_t kGlyphLimit = kGlyphBytes - 1; // a slot stays terminated

constexpr int kDigitText = 865; // + digit - 1, digits 1 to 9
constexpr int kTenText = 874;
constexpr int kHundredText = 875;

constexpr int kLanguageCount = 6;
// File offsets of LANGUAGE 0 to 5 (English, French, Korean, the two Chinese sets, Japanese).
constexpr std::array<std::int32_t, kLanguageCount> kLanguageFileOffsets = {2845, 2846, 2847,
                                                                           2848, 2849, 2844};

constexpr int kKeyGlyphText = 1235; // + row

// Runs at compile time, so a row's text number follows from its position: row 3 gets text 1238.
constexpr std::array<KeyGlyphRow, kKeyGlyphCount> BuildKeyGlyphTable() {
    std::array<KeyGlyphRow, kKeyGlyphCount> rows{};
    for (int r = 0; r < kKeyGlyphCount; ++r) {
        rows[static_cast<std::size_t>(r)] = {kKeyGlyphs[r].scanCode, kKeyGlyphText + r,
                                             kKeyGlyphs[r].glyph != 0, kKeyGlyphs[r].glyph};
    }
    return rows;
}
constexpr std::array<KeyGlyphRow, kKeyGlyphCount> kKeyGlyphTable = BuildKeyGlyphTable();

// Physical inputs 14 to 17 share slot 10 and 18 to 21 share slot 11; -1 marks an input without a
// glyph.
constexpr std::array<int, kPhysicalGlyphCount> kPhysicalToGlyph = {
    19, 14, 18, 16, 17, 15, 6, 8, 12, 13, 3, 1, 0, 2, 10, 10, 10, 10, 11, 11, 11, 11, 7, 9, -1};

constexpr std::array<int, kButtonActionCount> kActionToEntry = {15, 14, 12, 13, -1, -1, 16, 22, 17, 23, -1,
                                                                -1, 20, 21, 18, 10, 11, 9,  8,  19, -1};

SystemText g_systemText;

// Ids already reported missing: a widget asks for its texts every frame, the log needs each once.
struct MissingTexts {
    std::mutex lock;
    std::unordered_set<std::int64_t> reported;
};
MissingTexts g_missingTexts;

bool FirstMiss(int table, int n) {
    // The table goes into the upper 32 bits and n into the lower. The cast to unsigned keeps the
    // sign bits of a negative n out of the table's half.
    const std::int64_t key = (static_cast<std::int64_t>(table) << 32) | static_cast<std::uint32_t>(n);
    std::lock_guard<std::mutex> hold(g_missingTexts.lock);
    return g_missingTexts.reported.insert(key).second;
}

// New texts may hold what the old ones lacked.
void ForgetMissingTexts() {
    std::lock_guard<std::mutex> hold(g_missingTexts.lock);
    g_missingTexts.reported.clear();
}

std::atomic<int> g_inputDeviceMode{kInputXInputPad};
std::atomic<const std::uint32_t*> g_assignedKeys{nullptr};
std::atomic<const std::uint32_t*> g_assignedPadInputs{nullptr};

std::uint32_t ReadWord(const std::uint8_t* data, std::uint64_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, data + offset, sizeof(value));
    return value;
}

// Writes into a fixed destination, always terminated; a text that does not fit is cut at a character
// boundary (never inside a UTF-8 sequence), or left out when it must stay whole (a glyph), and nothing
// is appended after a cut.
class TextBuilder {
public:
    // The size must be at least 1, as one byte is set aside for the terminator, and length must
    // not exceed size - 1. The terminator is written at once, so the destination is a valid string
    // even if nothing is appended.
    TextBuilder(char* destination, std::size_t size, std::size_t length = 0)
        : m_destination(destination), m_capacity(size - 1), m_length(length) {
        m_destination[m_length] = '\0';
    }

    void Append(std::string_view text, bool whole = false) {
        if (m_cut) {
            return;
        }
        std::size_t take = text.size();
        if (take > m_capacity - m_length) {
            take = whole ? 0 : m_capacity - m_length;
            // text[take] is the first byte left out; while it is a continuation byte the cut would
            // split a character. With bytes 61 C3 A9 and room for 2, text[2] is A9, so take drops
            // to 1 and only the first letter stays.
            while (take > 0 && (static_cast<unsigned char>(text[take]) & 0xC0) == 0x80) {
                --take;
            }
            m_cut = true;
        }
        if (take > 0) {
            std::memcpy(m_destination + m_length, text.data(), take);
            m_length += take;
        }
        m_destination[m_length] = '\0';
    }

    bool Cut() const { return m_cut; }

private:
    char* m_destination;
    std::size_t m_capacity;
    std::size_t m_length;
    bool m_cut = false;
};

GlyphText GlyphFromText(std::string_view text) {
    GlyphText glyph{};
    TextBuilder(glyph.data(), glyph.size()).Append(text);
    return glyph;
}

// A built-in glyph is kept only whole: a UTF-8 form longer than a slot leaves the slot empty.
GlyphText GlyphFromCodes(std::u16string_view codes) {
    GlyphText glyph{};
    if (ConvertUtf16ToUtf8(glyph.data(), kGlyphLimit, codes.data(), codes.size()) != 0) {
        glyph.fill('\0');
    }
    return glyph;
}

std::string_view GlyphView(const GlyphText& glyph) {
    return {glyph.data(), ::strnlen(glyph.data(), glyph.size())};
}

// Entry n's text, or null when n or the entry's offset lies outside the table.
const char* TableText(const SystemTextTable& table, int n) {
    if (table.data == nullptr || n < 0 || n >= table.count) {
        return nullptr;
    }
    const std::uint32_t offset =
        ReadWord(table.data, static_cast<std::uint64_t>(n) * kEntryBytes + kEntryTextWord);
    // Texts begin behind the entries: with 10 entries an offset below 120 is refused, and so is
    // one at or past the end. ReadTable does not check the upper bound, so it has to be done here.
    if (offset < static_cast<std::uint32_t>(table.count) * kEntryBytes || offset >= table.size) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(table.data + offset);
}

// Text 99 of table 2 is answered with text 2621 of the same table. The voice tables are read
// through TableText directly and skip this.
int TextNumber(int table, int n) {
    return table == 2 && n == 99 ? 2621 : n;
}

const char* LanguageText(int table, int n) {
    if (table < 0 || table >= kSystemTextTableCount) {
        return nullptr;
    }
    return TableText(g_systemText.tables[static_cast<std::size_t>(table)], TextNumber(table, n));
}

std::string_view LanguageTextView(int table, int n) {
    const char* text = LanguageText(table, n);
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// A table of `size` bytes: the entries run up to the first text; every text must end inside the table,
// which its last byte being a terminator guarantees.
SystemTextTable ReadTable(const char* file, int index, const std::uint8_t* data, std::uint32_t size) {
    if (size > 0 && data[size - 1] != 0) {
        platform::os::DebugPrint("SetupSystemText: table %d of the %s file does not end with a terminator\n",
                                 index, file);
        return {};
    }
    std::uint32_t count = 0;
    std::uint32_t textsStart = size;
    // The count is not stored, so it is found while reading: textsStart falls to the lowest text
    // offset seen, and entries stop where the next one would run into it. If the lowest offset is
    // 36, three entries are read, as a fourth would end at 48. The condition also keeps the read
    // inside the table.
    while ((count + 1) * kEntryBytes <= textsStart) {
        const std::uint32_t offset = ReadWord(data, count * kEntryBytes + kEntryTextWord);
        // An offset that points into the entries read so far, this one included, ends the table
        // here; the entries before it stay usable.
        if (offset < (count + 1) * kEntryBytes) {
            platform::os::DebugPrint(
                "SetupSystemText: text %u of table %d of the %s file lies among the entries\n", count, index,
                file);
            break;
        }
        if (offset < textsStart) {
            textsStart = offset;
        }
        ++count;
    }
    return {data, size, static_cast<std::int32_t>(count)};
}

// Section 0 of a text file lists its tables; an entry of offset 0 is an absent table.
bool ReadTables(const char* file, std::span<const std::uint8_t> bytes, std::span<SystemTextTable> tables) {
    if (bytes.empty()) {
        platform::os::DebugPrint("SetupSystemText: the %s file is not loaded\n", file);
        return false;
    }
    void* block = const_cast<std::uint8_t*>(bytes.data());
    if (!IsBinBlockValid(block, bytes.size())) {
        platform::os::DebugPrint("SetupSystemText: the %s file is not a valid block\n", file);
        return false;
    }
    void* list = GetBinBlock(block, 0);
    if (list == nullptr) {
        platform::os::DebugPrint("SetupSystemText: the %s file has no section 0\n", file);
        return false;
    }
    const std::int32_t listed = GetBinListCount(list);
    // Tables the file does not list stay as the caller had them. A table that is absent or
    // rejected does not make the result false; false means that the list itself could not be
    // reached.
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const auto index = static_cast<std::int32_t>(k);
        const void* table = index < listed ? GetBinListEntry(list, index) : nullptr;
        if (table != nullptr) {
            tables[k] = ReadTable(file, index, static_cast<const std::uint8_t*>(table),
                                  GetBinListEntrySize(list, index));
        }
    }
    return true;
}

// The shared glyphs come first because the device glyphs may copy them. A device slot takes its
// own code if there is one, else the button tag text for the text slots, else the shared glyph.
void BuildGlyphs() {
    SystemText& text = g_systemText;
    for (std::size_t i = 0; i < kSharedGlyphCodes.size(); ++i) {
        text.sharedGlyphs[i] = GlyphFromCodes(std::u16string_view(&kSharedGlyphCodes[i], 1));
    }
    for (std::size_t set = 0; set < kDeviceGlyphCodes.size(); ++set) {
        for (int slot = 0; slot < kGlyphSlotCount; ++slot) {
            const std::u16string_view codes = kDeviceGlyphCodes[set][static_cast<std::size_t>(slot)];
            GlyphText& glyph = text.deviceGlyphs[set][static_cast<std::size_t>(slot)];
            if (!codes.empty()) {
                glyph = GlyphFromCodes(codes);
            } else if (slot < kTextGlyphSlots) {
                glyph = GlyphFromText(LanguageTextView(2, kButtonTagText + slot));
            } else {
                glyph = text.sharedGlyphs[static_cast<std::size_t>(slot - kTextGlyphSlots)];
            }
        }
    }
    for (std::size_t r = 0; r < kKeyGlyphTable.size(); ++r) {
        const char16_t code = kKeyGlyphTable[r].glyph;
        text.keyGlyphs[r] = code == 0 ? GlyphText{} : GlyphFromCodes(std::u16string_view(&code, 1));
    }
    for (int slot = 0; slot < kTextGlyphSlots; ++slot) {
        if (LanguageTextView(2, kButtonTagText + slot).empty()) {
            platform::os::DebugPrint("SetupSystemText: button tag %d (text %d of table 2) is missing\n", slot,
                                     kButtonTagText + slot);
        }
    }
}

// Walks the source once; at each position the first tag that matches (empty tags never match) is
// replaced and skipped, every other byte is copied.
bool ReplaceTags(const char* source, char* destination, std::size_t size,
                 std::span<const std::string_view> tags, std::span<const std::string_view> replacements) {
    TextBuilder out(destination, size);
    // Most bytes start no tag; only those that do are compared with the tags.
    std::array<bool, 256> leads{};
    for (const std::string_view tag : tags) {
        if (!tag.empty()) {
            leads[static_cast<unsigned char>(tag.front())] = true;
        }
    }
    const std::string_view text(source);
    std::size_t runStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!leads[static_cast<unsigned char>(text[at])]) {
            ++at;
            continue;
        }
        const std::string_view here = text.substr(at);
        // tags.size() stands for no match. The first tag in the list that fits wins, so the order
        // matters where one tag begins with another.
        std::size_t match = tags.size();
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (!tags[i].empty() && here.starts_with(tags[i])) {
                match = i;
                break;
            }
        }
        if (match == tags.size()) {
            ++at;
            continue;
        }
        // Plain bytes are gathered as a run and copied in one piece: for a first tag at byte 6,
        // bytes 0 to 5 go out first, then the replacement.
        out.Append(text.substr(runStart, at - runStart));
        out.Append(replacements[match], true);
        at += tags[match].size();
        runStart = at;
    }
    out.Append(text.substr(runStart));
    return !out.Cut();
}

bool SwapsCrossAndCircle(bool keepOrder) {
    // Circle confirms and cross cancels in Korean, both Chinese sets and Japanese.
    return !keepOrder && g_systemText.language >= 2 && g_systemText.language <= 5;
}

} // namespace

const SystemText& GetSystemTextWork() {
    return g_systemText;
}

std::span<const KeyGlyphRow, kKeyGlyphCount> GetKeyGlyphTable() {
    return kKeyGlyphTable;
}

int FindKeyGlyphRow(std::uint32_t scanCode) {
    for (std::size_t r = 0; r < kKeyGlyphTable.size(); ++r) {
        if (kKeyGlyphTable[r].scanCode == scanCode) {
            return static_cast<int>(r);
        }
    }
    return -1;
}

int PhysicalToGlyph(int physical) {
    return physical < 0 || physical >= kPhysicalGlyphCount
               ? -1
               : kPhysicalToGlyph[static_cast<std::size_t>(physical)];
}

int ActionToEntry(int action) {
    return action < 0 || action >= kButtonActionCount ? -1 : kActionToEntry[static_cast<std::size_t>(action)];
}

FileId LanguageTextFile(std::int32_t language) {
    if (language < 0 || language >= kLanguageCount) {
        return -1;
    }
    return kSystemTextFileBase + kLanguageFileOffsets[static_cast<std::size_t>(language)];
}

// Changes the number alone; the loaded texts and glyphs stay. SwapsCrossAndCircle reads it, so
// button tags follow the new value at the next replacement.
void SetSystemTextLanguage(std::int32_t language) {
    g_systemText.language = language;
}

bool SetupSystemTextData(std::int32_t language, std::span<const std::uint8_t> languageFile,
                         std::span<const std::uint8_t> commonFile) {
    // The quit text still points into the old tables, so it is withdrawn before they are reset.
    SetQuitConfirmText(nullptr);
    g_systemText = SystemText{};
    ForgetMissingTexts();
    g_systemText.language = language;
    const bool languageRead = ReadTables("language", languageFile, g_systemText.tables);
    const bool commonRead = ReadTables("common", commonFile, g_systemText.voiceTables);
    // Has to follow the table reads. If the text is missing this is an empty string, not null.
    g_systemText.closeText = GetSystemText(0, kCloseText);
    SetQuitConfirmText(g_systemText.closeText);
    BuildGlyphs();
    return languageRead && commonRead;
}

void ClearSystemText() {
    // The window must not ask with a text that is about to go.
    SetQuitConfirmText(nullptr);
    g_systemText = SystemText{};
    ForgetMissingTexts();
}

// Callers get an empty string instead of null, and the miss is logged once until the next setup or
// clear.
const char* GetSystemText(int table, int n) {
    const char* text = LanguageText(table, n);
    if (text == nullptr) {
        if (FirstMiss(table, n)) {
            platform::os::DebugPrint("GetSystemText: no text %d in table %d\n", n, table);
        }
        return "";
    }
    return text;
}

// Writes a number in words taken from table 0. A null destination returns the text for hundred,
// and a number outside 0 to 999 leaves the destination as it was.
const char* FormatNumberText(int n, char* destination, std::size_t size) {
    if (destination == nullptr) {
        return GetSystemText(0, kHundredText);
    }
    if (size == 0) {
        return destination;
    }
    if (n < 0 || n > 999) {
        platform::os::DebugPrint("FormatNumberText: %d is outside 0 to 999\n", n);
        return destination;
    }
    const auto digit = [](int d) { return std::string_view(GetSystemText(0, kDigitText + d - 1)); };
    const int hundreds = n / 100;
    const int tens = n / 10 % 10;
    const int units = n % 10;
    const std::size_t held = ::strnlen(destination, size - 1);
    // From 100 up the destination is overwritten, while a smaller number is appended to the text
    // it already holds, so it must hold a string, empty or not, beforehand.
    TextBuilder out(destination, size, hundreds > 0 ? 0 : held);
    // A leading one is dropped and a zero is not written: 345 gives 3, hundred, 4, ten, 5, whereas
    // 110 gives just hundred and ten, and 205 gives 2, hundred, 5. Zero adds nothing at all.
    if (hundreds > 1) {
        out.Append(digit(hundreds));
    }
    if (hundreds > 0) {
        out.Append(GetSystemText(0, kHundredText));
    }
    if (tens > 1) {
        out.Append(digit(tens));
    }
    if (tens > 0) {
        out.Append(GetSystemText(0, kTenText));
    }
    if (units > 0) {
        out.Append(digit(units));
    }
    return destination;
}

const char* GetButtonText(int slot, int device) {
    if (device == -1) {
        device = GetInputDeviceMode();
    }
    if (slot < 0 || slot >= kGlyphSlotCount || device < 0 || device > 2) {
        platform::os::DebugPrint("GetButtonText: no glyph for slot %d on device %d\n", slot, device);
        return "";
    }
    if (device == kInputOtherPad) {
        return slot < kTextGlyphSlots
                   ? GetSystemText(2, kButtonTagText + slot)
                   : g_systemText.sharedGlyphs[static_cast<std::size_t>(slot - kTextGlyphSlots)].data();
    }
    const std::size_t set = device == kInputKeyboardMouse ? 1 : 0;
    return g_systemText.deviceGlyphs[set][static_cast<std::size_t>(slot)].data();
}

// Null means that there is no icon, for example for an action without an entry, assignments not
// set yet, a key without a row or an input without a slot.
const char* GetButtonIconText(int action) {
    if (action < 0 || action >= kButtonActionCount) {
        platform::os::DebugPrint("GetButtonIconText: no action %d\n", action);
        return nullptr;
    }
    const int entry = ActionToEntry(action);
    const std::uint32_t* keys = g_assignedKeys.load(std::memory_order_acquire);
    const std::uint32_t* padInputs = g_assignedPadInputs.load(std::memory_order_acquire);
    if (entry < 0 || keys == nullptr || padInputs == nullptr) {
        return nullptr;
    }
    // An entry past the saved assignments uses assignment 0, which keeps the index inside both
    // arrays.
    const std::size_t index = entry >= kButtonAssignmentCount ? 0 : static_cast<std::size_t>(entry);
    const int mode = GetInputDeviceMode();
    if (mode == kInputKeyboardMouse) {
        const int row = FindKeyGlyphRow(keys[index]);
        return row < 0 ? nullptr : g_systemText.keyGlyphs[static_cast<std::size_t>(row)].data();
    }
    const std::uint32_t physical = padInputs[index];
    // Compared while still unsigned, so a large saved value cannot turn negative in the cast
    // below.
    if (physical >= kPhysicalGlyphCount) {
        platform::os::DebugPrint("GetButtonIconText: saved pad input %u is no physical input\n", physical);
        return nullptr;
    }
    const int slot = PhysicalToGlyph(static_cast<int>(physical));
    return slot < 0 ? nullptr
                    : GetButtonText(slot, mode == kInputOtherPad ? kInputOtherPad : kInputXInputPad);
}

// The source must not overlap the destination, which is written while the source is still being
// read. False means either a bad argument, with nothing written, or a text that was cut.
bool ReplaceButtonTag(const char* source, char* destination, std::size_t size, bool keepOrder) {
    if (source == nullptr || destination == nullptr || size == 0) {
        return false;
    }
    const bool swap = SwapsCrossAndCircle(keepOrder);
    const int mode = GetInputDeviceMode();
    bool whole = false;
    if (mode == kInputOtherPad) {
        // The tags are this device's glyphs: only cross and circle change places, in one pass so that
        // a replaced tag is never read again.
        const std::array<std::string_view, 2> tags = {LanguageTextView(2, kButtonTagText),
                                                      LanguageTextView(2, kButtonTagText + 1)};
        const std::array<std::string_view, 2> swapped = {tags[1], tags[0]};
        whole = ReplaceTags(
            source, destination, size,
            swap ? std::span<const std::string_view>(tags) : std::span<const std::string_view>(), swapped);
    } else {
        // With keepOrder the pad set is used even in keyboard and mouse mode.
        const std::size_t set = !keepOrder && mode == kInputKeyboardMouse ? 1 : 0;
        std::array<std::string_view, kGlyphSlotCount> tags;
        std::array<std::string_view, kGlyphSlotCount> glyphs;
        for (int slot = 0; slot < kGlyphSlotCount; ++slot) {
            const auto s = static_cast<std::size_t>(slot);
            tags[s] = slot < kTextGlyphSlots ? LanguageTextView(2, kButtonTagText + slot)
                                             : GlyphView(g_systemText.sharedGlyphs[s - kTextGlyphSlots]);
            glyphs[s] = GlyphView(g_systemText.deviceGlyphs[set][s]);
        }
        if (swap) {
            // The replacements change places, not the tags, so the tag of slot 0 is drawn with the
            // glyph of slot 1.
            std::swap(glyphs[0], glyphs[1]);
        }
        whole = ReplaceTags(source, destination, size, tags, glyphs);
    }
    if (!whole) {
        platform::os::DebugPrint("ReplaceButtonTag: the text was cut to %zu bytes\n", size - 1);
    }
    return whole;
}

// Null for a null name, a name that is no voice cue or a cue without a text; only the last case is
// logged here. ResolveVoiceCueName has to return a speaker that is a valid index into voiceTables.
const char* ParseVoiceCueName(const char* cueName) {
    if (cueName == nullptr) {
        return nullptr;
    }
    const std::optional<VoiceCueText> cue = ResolveVoiceCueName(cueName);
    if (!cue) {
        return nullptr;
    }
    const char* text =
        TableText(g_systemText.voiceTables[static_cast<std::size_t>(cue->speaker)], cue->entry);
    if (text == nullptr) {
        platform::os::DebugPrint("ParseVoiceCueName: no subtitle %d for speaker %d (%s)\n", cue->entry,
                                 cue->speaker, cueName);
    }
    return text;
}

void SetInputDeviceMode(int mode) {
    g_inputDeviceMode.store(mode, std::memory_order_relaxed);
}

int GetInputDeviceMode() {
    return g_inputDeviceMode.load(std::memory_order_relaxed);
}

// Only the pointers are kept, so both arrays must stay alive while they are set and hold
// kButtonAssignmentCount values. Null for either one turns the icons off.
void SetButtonAssignments(const std::uint32_t* keyCodes, const std::uint32_t* padInputs) {
    g_assignedKeys.store(keyCodes, std::memory_order_release);
    g_assignedPadInputs.store(padInputs, std::memory_order_release);
}

} // namespace Vyxlib
