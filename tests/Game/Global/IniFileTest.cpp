/*
 * Checks how settings are located, read, clamped and saved by writing a real settings file and
 * asking IniFile what it made of it. IniFile is used through static calls that share one state, so
 * the SettingsFile fixture redirects the data folder and locale, resets the screen metrics and
 * calls SetupPath before a test touches the file. Read fills the values, the setters change them
 * in memory, and WriteIfChanged saves only when they differ from the last state read or written.
 * The final tests cover language detection, which supplies the language when the file gives none.
 */
#include "Game/Global/IniFile.h"

#include "platform/service/GameService.h"
#include "tests/support/NamedRows.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using valkor::test::PrintTo;

using valkor::test::ScopedEnv;

// A file that cannot be opened yields an empty string, so a comparison with expected text fails
// instead of ending the test.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsFile : public testing::Test {
protected:
    // The members below are constructed before this body runs, so SetupPath already sees the
    // temporary data folder and the locale chosen here.
    SettingsFile() {
        IniFile::SetScreenMetrics({});
        IniFile::SetupPath();
    }
    // The temporary stream truncates the old text and closes at the end of the statement, so the
    // whole text is written before IniFile reads it.
    void WriteFile(const std::string& text) { std::ofstream(IniFile::GetSettingsPath()) << text; }

    valkor::test::ScopedDataHome m_home;
    // LC_ALL and LC_MESSAGES outrank LANG, so both are unset to let LANG decide. French gives
    // language 1, which can be told from a value left at 0.
    ScopedEnv m_all{"LC_ALL", nullptr};
    ScopedEnv m_messages{"LC_MESSAGES", nullptr};
    ScopedEnv m_lang{"LANG", "fr_FR.UTF-8"};
};

TEST_F(SettingsFile, livesInTheGamesFolderBelowTheUserDataFolder) {
    EXPECT_EQ(IniFile::GetFolderPath(), (m_home.Path() / "Valkor Quilax Vorne OvDarel").string() + "/");
    EXPECT_EQ(IniFile::GetSettingsPath(), IniFile::GetFolderPath() + "config.ini");
    EXPECT_TRUE(std::filesystem::is_directory(IniFile::GetFolderPath()));
}

TEST_F(SettingsFile, aMissingFileGivesDefaultsAndIsWrittenWithThem) {
    ASSERT_TRUE(IniFile::Read());
    EXPECT_EQ(IniFile::GetScreenType(), 0);
    EXPECT_EQ(IniFile::GetScreenSize(), 4);
    EXPECT_EQ(IniFile::GetLanguage(), 1);
    EXPECT_EQ(IniFile::GetWindowWidth(), 1280u);
    EXPECT_EQ(IniFile::GetWindowHeight(), 720u);
    // The exact comparison also fixes the order of sections and keys and the form without spaces
    // around the equals sign.
    EXPECT_EQ(ReadAll(IniFile::GetSettingsPath()), "[version_param]\nversion_number=100\n"
                                                   "[screen_param]\nscreen_type=0\nscreen_size=4\n"
                                                   "[language_param]\nlanguage_type=1\n");
}

// A key absent from the text is expected to give its default: type 0, size 4 and the detected
// language 1.
struct ClampRow {
    const char* name;
    const char* file;
    int screenType;
    int screenSize;
    int language;
};

class SettingsFileClamp : public SettingsFile, public testing::WithParamInterface<ClampRow> {};

TEST_P(SettingsFileClamp, valuesOutOfRangeAreClampedOnRead) {
    WriteFile(GetParam().file);
    ASSERT_TRUE(IniFile::Read());
    EXPECT_EQ(IniFile::GetScreenType(), GetParam().screenType);
    EXPECT_EQ(IniFile::GetScreenSize(), GetParam().screenSize);
    EXPECT_EQ(IniFile::GetLanguage(), GetParam().language);
    // Clamped and defaulted values count as the state read, so a file with bad values does not by
    // itself cause a later save.
    EXPECT_TRUE(IniFile::IsUnchanged());
}

// Readable numbers are held to 0..2 for the type, 0..9 for the size and 0..5 for the language, so
// 7 becomes 2 and -3 becomes 0. A size that is no number, or overflows, gives the default 4 and
// not the nearest bound.
const ClampRow kClampRows[] = {
    {"aboveTheTopTakeTheTopValue",
     "[screen_param]\nscreen_type=7\nscreen_size=-3\n[language_param]\nlanguage_type=9\n", 2, 0, 5},
    {"belowZeroTakeZero",
     "[screen_param]\nscreen_type=-1\nscreen_size=12\n[language_param]\nlanguage_type=-4\n", 0, 9, 0},
    {"namesIgnoreCase", "[SCREEN_PARAM]\nScreen_Type = 1\nscreen_size=7\n", 1, 7, 1},
    {"textOrALeadingNumber", "[screen_param]\nscreen_type=abc\n[language_param]\nlanguage_type=3x\n", 0, 4,
     3},
    {"keysOutsideASectionAreIgnored", "garbage without sections\nscreen_type=2\n", 0, 4, 1},
    {"anUnreadableSizeTakesTheDefault", "[screen_param]\nscreen_size=big\n", 0, 4, 1},
    {"anOverflowingSizeTakesTheDefault",
     "[screen_param]\nscreen_size=99999999999\n[language_param]\nlanguage_type=-99999999999\n", 0, 4, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, SettingsFileClamp, testing::ValuesIn(kClampRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Type 0 takes the window from the size list, type 1 from the first metrics pair and type 2 from
// the second.
TEST_F(SettingsFile, theWindowSizeFollowsTheScreenType) {
    IniFile::SetScreenMetrics({{1600, 900}, {2560, 1440}});
    WriteFile("[screen_param]\nscreen_type=0\nscreen_size=7\n");
    IniFile::Read();
    EXPECT_EQ(IniFile::GetWindowWidth(), 1920u);
    IniFile::SetScreenType(1);
    EXPECT_EQ(IniFile::GetWindowWidth(), 1600u);
    // Size 2 is remembered although the width stays 1600; it shows once the type falls back to 0
    // and the width becomes 960.
    IniFile::SetScreenSize(2); // not in window mode: the size stays
    EXPECT_EQ(IniFile::GetWindowWidth(), 1600u);
    IniFile::SetScreenType(2);
    EXPECT_EQ(IniFile::GetWindowHeight(), 1440u);
    // The setters answer out-of-range values with the default, where Read takes the nearest bound:
    // type 9 gives 0 and not 2, and size -1 gives 4 and not 0.
    IniFile::SetScreenType(9);
    EXPECT_EQ(IniFile::GetScreenType(), 0);
    EXPECT_EQ(IniFile::GetWindowWidth(), 960u);
    IniFile::SetScreenSize(-1);
    EXPECT_EQ(IniFile::GetScreenSize(), 4);
    EXPECT_EQ(IniFile::GetWindowWidth(), 1280u);
    IniFile::SetLanguage(6);
    EXPECT_EQ(IniFile::GetLanguage(), IniFile::GetDetectedLanguage());
}

struct FitRow {
    const char* name;
    IniFile::WindowSize desktop;
    int screenSize;
    std::uint32_t width;
};

class SettingsFileFit : public SettingsFile, public testing::WithParamInterface<FitRow> {};

TEST_P(SettingsFileFit, aWindowLargerThanTheDesktopTakesTheLargestSizeThatFits) {
    IniFile::SetScreenMetrics({{1280, 720}, GetParam().desktop});
    WriteFile("[screen_param]\nscreen_size=" + std::to_string(GetParam().screenSize) + "\n");
    IniFile::Read();
    EXPECT_EQ(IniFile::GetWindowWidth(), GetParam().width);
    EXPECT_EQ(IniFile::GetScreenSize(), GetParam().screenSize) << "the file keeps the choice";
}

// On the desktop 1000 wide, size 6 gives way to the one 960 wide although the height leaves room.
// If no size fits, the smallest is taken, and a 0 by 0 desktop sets no limit.
const FitRow kFitRows[] = {
    {"theLargestOnASmallDesktop", {1280, 720}, 9, 1280},
    {"aSizeThatFitsStays", {1280, 720}, 4, 1280},
    {"aNarrowDesktopLimitsTheWidth", {1000, 2000}, 6, 960},
    {"aDesktopSmallerThanEverySizeTakesTheSmallest", {320, 200}, 3, 640},
    {"anUnknownDesktopLimitsNothing", {0, 0}, 9, 3840},
};

INSTANTIATE_TEST_SUITE_P(Rows, SettingsFileFit, testing::ValuesIn(kFitRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsFile, anUnchangedSaveDoesNotTouchTheFileAndAChangedOneRewritesIt) {
    IniFile::Read();
    // The marker replaces the file without IniFile knowing, so a needless write would show. Size 4
    // equals the value read and the marker survives; size 6 differs, and once saved it becomes the
    // new base for comparison.
    WriteFile("[marker]\nx=1\n");
    IniFile::SetScreenSize(4);
    IniFile::WriteIfChanged();
    EXPECT_EQ(ReadAll(IniFile::GetSettingsPath()), "[marker]\nx=1\n");
    IniFile::SetScreenSize(6);
    EXPECT_FALSE(IniFile::IsUnchanged());
    IniFile::WriteIfChanged();
    EXPECT_NE(ReadAll(IniFile::GetSettingsPath()).find("screen_size=6"), std::string::npos);
    EXPECT_TRUE(IniFile::IsUnchanged());
}

TEST_F(SettingsFile, sectionStringAndNumberWritersUpdateTheFile) {
    IniFile::Read();
    IniFile::WriteSection("extra", "a=1\nb=two\n");
    IniFile::WriteString("extra", "b", "three");
    IniFile::WriteInt("screen_param", "screen_size", 8);
    const std::string text = ReadAll(IniFile::GetSettingsPath());
    // Matching the whole block shows that b was replaced in its place and that a was kept.
    EXPECT_NE(text.find("[extra]\na=1\nb=three\n"), std::string::npos);
    EXPECT_NE(text.find("screen_size=8"), std::string::npos);
}

// With neither variable set there is no base folder, yet Read still succeeds on defaults. The
// SettingsFile constructor calls SetupPath again, so the empty path does not reach its tests.
TEST(SettingsFileWithoutHome, staysInMemoryWithDefaults) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    IniFile::SetupPath();
    EXPECT_EQ(IniFile::GetFolderPath(), "");
    EXPECT_TRUE(IniFile::Read());
    EXPECT_EQ(IniFile::GetScreenSize(), 4);
}

struct LanguageRow {
    const char* serviceLanguage; // null: the service is not running
    const char* locale;          // null: no locale
    int expected;
};
// GoogleTest calls this when it prints a parameter. Null pointers become words because streaming a
// null character pointer is undefined.
void PrintTo(const LanguageRow& row, std::ostream* out) {
    *out << "service " << (row.serviceLanguage != nullptr ? row.serviceLanguage : "off") << ", locale "
         << (row.locale != nullptr ? row.locale : "none");
}

class LanguageDetection : public testing::TestWithParam<LanguageRow> {
protected:
    // Runs after each row, including those that never called Init, so a service started by one row
    // is not left running for the next.
    ~LanguageDetection() override { platform::service::Shutdown(); }
    valkor::test::ScopedDataHome m_home;
};

TEST_P(LanguageDetection, followsTheServiceElseTheLocale) {
    const LanguageRow& row = GetParam();
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", row.locale);
    ScopedEnv chosen("VALKOR_GAME_LANGUAGE", row.serviceLanguage);
    if (row.serviceLanguage != nullptr) {
        ASSERT_TRUE(platform::service::Init({1, {}}));
    }
    EXPECT_EQ(IniFile::DetectLanguage(), row.expected);
    EXPECT_EQ(IniFile::GetDetectedLanguage(), row.expected);
}

// The first row shows the precedence: the service's schinese wins over a Japanese locale. Chinese
// locales are split by territory, zh_CN to 4 and zh_TW to 3, while fr_CA gives 1 by its language.
// German has no number of its own and gives 0, as does a missing locale.
const LanguageRow kLanguageRows[] = {
    {"schinese", "ja_JP.UTF-8", 4}, {"tchinese", nullptr, 3},    {"koreana", nullptr, 2},
    {"japanese", nullptr, 5},       {"french", nullptr, 1},      {"german", nullptr, 0},
    {nullptr, "zh_CN.UTF-8", 4},    {nullptr, "zh_TW.UTF-8", 3}, {nullptr, "ja_JP", 5},
    {nullptr, "ko_KR.UTF-8", 2},    {nullptr, "fr_CA", 1},       {nullptr, "en_GB", 0},
    {nullptr, "de_DE", 0},          {nullptr, nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, LanguageDetection, testing::ValuesIn(kLanguageRows));

} // namespace
