#include "platform/os/Locale.h"

#include "tests/support/NamedRows.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace platform::os {
namespace {

using valkor::test::PrintTo;

using valkor::test::ScopedEnv;

struct LocaleRow {
    const char* all;
    const char* messages;
    const char* lang;
    const char* name; // null: no locale
    const char* codePage;
};

class UserLocaleRows : public testing::TestWithParam<LocaleRow> {};

TEST_P(UserLocaleRows, comesFromTheFirstSetVariable) {
    const LocaleRow& row = GetParam();
    ScopedEnv all("LC_ALL", row.all);
    ScopedEnv messages("LC_MESSAGES", row.messages);
    ScopedEnv lang("LANG", row.lang);
    const auto locale = UserDefaultLocale();
    if (row.name == nullptr) {
        EXPECT_FALSE(locale.has_value());
        return;
    }
    ASSERT_TRUE(locale.has_value());
    EXPECT_EQ(locale->languageName, row.name);
    EXPECT_EQ(locale->ansiCodePage, row.codePage);
}

const LocaleRow kRows[] = {
    {nullptr, nullptr, "ja_JP.UTF-8", "Japanese", "932"},
    {"zh_CN.GB18030", nullptr, "en_US", "Chinese", "936"},
    {nullptr, "zh_TW.UTF-8", "en_US", "Chinese", "950"},
    {nullptr, nullptr, "fr_FR@euro", "French", "1252"},
    {nullptr, nullptr, "ko", "Korean", "949"},
    {nullptr, nullptr, "xx_YY", "", ""},
    {nullptr, nullptr, "C.UTF-8", nullptr, nullptr},
    {nullptr, nullptr, "POSIX", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rows, UserLocaleRows, testing::ValuesIn(kRows));

} // namespace
} // namespace platform::os
