#pragma once
// System texts set up from a language file and a common file built with the data kit.

#include "Source_Dx11/Io/SystemText.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/SystemTextWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace systemtexttest {

// UTF-8 of code points, so that expectations can name the glyphs.
std::string Utf8(std::u32string_view codes);

constexpr int kLanguageEnglish = 0;
constexpr int kLanguageKorean = 2;
constexpr int kLanguageJapanese = 5;

// Table 0: the number words (CJK digits, ten and hundred) and the close question; table 1 absent;
// table 2: the button tags "<A>", "<BB>", "<X>", ... (cross and circle of different lengths), text 99 and
// text 2621; common file: a system and an action subtitle for a few speakers.
datakit::SystemTextFileWriter SampleLanguageFile();
datakit::SystemTextFileWriter SampleCommonFile();

// The button tag text of a slot in the sample file.
std::string SampleTag(int slot);

class SystemTextTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets up again from these files (kept alive by the fixture).
    bool Setup(int language, const datakit::SystemTextFileWriter& languageFile,
               const datakit::SystemTextFileWriter& commonFile);
    bool Setup(int language) { return Setup(language, SampleLanguageFile(), SampleCommonFile()); }
    std::string TakeLog();

private:
    datakit::Bytes m_languageBytes;
    datakit::Bytes m_commonBytes;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_log += line; }};
};

} // namespace systemtexttest
