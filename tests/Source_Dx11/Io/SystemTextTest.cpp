#include "Source_Dx11/Io/SystemText.h"

#include "Engine/File/FileNameInfo.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tools/datakit/SystemTextWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

// Tag texts of the fixture: slot 1's tag is longer than slot 0's.
const char* const kTags[15] = {"<A>",  "<BB>", "<X>",  "<Y>",  "<UD>", "<LR>", "<LB>", "<LT>",
                               "<RB>", "<RT>", "<LS>", "<RS>", "<L3>", "<R3>", "<ST>"};

std::vector<std::string> Rows(std::size_t count) {
    std::vector<std::string> rows(count);
    for (std::size_t n = 0; n < count; ++n) {
        rows[n] = "t" + std::to_string(n);
    }
    return rows;
}

std::vector<std::uint8_t> LanguageFile() {
    std::vector<datakit::TextTableRows> tables(10);
    tables[0] = Rows(1204);
    const char* digits[9] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (int d = 1; d <= 9; ++d) {
        tables[0][static_cast<std::size_t>(864 + d)] = digits[d - 1];
    }
    tables[0][874] = "ty";
    tables[0][875] = "hundred";
    tables[0][1203] = "Quit the game?";
    tables[2] = Rows(3120);
    for (int slot = 0; slot < 15; ++slot) {
        tables[2][static_cast<std::size_t>(3105 + slot)] = kTags[slot];
    }
    tables[2][2621] = "ninety-nine";
    return datakit::LanguageTextFile(tables);
}

std::vector<std::uint8_t> CommonFile() {
    std::vector<datakit::TextTableRows> tables(26);
    for (std::size_t speaker = 0; speaker < tables.size(); ++speaker) {
        for (int n = 0; n < 175 + 223; ++n) {
            tables[speaker].push_back("s" + std::to_string(speaker) + ":" + std::to_string(n));
        }
    }
    return datakit::CommonTextFile(tables);
}

std::string Utf8(std::u16string_view text) {
    char out[64] = {};
    EXPECT_EQ(ConvertUtf16ToUtf8(text.data(), text.size(), out, sizeof out), 0);
    return out;
}

class SystemTextFixture : public testing::Test {
protected:
    void SetUp() override { Load(kLanguageEnglish); }
    void TearDown() override {
        ReleaseSystemText();
        SetInputDeviceMode(kDeviceXInput);
    }
    void Load(std::int32_t language) {
        ASSERT_TRUE(SetupSystemTextFromFiles(language, m_language, m_common));
    }
    std::string Replace(const char* source, bool keepOrder = false, std::size_t size = 256) {
        std::vector<char> out(size, 'x');
        m_fits = ReplaceButtonTag(source, out.data(), out.size(), keepOrder);
        return out.data();
    }

    std::vector<std::uint8_t> m_language = LanguageFile();
    std::vector<std::uint8_t> m_common = CommonFile();
    bool m_fits = false;
};

TEST_F(SystemTextFixture, textsAreReadByTableAndNumber) {
    EXPECT_STREQ(GetSystemText(0, 0), "t0");
    EXPECT_STREQ(GetSystemText(2, 3105), "<A>");
    EXPECT_STREQ(GetSystemText(2, 99), "ninety-nine");
    EXPECT_STREQ(GetSystemText(2, 98), "t98");
    EXPECT_STREQ(GetSystemTextState().closeText, "Quit the game?");
}

TEST_F(SystemTextFixture, aNumberOutsideItsTableGivesTheEmptyTextAndALogLine) {
    std::vector<std::string> lines;
    const platform::os::ScopedDebugSink sink([&lines](std::string_view line) { lines.emplace_back(line); });
    EXPECT_STREQ(GetSystemText(0, 1204), "");
    EXPECT_STREQ(GetSystemText(0, -1), "");
    EXPECT_STREQ(GetSystemText(1, 0), ""); // an absent table
    EXPECT_STREQ(GetSystemText(10, 0), "");
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(SystemTextFixture, aMalformedFileIsRefusedAndKeepsTheTextsSetBefore) {
    std::vector<std::uint8_t> cut(m_language.begin(), m_language.begin() + 40);
    EXPECT_FALSE(SetupSystemTextFromFiles(kLanguageEnglish, cut, m_common));
    EXPECT_FALSE(SetupSystemTextFromFiles(kLanguageEnglish, {}, m_common));
    EXPECT_STREQ(GetSystemText(0, 0), "t0");
}

struct NumberRow {
    int n;
    const char* words;
};

class NumberWordsTest : public SystemTextFixture, public testing::WithParamInterface<NumberRow> {};

TEST_P(NumberWordsTest, writesHundredsTensAndUnits) {
    char out[64] = "";
    EXPECT_STREQ(FormatNumberText(GetParam().n, out, sizeof out), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Rows, NumberWordsTest,
                         testing::Values(NumberRow{235, "twohundredthreetyfive"}, NumberRow{110, "hundredty"},
                                         NumberRow{7, "seven"}, NumberRow{0, ""}, NumberRow{100, "hundred"},
                                         NumberRow{15, "tyfive"}, NumberRow{999, "ninehundredninetynine"}),
                         [](const testing::TestParamInfo<NumberRow>& row) {
                             return "n" + std::to_string(row.param.n);
                         });

TEST_F(SystemTextFixture, numberWordsWithoutADestinationGiveTheHundredWordAndStayInTheirBuffer) {
    EXPECT_STREQ(FormatNumberText(5, nullptr, 0), "hundred");
    char small[8] = "";
    EXPECT_STREQ(FormatNumberText(235, small, sizeof small), "twohund");
}

TEST_F(SystemTextFixture, glyphSetsTakeTheirBuiltInGlyphsAndFillTheRest) {
    EXPECT_EQ(GetButtonText(0, kDeviceXInput), Utf8(u"\u32FD"));
    EXPECT_EQ(GetButtonText(4, kDeviceXInput), std::string("<UD>")); // no built-in glyph: the tag text
    EXPECT_EQ(GetButtonText(15, kDeviceXInput), Utf8(u"\u246F"));    // the shared d-pad glyph
    EXPECT_EQ(GetButtonText(20, kDeviceXInput), Utf8(u"\uFF86"));
    EXPECT_EQ(GetButtonText(10, kDeviceKeyboard), Utf8(u"\u24CC\u24C8\u24B6\u24B9"));
    EXPECT_EQ(GetButtonText(1, kDeviceOtherPad), std::string("<BB>"));
    EXPECT_EQ(GetButtonText(16, kDeviceOtherPad), Utf8(u"\u2470"));
    SetInputDeviceMode(kDeviceKeyboard);
    EXPECT_EQ(GetButtonText(0), Utf8(u"\u24C0"));
    EXPECT_STREQ(GetButtonText(21), "");
}

TEST_F(SystemTextFixture, keyGlyphsFollowTheKeyGlyphTable) {
    const auto table = GetKeyGlyphTable();
    ASSERT_EQ(table.size(), 144u);
    EXPECT_EQ(table[0].code, 1u);
    EXPECT_EQ(table[0].textId, 1235);
    EXPECT_EQ(table[39].code, 40u);
    EXPECT_EQ(table[39].switchesMode, 0);
    EXPECT_EQ(table[143].code, 237u);
    EXPECT_EQ(table[143].textId, 1235 + 143);
    EXPECT_EQ(GetSystemTextState().keyGlyphs[0].data(), Utf8(u"\u24D0"));
    EXPECT_STREQ(GetSystemTextState().keyGlyphs[39].data(), "");
}

TEST_F(SystemTextFixture, buttonIconsFollowTheBindingsOfTheCurrentDevice) {
    ResetKeyBindings();
    ResetPadBindings();
    // Action 0 is the square entry: key I, pad X.
    SetInputDeviceMode(kDeviceKeyboard);
    EXPECT_EQ(GetButtonIconText(0), Utf8(u"\u24BE"));
    SetInputDeviceMode(kDeviceXInput);
    EXPECT_EQ(GetButtonIconText(0), Utf8(u"\u32FE"));
    SetInputDeviceMode(kDeviceOtherPad);
    EXPECT_STREQ(GetButtonIconText(0), "<X>");
    EXPECT_EQ(GetButtonIconText(4), nullptr);
    EXPECT_EQ(GetButtonIconText(21), nullptr);
    SetInputDeviceMode(kDeviceKeyboard);
    ASSERT_TRUE(CInputKeyboard::SetInputDikData(kBindSquare, {0}));
    EXPECT_EQ(GetButtonIconText(0), nullptr); // no key, no row
    ResetKeyBindings();
}

struct TagRow {
    const char* name;
    std::int32_t language;
    int mode;
    bool keepOrder;
    const char* source;
    std::u16string expected; // glyphs; ASCII stands for itself
};

class ButtonTagTest : public SystemTextFixture, public testing::WithParamInterface<TagRow> {};

TEST_P(ButtonTagTest, replacesEveryTagWithTheGlyphOfTheDevice) {
    Load(GetParam().language);
    SetInputDeviceMode(GetParam().mode);
    EXPECT_EQ(Replace(GetParam().source, GetParam().keepOrder), Utf8(GetParam().expected));
    EXPECT_TRUE(m_fits);
}

const TagRow kTagRows[] = {
    {"pad_english", kLanguageEnglish, kDeviceXInput, false, "<A>ok <BB>back", u"\u32FDok \u32FCback"},
    {"pad_japanese_swaps", kLanguageJapanese, kDeviceXInput, false, "<A>ok <BB>back", u"\u32FCok \u32FDback"},
    {"pad_japanese_keeps_order", kLanguageJapanese, kDeviceXInput, true, "<A><BB>", u"\u32FD\u32FC"},
    {"keyboard", kLanguageFrench, kDeviceKeyboard, false, "<LS> move, <ST>",
     u"\u24CC\u24C8\u24B6\u24B9 move, \u32D0"},
    {"keyboard_keep_order_uses_the_pad_set", kLanguageFrench, kDeviceKeyboard, true, "<X>", u"\u32FE"},
    {"shared_glyph_tags", kLanguageEnglish, kDeviceKeyboard, false, "\u2470!", u"\u32E7!"},
    {"other_pad_copies", kLanguageEnglish, kDeviceOtherPad, false, "<A> and <BB>", u"<A> and <BB>"},
    {"other_pad_swaps_in_one_pass", kLanguageKorean, kDeviceOtherPad, false, "x<A>y<BB>z<A>",
     u"x<BB>y<A>z<BB>"},
    {"no_tags", kLanguageJapanese, kDeviceXInput, false, "plain <AB", u"plain <AB"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ButtonTagTest, testing::ValuesIn(kTagRows),
                         [](const testing::TestParamInfo<TagRow>& row) { return row.param.name; });

TEST_F(SystemTextFixture, aTagResultLongerThanItsBufferIsCutAndTerminated) {
    EXPECT_EQ(Replace("<A><A><A>", false, 8), Utf8(u"\u32FD\u32FD")); // no glyph is cut in half
    EXPECT_FALSE(m_fits);
    EXPECT_EQ(Replace("", false, 1), "");
    EXPECT_TRUE(m_fits);
}

struct CueRow {
    const char* cue;
    const char* subtitle; // null: no subtitle
};

class VoiceCueTest : public SystemTextFixture, public testing::WithParamInterface<CueRow> {};

TEST_P(VoiceCueTest, resolvesTheSpeakerAndTheCue) {
    const char* subtitle = ParseVoiceCueName(GetParam().cue);
    if (GetParam().subtitle == nullptr) {
        EXPECT_EQ(subtitle, nullptr) << GetParam().cue;
    } else {
        ASSERT_NE(subtitle, nullptr) << GetParam().cue;
        EXPECT_STREQ(subtitle, GetParam().subtitle);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VoiceCueTest,
    testing::Values(CueRow{"pl11b_act_c_00000", "s25:175"}, CueRow{"pl38_sys_00001", "s6:1"},
                    CueRow{"pl06_sys_00001", "s6:1"}, CueRow{"pl00_sys_09023", "s0:174"},
                    CueRow{"pl47_act_c_00001", "s20:176"}, CueRow{"pl34_act_c_09062", "s24:397"},
                    CueRow{"pl11_act_s_00000", "s11:185"}, CueRow{"pl00_st_vo_1", "s0:291"},
                    CueRow{"pl04_st_vo_4", "s4:365"}, CueRow{"pl18_st_vo_6", "s18:362"},
                    CueRow{"pl00_st_vo_4", nullptr}, CueRow{"pl20_sys_00000", nullptr},
                    CueRow{"pl00sys_00000", nullptr}, CueRow{"pl00_sys_99999", nullptr},
                    CueRow{"pl00_act_c_99999", nullptr}, CueRow{"pl00_unknown", nullptr},
                    CueRow{"px00_sys_00000", nullptr}, CueRow{"pl0", nullptr}),
    [](const testing::TestParamInfo<CueRow>& row) { return std::string(row.param.cue).substr(0, 30); });

TEST(SystemTextLoading, theTwoFilesAreRequestedSetUpAndReleasedThroughTheResourceLayer) {
    restest::DataFolder folder;
    restest::ResourceEnvironment environment;
    ASSERT_TRUE(environment.Ready());
    folder.AddFile(SystemTextFileId(kLanguageFrench), "fr.bin", LanguageFile());
    folder.AddFile(kCommonTextFile, "common.bin", CommonFile());
    ASSERT_TRUE(folder.InstallTable());
    CFileNameInfo::SetLanguage(kLanguageFrench);
    RequestSystemText();
    ASSERT_TRUE(restest::WaitLoadEnd());
    ASSERT_TRUE(SetupSystemText());
    EXPECT_EQ(GetSystemTextState().language, kLanguageFrench);
    EXPECT_STREQ(GetSystemText(0, 1203), "Quit the game?");
    EXPECT_STREQ(ParseVoiceCueName("pl00_sys_00000"), "s0:0");
    // The texts outlive the file cache: the loader drops cached files after its batches.
    CResManager::FreeCache(CResManager::GetCacheSize());
    EXPECT_STREQ(GetSystemText(2, 3106), "<BB>");
    ReleaseSystemText();
    EXPECT_FALSE(CResManager::IsBuilt(kCommonTextFile));
    EXPECT_STREQ(GetSystemText(0, 0), "");
    EXPECT_EQ(GetSystemTextState().closeText, nullptr);
}

TEST(TextConversion, convertsBetweenUtf8Utf16AndTheAnsiCodePage) {
    const char ansi[] = "\x83\x65\x83\x93\x83\x4C\x81\x5B"; // the numeric keypad's name
    char utf8[32] = {};
    ASSERT_EQ(ConvertAnsiToUtf8(ansi, 8, utf8, sizeof utf8), 0);
    EXPECT_STREQ(utf8, "\u30C6\u30F3\u30AD\u30FC");
    char back[16] = {};
    ASSERT_EQ(ConvertUtf8ToAnsi(utf8, std::strlen(utf8), back, sizeof back), 0);
    EXPECT_STREQ(back, ansi);
    char small[4] = {};
    EXPECT_EQ(ConvertAnsiToUtf8(ansi, 8, small, sizeof small), -1);
    char lacking[8] = {};
    ASSERT_EQ(ConvertUtf8ToAnsi("a\U0001F600b", 6, lacking, sizeof lacking), 0);
    EXPECT_STREQ(lacking, "a?b");
    char16_t wide[4] = {};
    ASSERT_EQ(ConvertUtf8ToUtf16("ab", 2, wide, 4), 0);
    EXPECT_EQ(wide[1], u'b');
    ASSERT_EQ(ConvertAnsiToUtf16(ansi, 2, wide, 4), 0);
    EXPECT_EQ(wide[0], u'\u30C6');
    char one[4] = {};
    ASSERT_EQ(ConvertUtf16ToAnsi(u"\u30C6", 1, one, sizeof one), 0);
    EXPECT_STREQ(one, "\x83\x65");
}

TEST(SystemTextFileId, addsTheLanguagesOffsetToTheBase) {
    EXPECT_EQ(SystemTextFileId(kLanguageEnglish), 13391);
    EXPECT_EQ(SystemTextFileId(kLanguageChinese2), 13395);
    EXPECT_EQ(SystemTextFileId(kLanguageJapanese), 13390);
    EXPECT_EQ(SystemTextFileId(6), -1);
    EXPECT_EQ(PhysicalToGlyph(kPhysA), 0);
    EXPECT_EQ(PhysicalToGlyph(kPhysNone), -1);
}

} // namespace
} // namespace Vyxlib
