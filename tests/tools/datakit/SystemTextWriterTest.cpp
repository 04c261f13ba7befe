/*
 * Checks the layout of a single text table, then of a file that gathers several tables in one
 * block. Both tests follow the stored offsets by hand through WordAt, which copies four bytes in
 * host order and does no bounds check, hence the size assertions before the reads.
 */
#include "tools/datakit/SystemTextWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace datakit {
namespace {

std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(SystemTextWriter, aTableListsNumberLengthAndOffsetThenTheTextsStoredOnce) {
    SystemTextTableWriter table;
    table.Set(0, "yes");
    table.Set(2, "yes");
    const Bytes bytes = table.Build();
    // The count follows the highest number set, so the gap at 1 gets an entry too.
    ASSERT_EQ(table.Count(), 3);
    // Three entries, then "yes" and the empty text of the unset number 1.
    ASSERT_EQ(bytes.size(), 36u + 4u + 1u);
    EXPECT_EQ(WordAt(bytes, 0), 0u);
    EXPECT_EQ(WordAt(bytes, 4), 3u);
    EXPECT_EQ(WordAt(bytes, 8), 36u);
    EXPECT_EQ(WordAt(bytes, 12), 1u);
    EXPECT_EQ(WordAt(bytes, 16), 0u);
    EXPECT_EQ(WordAt(bytes, 20), 40u);
    // Entry 2 starts at 24 and its offset word is at 32; it names the same text as entry 0.
    EXPECT_EQ(WordAt(bytes, 32), 36u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 36)), "yes");
    EXPECT_EQ(bytes.back(), 0);
}

TEST(SystemTextWriter, aFileIsABlockWhoseSectionZeroListsEveryTable) {
    SystemTextFileWriter file(kLanguageTextTableCount);
    file.Table(0).Set(0, "a");
    file.SetTableBytes(2, Bytes{1, 2, 3});
    const Bytes bytes = file.Build();
    // Block header: one section, id 0.
    ASSERT_EQ(WordAt(bytes, 4), 1u);
    EXPECT_EQ(WordAt(bytes, 20), 0u);
    const std::size_t list = WordAt(bytes, 12);
    ASSERT_EQ(WordAt(bytes, list + 4), static_cast<std::uint32_t>(kLanguageTextTableCount));
    const std::size_t offsets = list + 20;
    const std::size_t sizes = offsets + 4 * kLanguageTextTableCount;
    EXPECT_NE(WordAt(bytes, offsets), 0u);
    // One 12-byte entry plus "a" and its zero byte make 14.
    EXPECT_EQ(WordAt(bytes, sizes), 14u);
    EXPECT_EQ(WordAt(bytes, offsets + 4), 0u); // absent table
    EXPECT_EQ(WordAt(bytes, sizes + 8), 3u);
    // Table offsets count from the start of the section, not of the file, so list is added.
    EXPECT_EQ(bytes[list + WordAt(bytes, offsets + 8)], 1);
}

} // namespace
} // namespace datakit
