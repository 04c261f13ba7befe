/*
 * Checks the rules behind the guide bar without building a widget: how texts are cut into stored
 * lines, how the display walks through those lines, and two small lookups for text position and
 * window titles. The store is filled through Append and read back by index, and it keeps its
 * contents from one Append to the next. The cycle is driven by Step alone, which takes the frame
 * factor and the number of lines, so the tests count steps instead of measuring time.
 */
#include "Ui/ComUi/GuideLines.h"

#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using valkor::test::PrintTo;

// One row feeds its texts to a single store in order, then compares the count and the stored
// lines.
struct FillCase {
    const char* name;
    std::vector<std::string> texts;
    std::int32_t count;
    std::vector<std::string> lines; // the first lines of the store
};

const FillCase kFills[] = {
    {"threeLinesByLineFeeds", {"a\nb\nc"}, 3, {"a", "b", "c"}},
    {"anEmptyTextIsOneEmptyLine", {"a", "", "c"}, 3, {"a", "", "c"}},
    {"aTrailingLineFeedLeavesAnEmptyLine", {"a\n"}, 2, {"a", ""}},
    {"textsAppendAfterEachOther", {"a\nb", "c"}, 3, {"a", "b", "c"}},
    {"theCountStopsAtNine",
     {"0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11"},
     9,
     {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
};

class GuideLineFill : public testing::TestWithParam<FillCase> {};

TEST_P(GuideLineFill, storesTheLinesOfItsTexts) {
    CGuideLineStore store;
    for (const std::string& text : GetParam().texts) {
        store.Append(text.c_str());
    }
    EXPECT_EQ(store.Count(), GetParam().count);
    for (std::size_t i = 0; i < GetParam().lines.size(); ++i) {
        EXPECT_STREQ(store.Line(static_cast<std::int32_t>(i)), GetParam().lines[i].c_str()) << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GuideLineFill, testing::ValuesIn(kFills),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GuideLineStore, aLongLineIsCutAt127BytesAndLeavesTheNextLineAlone) {
    CGuideLineStore store;
    const std::string longLine(300, 'x');
    store.Append((longLine + "\nnext").c_str());
    EXPECT_EQ(std::strlen(store.Line(0)), 127u);
    EXPECT_STREQ(store.Line(1), "next");
}

TEST(GuideLineStore, linesPastTheNinthGoOverTheTenthAndNoFurther) {
    CGuideLineStore store;
    std::string text;
    // Each line is 200 copies of its own letter, so a stored line tells which input line it came
    // from. The fortieth has i = 39, and 39 % 26 = 13 gives 'n'.
    for (int i = 0; i < 40; ++i) {
        text += (i > 0 ? "\n" : "") + std::string(200, static_cast<char>('a' + i % 26));
    }
    store.Append(text.c_str());
    EXPECT_EQ(store.Count(), 9);
    EXPECT_EQ(std::string(store.Line(8)), std::string(127, 'i'));
    EXPECT_EQ(std::string(store.Line(9)), std::string(127, 'n')) << "the last line written, cut";
    EXPECT_STREQ(store.Line(10), "");
}

// Three lines: 360 units held, 30 steps out, the next line, 30 steps in.
TEST(GuideCycle, holdsFadesOutMovesOnAndFadesIn) {
    GuideCycle cycle;
    int steps = 0;
    while (cycle.phase == 0) {
        cycle.Step(1.0f, 3);
        ++steps;
    }
    EXPECT_EQ(steps, 361) << "the hold ends once it has passed 360";
    steps = 0;
    bool moved = false;
    // Step returns true in the step that changes the index. Phase is 2 from then on, so the next
    // loop counts the whole fade in.
    while (!moved) {
        moved = cycle.Step(1.0f, 3);
        ++steps;
    }
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(cycle.index, 1);
    EXPECT_FLOAT_EQ(cycle.alpha, 0.0f);
    steps = 0;
    while (cycle.phase == 2) {
        cycle.Step(1.0f, 3);
        ++steps;
    }
    EXPECT_EQ(steps, 30);
    EXPECT_FLOAT_EQ(cycle.alpha, 1.0f);
}

TEST(GuideCycle, returnsToTheFirstLineAfterTheLast) {
    GuideCycle cycle;
    std::vector<std::int32_t> shown;
    // One line takes 361 + 30 + 30 = 421 steps. The index changes at steps 391, 812 and 1233, and
    // the ten extra steps stay well short of a fourth change at 1654.
    for (int i = 0; i < 3 * 421 + 10; ++i) {
        if (cycle.Step(1.0f, 3)) {
            shown.push_back(cycle.index);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{1, 2, 0}));
}

TEST(GuideCycle, aDoubleFrameFactorHalvesTheHold) {
    GuideCycle cycle;
    int steps = 0;
    // After 180 steps of 2 the hold stands at exactly 360, which does not end it; step 181 brings
    // 362.
    while (cycle.phase == 0) {
        cycle.Step(2.0f, 2);
        ++steps;
    }
    EXPECT_EQ(steps, 181);
}

TEST(GuideText, englishAndFrenchSitSixtyFourFurtherRight) {
    EXPECT_FLOAT_EQ(GuideTextX(100.0f, 0), 164.0f);
    EXPECT_FLOAT_EQ(GuideTextX(100.0f, 1), 164.0f);
    EXPECT_FLOAT_EQ(GuideTextX(100.0f, 2), 100.0f);
    EXPECT_FLOAT_EQ(GuideTextX(100.0f, 5), 100.0f);
}

TEST(WindowTitle, mapsTheSeventeenTitlesAndRefusesOthers) {
    // Both start at -1, which no expected value equals, so a lookup that returns true without
    // writing them is caught.
    std::int32_t table = -1, entry = -1;
    ASSERT_TRUE(WindowTitleText(0, &table, &entry));
    EXPECT_EQ(table, 2);
    EXPECT_EQ(entry, 3120);
    ASSERT_TRUE(WindowTitleText(4, &table, &entry));
    EXPECT_EQ(entry, 3121);
    ASSERT_TRUE(WindowTitleText(16, &table, &entry));
    EXPECT_EQ(table, 0);
    EXPECT_EQ(entry, 967);
    EXPECT_FALSE(WindowTitleText(17, &table, &entry));
    EXPECT_FALSE(WindowTitleText(-1, &table, &entry));
}

} // namespace
