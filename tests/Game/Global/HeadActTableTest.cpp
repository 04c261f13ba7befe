// The head-act table's rows by character id, read only inside the file.
#include "Game/Global/HeadActTable.h"
#include "tools/datakit/HeadActTableWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const HeadActRow kRow{-90, 90, 45, -45, 80, 70, 10, 1000};

struct ReadCase {
    const char* name;
    std::size_t cut; // bytes taken off the table's end
    std::int32_t chara;
    bool found;
};

// The table is 136 bytes: an 8-byte header and rows of 32, with the row for an id at 8 + 32 * id.
// Row 3 ends on the last byte, so cutting 1 loses it. Cutting 129 leaves 7 bytes, one short of the
// header.
const ReadCase kReadCases[] = {
    {"theLastRowWhole", 0, 3, true},
    {"aRowBeforeTheLast", 0, 1, true},
    {"theLastRowCutShort", 1, 3, false},
    {"anIdPastTheTable", 0, 4, false},
    {"aNegativeId", 0, -1, false},
    {"onlyPartOfTheHeader", 32 * 4 + 1, 0, false},
};

class HeadActRead : public testing::TestWithParam<ReadCase> {};

TEST_P(HeadActRead, findsARowOnlyWhereTheFileHoldsItWhole) {
    std::vector<std::uint8_t> table = datakit::BuildHeadActTable({{1, kRow}, {3, kRow}});
    ASSERT_EQ(table.size(), 8u + 4 * 32);
    table.resize(table.size() - GetParam().cut);
    // Filled with ones to show that a failed read leaves the caller's row untouched.
    HeadActRow row{1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(ReadHeadActRow(table.data(), table.size(), GetParam().chara, &row), GetParam().found);
    const HeadActRow expected = GetParam().found ? kRow : HeadActRow{1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(row.minX, expected.minX);
    EXPECT_EQ(row.maxY, expected.maxY);
    EXPECT_EQ(row.coneNegative, expected.coneNegative);
    EXPECT_EQ(row.range, expected.range);
}

INSTANTIATE_TEST_SUITE_P(Rows, HeadActRead, testing::ValuesIn(kReadCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The table has rows up to the highest id given, so id 0 exists here as zeros and the read
// succeeds. Starting from kRow proves that the zeros were written.
TEST(HeadActTable, anIdWithoutARowOfItsOwnReadsAsNoTurn) {
    const std::vector<std::uint8_t> table = datakit::BuildHeadActTable({{2, kRow}});
    HeadActRow row = kRow;
    ASSERT_TRUE(ReadHeadActRow(table.data(), table.size(), 0, &row));
    EXPECT_EQ(row.minX, 0);
    EXPECT_EQ(row.maxX, 0);
    EXPECT_EQ(row.followFrames, 0);
    EXPECT_FALSE(ReadHeadActRow(nullptr, 0, 0, &row));
}

} // namespace
