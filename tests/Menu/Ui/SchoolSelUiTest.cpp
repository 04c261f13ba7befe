// The school select: which schools it offers, the carousel's places through its turns, decide and
// cancel, and the cleared counts.
#include "Menu/Ui/SchoolSelUi.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

// Drives the select without ever calling its SetUp, so no layout is loaded and no animation holds
// input back: each press can act on the very next update. Unlock bits and pad state are global, so
// they are reset before and after each test.
class SchoolSelect : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::ResetPadWork();
        CGameCom::InitGameWork();
        m_select.Init();
    }
    void TearDown() override {
        Vyxlib::ResetPadWork();
        CGameCom::InitGameWork();
    }
    // Schools 0 and 1 need no bit here; with both flags false the select offers just those two.
    // Tests set the bits before opening, since the choice between pair and carousel is checked
    // right after it.
    void Unlock(bool school2, bool school3) {
        CGameCom::SetUnlock(CSchoolSelUiQVX::kSchool2Bit, school2);
        CGameCom::SetUnlock(CSchoolSelUiQVX::kSchool3Bit, school3);
    }
    // The buttons count as pressed for exactly one update and are then cleared. Passing 0 runs an
    // idle update.
    void Press(std::uint32_t buttons) {
        Vyxlib::SetPadPressed(buttons);
        m_select.Update(1.0f);
        Vyxlib::SetPadPressed(0);
    }
    // The extra idle update lets the opening finish, so the first real press is not lost to it.
    void OpenAndSettle() {
        m_select.Open();
        Press(0);
    }
    // Lists the schools in place order. Indexes 2 and 3 are the middle pair, the ones a selection
    // of 0 or 1 refers to.
    std::vector<std::int32_t> PlaceSchools() const {
        std::vector<std::int32_t> schools;
        for (std::int32_t p = 0; p < CSchoolSelUiQVX::kPlaceCount; ++p) {
            schools.push_back(m_select.GetPlace(p).school);
        }
        return schools;
    }
    // Every place holds its own slot of its school, and only those slots are in use.
    void ExpectSlotsMatchPlaces() const {
        std::set<std::int32_t> used;
        for (std::int32_t p = 0; p < CSchoolSelUiQVX::kPlaceCount; ++p) {
            const CSchoolSelUiQVX::Place& place = m_select.GetPlace(p);
            // Stops the helper before a negative slot is used as an index in the next line.
            ASSERT_GE(place.slot, 0);
            EXPECT_EQ(m_select.GetSlot(place.slot).school, place.school) << p;
            used.insert(place.slot);
        }
        // A school can stand at two places at once, as school 2 does in {2, 3, 0, 1, 2, 3}. Six
        // distinct slots prove that the two copies do not share one.
        EXPECT_EQ(used.size(), 6u);
        for (std::int32_t k = 0; k < CSchoolSelUiQVX::kSlotCount; ++k) {
            // Checks the other direction too: a slot left marked in use after its place moved on
            // would fail here.
            EXPECT_EQ(m_select.GetSlot(k).inUse != 0, used.count(k) == 1) << k;
        }
    }
    CSchoolSelUiQVX m_select;
};

// Nothing is selected at first, so the first left picks panel 0. Repeating a direction at the edge
// changes nothing, because the pair has no turn to make.
TEST_F(SchoolSelect, twoSchoolsStandSideBySideAndLeftOnTheLeftDoesNothing) {
    Unlock(false, false);
    OpenAndSettle();
    EXPECT_FALSE(m_select.IsCarousel());
    EXPECT_EQ(m_select.GetAvailableCount(), 2);
    EXPECT_EQ(m_select.GetSelection(), -1);
    Press(Vyxlib::kPadLeft);
    EXPECT_EQ(m_select.GetSelection(), 0);
    Press(Vyxlib::kPadLeft);
    EXPECT_EQ(m_select.GetSelection(), 0);
    Press(Vyxlib::kPadRight);
    Press(Vyxlib::kPadRight);
    EXPECT_EQ(m_select.GetSelection(), 1);
    Press(Vyxlib::kPadCross);
    EXPECT_TRUE(m_select.IsDecided());
    EXPECT_EQ(m_select.GetChosenSchool(), 1);
}

// Three schools fill six places, so the cycle 0, 1, 3 appears twice, shifted so that 0 and 1 stand
// in the middle.
TEST_F(SchoolSelect, withSchoolThreeButNotTwoTheCarouselCyclesZeroOneThree) {
    Unlock(false, true);
    OpenAndSettle();
    EXPECT_TRUE(m_select.IsCarousel());
    EXPECT_EQ(PlaceSchools(), (std::vector<std::int32_t>{1, 3, 0, 1, 3, 0}));
    ExpectSlotsMatchPlaces();
}

struct TurnCase {
    const char* name;
    std::vector<std::uint32_t> presses;
    std::vector<std::int32_t> places;
    std::int32_t chosen; // after A; -1 when refused
};
// The first press only selects a side; pressing that side again turns. From {2, 3, 0, 1, 2, 3},
// right twice selects place 3 and then shifts the schools by one, which puts school 2 there. Five
// rights are one selection and four turns, a full round back to school 1.
const TurnCase kTurnCases[] = {
    {"rightRightTurnsForwardToSchoolTwo", {Vyxlib::kPadRight, Vyxlib::kPadRight}, {3, 0, 1, 2, 3, 0}, 2},
    {"leftLeftTurnsBackwardToSchoolThree", {Vyxlib::kPadLeft, Vyxlib::kPadLeft}, {1, 2, 3, 0, 1, 2}, 3},
    {"rightThenLeftSelectsWithoutTurning", {Vyxlib::kPadRight, Vyxlib::kPadLeft}, {2, 3, 0, 1, 2, 3}, 0},
    {"fourForwardTurnsComeRound",
     {Vyxlib::kPadRight, Vyxlib::kPadRight, Vyxlib::kPadRight, Vyxlib::kPadRight, Vyxlib::kPadRight},
     {2, 3, 0, 1, 2, 3},
     1},
    {"decideWithoutSelectionIsRefused", {}, {2, 3, 0, 1, 2, 3}, -1},
};
class SchoolCarousel : public SchoolSelect, public testing::WithParamInterface<TurnCase> {};

TEST_P(SchoolCarousel, placesFollowTheTurnsAndTheMiddlePairIsTheChoice) {
    Unlock(true, true);
    OpenAndSettle();
    for (const std::uint32_t press : GetParam().presses) {
        Press(press);
    }
    EXPECT_EQ(PlaceSchools(), GetParam().places);
    ExpectSlotsMatchPlaces();
    Press(Vyxlib::kPadCross);
    EXPECT_EQ(m_select.IsDecided(), GetParam().chosen >= 0);
    if (GetParam().chosen >= 0) {
        EXPECT_EQ(m_select.GetChosenSchool(), GetParam().chosen);
    } else {
        // A refused decision must leave the select open, not close it without a choice.
        EXPECT_TRUE(m_select.IsActive());
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, SchoolCarousel, testing::ValuesIn(kTurnCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SchoolSelect, theCurrentSchoolIsRefusedOnlyWhenTheOwnerSaysSo) {
    Unlock(false, false);
    GetGameWork().school = 1;
    m_select.SetRefuseCurrent(true);
    OpenAndSettle();
    Press(Vyxlib::kPadRight);
    Press(Vyxlib::kPadCross);
    EXPECT_FALSE(m_select.IsDecided());
    EXPECT_TRUE(m_select.IsActive());
    // The flag is changed while the select is open, and the same selection is then accepted, so it
    // must take effect without reopening.
    m_select.SetRefuseCurrent(false);
    Press(Vyxlib::kPadCross);
    EXPECT_TRUE(m_select.IsDecided());
    EXPECT_EQ(m_select.GetChosenSchool(), 1);
}

// The cancel press only starts the closing; the idle update after it is what ends it.
TEST_F(SchoolSelect, cancelClosesWithoutADecision) {
    OpenAndSettle();
    Press(Vyxlib::kPadCircle);
    EXPECT_FALSE(m_select.IsDecided());
    Press(0); // no voice plays here: the closing ends at once
    EXPECT_FALSE(m_select.IsActive());
}

// A cleared bit is 10874 + mission + 131 * difficulty. Mission 5 is set at difficulties 0 and 2
// but counts once, so with mission 0 school 0 has 2. Mission 111 belongs to school 2, and school 4
// does not exist, so its range is empty.
TEST_F(SchoolSelect, clearedCountsTakeAnyDifficultyOncePerMission) {
    CGameCom::SetUnlock(10874 + 0 + 131 * 1, true);
    CGameCom::SetUnlock(10874 + 5, true);
    CGameCom::SetUnlock(10874 + 5 + 131 * 2, true);
    CGameCom::SetUnlock(10874 + 111 + 131 * 2, true);
    CGameCom::SetUnlock(10874 + 110, true); // a mission between the ranges counts for none
    EXPECT_EQ(CountClearedMissions(0), 2);
    EXPECT_EQ(CountClearedMissions(1), 0);
    EXPECT_EQ(CountClearedMissions(2), 1);
    EXPECT_EQ(CountClearedMissions(3), 0);
    EXPECT_EQ(GetSchoolMissions(0).count, 41);
    EXPECT_EQ(GetSchoolMissions(1).first, 41);
    EXPECT_EQ(GetSchoolMissions(3).count, 10);
    EXPECT_EQ(GetSchoolMissions(4).count, 0);
    Unlock(true, true);
    OpenAndSettle();
    EXPECT_EQ(m_select.GetSchoolRecord(0).cleared, 2);
    EXPECT_EQ(m_select.GetSchoolRecord(0).missions, 41);
    EXPECT_EQ(m_select.GetSchoolRecord(2).missions, 10);
    EXPECT_EQ(m_select.GetSchoolRecord(3).cleared, 0);
}

struct ProgressCase {
    const char* name;
    const char* format;
    // Capacity handed to the formatter, terminator included: 12 leaves room for the 11 characters
    // of "cleared 0 o". It must not exceed the 64 bytes of the test's buffer.
    std::size_t size;
    const char* expected;
};
// Only %d takes a number, in order, and %% becomes one percent sign. In "%s %n %d %x" the %d is
// the third conversion yet still gets the first number, 0.
const ProgressCase kProgressCases[] = {
    {"noClearedMissionShowsNoneOfTheTotal", "%d / %d", 64, "0 / 41"},
    {"percentSignsPairUp", "%d%% of %d", 64, "0% of 41"},
    {"otherConversionsStayAsText", "%s %n %d %x", 64, "%s %n 0 %x"},
    {"aThirdNumberIsLeftAsText", "%d %d %d", 64, "0 41 %d"},
    {"aLoneTrailingPercentIsKept", "%d %", 64, "0 %"},
    {"noFormatGivesAnEmptyLine", nullptr, 64, ""},
    {"aShortBufferCutsTheLine", "cleared %d of %d", 12, "cleared 0 o"},
    {"aNumberIsCutAtTheEnd", "%d%d", 3, "04"},
};
class SchoolProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(SchoolProgress, theTwoNumbersFillTheTextAndNothingElseIsFormatted) {
    char out[64];
    // Filling the buffer first means the null-format row passes only if the formatter itself
    // writes the terminator.
    std::memset(out, 'x', sizeof(out));
    FormatSchoolProgress(out, GetParam().size, GetParam().format, 0, 41);
    EXPECT_STREQ(out, GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, SchoolProgress, testing::ValuesIn(kProgressCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
