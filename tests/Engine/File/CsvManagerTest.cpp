/*
 * Checks the name table that CCsvManager builds from comma-separated text. SetData splits the
 * text, after which names are read by position with GetString and found by name with GetIndex;
 * Exit empties the table again.
 */
#include "Engine/File/CsvManager.h"

#include "Source_Dx11/System/StrCrc.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

struct CsvCase {
    const char* name;
    std::string text;
    std::vector<std::string> names;
};

class CsvTextTest : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvTextTest, givesTheNamesInTextOrder) {
    CCsvManager table;
    ASSERT_TRUE(table.SetData(GetParam().text.data(), static_cast<std::uint32_t>(GetParam().text.size())));
    ASSERT_EQ(table.GetCount(), GetParam().names.size());
    for (std::size_t i = 0; i < GetParam().names.size(); ++i) {
        EXPECT_EQ(table.GetString(static_cast<std::int32_t>(i)), GetParam().names[i]);
        // An empty name is checked by position alone, since its hash is 0 and says nothing about
        // the text.
        if (!GetParam().names[i].empty()) {
            EXPECT_EQ(table.GetIndex(GetParam().names[i].c_str()), static_cast<std::int32_t>(i));
        }
    }
    table.Exit();
}

// A comma ends a name, so the "b" of "a,b" is dropped. Line ends vanish even inside a name, and 70
// letters are cut to 63. The row with the zero byte passes its length, 8, because a plain literal
// would stop at the zero.
INSTANTIATE_TEST_SUITE_P(Texts, CsvTextTest,
                         testing::ValuesIn(std::vector<CsvCase>{
                             {"finalComma", "a,b,", {"a", "b"}},
                             {"noFinalComma", "a,b", {"a"}},
                             {"lineEnds", "a,\r\nb,", {"a", "b"}},
                             {"lineEndsInsideAName", "fa\rce,\nhair,", {"face", "hair"}},
                             {"emptyName", "a,,b,", {"a", "", "b"}},
                             {"longName", std::string(70, 'n') + ",x,", {std::string(63, 'n'), "x"}},
                             {"empty", "", {}},
                             {"zeroByteEndsAName", std::string("ab\0cd,e,", 8), {"ab", "e"}},
                         }),
                         [](const testing::TestParamInfo<CsvCase>& row) { return row.param.name; });

TEST(CsvManager, emptyNameHashesToZeroAndLookupsOutsideTheTableAreNull) {
    CCsvManager table;
    // Two commas make two names, "a" and an empty one, so 2 is the first position outside the
    // table.
    const std::string text = "a,,";
    ASSERT_TRUE(table.SetData(text.data(), static_cast<std::uint32_t>(text.size())));
    EXPECT_EQ(CalcStrCrc(""), 0u);
    EXPECT_EQ(table.GetString(2), nullptr);
    EXPECT_EQ(table.GetString(-1), nullptr);
    EXPECT_EQ(table.GetIndex("b"), -1);
    table.Exit();
    EXPECT_EQ(table.GetIndex("a"), -1);
}

TEST(CsvManager, sizeBoundsTheTextRead) {
    const std::string text = "abc,def,ghi,";
    CCsvManager table;
    // The cut leaves "de" without its comma, so it is not counted as a name.
    ASSERT_TRUE(table.SetData(text.data(), 6)); // "abc,de"
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_STREQ(table.GetString(0), "abc");
    table.Exit();
}

TEST(CsvManager, manyNamesAreFoundByBisection) {
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text += "name" + std::to_string(i) + ",";
    }
    CCsvManager table;
    // Lookup has to give the position in the text, whatever order the search itself uses.
    ASSERT_TRUE(table.SetData(text.data(), static_cast<std::uint32_t>(text.size())));
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(table.GetIndex(("name" + std::to_string(i)).c_str()), i);
    }
    EXPECT_EQ(table.GetIndex("name500"), -1);
    table.Exit();
}

} // namespace
