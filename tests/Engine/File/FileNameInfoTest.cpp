/*
 * Checks how CFileNameInfo reads the binary file-name table and turns its entries into paths. Each
 * test fills a FileNameTableWriter, or damages the bytes it built, installs the result and queries
 * it by file id. The installed table and the language are static state shared by all tests, so the
 * fixture resets both after each one. Paths depend on a prefix in the stored name together with
 * the current language.
 */
#include "Engine/File/FileNameInfo.h"

#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tools/datakit/FileNameTableWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Installs a table built by the writer for the life of the fixture.
class FileNameInfoTest : public testing::Test {
protected:
    bool Install(const datakit::FileNameTableWriter& writer) {
        const std::vector<std::uint8_t> bytes = writer.Build();
        return InstallBytes(bytes);
    }
    static bool InstallBytes(const std::vector<std::uint8_t>& bytes) {
        return restest::InstallFileNameTable(bytes);
    }
    // Without this the next test would start with the table and the language of the last one.
    void TearDown() override {
        CFileNameInfo::Exit();
        CFileNameInfo::SetLanguage(0);
    }
};

// The prefix runs straight into the path: "Localizea/b.bin" is "Localize" followed by "a/b.bin".
// For language 1 the prefix becomes "Localize/FR/", and for 5 or -1, which have no folder, it is
// dropped.
struct PathCase {
    const char* tableName;
    std::int32_t language;
    const char* path;
};

void PrintTo(const PathCase& row, std::ostream* out) {
    *out << row.tableName << " in language " << row.language;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class FilePathTest : public FileNameInfoTest, public testing::WithParamInterface<PathCase> {};

TEST_P(FilePathTest, buildsThePathForTheLanguage) {
    datakit::FileNameTableWriter writer;
    ASSERT_TRUE(writer.Add(42, {GetParam().tableName}));
    ASSERT_TRUE(Install(writer));
    CFileNameInfo::SetLanguage(GetParam().language);
    char buffer[128] = {};
    EXPECT_STREQ(CFileNameInfo::GetFilePath(42, buffer, sizeof(buffer)), GetParam().path);
    // Skips the 9 characters of "GameData/" and puts the slash back in front: "GameData/a/b.bin"
    // becomes "/a/b.bin".
    const std::string relative = std::string("/") + (GetParam().path + std::strlen("GameData/"));
    EXPECT_STREQ(CFileNameInfo::GetRelativePath(42, buffer, sizeof(buffer)), relative.c_str());
}

// A shared ("Common") file is in Localize/Common/ for every language, also one without a folder.
INSTANTIATE_TEST_SUITE_P(Table, FilePathTest,
                         testing::ValuesIn(std::vector<PathCase>{
                             {"a/b.bin", 0, "GameData/a/b.bin"},
                             {"Revisiona/b.bin", 1, "GameData/a/b.bin"},
                             {"Revisiona/b.bin", 5, "GameData/a/b.bin"},
                             {"Localizea/b.bin", 0, "GameData/Localize/EN/a/b.bin"},
                             {"Localizea/b.bin", 1, "GameData/Localize/FR/a/b.bin"},
                             {"Localizea/b.bin", 2, "GameData/Localize/KO/a/b.bin"},
                             {"Localizea/b.bin", 3, "GameData/Localize/CH/a/b.bin"},
                             {"Localizea/b.bin", 4, "GameData/Localize/CH2/a/b.bin"},
                             {"Localizea/b.bin", 5, "GameData/a/b.bin"},
                             {"Localizea/b.bin", -1, "GameData/a/b.bin"},
                             {"LocalizeCommona/b.bin", 1, "GameData/Localize/Common/a/b.bin"},
                             {"LocalizeCommona/b.bin", 4, "GameData/Localize/Common/a/b.bin"},
                             {"LocalizeCommona/b.bin", 5, "GameData/Localize/Common/a/b.bin"},
                             {"RevisionLocalizea/b.bin", 2, "GameData/Localize/KO/a/b.bin"},
                             {"RevisionLocalizeCommona/b.bin", 3, "GameData/Localize/Common/a/b.bin"},
                         }));

TEST_F(FileNameInfoTest, pathLongerThanTheBufferIsCutAndTerminated) {
    datakit::FileNameTableWriter writer;
    ASSERT_TRUE(writer.Add(1, {"Localizeabcdefghijklmnopqrstuvwxyz.bin"}));
    ASSERT_TRUE(Install(writer));
    // Four bytes larger than the size passed below, so that a write past the limit shows. Size 20
    // leaves 19 characters and the terminator: 9 for "GameData/", 9 for "Localize/" and the "E" of
    // "EN". Byte 20 must keep its 'X'.
    char buffer[24];
    std::memset(buffer, 'X', sizeof(buffer));
    CFileNameInfo::GetFilePath(1, buffer, 20);
    EXPECT_STREQ(buffer, "GameData/Localize/E");
    EXPECT_EQ(buffer[20], 'X');
    CFileNameInfo::GetFilePath(1, buffer, 5);
    EXPECT_STREQ(buffer, "Game");
}

TEST_F(FileNameInfoTest, readsTypeGroupAndParameterOfEachRecord) {
    datakit::FileNameTableWriter writer;
    // Group 255 is the stored form of "no group" and reads back as -1, while 254 stays 254. The
    // parameter is a signed 16-bit value, so -300 survives.
    ASSERT_TRUE(writer.Add(3, {"x.bin", 7, 255, -300}));
    ASSERT_TRUE(writer.Add(4, {"y.bin", 0, 254, 12}));
    ASSERT_TRUE(Install(writer));
    EXPECT_EQ(CFileNameInfo::GetFileType(3), 7);
    EXPECT_EQ(CFileNameInfo::GetFileGroup(3), -1);
    EXPECT_EQ(CFileNameInfo::GetFileParam(3), -300);
    EXPECT_EQ(CFileNameInfo::GetFileGroup(4), 254);
    EXPECT_EQ(CFileNameInfo::GetFileParam(4), 12);
    EXPECT_STREQ(CFileNameInfo::GetFileName(4), "y.bin");
    // The first id past the last record gives an empty string, not null.
    EXPECT_STREQ(CFileNameInfo::GetFileName(CFileNameInfo::kRecordCount), "");
}

// The low word is sign-extended before it is combined by OR. With 1 and -1 that is 0x00010000 |
// 0xFFFFFFFF = 0xFFFFFFFF, so a negative low word hides the high one; 0x7FFF, still positive,
// leaves 0x1234 visible.
struct VersionCase {
    std::int16_t high;
    std::int16_t low;
    std::uint32_t version;
};
void PrintTo(const VersionCase& row, std::ostream* out) {
    *out << row.high << ", " << row.low;
}

class DataVersionTest : public FileNameInfoTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(DataVersionTest, combinesTheHeaderWords) {
    datakit::FileNameTableWriter writer;
    writer.SetDataVersion(GetParam().high, GetParam().low);
    ASSERT_TRUE(Install(writer));
    EXPECT_EQ(CFileNameInfo::GetDataVersion(), GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Words, DataVersionTest,
                         testing::Values(VersionCase{1, 2, 0x00010002u}, VersionCase{1, -1, 0xFFFFFFFFu},
                                         VersionCase{0x1234, 0x7FFF, 0x12347FFFu},
                                         VersionCase{0x1234, static_cast<std::int16_t>(0x8000),
                                                     0xFFFF8000u}));

TEST_F(FileNameInfoTest, tableWithANameOutsideItIsRefused) {
    datakit::FileNameTableWriter writer;
    ASSERT_TRUE(writer.Add(5, {"last.bin"}));
    std::vector<std::uint8_t> bytes = writer.Build();
    std::string log;
    // The sink writes to log by reference; log is declared first and so outlives it.
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });

    std::vector<std::uint8_t> cut = bytes;
    cut.resize(cut.size() - 3); // the last name loses its terminator
    EXPECT_FALSE(InstallBytes(cut));
    EXPECT_NE(log.find("outside the table"), std::string::npos);

    std::vector<std::uint8_t> wild = bytes;
    // Records of 8 bytes follow a header of 8, so record 5 starts at byte 48. Its name offset
    // comes first, in little-endian order, and byte 3 is the highest: 0x7F there makes the offset
    // at least 0x7F000000.
    wild[8 + 8 * 5 + 3] = 0x7F; // name offset far past the end
    EXPECT_FALSE(InstallBytes(wild));

    // 1000 bytes hold the header and (1000 - 8) / 8 = 124 records, so the table ends inside its
    // record area.
    std::vector<std::uint8_t> shortTable(bytes.begin(), bytes.begin() + 1000);
    EXPECT_FALSE(InstallBytes(shortTable));
    EXPECT_FALSE(CFileNameInfo::HasTable());
}

TEST_F(FileNameInfoTest, writerRoundTripsEveryRecordThroughTheReader) {
    datakit::FileNameTableWriter writer;
    writer.SetDataVersion(3, 9);
    // Steps through the whole id range and leaves gaps of 996 unwritten records. Id 997 gets type
    // 997 % 7 = 3, group 997 % 256 = 229 and parameter -997. The parameter comes back as -id while
    // the id is no larger than 32768, the limit of 16 bits.
    for (FileId id = 0; id < CFileNameInfo::kRecordCount; id += 997) {
        ASSERT_TRUE(writer.Add(id, {"f/" + std::to_string(id) + ".bin", static_cast<std::uint8_t>(id % 7),
                                    static_cast<std::uint8_t>(id % 256), static_cast<std::int16_t>(-id)}));
    }
    ASSERT_TRUE(Install(writer));
    EXPECT_EQ(CFileNameInfo::GetDataVersion(), 0x00030009u);
    for (FileId id = 0; id < CFileNameInfo::kRecordCount; ++id) {
        if (id % 997 == 0) {
            EXPECT_EQ(std::string(CFileNameInfo::GetFileName(id)), "f/" + std::to_string(id) + ".bin");
            EXPECT_EQ(CFileNameInfo::GetFileType(id), id % 7);
            EXPECT_EQ(CFileNameInfo::GetFileGroup(id), id % 256 == 255 ? -1 : id % 256);
            EXPECT_EQ(CFileNameInfo::GetFileParam(id), -id);
        } else {
            // An unwritten record reads as an empty name without a group. ASSERT stops at the
            // first bad one instead of reporting thousands.
            ASSERT_STREQ(CFileNameInfo::GetFileName(id), "") << id;
            ASSERT_EQ(CFileNameInfo::GetFileGroup(id), -1) << id;
        }
    }
}

} // namespace
