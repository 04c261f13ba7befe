/*
 * Builds small system text files in memory and loads them for the tests that derive from
 * SystemTextTest. The samples put recognisable strings at chosen table and text numbers, so a
 * lookup in the wrong place returns a visibly wrong text. SetUp fixes the input device and button
 * assignments before loading, and TearDown clears the text and restores both.
 */
#include "tests/Source_Dx11/Io/SystemTextFixture.h"

#include <array>

namespace systemtexttest {

// Encodes by hand, with one to four bytes per code point. U+4E00 takes the three-byte branch: 0xE0
// | 4, 0x80 | 0x38 and 0x80 | 0, giving E4 B8 80.
std::string Utf8(std::u32string_view codes) {
    std::string out;
    for (const char32_t c : codes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string SampleTag(int slot) {
    static const std::array<std::string, Vyxlib::kTextGlyphSlots> kTags = {
        "<A>",  "<BB>", "<X>",  "<Y>",  "<UD>", "<LR>", "<LB>", "<LT>",
        "<RB>", "<RT>", "<LS>", "<RS>", "<L3>", "<R3>", "<ST>"};
    // A slot outside the table throws. That includes a negative one, which turns into a huge index
    // in the cast.
    return kTags.at(static_cast<std::size_t>(slot));
}

datakit::SystemTextFileWriter SampleLanguageFile() {
    datakit::SystemTextFileWriter file(datakit::kLanguageTextTableCount);
    datakit::SystemTextTableWriter& words = file.Table(0);
    const std::u32string_view digits = U"一二三四五六七八九";
    for (std::size_t d = 0; d < digits.size(); ++d) {
        // The digits one to nine take 865 to 873 in order, with ten and hundred right after them
        // at 874 and 875.
        words.Set(865 + static_cast<int>(d), Utf8(digits.substr(d, 1)));
    }
    words.Set(874, Utf8(U"十"));
    words.Set(875, Utf8(U"百"));
    words.Set(1203, "Quit the game?");
    words.Set(0, "first");
    datakit::SystemTextTableWriter& names = file.Table(2);
    // Speaker 99's name is stored under 2621. The text at 99 itself is there to catch a lookup
    // that uses the speaker number directly as the text number.
    names.Set(99, "not this one");
    names.Set(2621, "speaker 99");
    for (int slot = 0; slot < Vyxlib::kTextGlyphSlots; ++slot) {
        names.Set(Vyxlib::kButtonTagText + slot, SampleTag(slot));
    }
    // The remaining tables carry their own number as text, so a mixed-up table index shows in the
    // result. Table 1 stays empty.
    for (int k = 3; k < datakit::kLanguageTextTableCount; ++k) {
        file.Table(k).Set(0, "table " + std::to_string(k));
    }
    return file;
}

datakit::SystemTextFileWriter SampleCommonFile() {
    datakit::SystemTextFileWriter file(datakit::kCommonTextTableCount);
    for (int speaker = 0; speaker < datakit::kCommonTextTableCount; ++speaker) {
        datakit::SystemTextTableWriter& table = file.Table(speaker);
        // The same text numbers exist for each speaker and differ only by the speaker's number in
        // the string.
        table.Set(1, "speaker " + std::to_string(speaker) + " system 00001");
        table.Set(175, "speaker " + std::to_string(speaker) + " action c_00000");
    }
    return file;
}

void SystemTextTest::SetUp() {
    Vyxlib::SetInputDeviceMode(Vyxlib::kInputXInputPad);
    Vyxlib::SetButtonAssignments(nullptr, nullptr);
    ASSERT_TRUE(Setup(kLanguageEnglish));
    // Throws away what was logged during the setup, so a test sees only its own entries.
    TakeLog();
}

void SystemTextTest::TearDown() {
    Vyxlib::ClearSystemText();
    Vyxlib::SetInputDeviceMode(Vyxlib::kInputXInputPad);
    Vyxlib::SetButtonAssignments(nullptr, nullptr);
}

bool SystemTextTest::Setup(int language, const datakit::SystemTextFileWriter& languageFile,
                           const datakit::SystemTextFileWriter& commonFile) {
    // The built bytes are kept in members, not in locals, so they are still there after this call
    // returns. A further Setup replaces them.
    m_languageBytes = languageFile.Build();
    m_commonBytes = commonFile.Build();
    return Vyxlib::SetupSystemTextData(language, m_languageBytes, m_commonBytes);
}

std::string SystemTextTest::TakeLog() {
    std::string log;
    // The swap returns the log and empties the member in one step, so the next call gives only
    // what was added since.
    log.swap(m_log);
    return log;
}

} // namespace systemtexttest
