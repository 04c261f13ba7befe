/*
 * Builds file name tables in memory and reads them back byte by byte: an 8-byte header, one 8-byte
 * record per id, then the names. The two helpers decode a record's name offset and follow it, so
 * the tests need no reader from the program.
 */
#include "tools/datakit/FileNameTableWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace datakit {
namespace {

std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Starts at the highest byte, so the result is little-endian on any host; at() throws when
        // the offset runs past the table.
        value = (value << 8) | bytes.at(offset + static_cast<std::size_t>(i));
    }
    return value;
}

std::string NameOf(const std::vector<std::uint8_t>& bytes, std::int32_t id) {
    // The record's first word counts from the start of the table: for id 2 it is read at 8 + 16 =
    // 24. The name has to end in a zero byte.
    const std::uint32_t offset = ReadU32(bytes, 8 + 8 * static_cast<std::size_t>(id));
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset));
}

TEST(FileNameTableWriter, laysOutHeaderRecordsAndNames) {
    FileNameTableWriter writer;
    writer.SetRecordCount(4);
    writer.SetDataVersion(1, -1);
    ASSERT_TRUE(writer.Add(2, {"LocalizeCommonui/a.bin", 7, 254, -3}));
    const std::vector<std::uint8_t> bytes = writer.Build();

    ASSERT_GE(bytes.size(), 8u + 4 * 8);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF);

    EXPECT_EQ(NameOf(bytes, 2), "LocalizeCommonui/a.bin");
    EXPECT_EQ(bytes[8 + 16 + 4], 7);   // type
    EXPECT_EQ(bytes[8 + 16 + 5], 254); // group
    EXPECT_EQ(static_cast<std::int16_t>(bytes[8 + 16 + 6] | bytes[8 + 16 + 7] << 8), -3);

    // Ids without an entry have an empty name and no group; names lie after the records.
    for (std::int32_t id : {0, 1, 3}) {
        EXPECT_EQ(NameOf(bytes, id), "") << id;
        EXPECT_EQ(bytes[8 + 8 * static_cast<std::size_t>(id) + 5], 255) << id;
        EXPECT_GE(ReadU32(bytes, 8 + 8 * static_cast<std::size_t>(id)), 8u + 4 * 8);
    }
}

TEST(FileNameTableWriter, refusesIdsOutsideTheTable) {
    FileNameTableWriter writer;
    writer.SetRecordCount(10);
    EXPECT_FALSE(writer.Add(-1, {"a"}));
    EXPECT_FALSE(writer.Add(10, {"a"}));
    EXPECT_TRUE(writer.Add(9, {"a"}));
}

TEST(FileNameTableWriter, defaultTableHoldsEveryGameRecord) {
    const std::vector<std::uint8_t> bytes = FileNameTableWriter().Build();
    // Without entries the names take a single byte, so the records cannot each have an empty name
    // of their own.
    EXPECT_EQ(bytes.size(), 8u + 8u * FileNameTableWriter::kDefaultRecordCount + 1);
}

} // namespace
} // namespace datakit
