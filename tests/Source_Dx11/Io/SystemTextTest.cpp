/*
 * Checks how system texts are looked up, how numbers are written in words and how button tags
 * become glyphs for an input device. Tests that call no Setup read the sample files; the others
 * change a sample writer or its built bytes and set up again before they read. The tables, glyph
 * sets and language sit in one shared work state, and the input device mode and button assignments
 * are set by calls of their own, which must come before the reads that depend on them. For bad
 * numbers, damaged files and cut results the tests check both the fallback value and the message
 * in the captured log.
 */
#include "Source_Dx11/Io/SystemText.h"
#include "tests/Source_Dx11/Io/SystemTextFixture.h"
#include "tools/datakit/ByteWriter.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace systemtexttest {
namespace {

using namespace Vyxlib;

// One value of each kind that the sample writers put in is read back: table texts, the close
// question and subtitles of both groups. The b in "pl11b" selects a speaker of its own, 25, and an
// action id keeps its letter ("c_00000") where a system id is digits alone.
TEST_F(SystemTextTest, aLanguageAndACommonFileRoundTripThroughTheWriterAndTheReader) {
    EXPECT_STREQ(GetSystemText(0, 0), "first");
    EXPECT_STREQ(GetSystemText(0, 875), Utf8(U"百").c_str());
    EXPECT_STREQ(GetSystemText(2, kButtonTagText + 1), "<BB>");
    EXPECT_STREQ(GetSystemText(7, 0), "table 7");
    EXPECT_STREQ(GetSystemTextWork().closeText, "Quit the game?");
    EXPECT_STREQ(ParseVoiceCueName("pl03_sys_00001"), "speaker 3 system 00001");
    EXPECT_STREQ(ParseVoiceCueName("pl11b_act_c_00000"), "speaker 25 action c_00000");
    // Numbers between the ones written hold empty texts.
    EXPECT_STREQ(GetSystemText(0, 1), "");
    // A text that is present but empty counts as found, so reading number 1 above must not log
    // anything.
    EXPECT_EQ(TakeLog(), "");
}

// Number 99 of table 2 is redirected, so a change to text 2621 also changes what 99 reads.
TEST_F(SystemTextTest, textNinetyNineOfTableTwoReadsTextTwentySixTwentyOne) {
    EXPECT_STREQ(GetSystemText(2, 99), "speaker 99");
    EXPECT_STREQ(GetSystemText(2, 2621), "speaker 99");
}

// A table and text number that lead to no text. The name labels the row in the test output.
struct BadNumber {
    const char* name;
    int table;
    int n;
};

std::ostream& operator<<(std::ostream& out, const BadNumber& c) {
    return out << c.name;
}

class SystemTextBadNumber : public SystemTextTest, public testing::WithParamInterface<BadNumber> {};

// EXPECT_STREQ tells an empty string from nullptr, so this also proves that callers get a string
// they can print. The log line is what separates a bad number from a text that is present but
// empty.
TEST_P(SystemTextBadNumber, givesTheEmptyTextAndALogLine) {
    EXPECT_STREQ(GetSystemText(GetParam().table, GetParam().n), "");
    EXPECT_NE(TakeLog().find("GetSystemText"), std::string::npos);
}

// Both numbers are tried below zero and past their end. The negative rows matter on their own: a
// check against the upper end alone would let -1 through.
const BadNumber kBadNumbers[] = {
    {"pastTheEndOfItsTable", 0, 1204}, {"farPastTheEndOfItsTable", 2, 1 << 20}, {"negative", 0, -1},
    {"inAnAbsentTable", 1, 0},         {"inATableAfterTheLast", 10, 0},         {"inANegativeTable", -1, 0},
};
// The row names become part of the test names, so they must be unique, non-empty and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SystemText, SystemTextBadNumber, testing::ValuesIn(kBadNumbers),
                         [](const testing::TestParamInfo<BadNumber>& param) { return param.param.name; });

TEST_F(SystemTextTest, aMissingTextIsLoggedOncePerIdUntilTheTextsAreReleased) {
    // A widget asks for its texts every frame.
    for (int frame = 0; frame < 3; ++frame) {
        // Two ids take turns, so remembering just the last reported id would log both again in
        // every frame.
        GetSystemText(0, 1204);
        GetSystemText(0, 1203);
    }
    const std::string log = TakeLog();
    EXPECT_NE(log.find("no text 1204 in table 0"), std::string::npos);
    // The first and the last match are the same one, so the message occurs once. Both searches
    // would also agree if nothing was found, which the check above rules out for 1204.
    EXPECT_EQ(log.find("no text 1204"), log.rfind("no text 1204")) << log;
    EXPECT_EQ(log.find("no text 1203"), log.rfind("no text 1203")) << log;
    // Releasing the texts also forgets which ids were reported. No setup follows, so the next read
    // finds no tables and still has to log its number.
    ClearSystemText();
    GetSystemText(0, 1204);
    EXPECT_NE(TakeLog().find("no text 1204"), std::string::npos) << "a new set of texts reports again";
}

// A table whose entry 1 points past the table, whose entry 2 points into the entries.
datakit::Bytes DamagedTable() {
    datakit::ByteWriter out;
    // Four entries of three 32-bit values take 4 * 12 = 48 bytes, so the texts start at offset 48.
    // In each entry the first value is its number and the third the offset of its text, counted
    // from the start of the table.
    const std::uint32_t texts = 4 * 12;
    out.U32(0), out.U32(2), out.U32(texts);
    out.U32(1), out.U32(2), out.U32(0x7FFFFFFF);
    // "ok" and its terminator take 3 bytes, so "no" starts at 48 + 3 = 51.
    out.U32(2), out.U32(2), out.U32(texts + 3);
    // Offset 4 is inside the table but below 48, so a check against the table's size alone would
    // return entry bytes as text.
    out.U32(3), out.U32(2), out.U32(4);
    out.CString("ok");
    out.CString("no");
    return out.Take();
}

TEST_F(SystemTextTest, offsetsReadFromATableAreCheckedAgainstTheTable) {
    datakit::SystemTextFileWriter file = SampleLanguageFile();
    file.SetTableBytes(3, DamagedTable());
    ASSERT_TRUE(Setup(kLanguageEnglish, file, SampleCommonFile()));
    EXPECT_NE(TakeLog().find("text 3 of table 3 of the language file lies among the entries"),
              std::string::npos);
    EXPECT_STREQ(GetSystemText(3, 0), "ok");
    EXPECT_STREQ(GetSystemText(3, 1), "");
    EXPECT_STREQ(GetSystemText(3, 2), "no");
    // The entry whose text lies among the entries ends the table.
    EXPECT_STREQ(GetSystemText(3, 3), "");
    // Entry 1 still counts although its offset was refused, so number 2 keeps its place and reads
    // "no". Entry 3 does not: four entries are written, three are counted.
    EXPECT_EQ(GetSystemTextWork().tables[3].count, 3);
}

TEST_F(SystemTextTest, aTableWithoutAFinalTerminatorIsAbsent) {
    datakit::SystemTextFileWriter file = SampleLanguageFile();
    datakit::Bytes table = DamagedTable();
    // This byte was the terminator of "no"; without it a read of that text would run past the
    // table. The whole table is dropped for it, even "ok", whose own terminator is intact, while
    // setup as a whole still succeeds.
    table.back() = 'x';
    file.SetTableBytes(4, table);
    ASSERT_TRUE(Setup(kLanguageEnglish, file, SampleCommonFile()));
    EXPECT_NE(TakeLog().find("table 4 of the language file does not end with a terminator"),
              std::string::npos);
    EXPECT_STREQ(GetSystemText(4, 0), "");
}

// The two files are judged separately: setup returns false if either is refused, yet the texts of
// the other one remain readable. The fixture's Setup takes writers, so the cut bytes go straight
// to SetupSystemTextData.
TEST_F(SystemTextTest, aDamagedOrMissingFileIsRefusedAndItsTablesReadAsAbsent) {
    datakit::Bytes cut = SampleLanguageFile().Build();
    cut.resize(cut.size() / 2);
    const datakit::Bytes common = SampleCommonFile().Build();
    const datakit::Bytes language = SampleLanguageFile().Build();
    EXPECT_FALSE(SetupSystemTextData(kLanguageEnglish, cut, common));
    EXPECT_NE(TakeLog().find("the language file is not a valid block"), std::string::npos);
    EXPECT_STREQ(GetSystemText(0, 0), "");
    // The common file still works, and so do the built-in glyphs.
    EXPECT_STREQ(ParseVoiceCueName("pl03_sys_00001"), "speaker 3 system 00001");
    EXPECT_STREQ(GetButtonText(0, kInputXInputPad), Utf8(U"\u32FD").c_str());

    EXPECT_FALSE(SetupSystemTextData(kLanguageEnglish, language, {}));
    EXPECT_NE(TakeLog().find("the common file is not loaded"), std::string::npos);
    // A cue without a subtitle gives nullptr, unlike GetSystemText, which gives an empty string
    // for a missing text.
    EXPECT_EQ(ParseVoiceCueName("pl03_sys_00001"), nullptr);
}

struct NumberWords {
    int n;
    std::u32string_view words;
};

// The rows of this table have no name generator and are numbered in the test names; printing n
// shows which one failed.
std::ostream& operator<<(std::ostream& out, const NumberWords& c) {
    return out << c.n;
}

class FormatNumberTextRow : public SystemTextTest, public testing::WithParamInterface<NumberWords> {};

TEST_P(FormatNumberTextRow, writesTheNumberInWords) {
    // The buffer starts zeroed because words below the hundreds are appended, so there must
    // already be a terminator to append at.
    char destination[64] = {};
    EXPECT_EQ(FormatNumberText(GetParam().n, destination, sizeof(destination)), destination);
    EXPECT_EQ(std::string(destination), Utf8(GetParam().words));
}

// 235 becomes two, hundred, three, ten, five. A one before hundred or ten is not written (110 is
// hundred, ten), and a zero digit adds nothing (301 is three, hundred, one). 0, -5 and 1000 give
// no words.
const NumberWords kNumberWords[] = {
    {235, U"二百三十五"}, {110, U"百十"}, {7, U"七"},       {0, U""},    {100, U"百"}, {999, U"九百九十九"},
    {15, U"十五"},        {20, U"二十"},  {301, U"三百一"}, {1000, U""}, {-5, U""},
};
INSTANTIATE_TEST_SUITE_P(SystemText, FormatNumberTextRow, testing::ValuesIn(kNumberWords));

// 35 has no hundreds digit, so its words go behind the "x". 200 starts with its hundreds, which
// overwrite the destination from the beginning. Code that reuses a buffer must empty it before a
// number below 100.
TEST_F(SystemTextTest, numberWordsAfterTheHundredsAppendToWhatTheDestinationHolds) {
    char destination[64] = "x";
    FormatNumberText(35, destination, sizeof(destination));
    EXPECT_EQ(std::string(destination), "x" + Utf8(U"三十五"));
    FormatNumberText(200, destination, sizeof(destination));
    EXPECT_EQ(std::string(destination), Utf8(U"二百"));
}

TEST_F(SystemTextTest, numberWordsAreCutAtACharacterBoundary) {
    char destination[8] = {};
    FormatNumberText(235, destination, sizeof(destination));
    // Two three-byte words fit in seven bytes, the third does not.
    EXPECT_EQ(std::string(destination), Utf8(U"二百"));
}

TEST_F(SystemTextTest, formatNumberTextWithoutADestinationGivesTheHundredWord) {
    // With no destination, 5 gives the word for hundred and not the one for five.
    EXPECT_STREQ(FormatNumberText(5, nullptr, 0), Utf8(U"百").c_str());
}

// The first index of deviceGlyphs is the device, 0 for the XInput pad and 1 for the keyboard; the
// second is the button slot. Built-in strings come first, and empty slots are then filled: slot 4
// gets its tag text, slot 15 the same glyph as sharedGlyphs[0].
TEST_F(SystemTextTest, glyphSetsTakeTheBuiltInStringsAndFillTheRestFromTagsAndSharedGlyphs) {
    const SystemText& text = GetSystemTextWork();
    EXPECT_STREQ(text.sharedGlyphs[0].data(), Utf8(U"\u246F").c_str());
    EXPECT_STREQ(text.sharedGlyphs[5].data(), Utf8(U"\uFF86").c_str());
    EXPECT_STREQ(text.deviceGlyphs[0][0].data(), Utf8(U"\u32FD").c_str());
    // No built-in d-pad glyphs for the XInput pad: the tag texts and the shared glyphs stand in.
    EXPECT_STREQ(text.deviceGlyphs[0][4].data(), "<UD>");
    EXPECT_STREQ(text.deviceGlyphs[0][15].data(), Utf8(U"\u246F").c_str());
    EXPECT_STREQ(text.deviceGlyphs[0][18].data(), Utf8(U"\u2472").c_str());
    // One slot can hold several glyphs, here the circled letters W, S, A and D: 4 * 3 = 12 bytes
    // and a terminator.
    EXPECT_STREQ(text.deviceGlyphs[1][10].data(), Utf8(U"\u24CC\u24C8\u24B6\u24B9").c_str());
    EXPECT_STREQ(text.deviceGlyphs[1][20].data(), Utf8(U"\u32E4\u32E5\u32E6\u32E7").c_str());
}

TEST_F(SystemTextTest, aLongTagTextFillsItsGlyphSlotUpToACharacterBoundary) {
    datakit::SystemTextFileWriter file = SampleLanguageFile();
    // Slot 5 has no built-in glyph for the XInput pad, so its tag text is copied there. Six
    // characters of 3 bytes are 18 bytes; the slot takes five of them, 15 bytes, and leaves out
    // the sixth whole.
    file.Table(2).Set(kButtonTagText + 5, Utf8(U"左右左右左右"));
    ASSERT_TRUE(Setup(kLanguageEnglish, file, SampleCommonFile()));
    EXPECT_STREQ(GetSystemTextWork().deviceGlyphs[0][5].data(), Utf8(U"左右左右左").c_str());
}

TEST_F(SystemTextTest, keyGlyphTableHasARowPerKeyWithItsTextAndModeSwitch) {
    const auto table = GetKeyGlyphTable();
    EXPECT_EQ(table.front().scanCode, 1u);
    EXPECT_EQ(table.back().scanCode, 237u);
    // Text ids follow the row order from 1235 on, so inserting or moving a row changes the text id
    // of the rows behind it. A row has a stored glyph string exactly when it switches the mode.
    for (std::size_t r = 0; r < table.size(); ++r) {
        EXPECT_EQ(table[r].textId, 1235 + static_cast<int>(r));
        EXPECT_EQ(table[r].switchesMode, table[r].glyph != 0);
        EXPECT_EQ(GetSystemTextWork().keyGlyphs[r][0] != '\0', table[r].switchesMode);
    }
    // The row index, not the scan code, selects the string in keyGlyphs. Scan code 40 has a row
    // but no glyph, while 84 has no row and gives -1.
    const int a = FindKeyGlyphRow(30);
    ASSERT_GE(a, 0);
    EXPECT_STREQ(GetSystemTextWork().keyGlyphs[static_cast<std::size_t>(a)].data(), Utf8(U"\u24B6").c_str());
    EXPECT_FALSE(table[static_cast<std::size_t>(FindKeyGlyphRow(40))].switchesMode);
    EXPECT_EQ(FindKeyGlyphRow(84), -1);
}

TEST_F(SystemTextTest, buttonTextFollowsTheDevice) {
    EXPECT_STREQ(GetButtonText(0, kInputXInputPad), Utf8(U"\u32FD").c_str());
    EXPECT_STREQ(GetButtonText(0, kInputOtherPad), "<A>");
    EXPECT_STREQ(GetButtonText(15, kInputOtherPad), Utf8(U"\u246F").c_str());
    EXPECT_STREQ(GetButtonText(0, kInputKeyboardMouse), Utf8(U"\u24C0").c_str());
    SetInputDeviceMode(kInputKeyboardMouse);
    // Without a device argument the call uses the mode set just before.
    EXPECT_STREQ(GetButtonText(1), Utf8(U"\u24C1").c_str());
    EXPECT_EQ(TakeLog(), "");
    // Slot 20 is the last one in use, so 21 is the first number past the end; 3 is no device mode.
    // Both give an empty string and a log line.
    EXPECT_STREQ(GetButtonText(21, kInputXInputPad), "");
    EXPECT_STREQ(GetButtonText(0, 3), "");
    EXPECT_NE(TakeLog().find("GetButtonText"), std::string::npos);
}

// One replacement: the language decides whether cross and circle swap, the mode which glyphs are
// used, and keepOrder turns the swap off.
struct TagCase {
    const char* name;
    int language;
    int mode;
    bool keepOrder;
    std::string source;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const TagCase& c) {
    return out << c.name;
}

class ReplaceButtonTagCase : public SystemTextTest, public testing::WithParamInterface<TagCase> {};

TEST_P(ReplaceButtonTagCase, replacesEveryTagWithTheGlyphOfTheDevice) {
    const TagCase& c = GetParam();
    ASSERT_TRUE(Setup(c.language));
    SetInputDeviceMode(c.mode);
    char destination[128];
    // The '#' filling makes a missing terminator visible, because the result would then run on
    // into it.
    std::memset(destination, '#', sizeof(destination));
    EXPECT_TRUE(ReplaceButtonTag(c.source.c_str(), destination, sizeof(destination), c.keepOrder));
    EXPECT_EQ(std::string(destination), c.expected);
}

// These strings must stay above kTagCases. All of them are built at run time in the order of their
// definition, and the rows copy their contents.
const std::string kCross = Utf8(U"\u32FD");
const std::string kCircle = Utf8(U"\u32FC");
const std::string kKeyCross = Utf8(U"\u24C0");
const std::string kKeyCircle = Utf8(U"\u24C1");
const std::string kDpadLeftTag = Utf8(U"\u246F");

const TagCase kTagCases[] = {
    {"xinputPadInEnglish", kLanguageEnglish, kInputXInputPad, false, "<A> ok, <BB> back, <LB>",
     kCross + " ok, " + kCircle + " back, " + Utf8(U"\u3281")},
    {"xinputPadInJapaneseSwapsCrossAndCircle", kLanguageJapanese, kInputXInputPad, false, "<A> ok, <BB> back",
     kCircle + " ok, " + kCross + " back"},
    {"xinputPadInKoreanSwapsCrossAndCircle", kLanguageKorean, kInputXInputPad, false, "<A><BB>",
     kCircle + kCross},
    {"keepOrderKeepsCrossAndCircle", kLanguageJapanese, kInputXInputPad, true, "<A><BB>", kCross + kCircle},
    {"keyboardInEnglish", kLanguageEnglish, kInputKeyboardMouse, false, "<A>/<BB> move <LS>",
     kKeyCross + "/" + kKeyCircle + " move " + Utf8(U"\u24CC\u24C8\u24B6\u24B9")},
    {"keyboardInJapaneseSwaps", kLanguageJapanese, kInputKeyboardMouse, false, "<A><BB>",
     kKeyCircle + kKeyCross},
    {"keyboardWithKeepOrderUsesThePadGlyphs", kLanguageJapanese, kInputKeyboardMouse, true, "<A><BB>",
     kCross + kCircle},
    {"sharedGlyphTagsBecomeTheKeyboardGlyphs", kLanguageEnglish, kInputKeyboardMouse, false,
     kDpadLeftTag + " left", Utf8(U"\u32E6") + " left"},
    {"sharedGlyphTagsStayOnThePad", kLanguageEnglish, kInputXInputPad, false, kDpadLeftTag + " left",
     kDpadLeftTag + " left"},
    {"otherPadInEnglishCopiesTheText", kLanguageEnglish, kInputOtherPad, false, "<A> ok, <BB> back",
     "<A> ok, <BB> back"},
    // Cross and circle are swapped in one pass: each tag ends as the other one, whatever their lengths.
    {"otherPadInJapaneseSwapsTagsOfDifferentLengths", kLanguageJapanese, kInputOtherPad, false,
     "<A> ok, <BB> back, <A><BB><X>", "<BB> ok, <A> back, <BB><A><X>"},
    {"otherPadWithKeepOrderCopiesTheText", kLanguageJapanese, kInputOtherPad, true, "<A><BB>", "<A><BB>"},
    {"textWithoutTagsIsCopied", kLanguageJapanese, kInputXInputPad, false, "<plain> text <",
     "<plain> text <"},
};
INSTANTIATE_TEST_SUITE_P(SystemText, ReplaceButtonTagCase, testing::ValuesIn(kTagCases),
                         [](const testing::TestParamInfo<TagCase>& param) { return param.param.name; });

TEST_F(SystemTextTest, replaceButtonTagCutsAResultThatDoesNotFitAndSaysSo) {
    char destination[8];
    std::memset(destination, '#', sizeof(destination));
    // "ok " and two three-byte glyphs need 9 bytes: the second glyph is left out whole.
    EXPECT_FALSE(ReplaceButtonTag("ok <A><BB>", destination, sizeof(destination), false));
    EXPECT_EQ(std::string(destination), "ok " + kCross);
    EXPECT_NE(TakeLog().find("ReplaceButtonTag"), std::string::npos);

    ASSERT_TRUE(Setup(kLanguageJapanese));
    SetInputDeviceMode(kInputOtherPad);
    char small[6];
    // The swap turns "<A><A>" into "<BB><BB>", 8 characters, but only 5 fit beside the terminator.
    // One byte would still be free after the first tag, yet no part of the second is written.
    EXPECT_FALSE(ReplaceButtonTag("<A><A>", small, sizeof(small), false));
    EXPECT_EQ(std::string(small), "<BB>");
}

TEST_F(SystemTextTest, anEmptyTagNeverMatches) {
    datakit::SystemTextFileWriter file = SampleLanguageFile();
    // An empty tag is a prefix at every position, so accepting it would already produce a match
    // before "ab".
    file.Table(2).Set(kButtonTagText + 2, "");
    ASSERT_TRUE(Setup(kLanguageEnglish, file, SampleCommonFile()));
    char destination[32];
    EXPECT_TRUE(ReplaceButtonTag("ab<A>", destination, sizeof(destination), false));
    EXPECT_EQ(std::string(destination), "ab" + kCross);
}

TEST_F(SystemTextTest, buttonIconTextFollowsTheSavedConfigurationOfTheDevice) {
    EXPECT_EQ(GetButtonIconText(1), nullptr); // no configuration handed over yet
    // The arrays are indexed by configuration entry, not by action: action 1 reads entry 14, for
    // example. Keys are saved as scan codes, pad inputs as numbers of their own.
    std::array<std::uint32_t, kButtonAssignmentCount> keys{};
    std::array<std::uint32_t, kButtonAssignmentCount> pads{};
    keys[14] = 37; // cross entry on K
    pads[14] = 12; // cross entry on A
    keys[15] = 84; // square entry on a key without a row
    pads[15] = 24; // square entry on nothing
    keys[13] = 40; // circle entry on a key without a glyph
    pads[13] = 99; // a damaged saved value
    SetButtonAssignments(keys.data(), pads.data());

    // Action 1 is the cross entry (14), action 0 the square entry (15), action 3 the circle entry (13).
    SetInputDeviceMode(kInputXInputPad);
    EXPECT_STREQ(GetButtonIconText(1), kCross.c_str());
    EXPECT_EQ(GetButtonIconText(0), nullptr);
    SetInputDeviceMode(kInputOtherPad);
    EXPECT_STREQ(GetButtonIconText(1), "<A>");
    SetInputDeviceMode(kInputKeyboardMouse);
    EXPECT_STREQ(GetButtonIconText(1), Utf8(U"\u24C0").c_str());
    EXPECT_EQ(GetButtonIconText(0), nullptr);
    EXPECT_STREQ(GetButtonIconText(3), "");
    EXPECT_EQ(GetButtonIconText(4), nullptr); // an action without an entry
    // An unassigned input, a key without a row and an action without an entry are ordinary cases,
    // so the nullptr results above must stay silent. The next two are logged: a saved value out of
    // range and an action number past the end.
    EXPECT_EQ(TakeLog(), "");

    SetInputDeviceMode(kInputXInputPad);
    EXPECT_EQ(GetButtonIconText(3), nullptr);
    EXPECT_EQ(GetButtonIconText(21), nullptr);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("saved pad input 99"), std::string::npos);
    EXPECT_NE(log.find("no action 21"), std::string::npos);
}

// Reads stay possible after the release and give the empty text, while closeText becomes nullptr
// and the language -1.
TEST_F(SystemTextTest, releaseClearsEverything) {
    ClearSystemText();
    EXPECT_EQ(GetSystemTextWork().closeText, nullptr);
    EXPECT_EQ(GetSystemTextWork().language, -1);
    EXPECT_STREQ(GetSystemText(0, 0), "");
    EXPECT_EQ(GetSystemTextWork().deviceGlyphs[0][0][0], '\0');
}

} // namespace
} // namespace systemtexttest
