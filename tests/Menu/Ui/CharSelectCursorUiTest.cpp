// The character select's level panel: the level logo's digits, the units of stock a level-up needs
// and the hint that follows from them.
#include "Menu/Ui/CharSelectCursorUi.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"

#include <gtest/gtest.h>

namespace {

class LevelPanel : public testing::Test {
protected:
    void SetUp() override {
        CGameCom::InitGameWork();
        m_panel.Init();
    }
    void TearDown() override {
        m_panel.Exit();
        CGameCom::InitGameWork();
    }
    CCharSelectCursorUiQVX m_panel;
};

TEST_F(LevelPanel, theLogoShowsTheLevelOneHigherWithoutALeadingZero) {
    struct Row {
        std::int32_t level, tens, units;
    };
    for (const Row& row : {Row{8, -1, 9}, Row{9, 1, 0}, Row{0, -1, 1}, Row{49, 5, 0}}) {
        m_panel.SetCharacter(0, row.level);
        EXPECT_EQ(m_panel.GetTensShown(), row.tens) << row.level;
        EXPECT_EQ(m_panel.GetUnitsShown(), row.units) << row.level;
    }
    m_panel.HideLevelDigits();
    EXPECT_EQ(m_panel.GetUnitsShown(), -1);
}

TEST_F(LevelPanel, theTopLevelOffersNoLevelUp) {
    CGameCom::SetCollectCount(5);
    m_panel.SetCharacter(0, 49);
    EXPECT_TRUE(m_panel.IsMaxLevel());
    EXPECT_FALSE(m_panel.CanLevelUp());
    EXPECT_EQ(m_panel.GetHintTextId(), CCharSelectCursorUiQVX::kTextMaxLevel);
    // A level past the table (a hostile save) is the top level too; a character past the table reads
    // no row and offers nothing.
    m_panel.SetCharacter(0, 200);
    EXPECT_TRUE(m_panel.IsMaxLevel());
    m_panel.SetCharacter(500, 3);
    EXPECT_FALSE(m_panel.CanLevelUp());
    EXPECT_EQ(m_panel.GetHintTextId(), CCharSelectCursorUiQVX::kTextNoLevelUp);
}

TEST_F(LevelPanel, anEmptyStockNeverOffersALevelUp) {
    CGameCom::SetCollectCount(0);
    m_panel.SetCharacter(0, 3);
    EXPECT_FALSE(m_panel.CanLevelUp());
    EXPECT_EQ(m_panel.GetHintTextId(), CCharSelectCursorUiQVX::kTextNoLevelUp);
}

TEST_F(LevelPanel, theUnitsNeededAreTheFewestThatReachTheLevelEnd) {
    struct Row {
        std::uint32_t experience, levelEnd, stock;
        std::int32_t units;
    };
    const Row rows[] = {
        {12000, 40000, 3, 3}, // 12,000 + 30,000 reaches 40,000
        {12000, 45000, 3, 0}, // 42,000 does not
        {12000, 45000, 0, 0}, // no stock
        {39999, 40000, 3, 1},
        {40000, 40000, 3, 1}, // already there: one unit still
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CCharSelectCursorUiQVX::UnitsToLevelUp(row.experience, row.levelEnd, row.stock), row.units)
            << row.experience << " to " << row.levelEnd << " with " << row.stock;
    }
}

// A purchase adds 10,000 a unit and stops at 99,999,999 however many levels it spans.
TEST(LevelPurchase, theExperienceBoughtStopsAtTheCap) {
    struct Row {
        std::uint32_t experience, units, after;
    };
    const Row rows[] = {
        {12000, 3, 42000},
        {99990000, 1, 99999999},
        {99999999, 3, 99999999},
        {4000000000u, 5, 99999999}, // a hostile save past the cap
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CCharSelectCursorUiQVX::PurchasedExperience(row.experience, row.units), row.after)
            << row.experience << " + " << row.units;
    }
}

} // namespace
