#include "platform/os/ProfileFile.h"

#include "platform/os/DurableFile.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace platform::os {
namespace {

class ProfileFile : public testing::Test {
protected:
    std::string Text() const {
        std::ifstream in(m_file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    valkor::test::ScopedDataHome m_home;
    std::filesystem::path m_file = m_home.Path() / "p.ini";
};

TEST_F(ProfileFile, aMissingFileOrKeyGivesTheFallback) {
    EXPECT_EQ(ReadProfileInt(m_file, "s", "k", 42), 42);
    std::ofstream(m_file) << "[s]\nother=1\n";
    EXPECT_EQ(ReadProfileInt(m_file, "s", "k", 42), 42);
    EXPECT_EQ(ReadProfileInt(m_file, "t", "other", 7), 7);
}

TEST_F(ProfileFile, numbersAreReadFromTheStartOfTheValue) {
    std::ofstream(m_file) << "[S]\na=12abc\nb=-5\nc=+3\nd=x9\ne=\n";
    EXPECT_EQ(ReadProfileInt(m_file, "s", "A", 0), 12);
    EXPECT_EQ(ReadProfileInt(m_file, "s", "b", 0), -5);
    EXPECT_EQ(ReadProfileInt(m_file, "s", "c", 0), 3);
    EXPECT_EQ(ReadProfileInt(m_file, "s", "d", 1), 0);
    EXPECT_EQ(ReadProfileInt(m_file, "s", "e", 1), 0);
}

TEST_F(ProfileFile, writesAddAndReplaceKeysAndSections) {
    EXPECT_TRUE(WriteProfileString(m_file, "one", "a", "1"));
    EXPECT_TRUE(WriteProfileString(m_file, "two", "b", "2"));
    EXPECT_TRUE(WriteProfileString(m_file, "ONE", "A", "3"));
    EXPECT_EQ(Text(), "[one]\na=3\n[two]\nb=2\n");
    EXPECT_TRUE(WriteProfileSection(m_file, "one", {{"x", "y"}, {"z", "w"}}));
    EXPECT_EQ(Text(), "[one]\nx=y\nz=w\n[two]\nb=2\n");
}

TEST_F(ProfileFile, aWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    ASSERT_TRUE(WriteProfileString(m_file, "screen_param", "screen_size", "7"));
    {
        ScopedReplaceFault full(ReplaceFault::kShortWrite);
        EXPECT_FALSE(WriteProfileString(m_file, "screen_param", "screen_size", "3"));
    }
    EXPECT_EQ(Text(), "[screen_param]\nscreen_size=7\n");
}

TEST_F(ProfileFile, anUnchangedValueDoesNotRewriteTheFile) {
    ASSERT_TRUE(WriteProfileString(m_file, "s", "k", "1"));
    const auto written = std::filesystem::last_write_time(m_file);
    {
        // Any write would fail now: an unchanged text must not try.
        ScopedReplaceFault refused(ReplaceFault::kRename);
        EXPECT_TRUE(WriteProfileString(m_file, "s", "k", "1"));
        EXPECT_TRUE(WriteProfileSection(m_file, "s", {{"k", "1"}}));
    }
    EXPECT_EQ(std::filesystem::last_write_time(m_file), written);
}

TEST_F(ProfileFile, anUnwritablePathFails) {
    EXPECT_FALSE(WriteProfileString(m_home.Path() / "missing" / "p.ini", "s", "k", "v"));
}

} // namespace
} // namespace platform::os
