#include "platform/os/UserFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace platform::os {
namespace {

// Sets or unsets one environment variable for the life of the guard.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

struct FolderCase {
    const char* label;
    const char* xdg;
    const char* home;
    const char* expected; // null: no folder
};
void PrintTo(const FolderCase& row, std::ostream* out) {
    *out << row.label;
}

class UserDataFolderCases : public testing::TestWithParam<FolderCase> {};

TEST_P(UserDataFolderCases, followsTheXdgRules) {
    const FolderCase& c = GetParam();
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const auto folder = UserDataFolder();
    if (c.expected == nullptr) {
        EXPECT_FALSE(folder.has_value());
    } else {
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(folder->string(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Environment, UserDataFolderCases,
                         testing::Values(FolderCase{"xdgWins", "/data/xdg", "/home/u", "/data/xdg"},
                                         FolderCase{"xdgUnset", nullptr, "/home/u", "/home/u/.local/share"},
                                         FolderCase{"xdgEmpty", "", "/home/u", "/home/u/.local/share"},
                                         FolderCase{"xdgRelative", "relative/dir", "/home/u",
                                                    "/home/u/.local/share"},
                                         FolderCase{"nothingSet", nullptr, nullptr, nullptr},
                                         FolderCase{"homeRelative", nullptr, "not-absolute", nullptr}),
                         [](const testing::TestParamInfo<FolderCase>& param) { return param.param.label; });

TEST(ProgramDataFolder, createsTheFolderBelowTheDataFolder) {
    const std::filesystem::path base = testing::TempDir() + "valkor-userfolder";
    std::filesystem::remove_all(base);
    ScopedEnv xdg("XDG_DATA_HOME", base.c_str());
    const auto folder = ProgramDataFolder("Game Name");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, base / "Game Name");
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
    std::filesystem::remove_all(base);
}

TEST(ProgramDataFolder, refusesNamesThatLeaveTheDataFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", "/nonexistent-valkor");
    for (const char* name : {"", ".", "..", "a/b", "/abs", "../up"}) {
        EXPECT_FALSE(ProgramDataFolder(name).has_value()) << name;
    }
}

} // namespace
} // namespace platform::os
