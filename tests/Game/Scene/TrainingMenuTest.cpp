// The training option menu driven by pad words: backing out on the release of A, rows that wrap, values
// that toggle and step, and the summons it runs at the player's position.
#include "Game/Scene/TrainingMenu.h"
#include "Game/Scene/TrainingSwitch.h"
#include "Source_Dx11/Io/PadWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeSummons : public ITrainingSummons {
public:
    std::int32_t GetKindCount() const override { return 4; }
    bool HasKindData(std::int32_t kind) const override { return kind != 2; }
    // Kind 0 has its own limit of 3, which makes the count wrap early enough to test.
    std::int32_t GetKindMax(std::int32_t kind) const override { return kind == 0 ? 3 : 5; }
    const char* GetKindName(std::int32_t) const override { return "zako"; }
    bool GetPlayerPosition(Vector4* out) const override {
        *out = {1.0f, 2.0f, 3.0f, 1.0f};
        return true;
    }
    void RemoveEnemies() override { calls.push_back("remove"); }
    void StartLoading() override { calls.push_back("start"); }
    void EndLoading() override { calls.push_back("end"); }
    void RequestKind(std::int32_t) override { calls.push_back("request"); }
    bool IsKindLoaded() const override { return loaded; }
    bool AppearOne(std::int32_t, const Vector4& position, std::int32_t) override {
        // The first placement is refused and arms the flag, and later ones succeed. Two enemies
        // therefore take three calls, and a menu that did not retry would place only one.
        if (!placeNext) {
            placeNext = true;
            return false;
        }
        appeared.push_back(position);
        return true;
    }
    std::vector<std::string> calls;
    std::vector<Vector4> appeared;
    bool loaded = false;
    bool placeNext = false;
};

// The switches are global, so they are cleared before and after each test to keep one test's
// settings out of the next.
class TrainingMenuTest : public testing::Test {
protected:
    TrainingMenuTest() {
        training::ClearSwitches();
        m_menu.Open();
    }
    ~TrainingMenuTest() override { training::ClearSwitches(); }
    // Input takes three words: the buttons that are down, the repeating directions and the decide
    // button. Each helper fills only the one it needs.
    void Press(std::uint32_t repeat) { m_menu.Input(0, repeat, 0); }
    void Decide() { m_menu.Input(0, 0, TrainingMenu::kButtonDecide); }
    void ReleaseA() {
        // Going back happens on release, so it takes two frames: one with the button down and one
        // without it.
        m_menu.Input(TrainingMenu::kButtonBack, 0, 0);
        m_menu.Input(0, 0, 0);
    }

    // Declared before the menu, which is built with its address, so it is constructed first and
    // destroyed last.
    FakeSummons m_summons;
    TrainingMenu m_menu{&m_summons};
};

TEST_F(TrainingMenuTest, rowsWrapOverSixOptionsAndThreeSummonRows) {
    Press(Vyxlib::kPadUp);
    EXPECT_EQ(m_menu.GetRow(), 5);
    Press(Vyxlib::kPadDown);
    EXPECT_EQ(m_menu.GetRow(), 0);
    Decide();
    ASSERT_EQ(m_menu.GetPage(), TrainingMenu::kPageSummon);
    Press(Vyxlib::kPadUp);
    EXPECT_EQ(m_menu.GetRow(), 2);
    Press(Vyxlib::kPadDown);
    EXPECT_EQ(m_menu.GetRow(), 0);
}

// The first release returns from the summon page to row 0 of the options, and the second closes
// the menu. Between the two, holding the button must change nothing.
TEST_F(TrainingMenuTest, releasingABacksOutOnePageThenCloses) {
    Decide();
    Press(Vyxlib::kPadDown);
    ReleaseA();
    EXPECT_TRUE(m_menu.IsOpen());
    EXPECT_EQ(m_menu.GetPage(), TrainingMenu::kPageOptions);
    EXPECT_EQ(m_menu.GetRow(), 0);
    m_menu.Input(TrainingMenu::kButtonBack, 0, 0);
    EXPECT_TRUE(m_menu.IsOpen()) << "holding A does nothing";
    m_menu.Input(0, 0, 0);
    EXPECT_FALSE(m_menu.IsOpen());
}

TEST_F(TrainingMenuTest, optionRowsToggleTheirSwitchesAndStepTheTransformation) {
    Press(Vyxlib::kPadDown);
    Press(Vyxlib::kPadRight);
    EXPECT_TRUE(training::IsSwitch(kTrainingEnemyStopped));
    Press(Vyxlib::kPadLeft);
    EXPECT_FALSE(training::IsSwitch(kTrainingEnemyStopped));
    Press(Vyxlib::kPadDown);
    Press(Vyxlib::kPadRight);
    EXPECT_TRUE(training::IsSwitch(kTrainingEnemyHeal));
    // Two steps down go from row 2 past row 3 to the transformation on row 4. It has three states,
    // so left from 0 gives 2 and right from 2 gives 0.
    Press(Vyxlib::kPadDown);
    Press(Vyxlib::kPadDown);
    Press(Vyxlib::kPadLeft);
    EXPECT_EQ(m_menu.GetTransform(), 2) << "wraps back from the first state";
    Press(Vyxlib::kPadRight);
    EXPECT_EQ(m_menu.GetTransform(), 0);
    Press(Vyxlib::kPadDown);
    Decide();
    EXPECT_TRUE(m_menu.IsRestartRequested());
}

// On the summon page row 0 picks the kind, row 1 the strength and row 2 the count.
TEST_F(TrainingMenuTest, aNewKindResetsTheCountAndAKindWithoutDataIsPassedOver) {
    Decide();
    Press(Vyxlib::kPadDown);
    Press(Vyxlib::kPadDown);
    Press(Vyxlib::kPadRight);
    Press(Vyxlib::kPadRight);
    EXPECT_EQ(m_menu.GetCount(), 3);
    Press(Vyxlib::kPadRight);
    EXPECT_EQ(m_menu.GetCount(), 1) << "wraps over 1..3 for kind 0";
    // Raises the count to 2 first, so the return to 1 after the change of kind can be seen.
    Press(Vyxlib::kPadRight);
    Press(Vyxlib::kPadDown);
    Press(Vyxlib::kPadLeft);
    EXPECT_EQ(m_menu.GetKind(), 3) << "kind 0 wraps to the last";
    EXPECT_EQ(m_menu.GetCount(), 1);
    // Left from kind 3 would reach kind 2, which has no data. The selection stays at 3 and does
    // not move on to kind 1.
    Press(Vyxlib::kPadLeft);
    EXPECT_EQ(m_menu.GetKind(), 3) << "kind 2 has no data";
    Press(Vyxlib::kPadDown);
    Press(Vyxlib::kPadLeft);
    EXPECT_EQ(m_menu.GetStrength(), 2);
}

TEST_F(TrainingMenuTest, aSummonRemovesLoadsAndPlacesEachEnemyAtThePlayer) {
    Decide();
    Press(Vyxlib::kPadUp);
    Press(Vyxlib::kPadRight); // count 2
    Decide();
    ASSERT_TRUE(m_menu.IsSummonRequested());
    // Four updates are more than the steps before loading need, so the state shows that the menu
    // is held by the missing data.
    for (int i = 0; i < 4; ++i) {
        m_menu.UpdateSummon();
    }
    EXPECT_EQ(m_menu.GetSummonState(), 2) << "waits for the kind's data";
    m_summons.loaded = true;
    // Ten updates leave room for the rest of the loading, the refused placement and the two that
    // succeed.
    for (int i = 0; i < 10; ++i) {
        m_menu.UpdateSummon();
    }
    EXPECT_FALSE(m_menu.IsSummonRequested());
    EXPECT_EQ(m_menu.GetSummonState(), -1);
    ASSERT_EQ(m_summons.appeared.size(), 2u);
    EXPECT_FLOAT_EQ(m_summons.appeared[0].x, 1.0f);
    // The old enemies are removed before loading starts, and the kind is requested only after that
    // start.
    EXPECT_EQ(m_summons.calls.front(), "remove");
    EXPECT_EQ(m_summons.calls[1], "start");
    EXPECT_EQ(m_summons.calls[2], "request");
}

TEST_F(TrainingMenuTest, drawPrintsTheCurrentPagesRows) {
    std::vector<std::string> rows;
    // The callback drops the row number and keeps the texts in the order they are printed, so an
    // index in rows is the print order.
    m_menu.Draw([&](std::int32_t, const char* text) { rows.emplace_back(text); });
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], "敵の行動を停止 OFF");
    EXPECT_EQ(rows[4], "転身状態 転身前");
    Decide();
    rows.clear();
    m_menu.Draw([&](std::int32_t, const char* text) { rows.emplace_back(text); });
    ASSERT_EQ(rows.size(), 3u);
    // The count is printed with two digits, so a count of 1 reads 01.
    EXPECT_EQ(rows[0], "zako：01体");
}

} // namespace
