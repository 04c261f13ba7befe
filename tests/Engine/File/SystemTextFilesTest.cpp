/*
 * Runs the system text files through the whole path: named in a table, requested, loaded by the
 * resource layer, set up for lookup and released. Each test writes its own small language and
 * common files, installs the table, picks the language and only then requests, since the request
 * follows the current language. The language is global state, so the fixture puts it back.
 */
#include "Engine/File/SystemTextFiles.h"
#include "Engine/File/FileNameInfo.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Io/SystemText.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Io/SystemTextFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace systemtexttest {
namespace {

using namespace Vyxlib;

// Text files are not blocks of built objects: the resource layer keeps a copy of their bytes.
constexpr std::uint8_t kPlainFile = 1;

class SystemTextLoadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_environment.Ready());
        m_language = CFileNameInfo::GetLanguage();
    }
    void TearDown() override {
        ReleaseSystemText();
        CFileNameInfo::SetLanguage(m_language);
    }

    // A language file whose text 0 of table 0 names the language.
    static restest::Bytes LanguageFile(const std::string& name) {
        // The sample file is changed in one place, so reading text (0, 0) tells which language
        // file was set up.
        datakit::SystemTextFileWriter file = SampleLanguageFile();
        file.Table(0).Set(0, name);
        return file.Build();
    }

    // Members are destroyed in reverse order, so the managers stop while the folder and its files
    // still exist.
    restest::DataFolder m_folder;
    restest::ResourceEnvironment m_environment;
    std::int32_t m_language = 0;
};

// Languages 0 to 4 map to 13391 to 13395, while language 5 takes the base number 13390 itself.
// Anything outside 0 to 5 gives -1.
TEST(SystemTextFiles, eachLanguageHasItsFileAfterTheBase) {
    const FileId expected[] = {13391, 13392, 13393, 13394, 13395, 13390};
    for (int language = 0; language < 6; ++language) {
        EXPECT_EQ(LanguageTextFile(language), expected[language]) << language;
    }
    EXPECT_EQ(LanguageTextFile(6), -1);
    EXPECT_EQ(LanguageTextFile(-1), -1);
}

TEST_F(SystemTextLoadTest, theCurrentLanguageAndTheCommonFileAreLoadedSetUpAndReleased) {
    m_folder.AddFile(13390, "text/ja.bin", LanguageFile("japanese"), kPlainFile);
    m_folder.AddFile(13391, "text/en.bin", LanguageFile("english"), kPlainFile);
    m_folder.AddFile(kCommonTextFile, "text/common.bin", SampleCommonFile().Build(), kPlainFile);
    ASSERT_TRUE(m_folder.InstallTable());
    CFileNameInfo::SetLanguage(kLanguageJapanese);

    RequestSystemText();
    ASSERT_TRUE(restest::WaitLoadEnd());
    EXPECT_TRUE(CResManager::IsBuilt(13390));
    // The English file is in the table and on disk too, so this shows that only the current
    // language was requested.
    EXPECT_FALSE(CResManager::IsBuilt(13391));
    ASSERT_TRUE(SetupSystemText());
    EXPECT_EQ(GetSystemTextWork().language, kLanguageJapanese);
    EXPECT_STREQ(GetSystemText(0, 0), "japanese");
    EXPECT_STREQ(ParseVoiceCueName("pl38_sys_00001"), "speaker 6 system 00001");
    // Japanese exchanges cross and circle.
    char destination[32];
    ASSERT_TRUE(ReplaceButtonTag("<A>", destination, sizeof(destination), false));
    EXPECT_EQ(std::string(destination), Utf8(U"\u32FC"));

    ReleaseSystemText();
    // Release must drop both files from the resource manager and leave lookups returning an empty
    // string, not a pointer into freed text.
    EXPECT_FALSE(CResManager::IsBuilt(13390));
    EXPECT_FALSE(CResManager::IsBuilt(kCommonTextFile));
    EXPECT_STREQ(GetSystemText(0, 0), "");
}

TEST_F(SystemTextLoadTest, setupWithoutTheFilesFailsAndSaysWhichIsMissing) {
    m_folder.AddFile(13391, "text/en.bin", LanguageFile("english"), kPlainFile);
    m_folder.AddMissing(kCommonTextFile, "text/common.bin", kPlainFile);
    ASSERT_TRUE(m_folder.InstallTable());
    CFileNameInfo::SetLanguage(kLanguageEnglish);

    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    RequestSystemText();
    // The result is not checked, as one file cannot be loaded; what counts is how setup deals with
    // the file that did arrive.
    restest::WaitLoadEnd();
    EXPECT_FALSE(SetupSystemText());
    EXPECT_NE(log.find("the common file is not loaded"), std::string::npos);
    // Setup reports failure, yet the language file that loaded is usable: the two files are set up
    // independently.
    EXPECT_STREQ(GetSystemText(0, 0), "english");
}

} // namespace
} // namespace systemtexttest
