#include "Source_Dx11/Io/SystemText.h"

#include "Engine/File/BinBlock.h"
#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "platform/os/CodePage.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

namespace Vyxlib {
namespace {

constexpr std::int32_t kLanguageOffsets[kLanguageCount] = {2845, 2846, 2847, 2848, 2849, 2844};
constexpr int kLanguageHeaderWords = 5 + kTextTableCount;
constexpr int kCommonHeaderWords = 5 + kVoiceTableCount;
constexpr std::uint32_t kEntryBytes = 12;
constexpr int kTagTable = 2;
constexpr int kFirstTagText = 3105;
constexpr int kSharedGlyphSlot = 15;
constexpr int kSystemVoiceEntries = 175;
constexpr int kMaxUtf16 = 260;

// Glyph strings as code points; an empty list has no built-in glyph.
using Glyph = std::initializer_list<char16_t>;

const Glyph kSharedGlyphs[6] = {{0x246F}, {0x2470}, {0x2471}, {0x2472}, {0x2473}, {0xFF86}};

const Glyph kPadGlyphs[kGlyphSlotCount] = {
    {0x32FD}, {0x32FC}, {0x32FE}, {0x3280}, {}, {}, {0x3281}, {0x3282}, {0x3283}, {0x3284}, {0x3285},
    {0x3286}, {0x3253}, {0x3254}, {0x3291}, {}, {}, {},       {},       {0x3292}, {0xFF86},
};

const Glyph kKeyboardGlyphs[kGlyphSlotCount] = {
    {0x24C0},
    {0x24C1},
    {0x24BE},
    {0x24C4},
    {0x32E4, 0x32E5},
    {0x32E6, 0x32E7},
    {0x24C6},
    {0x24DD},
    {0x24C7},
    {0x24E0},
    {0x24CC, 0x24C8, 0x24B6, 0x24B9},
    {0x32F3, 0x32F0, 0x32EF, 0x32F1},
    {0x24CD},
    {0x32ED},
    {0x32D0},
    {0x32E6},
    {0x32E7},
    {0x32E5},
    {0x32E4},
    {0x24BD},
    {0x32E4, 0x32E5, 0x32E6, 0x32E7},
};

struct KeyGlyphSource {
    std::uint32_t code;
    char16_t glyph;
};

constexpr KeyGlyphSource kKeyGlyphSources[kKeyGlyphCount] = {
    {1, 0x24D0},   {2, 0x24DD},   {3, 0x24DE},   {4, 0x24DF},   {5, 0x24E0},   {6, 0x24E1},   {7, 0x24E2},
    {8, 0x24E3},   {9, 0x24E4},   {10, 0x24E5},  {11, 0x24E6},  {12, 0x24E7},  {13, 0x24E8},  {14, 0x24E9},
    {15, 0x32D0},  {16, 0x24C6},  {17, 0x24CC},  {18, 0x24BA},  {19, 0x24C7},  {20, 0x24C9},  {21, 0x24CE},
    {22, 0x24CA},  {23, 0x24BE},  {24, 0x24C4},  {25, 0x24C5},  {26, 0x32D1},  {27, 0x32D2},  {28, 0x32D5},
    {29, 0x32DB},  {30, 0x24B6},  {31, 0x24C8},  {32, 0x24B9},  {33, 0x24BB},  {34, 0x24BC},  {35, 0x24BD},
    {36, 0x24BF},  {37, 0x24C0},  {38, 0x24C1},  {39, 0x32D4},  {40, 0},       {41, 0},       {42, 0x32D6},
    {43, 0x32D3},  {44, 0x24CF},  {45, 0x24CD},  {46, 0x24B8},  {47, 0x24CB},  {48, 0x24B7},  {49, 0x24C3},
    {50, 0x24C2},  {51, 0x32D7},  {52, 0x32D8},  {53, 0x32D9},  {54, 0x32DA},  {55, 0x32E9},  {56, 0},
    {57, 0x32DC},  {58, 0},       {59, 0x24D1},  {60, 0x24D2},  {61, 0x24D3},  {62, 0x24D4},  {63, 0x24D5},
    {64, 0x24D6},  {65, 0x24D7},  {66, 0x24D8},  {67, 0x24D9},  {68, 0x24DA},  {69, 0},       {70, 0},
    {71, 0x32F2},  {72, 0x32F3},  {73, 0x32F4},  {74, 0x32EA},  {75, 0x32EF},  {76, 0x32F0},  {77, 0x32F1},
    {78, 0x32EB},  {79, 0x32EC},  {80, 0x32ED},  {81, 0x32EE},  {82, 0x32F5},  {83, 0x32F6},  {86, 0},
    {87, 0x24DB},  {88, 0x24DC},  {100, 0},      {101, 0},      {102, 0},      {112, 0},      {115, 0},
    {121, 0},      {123, 0},      {125, 0},      {126, 0},      {141, 0},      {144, 0},      {145, 0},
    {146, 0},      {147, 0},      {148, 0},      {149, 0},      {150, 0},      {151, 0},      {153, 0},
    {156, 0x32F7}, {157, 0x32DD}, {160, 0},      {161, 0},      {162, 0},      {164, 0},      {174, 0},
    {176, 0},      {178, 0},      {179, 0},      {181, 0x32E8}, {183, 0},      {184, 0},      {197, 0},
    {199, 0x32E0}, {200, 0x32E4}, {201, 0x32E2}, {203, 0x32E6}, {205, 0x32E7}, {207, 0x32E1}, {208, 0x32E5},
    {209, 0x32E3}, {210, 0x32DE}, {211, 0x32DF}, {219, 0},      {220, 0},      {221, 0},      {222, 0},
    {223, 0},      {227, 0},      {229, 0},      {230, 0},      {231, 0},      {232, 0},      {233, 0},
    {234, 0},      {235, 0},      {236, 0},      {237, 0},
};

constexpr std::array<KeyGlyphRow, kKeyGlyphCount> BuildKeyGlyphTable() {
    std::array<KeyGlyphRow, kKeyGlyphCount> rows{};
    for (int r = 0; r < kKeyGlyphCount; ++r) {
        const KeyGlyphSource& source = kKeyGlyphSources[r];
        rows[static_cast<std::size_t>(r)] = {
            source.code, 1235 + r, static_cast<std::uint8_t>(source.glyph != 0 ? 1 : 0), source.glyph};
    }
    return rows;
}

constexpr std::array<KeyGlyphRow, kKeyGlyphCount> kKeyGlyphTable = BuildKeyGlyphTable();

constexpr int kPhysicalToGlyph[kPhysicalInputCount] = {19, 14, 18, 16, 17, 15, 6,  8,  12, 13, 3, 1, 0,
                                                       2,  10, 10, 10, 10, 11, 11, 11, 11, 7,  9, -1};

constexpr int kActionToEntry[21] = {15, 14, 12, 13, -1, -1, 16, 22, 17, 23, -1,
                                    -1, 20, 21, 18, 10, 11, 9,  8,  19, -1};

constexpr const char* kSystemVoiceIds[kSystemVoiceEntries] = {
    "00000", "00001", "00002", "00003", "00004", "00005", "00006", "00007", "01000", "01001", "01002",
    "01003", "01004", "01005", "01006", "01007", "01008", "01009", "01010", "01011", "01012", "01013",
    "01014", "01015", "01016", "01017", "01018", "01019", "01020", "01021", "01022", "01023", "01024",
    "01025", "01026", "01027", "01028", "01029", "01030", "01031", "01032", "01033", "02000", "03000",
    "03001", "03002", "03003", "03004", "03005", "03006", "03007", "03008", "03009", "03905", "03906",
    "03010", "03011", "03012", "03013", "03910", "03014", "03015", "03016", "03017", "03018", "03019",
    "03020", "03021", "03022", "03023", "03024", "03025", "03026", "03027", "03028", "03029", "03030",
    "03031", "03032", "03033", "03034", "03035", "03036", "03037", "03038", "03039", "03040", "03041",
    "03042", "03043", "03044", "03045", "04000", "04001", "04002", "04003", "04004", "05000", "05001",
    "05002", "05003", "05004", "05005", "06000", "06001", "06002", "06003", "06004", "06005", "06006",
    "06007", "06008", "06009", "06010", "06011", "06012", "06013", "06014", "06015", "06016", "06017",
    "06018", "06019", "06020", "06021", "06022", "06023", "06024", "06025", "06026", "06027", "06028",
    "06928", "06029", "06030", "06031", "06032", "06033", "06034", "06035", "06036", "06037", "06038",
    "06039", "06040", "07000", "07001", "07002", "07003", "08000", "08001", "09000", "09001", "09002",
    "09003", "09004", "09005", "09006", "09007", "09008", "09009", "09010", "09011", "09012", "09013",
    "09014", "09015", "09016", "09017", "09018", "09019", "09020", "09021", "09022", "09023",
};

constexpr const char* kActionVoiceIds[223] = {
    "c_00000", "c_00001", "c_00002", "c_00003", "c_00004", "c_00005", "c_00006", "c_00007", "c_00008",
    "c_00009", "s_00000", "s_00001", "s_00002", "s_00900", "y_00000", "y_00001", "y_00002", "y_00900",
    "i_00000", "i_00001", "i_00002", "i_00900", "c_00010", "c_00011", "c_00911", "c_00913", "c_00012",
    "c_00912", "c_00914", "s_00006", "y_00006", "i_00006", "y_00003", "c_00013", "c_00014", "c_00015",
    "c_00016", "c_00017", "c_00018", "c_00019", "c_00020", "c_00021", "c_00022", "c_00023", "c_00024",
    "c_00025", "c_00026", "c_01000", "c_01001", "c_01002", "c_01003", "c_01004", "c_01005", "c_01006",
    "c_01007", "c_01008", "c_01009", "s_01000", "s_01001", "s_01002", "s_01900", "y_01000", "y_01001",
    "y_01002", "y_01900", "i_01000", "i_01001", "i_01002", "i_01900", "s_01003", "s_01903", "y_01003",
    "y_01903", "i_01003", "i_01903", "s_01004", "y_01004", "i_01004", "s_01005", "y_01005", "i_01005",
    "s_01006", "s_01007", "s_01008", "s_01009", "s_01010", "s_01011", "s_01012", "s_01013", "s_01906",
    "s_01908", "s_01909", "s_01910", "s_01912", "y_01006", "y_01007", "y_01008", "y_01009", "y_01010",
    "y_01011", "y_01012", "y_01013", "y_01906", "y_01908", "y_01909", "y_01910", "y_01912", "i_01006",
    "i_01007", "i_01906", "s_01014", "s_01015", "y_01014", "y_01015", "i_01008", "i_01009", "c_02000",
    "c_02001", "c_02002", "s_02000", "y_02000", "i_02000", "s_02001", "y_02001", "i_02001", "c_02003",
    "c_02004", "s_02002", "s_02003", "y_03000", "y_03001", "y_03002", "i_03000", "i_03001", "i_03002",
    "y_03003", "y_03004", "i_03003", "i_03004", "y_03005", "y_03006", "y_03007", "i_03005", "i_03006",
    "i_03007", "y_03008", "y_03009", "i_03008", "i_03009", "y_03010", "y_03011", "y_03012", "i_03010",
    "i_03011", "i_03012", "y_03013", "y_03014", "i_03013", "i_03014", "s_04000", "y_04000", "i_04000",
    "s_04001", "y_04001", "i_04001", "s_04002", "y_04002", "i_04002", "s_04003", "y_04003", "i_04003",
    "s_04004", "y_04004", "i_04004", "s_04005", "y_04005", "i_04005", "c_04000", "c_04001", "c_04002",
    "c_04003", "c_04004", "c_04005", "c_04006", "c_04007", "c_04008", "c_04009", "c_04010", "c_04011",
    "c_04012", "c_04013", "c_04014", "c_04015", "c_04016", "c_04017", "c_04018", "c_04019", "c_09000",
    "c_09001", "c_09002", "c_09010", "c_09011", "c_09012", "c_09013", "c_09014", "c_09020", "c_09021",
    "c_09022", "c_09023", "c_09024", "c_09025", "c_09030", "c_09031", "c_09032", "c_09040", "c_09041",
    "c_09042", "c_09050", "c_09051", "c_09052", "c_09060", "c_09061", "c_09062",
};

SystemText g_text;
int g_deviceMode = kDeviceXInput;

std::uint32_t ReadWord(const std::uint8_t* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Appends UTF-8 of the code points; false when they need more than 15 bytes.
bool EncodeGlyph(Glyph glyph, GlyphText& out) {
    out = {};
    if (glyph.size() == 0) {
        return false;
    }
    char16_t units[8];
    std::copy(glyph.begin(), glyph.end(), units);
    char bytes[64];
    const int written = platform::os::Utf16ToUtf8(units, glyph.size(), bytes, sizeof bytes);
    if (written < 0 || written > kGlyphBytes - 1) {
        return false;
    }
    std::memcpy(out.data(), bytes, static_cast<std::size_t>(written));
    return true;
}

void CopyGlyph(const char* text, GlyphText& out) {
    out = {};
    const std::size_t length = std::strlen(text);
    if (length <= kGlyphBytes - 1) {
        std::memcpy(out.data(), text, length);
    }
}

// The tables of a file's section 0: header words 5 onwards are the tables' offsets (0 = none). A table
// reaches the next table or the section's end; its entries end where its first text begins.
bool ReadTables(std::span<const std::uint8_t> section, std::span<TextTable> tables, int headerWords) {
    const auto size = static_cast<std::uint32_t>(section.size());
    if (size < static_cast<std::uint32_t>(headerWords) * 4) {
        platform::os::DebugPrint("SystemText: section of %u bytes is shorter than its header\n", size);
        return false;
    }
    std::vector<std::uint32_t> offsets;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        offsets.push_back(ReadWord(section.data() + 4 * (5 + k)));
    }
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const std::uint32_t offset = offsets[k];
        tables[k] = {};
        if (offset == 0) {
            continue;
        }
        if (offset >= size || offset % 4 != 0) {
            platform::os::DebugPrint("SystemText: table %zu at %u lies outside its section (%u bytes)\n", k,
                                     offset, size);
            return false;
        }
        std::uint32_t end = size;
        for (const std::uint32_t other : offsets) {
            if (other > offset && other < end) {
                end = other;
            }
        }
        TextTable& table = tables[k];
        table.base = section.data() + offset;
        table.size = end - offset;
        if (table.size >= kEntryBytes) {
            const std::uint32_t firstText = ReadWord(table.base + 8);
            table.count = std::min(firstText, table.size) / kEntryBytes;
        }
    }
    return true;
}

const char* TableText(const TextTable& table, int n, const char* what, int k) {
    if (table.base == nullptr || n < 0 || static_cast<std::uint32_t>(n) >= table.count) {
        platform::os::DebugPrint("SystemText: %s table %d has no text %d\n", what, k, n);
        return "";
    }
    const std::uint32_t offset = ReadWord(table.base + static_cast<std::uint32_t>(n) * kEntryBytes + 8);
    if (offset >= table.size || std::memchr(table.base + offset, '\0', table.size - offset) == nullptr) {
        platform::os::DebugPrint("SystemText: text %d of %s table %d is not inside its table\n", n, what, k);
        return "";
    }
    return reinterpret_cast<const char*>(table.base + offset);
}

const char* VoiceText(int speaker, int n) {
    return TableText(g_text.voiceTables[static_cast<std::size_t>(speaker)], n, "voice", speaker);
}

// Section 0 of a text file, copied.
bool TakeSection(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& out) {
    if (file.empty() || !IsBinBlockValid(file.data(), file.size())) {
        platform::os::DebugPrint("SystemText: the text file is no valid block\n");
        return false;
    }
    void* block = const_cast<std::uint8_t*>(file.data());
    const void* section = GetBinBlock(block, 0);
    if (section == nullptr) {
        platform::os::DebugPrint("SystemText: the text file has no section 0\n");
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(section);
    out.assign(bytes, bytes + GetBinBlockSize(block, 0));
    return true;
}

std::span<const std::uint8_t> FileBytes(std::int32_t id) {
    std::uint64_t size = 0;
    if (const void* data = CResManager::GetData(id, &size); data != nullptr && size > 0) {
        return {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
    }
    const sResWrk* record = CResManager::GetRecord(id);
    const void* cached = CResManager::GetCacheData(id);
    if (record == nullptr || cached == nullptr) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(cached), static_cast<std::size_t>(record->m_fileSize)};
}

bool Swapping(bool keepOrder) {
    return !keepOrder && g_text.language >= kLanguageKorean && g_text.language <= kLanguageJapanese;
}

const char* SharedGlyph(int slot) {
    return g_text.sharedGlyphs[static_cast<std::size_t>(slot - kSharedGlyphSlot)].data();
}

// The glyph of a slot for the other-pad mode: the tag texts for the buttons, shared glyphs for the d-pad.
const char* OtherPadGlyph(int slot) {
    return slot < kSharedGlyphSlot ? GetSystemText(kTagTable, kFirstTagText + slot) : SharedGlyph(slot);
}

struct Replacement {
    std::string_view tag;
    const char* text;
};

// One walk over the source: at each position the first tag that matches is replaced and skipped.
bool ReplaceTags(const char* source, char* destination, std::size_t size, std::span<const Replacement> tags) {
    if (destination == nullptr || size == 0) {
        return false;
    }
    std::size_t used = 0;
    bool fits = true;
    // A piece that does not fit ends the copy: no glyph is cut in half.
    const auto put = [&](const char* bytes, std::size_t length) {
        if (used + length > size - 1) {
            fits = false;
            return;
        }
        std::memcpy(destination + used, bytes, length);
        used += length;
    };
    const std::string_view text = source != nullptr ? source : "";
    for (std::size_t at = 0; at < text.size() && fits;) {
        const Replacement* hit = nullptr;
        for (const Replacement& tag : tags) {
            if (!tag.tag.empty() && text.compare(at, tag.tag.size(), tag.tag) == 0) {
                hit = &tag;
                break;
            }
        }
        if (hit != nullptr) {
            put(hit->text, std::strlen(hit->text));
            at += hit->tag.size();
        } else {
            put(text.data() + at, 1);
            ++at;
        }
    }
    destination[used] = '\0';
    if (!fits) {
        platform::os::DebugPrint("ReplaceButtonTag: the result does not fit %zu bytes\n", size);
    }
    return fits;
}

std::size_t Append(char* destination, std::size_t size, const char* text) {
    const std::size_t used = strnlen(destination, size);
    const std::size_t length = std::min(std::strlen(text), size - 1 - std::min(used, size - 1));
    std::memcpy(destination + used, text, length);
    destination[used + length] = '\0';
    return used + length;
}

// Converts through UTF-16, at most 260 characters.
template <typename Out, typename ToUtf16, typename FromUtf16>
int ThroughUtf16(const char* source, std::size_t count, Out* destination, std::size_t size, ToUtf16 toUtf16,
                 FromUtf16 fromUtf16) {
    char16_t middle[kMaxUtf16];
    const int units = toUtf16(source, count, middle, kMaxUtf16);
    if (units < 0) {
        return -1;
    }
    return fromUtf16(middle, static_cast<std::size_t>(units), destination, size) < 0 ? -1 : 0;
}

int Status(int written) {
    return written < 0 ? -1 : 0;
}

} // namespace

std::int32_t SystemTextFileId(std::int32_t language) {
    return language >= 0 && language < kLanguageCount ? kSystemTextFileBase + kLanguageOffsets[language] : -1;
}

const SystemText& GetSystemTextState() {
    return g_text;
}

void RequestSystemText() {
    g_text.language = CFileNameInfo::GetLanguage();
    const std::int32_t id = SystemTextFileId(g_text.language);
    if (id < 0) {
        platform::os::DebugPrint("RequestSystemText: language %d has no text file\n", g_text.language);
    } else {
        CLoadManager::RequestLoad(id, 1);
    }
    CLoadManager::RequestLoad(kCommonTextFile, 1);
}

bool SetupSystemText() {
    return SetupSystemTextFromFiles(g_text.language, FileBytes(SystemTextFileId(g_text.language)),
                                    FileBytes(kCommonTextFile));
}

bool SetupSystemTextFromFiles(std::int32_t language, std::span<const std::uint8_t> languageFile,
                              std::span<const std::uint8_t> commonFile) {
    SystemText text;
    text.language = language;
    if (!TakeSection(languageFile, text.languageSection) || !TakeSection(commonFile, text.commonSection) ||
        !ReadTables(text.languageSection, text.tables, kLanguageHeaderWords) ||
        !ReadTables(text.commonSection, text.voiceTables, kCommonHeaderWords)) {
        return false;
    }
    g_text = std::move(text);
    g_text.closeText = GetSystemText(0, 1203);
    SetQuitConfirmText(g_text.closeText);
    for (std::size_t i = 0; i < g_text.sharedGlyphs.size(); ++i) {
        EncodeGlyph(kSharedGlyphs[i], g_text.sharedGlyphs[i]);
    }
    const Glyph* sets[2] = {kPadGlyphs, kKeyboardGlyphs};
    for (std::size_t set = 0; set < 2; ++set) {
        for (int slot = 0; slot < kGlyphSlotCount; ++slot) {
            GlyphText& glyph = g_text.deviceGlyphs[set][static_cast<std::size_t>(slot)];
            if (sets[set][slot].size() == 0) {
                CopyGlyph(OtherPadGlyph(slot), glyph);
            } else {
                EncodeGlyph(sets[set][slot], glyph);
            }
        }
    }
    for (std::size_t row = 0; row < kKeyGlyphTable.size(); ++row) {
        if (kKeyGlyphTable[row].glyph != 0) {
            EncodeGlyph({kKeyGlyphTable[row].glyph}, g_text.keyGlyphs[row]);
        }
    }
    return true;
}

void ReleaseSystemText() {
    if (const std::int32_t id = SystemTextFileId(g_text.language); id >= 0) {
        CResManager::FreeData(id);
    }
    CResManager::FreeData(kCommonTextFile);
    if (g_text.closeText != nullptr) {
        SetQuitConfirmText(nullptr);
    }
    g_text = SystemText{};
}

const char* GetSystemText(int table, int n) {
    if (table < 0 || table >= kTextTableCount) {
        platform::os::DebugPrint("GetSystemText: no table %d\n", table);
        return "";
    }
    if (table == kTagTable && n == 99) {
        n = 2621;
    }
    return TableText(g_text.tables[static_cast<std::size_t>(table)], n, "text", table);
}

const char* FormatNumberText(int n, char* destination, std::size_t size) {
    const char* hundred = GetSystemText(0, 875);
    if (destination == nullptr || size == 0) {
        return hundred;
    }
    if (n < 0 || n > 999) {
        platform::os::DebugPrint("FormatNumberText: %d is outside 0 to 999\n", n);
        return destination;
    }
    const auto digit = [](int d) { return GetSystemText(0, 864 + d); };
    const int h = n / 100;
    const int t = n / 10 % 10;
    const int u = n % 10;
    if (h > 0) {
        destination[0] = '\0';
        if (h > 1) {
            Append(destination, size, digit(h));
        }
        Append(destination, size, hundred);
    }
    if (t > 1) {
        Append(destination, size, digit(t));
    }
    if (t > 0) {
        Append(destination, size, GetSystemText(0, 874));
    }
    if (u > 0) {
        Append(destination, size, digit(u));
    }
    return destination;
}

void SetInputDeviceMode(int mode) {
    g_deviceMode = mode;
}
int GetInputDeviceMode() {
    return g_deviceMode;
}

const char* GetButtonText(int slot, int device) {
    if (slot < 0 || slot >= kGlyphSlotCount) {
        platform::os::DebugPrint("GetButtonText: no glyph slot %d\n", slot);
        return "";
    }
    switch (device < 0 ? g_deviceMode : device) {
    case kDeviceOtherPad:
        return OtherPadGlyph(slot);
    case kDeviceKeyboard:
        return g_text.deviceGlyphs[1][static_cast<std::size_t>(slot)].data();
    default:
        return g_text.deviceGlyphs[0][static_cast<std::size_t>(slot)].data();
    }
}

const char* GetButtonIconText(int action) {
    if (action < 0 || action >= static_cast<int>(std::size(kActionToEntry)) || kActionToEntry[action] < 0) {
        return nullptr;
    }
    int entry = kActionToEntry[action];
    if (entry >= kBindingEntryCount) {
        entry = 0;
    }
    if (g_deviceMode == kDeviceKeyboard) {
        KeyCodes codes{};
        GetInputDikData(entry, codes);
        for (std::size_t row = 0; row < kKeyGlyphTable.size(); ++row) {
            if (kKeyGlyphTable[row].code == codes[0]) {
                return g_text.keyGlyphs[row].data();
            }
        }
        return nullptr;
    }
    const int slot = PhysicalToGlyph(GetPadBinding(entry, 0));
    if (slot < 0) {
        return nullptr;
    }
    return g_deviceMode == kDeviceXInput ? g_text.deviceGlyphs[0][static_cast<std::size_t>(slot)].data()
                                         : OtherPadGlyph(slot);
}

bool ReplaceButtonTag(const char* source, char* destination, std::size_t size, bool keepOrder) {
    const bool swap = Swapping(keepOrder);
    std::vector<Replacement> tags;
    if (g_deviceMode == kDeviceOtherPad) {
        // The tags are the glyphs themselves; swapping exchanges the first two in the same walk.
        if (swap) {
            const char* first = GetSystemText(kTagTable, kFirstTagText);
            const char* second = GetSystemText(kTagTable, kFirstTagText + 1);
            tags = {{first, second}, {second, first}};
        }
    } else {
        const auto& set = g_text.deviceGlyphs[keepOrder || g_deviceMode != kDeviceKeyboard ? 0 : 1];
        for (int slot = 0; slot < kGlyphSlotCount; ++slot) {
            const char* tag =
                slot < kSharedGlyphSlot ? GetSystemText(kTagTable, kFirstTagText + slot) : SharedGlyph(slot);
            const int from = swap && slot < 2 ? 1 - slot : slot;
            tags.push_back({tag, set[static_cast<std::size_t>(from)].data()});
        }
    }
    return ReplaceTags(source, destination, size, tags);
}

const char* ParseVoiceCueName(const char* name) {
    const std::string_view cue = name != nullptr ? name : "";
    if (cue.size() < 5 || cue.substr(0, 2) != "pl" || !std::isdigit(static_cast<unsigned char>(cue[2])) ||
        !std::isdigit(static_cast<unsigned char>(cue[3]))) {
        return nullptr;
    }
    int number = (cue[2] - '0') * 10 + (cue[3] - '0');
    if (number >= 38 && number <= 41) {
        number -= 32;
    } else if (number == 47 || number == 48) {
        number = 21;
    }
    std::size_t at = 4;
    int speaker = -1;
    if (number == 11 && cue.size() > at && cue[at] == 'b') {
        speaker = 25;
        ++at;
    } else {
        static constexpr int kSpeakers[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                            13, 14, 15, 16, 17, 18, 19, 21, 25, 26, 33, 34};
        const auto* hit = std::find(std::begin(kSpeakers), std::end(kSpeakers), number);
        if (hit == std::end(kSpeakers)) {
            return nullptr;
        }
        speaker = static_cast<int>(hit - std::begin(kSpeakers));
    }
    if (cue.size() <= at || cue[at] != '_') {
        return nullptr;
    }
    const std::string_view rest = cue.substr(at + 1);
    if (rest.substr(0, 4) == "sys_") {
        const std::string_view id = rest.substr(4, 5);
        for (int i = 0; i < kSystemVoiceEntries; ++i) {
            if (id.size() == 5 && id == kSystemVoiceIds[i]) {
                return VoiceText(speaker, i);
            }
        }
        return nullptr;
    }
    std::string_view id;
    if (rest.substr(0, 4) == "act_") {
        id = rest.substr(4);
    } else {
        static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
            {"st_vo_1", "c_02000"},   {"st_vo_2", "c_02001"},  {"st_vo_3", "c_02002"},
            {"tensin_vo", "c_02004"}, {"win_vo_s", "s_02000"}, {"win_vo_y", "y_02000"},
            {"win_vo_i", "i_02000"},
        };
        for (const auto& [from, to] : kNamed) {
            if (rest == from) {
                id = to;
            }
        }
        static constexpr std::string_view kBySpeaker[] = {"st_vo_4", "st_vo_5", "st_vo_6"};
        static constexpr struct {
            int speaker;
            std::string_view ids[3];
        } kSpeakerIds[] = {
            {4, {"c_04013", "s_04005", "s_04004"}},
            {18, {"c_04014", "c_04015", "c_04010"}},
            {19, {"c_04012", "c_04014", "c_04015"}},
        };
        for (std::size_t k = 0; k < std::size(kBySpeaker); ++k) {
            if (rest != kBySpeaker[k]) {
                continue;
            }
            for (const auto& row : kSpeakerIds) {
                if (row.speaker == speaker) {
                    id = row.ids[k];
                }
            }
        }
    }
    if (id.empty()) {
        return nullptr;
    }
    for (int i = 0; i < static_cast<int>(std::size(kActionVoiceIds)); ++i) {
        if (id == kActionVoiceIds[i]) {
            return VoiceText(speaker, kSystemVoiceEntries + i);
        }
    }
    return nullptr;
}

std::span<const KeyGlyphRow> GetKeyGlyphTable() {
    return kKeyGlyphTable;
}

int PhysicalToGlyph(int physical) {
    return physical >= 0 && physical < kPhysicalInputCount ? kPhysicalToGlyph[physical] : -1;
}

int ConvertUtf8ToAnsi(const char* source, std::size_t count, char* destination, std::size_t size) {
    return ThroughUtf16(source, count, destination, size, platform::os::Utf8ToUtf16,
                        platform::os::Utf16ToAnsi);
}

int ConvertUtf16ToAnsi(const char16_t* source, std::size_t count, char* destination, std::size_t size) {
    return Status(count > kMaxUtf16 ? -1 : platform::os::Utf16ToAnsi(source, count, destination, size));
}

int ConvertAnsiToUtf8(const char* source, std::size_t count, char* destination, std::size_t size) {
    return ThroughUtf16(source, count, destination, size, platform::os::AnsiToUtf16,
                        platform::os::Utf16ToUtf8);
}

int ConvertAnsiToUtf16(const char* source, std::size_t count, char16_t* destination, std::size_t size) {
    return Status(
        platform::os::AnsiToUtf16(source, count, destination, std::min<std::size_t>(size, kMaxUtf16)));
}

int ConvertUtf8ToUtf16(const char* source, std::size_t count, char16_t* destination, std::size_t size) {
    return Status(
        platform::os::Utf8ToUtf16(source, count, destination, std::min<std::size_t>(size, kMaxUtf16)));
}

int ConvertUtf16ToUtf8(const char16_t* source, std::size_t count, char* destination, std::size_t size) {
    return Status(count > kMaxUtf16 ? -1 : platform::os::Utf16ToUtf8(source, count, destination, size));
}

} // namespace Vyxlib
