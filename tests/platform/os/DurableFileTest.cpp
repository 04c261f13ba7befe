#include "platform/os/DurableFile.h"

#include "tests/support/NamedRows.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::os {
namespace {

using valkor::test::PrintTo;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DurableFile : public testing::Test {
protected:
    std::filesystem::path File() const { return m_home.Path() / "slot.dat"; }
    // Only the slot itself: no temporary file stays behind.
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_home.Path()),
                                                      std::filesystem::directory_iterator()));
    }
    valkor::test::ScopedDataHome m_home;
};

TEST_F(DurableFile, replacesTheWholeFileAndLeavesNoTemporary) {
    const std::string first(100000, 'a'), second = "short";
    ASSERT_TRUE(ReplaceFileDurably(File(), first.data(), first.size()));
    EXPECT_EQ(ReadText(File()), first);
    ASSERT_TRUE(ReplaceFileDurably(File(), second.data(), second.size()));
    EXPECT_EQ(ReadText(File()), second);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(DurableFile, theTemporariesOfKilledReplacesAreRemovedAndNothingElse) {
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const auto make = [&](const char* name) {
        std::ofstream(m_home.Path() / name) << "x";
        std::filesystem::last_write_time(m_home.Path() / name, old);
    };
    make("slot.dat.tmpAb12Cd");
    make("config.ini.tmp0zZ9yY");
    make("slot.dat");
    make("notes.tmp");
    make("slot.dat.tmpAb");       // not six characters
    make("slot.dat.tmp-_12Cd");   // not the characters mkostemp uses
    std::filesystem::create_directory(m_home.Path() / "dir.tmpabcdef");
    EXPECT_EQ(RemoveStaleTemporaries(m_home.Path()), 2);
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() / "slot.dat.tmpAb12Cd"));
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() / "config.ini.tmp0zZ9yY"));
    EXPECT_EQ(EntryCount(), 5u);
    EXPECT_EQ(RemoveStaleTemporaries(m_home.Path() / "none"), 0);
}

TEST_F(DurableFile, aMissingFolderFails) {
    const std::string text = "x";
    EXPECT_FALSE(ReplaceFileDurably(m_home.Path() / "none" / "slot.dat", text.data(), text.size()));
    EXPECT_FALSE(ReplaceFileDurably({}, text.data(), text.size()));
}

struct FaultRow {
    const char* name;
    ReplaceFault fault;
};

class DurableFileFaults : public DurableFile, public testing::WithParamInterface<FaultRow> {};

TEST_P(DurableFileFaults, aFailedStepKeepsTheOldFileWhole) {
    const std::string old(5000, 'o'), fresh(9000, 'n');
    ASSERT_TRUE(ReplaceFileDurably(File(), old.data(), old.size()));
    {
        ScopedReplaceFault fault(GetParam().fault);
        EXPECT_FALSE(ReplaceFileDurably(File(), fresh.data(), fresh.size()));
    }
    EXPECT_EQ(ReadText(File()), old);
    EXPECT_EQ(EntryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Steps, DurableFileFaults,
                         testing::Values(FaultRow{"shortWrite", ReplaceFault::kShortWrite},
                                         FaultRow{"fsync", ReplaceFault::kSync},
                                         FaultRow{"close", ReplaceFault::kClose},
                                         FaultRow{"rename", ReplaceFault::kRename}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace platform::os
