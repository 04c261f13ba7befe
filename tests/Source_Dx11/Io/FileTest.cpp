/*
 * Tests the plain file slots and the folder lister of Vyxlib on nine small files in a temporary
 * folder. File i is 1000 + i bytes long and filled with the letter 'a' + i, so both a size and a
 * byte of content identify it. The slots are shared by the process, and FileInitSlots runs before
 * and after each test to clear them. Open, read and close return the slot number on success and -1
 * on failure.
 */
#include "Source_Dx11/Io/File.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

class PlainFileTest : public testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_file_" + std::to_string(std::random_device{}()));
        // Nine files are one more than can be open at once, so the last is left for the open that
        // must fail.
        for (int i = 0; i < 9; ++i) {
            // Nothing else in the fixture creates m_root, so this relies on WriteFileBytes making
            // the parent folder.
            datakit::WriteFileBytes(m_root / ("f" + std::to_string(i)),
                                    std::vector<std::uint8_t>(1000 + i, 'a' + i));
        }
        Vyxlib::FileInitSlots();
    }
    void TearDown() override {
        Vyxlib::FileInitSlots();
        std::filesystem::remove_all(m_root);
    }
    std::string Path(int i) const { return (m_root / ("f" + std::to_string(i))).string(); }

    std::filesystem::path m_root;
};

TEST_F(PlainFileTest, ninthOpenFailsAndAClosedSlotIsReusedWithTheNewSize) {
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Vyxlib::FileOpen(Path(i).c_str()), i);
    }
    EXPECT_EQ(Vyxlib::FileOpen(Path(8).c_str()), -1);
    // Slot 3 held f3 with 1003 bytes. After the reuse it must report the 1008 bytes of f8, so no
    // old size may linger.
    EXPECT_EQ(Vyxlib::FileClose(3), 3);
    EXPECT_EQ(Vyxlib::FileOpen(Path(8).c_str()), 3);
    EXPECT_EQ(Vyxlib::FileGetSize(3), 1008);
}

TEST_F(PlainFileTest, readOfMinusOneReadsTheWholeFile) {
    const std::int32_t slot = Vyxlib::FileOpen(Path(0).c_str());
    std::vector<char> buffer(1000, 0);
    // The third argument is the count, with -1 for the whole file, and the fourth is the room in
    // the buffer.
    EXPECT_EQ(Vyxlib::FileRead(slot, buffer.data(), -1, buffer.size()), slot);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == 'a'; }));
}

TEST_F(PlainFileTest, readNeverPassesTheCallersBuffer) {
    const std::int32_t slot = Vyxlib::FileOpen(Path(1).c_str());
    std::vector<char> buffer(16, 0);
    // The file has 1001 bytes but the buffer only 16, so the read is cut to 16. Such a cut still
    // counts as success and returns the slot.
    EXPECT_EQ(Vyxlib::FileReadAt(slot, buffer.data(), -1, 0, buffer.size()), slot);
    EXPECT_EQ(buffer[15], 'b');
}

TEST_F(PlainFileTest, badSlotsAndMissingFilesReturnMinusOne) {
    EXPECT_EQ(Vyxlib::FileOpen(nullptr), -1);
    EXPECT_EQ(Vyxlib::FileOpen((m_root / "none").c_str()), -1);
    char byte = 0;
    // Slot 0 is a valid number but stays closed, because both opens above failed.
    for (std::int32_t slot : {-1, 0, 8}) {
        EXPECT_EQ(Vyxlib::FileClose(slot), -1);
        EXPECT_EQ(Vyxlib::FileRead(slot, &byte, 1, 1), -1);
        EXPECT_EQ(Vyxlib::FileGetSize(slot), -1);
    }
}

TEST_F(PlainFileTest, listerGivesDotsThenEveryEntryAndFailsForAMissingFolder) {
    Vyxlib::DirLister lister;
    Vyxlib::DirOpen(&lister, m_root.c_str());
    std::vector<std::string> names;
    char name[64];
    while (Vyxlib::DirNext(&lister, name, sizeof(name)) == 0) {
        names.emplace_back(name);
    }
    Vyxlib::DirClose(&lister);
    // The eleven names are the two dot entries and the nine files.
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], ".");
    EXPECT_EQ(names[1], "..");
    // Folder order is not specified, so the entries are sorted before f0 is checked. The dots stay
    // out of the sort because their place is part of the test.
    std::sort(names.begin() + 2, names.end());
    EXPECT_EQ(names[2], "f0");

    Vyxlib::DirOpen(&lister, (m_root / "none").c_str());
    // A missing folder shows up here as an immediate end of the listing, and the lister is closed
    // as usual.
    EXPECT_EQ(Vyxlib::DirNext(&lister, name, sizeof(name)), -1);
    Vyxlib::DirClose(&lister);
}

TEST_F(PlainFileTest, listerNameIsBoundedByTheBuffer) {
    datakit::WriteFileBytes(m_root / "sub/long_file_name.txt", {1});
    Vyxlib::DirLister lister;
    Vyxlib::DirOpen(&lister, (m_root / "sub").c_str());
    // Six bytes leave room for five characters and the terminator, so the long name is cut to
    // "long_". The first two calls below use up the dot entries.
    char name[6];
    ASSERT_EQ(Vyxlib::DirNext(&lister, name, sizeof(name)), 0);
    ASSERT_EQ(Vyxlib::DirNext(&lister, name, sizeof(name)), 0);
    ASSERT_EQ(Vyxlib::DirNext(&lister, name, sizeof(name)), 0);
    EXPECT_STREQ(name, "long_");
    Vyxlib::DirClose(&lister);
}

} // namespace
