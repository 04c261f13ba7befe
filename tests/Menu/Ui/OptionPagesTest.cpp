// The option screen's row model without layouts: the value-change wraps, the control type by pad, the
// voice characters the row can show, tab and cursor moves over disabled entries, the scroll bar and the
// key page's tables and scrolling.
#include "Menu/Ui/OptionKeyconItem.h"
#include "Menu/Ui/OptionValuePages.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests the option screen's rules on plain values and on pages that get Init but no layout. Tables
// of cases drive the value wrap, the control type and the scroll bar, and single tests cover the
// rest. The functions that change a value do so in place and return whether it moved, so the tests
// check both the result and the value left behind. The voice tests also depend on the unlock bits
// in the global game work, which their fixture clears first.
struct WrapCase {
    const char* name;
    std::int32_t value, step, min, max, expected;
    bool changed;
};
// A value that leaves the range comes back by the number of values in it, max - min + 1. With 0 to
// 100 that is 101: 98 + 5 = 103 becomes 2, and 2 - 5 = -3 becomes 98.
const WrapCase kWrapCases[] = {
    {"rightOnTheHighestIsTheLowest", 100, 1, 0, 100, 0, true},
    {"leftOnTheLowestIsTheHighest", 0, -1, 0, 100, 100, true},
    {"aStepOfZeroChangesNothing", 50, 0, 0, 100, 50, false},
    {"fiveOverTheTopComesInFromTheBottom", 98, 5, 0, 100, 2, true},
    {"fiveUnderTheBottomComesInFromTheTop", 2, -5, 0, 100, 98, true},
    {"aSwitchFlips", 1, 1, 0, 1, 0, true},
    {"insideTheRangeIsPlain", 40, 5, 0, 100, 45, true},
};
class OptionWrap : public testing::TestWithParam<WrapCase> {};
TEST_P(OptionWrap, movesTheValueByTheRule) {
    const WrapCase& row = GetParam();
    // The function writes to its argument, so it gets a copy and the table row stays as it is.
    std::int32_t value = row.value;
    EXPECT_EQ(OptionValueChange(value, row.step, row.min, row.max), row.changed);
    EXPECT_EQ(value, row.expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, OptionWrap, testing::ValuesIn(kWrapCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Type 1 needs an XInput pad and type 2 another kind of pad, while type 0 can be had without
// either.
struct ControlCase {
    const char* name;
    bool xinput, other;
    std::int32_t sequence[3]; // the values after three steps right from 0
};
const ControlCase kControlCases[] = {
    {"withoutPadsItStaysAtZero", false, false, {0, 0, 0}},
    {"withAnXInputPadItCyclesZeroAndOne", true, false, {1, 0, 1}},
    {"withAnotherPadItCyclesZeroAndTwo", false, true, {2, 0, 2}},
    {"withBothItTakesAllThree", true, true, {1, 2, 0}},
};
class OptionControlType : public testing::TestWithParam<ControlCase> {};
TEST_P(OptionControlType, skipsTheTypesWhosePadIsMissing) {
    const ControlCase& row = GetParam();
    // The value carries over from step to step. With only the other pad, 0 skips 1 and lands on 2,
    // then wraps to 0, then reaches 2 again.
    std::int32_t value = 0;
    for (const std::int32_t expected : row.sequence) {
        OptionValueChangeControlTypeFor(value, 1, 0, 2, row.xinput, row.other);
        EXPECT_EQ(value, expected);
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, OptionControlType, testing::ValuesIn(kControlCases),
                         [](const auto& row) { return std::string(row.param.name); });

class OptionVoiceChara : public testing::Test {
protected:
    void SetUp() override {
        CGameCom::InitGameWork();
        // Character c has unlock bit 8500 + c. All 35 are cleared, so that only those a test names
        // are open.
        for (std::int32_t c = 0; c <= 34; ++c) {
            CGameCom::SetUnlock(8500 + c, false);
        }
    }
    void Unlock(std::initializer_list<std::int32_t> charas) {
        for (const std::int32_t c : charas) {
            CGameCom::SetUnlock(8500 + c, true);
        }
    }
};

TEST_F(OptionVoiceChara, skipsTheNeverSelectableAndTheLocked) {
    // 20, 22..24 and 27..32 are never shown even when their bits are set; 26 is locked.
    Unlock({19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33});
    // Going right, 19 passes 20 to reach 21, passes 22 to 24 to reach 25, and passes the locked 26
    // and then 27 to 32 to reach 33. The step left makes the last jump in reverse.
    std::int32_t value = 19;
    EXPECT_TRUE(OptionValueChangeVoiceChara(value, 1, 0, 34));
    EXPECT_EQ(value, 21);
    EXPECT_TRUE(OptionValueChangeVoiceChara(value, 1, 0, 34));
    EXPECT_EQ(value, 25);
    EXPECT_TRUE(OptionValueChangeVoiceChara(value, 1, 0, 34));
    EXPECT_EQ(value, 33);
    EXPECT_TRUE(OptionValueChangeVoiceChara(value, -1, 0, 34));
    EXPECT_EQ(value, 25);
}

TEST_F(OptionVoiceChara, staysWhenNoOtherCharacterIsUnlocked) {
    Unlock({5});
    std::int32_t value = 5;
    // The search goes round the whole range without finding another character, so it reports no
    // change and leaves the value alone.
    EXPECT_FALSE(OptionValueChangeVoiceChara(value, 1, 0, 34));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(OptionValueChangeVoiceChara(value, -1, 0, 34));
    EXPECT_EQ(value, 5);
}

TEST(OptionPanel, tabStepsSkipDisabledTabsAndWrap) {
    OptionPanelQvx panel;
    panel.Init();
    EXPECT_EQ(panel.GetTab(), 1);
    // Tabs 0 and 6 are disabled from Init on, which leaves 1 to 5 as the tabs a step can land on.
    EXPECT_FALSE(panel.IsTabEnable(0));
    EXPECT_FALSE(panel.IsTabEnable(6));
    panel.SetTab(5);
    EXPECT_TRUE(panel.MoveTab(1)); // over 6 and 0
    EXPECT_EQ(panel.GetTab(), 1);
    EXPECT_TRUE(panel.MoveTab(-1)); // over 0 and 6
    EXPECT_EQ(panel.GetTab(), 5);
    panel.SetTab(2);
    panel.SetTabEnable(3, false);
    EXPECT_TRUE(panel.MoveTab(1));
    EXPECT_EQ(panel.GetTab(), 4);
    // A step of zero is no move, even on an enabled tab.
    EXPECT_FALSE(panel.MoveTab(0));
    EXPECT_EQ(panel.GetTab(), 4);
}

TEST(OptionPage, withOneEnabledRowTheCursorStays) {
    OptionOperateItemQvx page;
    page.Init();
    for (std::int32_t r = 0; r < OptionOperateItemQvx::kRows; ++r) {
        // Row 2 is the only one left enabled, so a search in either direction finds no other row
        // to stop on.
        page.SetEnable(r, r == 2);
    }
    page.SetCursor(2);
    EXPECT_FALSE(page.MoveCursor(1));
    EXPECT_FALSE(page.MoveCursor(-1));
    EXPECT_EQ(page.GetCursor(), 2);
}

TEST(OptionPage, cursorWrapsOverDisabledRows) {
    OptionGraphicsItemQvx page;
    page.Init();
    page.SetEnable(1, false);
    page.SetCursor(0);
    EXPECT_TRUE(page.MoveCursor(1));
    EXPECT_EQ(page.GetCursor(), 2);
    page.SetCursor(0);
    // Row 0 wraps backwards to row 10, the last of the page's eleven.
    EXPECT_TRUE(page.MoveCursor(-1));
    EXPECT_EQ(page.GetCursor(), 10);
}

TEST(OptionPage, valuesMoveInAndOutAndChangeByTheirRows) {
    OptionSoundItemQvx page;
    page.Init();
    const std::int32_t in[5] = {100, 0, 55, 0, 0};
    page.SetValues(in, 5);
    // Row 0 goes over the top from 100 to 0 and row 1 under the bottom from 0 to 100, while row 2
    // keeps its 55.
    EXPECT_TRUE(page.ChangeValue(0, 1));
    EXPECT_TRUE(page.ChangeValue(1, -1));
    std::int32_t out[5] = {};
    page.GetValues(out, 5);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 100);
    EXPECT_EQ(out[2], 55);
    EXPECT_FALSE(page.ChangeValue(7, 1)) << "no row 7";
}

TEST(OptionGraphics, presetsMatchTheirSixValues) {
    // The match looks at entries 4 to 9, here 2, 1, 0, 0, 0, 0. Entry 10 is the preset row itself,
    // and its number does not make a match: it is still 0 when the next check returns -1.
    std::int32_t values[11] = {0, 4, 0, 1, 2, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(OptionGraphicsItemQvx::MatchPreset(values), 0);
    values[9] = 1; // the frame rate alone differs
    EXPECT_EQ(OptionGraphicsItemQvx::MatchPreset(values), -1);
    const std::int32_t best[11] = {0, 4, 0, 1, 0, 0, 1, 1, 1, 1, 2};
    EXPECT_EQ(OptionGraphicsItemQvx::MatchPreset(best), 2);
}

struct ScrollCase {
    const char* name;
    std::int32_t total, first, visible;
    float top, end;
};
// The bar's 638 units are divided by total - visible + 1. For 21 rows with 10 shown that is 12, a
// thumb of 53.17. For 200 rows it is 191 and the share is only 3.34, so the thumb is held at 10
// and the end is 638 - 10 = 628, while the top still moves by 3.34 per row.
const ScrollCase kScrollCases[] = {
    {"allShownHasNoOffsets", 10, 0, 10, 0.0f, 0.0f},
    {"theKeyPageAtItsTop", 21, 0, 10, 0.0f, 638.0f - 638.0f / 12.0f},
    {"theKeyPageAtItsBottom", 21, 11, 10, -11.0f * 638.0f / 12.0f, 638.0f - 638.0f / 12.0f},
    // A long list: the thumb keeps 10 units.
    {"aShortThumbKeepsItsMinimum", 200, 1, 10, -638.0f / 191.0f, 628.0f},
};
class OptionScrollBar : public testing::TestWithParam<ScrollCase> {};
TEST_P(OptionScrollBar, offsetsFollowTheFirstRow) {
    const ScrollCase& row = GetParam();
    OptionKeyconItemQvx page;
    page.Init();
    page.SetScrollBar(row.total, row.first, row.visible);
    EXPECT_NEAR(page.GetScrollTop(), row.top, 1e-3f);
    EXPECT_NEAR(page.GetScrollEnd(), row.end, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Rows, OptionScrollBar, testing::ValuesIn(kScrollCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OptionKeyTables, theKeyboardTableHoldsEveryKeyInOrder) {
    const auto& table = GetKeyboardKeyTable();
    ASSERT_EQ(table.size(), 144u);
    EXPECT_EQ(table.front().code, 0x01u);
    EXPECT_EQ(table.back().code, 0xEDu);
    for (std::size_t n = 1; n < table.size(); ++n) {
        // Strictly rising codes also rule out duplicates, so each code has one index.
        EXPECT_LT(table[n - 1].code, table[n].code);
        EXPECT_EQ(table[n].nameText, 1235u + n);
    }
    // Only for codes the table holds: an index of -1 would turn into a huge subscript in the cast.
    const auto assignable = [&](std::uint32_t code) { return table[static_cast<std::size_t>(FindKeyboardKeyIndex(code))].assignable; };
    EXPECT_EQ(assignable(0x3A), 0) << "Caps Lock";
    EXPECT_EQ(assignable(0x38), 0) << "left Alt";
    EXPECT_EQ(assignable(0xDB), 0) << "left Windows";
    EXPECT_EQ(assignable(0x11), 1) << "W";
    EXPECT_EQ(assignable(0x9C), 1) << "numpad Enter";
    EXPECT_EQ(FindKeyboardKeyIndex(0x59), -1) << "no such key";
}

TEST(OptionKeyTables, rowsCoverTheSlotsAndTheMouseColumn) {
    const auto& rows = GetKeyconRows();
    std::uint32_t slots = 0;
    for (const KeyconRow& row : rows) {
        slots |= 1u << row.slot;
        // The row's index comes from its address, so the loop must take rows by reference. Rows 0
        // to 7 have no mouse cell, and those from 8 on do.
        EXPECT_EQ(row.mouse, &row - rows.data() >= 8);
    }
    // The low 24 bits less bits 19, 20 and 21 leave 21 slots.
    EXPECT_EQ(slots, (1u << 24) - 1u - (7u << 19)) << "slots 19..21 have no row";
}

TEST(OptionKeyPage, scrollingKeepsTheCursorVisible) {
    OptionKeyconItemQvx page;
    page.Init();
    // Row 9 is the last of the ten rows shown at the top. Going to 10 therefore scrolls by one,
    // and wrapping to row 20 puts 20 - 9 = 11 first.
    page.SetCursor(9);
    EXPECT_TRUE(page.MoveCursor(1));
    EXPECT_EQ(page.GetCursor(), 10);
    EXPECT_EQ(page.GetFirstRow(), 1);
    EXPECT_TRUE(page.MoveCursor(-10));
    EXPECT_EQ(page.GetFirstRow(), 0);
    EXPECT_TRUE(page.MoveCursor(-1)); // wraps to the last row
    EXPECT_EQ(page.GetCursor(), 20);
    EXPECT_EQ(page.GetFirstRow(), 11);
}

TEST(OptionKeyPage, theMouseColumnTakesOnlyItsRows) {
    OptionKeyconItemQvx page;
    page.Init();
    // The columns are 0 to 2 and wrap both ways.
    EXPECT_TRUE(page.MoveColumn(-1));
    EXPECT_EQ(page.GetColumn(), 2);
    page.SetCursor(7);
    EXPECT_FALSE(page.IsMouseCellAssignable());
    page.SetCursor(8);
    EXPECT_TRUE(page.IsMouseCellAssignable());
    EXPECT_TRUE(page.MoveColumn(1));
    EXPECT_EQ(page.GetColumn(), 0);
}

} // namespace
