/*
 * Checks the cursor functions against a fake system whose callbacks only append text to one shared
 * log. Tests change slots, shapes or modes, advance with StepCursor, then compare both the
 * reported state and the exact order of system calls. Calls() empties the log as it returns it, so
 * an expectation covers only what happened since the previous one. The fixture resets the cursor
 * state on both sides of a test because that state lives outside the fixture.
 */
#include "Source_Dx11/Io/Cursor.h"

#include <gtest/gtest.h>
#include <ostream>

#include <string>
#include <vector>

namespace {

// The callbacks capture nothing, so the log they write to has to live outside the fixture.
std::vector<std::string> g_calls;

// The handle must point at a live int. A record built on &m_ids[2] therefore shows up in the log
// as "2".
std::string Name(void* handle) {
    return std::to_string(*static_cast<int*>(handle));
}

class CursorOperations : public testing::Test {
protected:
    CursorOperations() {
        ResetCursorState();
        g_calls.clear();
        SetCursorSystem({[](bool show) { g_calls.push_back(show ? "show" : "hide"); },
                         [](void* handle) { g_calls.push_back("shape " + Name(handle)); },
                         [](void* handle) { g_calls.push_back("destroy " + Name(handle)); },
                         [](const CursorRect*) { g_calls.push_back("clip"); },
                         [] { g_calls.push_back("release clip"); }});
    }
    // The body runs before the members are destroyed, so the handles in m_records are still valid
    // while the state is reset. The recording callbacks are replaced last.
    ~CursorOperations() override {
        ResetCursorState();
        SetCursorSystem({});
    }
    std::vector<std::string> Calls() { return std::exchange(g_calls, {}); }

    int m_ids[5] = {0, 1, 2, 3, 4};
    // Record n carries the address of m_ids[n], which holds n, so the number in a log entry is
    // also the index of the record it came from.
    CursorRecord m_records[5] = {{&m_ids[0]}, {&m_ids[1]}, {&m_ids[2]}, {&m_ids[3]}, {&m_ids[4]}};
};

// The product of the two fields is the idle limit: 1.0 × 1200 and 2.0 × 600 both come to 1200
// units.
struct IdleRow {
    float factor;
    int framesUntilHidden;
};
void PrintTo(const IdleRow& row, std::ostream* out) {
    *out << "factor " << row.factor;
}

class CursorIdle : public CursorOperations, public testing::WithParamInterface<IdleRow> {};

TEST_P(CursorIdle, anUnusedMouseHidesTheCursorAfterTwelveHundredFrameUnits) {
    // Starting at 1 stops one step short of the limit: with factor 2 the loop makes 599 steps and
    // the 600th, below, hides the cursor.
    for (int frame = 1; frame < GetParam().framesUntilHidden; ++frame) {
        StepCursor(false, false, GetParam().factor);
    }
    EXPECT_TRUE(IsCursorShown());
    StepCursor(false, false, GetParam().factor);
    EXPECT_FALSE(IsCursorShown());
    // A further idle step must not hide the cursor again, so the log still holds a single "hide".
    StepCursor(false, false, GetParam().factor);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hide"}));
    StepCursor(true, false, GetParam().factor);
    EXPECT_TRUE(IsCursorShown());
    EXPECT_EQ(GetCursorIdleTime(), 0.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"show"}));
}

// 20 seconds at 60 and at 30 frames a second.
INSTANTIATE_TEST_SUITE_P(Rates, CursorIdle, testing::Values(IdleRow{1.0f, 1200}, IdleRow{2.0f, 600}));

// Mouse use alone does not bring the cursor back in game mode; the second argument does. The last
// step hides it again as soon as that argument is false.
TEST_F(CursorOperations, inGameModeTheCursorShowsOnlyWhileTheWindowIsInactive) {
    SetCursorGameMode(true);
    StepCursor(true, false, 1.0f);
    EXPECT_FALSE(IsCursorShown());
    StepCursor(true, true, 1.0f);
    EXPECT_TRUE(IsCursorShown());
    StepCursor(false, false, 1.0f);
    EXPECT_FALSE(IsCursorShown());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hide", "show", "hide"}));
}

TEST_F(CursorOperations, aRequestedShapeIsAppliedOnceAndLastsOnlyWhileAskedForEveryFrame) {
    SetCursorSlot(0, &m_records[0]);
    SetCursorSlot(1, &m_records[1]);
    StepCursor(true, false, 1.0f);
    StepCursor(true, false, 1.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"shape 0"}));
    // The owner set here does not survive the index request on the next line: afterwards the owner
    // reads as 0, not 9.
    SetCursorOwnerId(9);
    SetCursorIndex(1);
    EXPECT_FALSE(IsCursorOwner(9));
    EXPECT_TRUE(IsCursorOwner(0));
    // The request lasts for one step. This step uses shape 1 and puts the index back to 0, so the
    // next one, with no new request, applies shape 0.
    StepCursor(true, false, 1.0f);
    EXPECT_EQ(GetCursorIndex(), 0);
    StepCursor(true, false, 1.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"shape 1", "shape 0"}));
}

TEST_F(CursorOperations, aLockedShapeKeepsItsIndexAndRefusesNewOnes) {
    SetCursorSlot(0, &m_records[0]);
    SetCursorSlot(1, &m_records[1]);
    SetCursorSlot(2, &m_records[2]);
    SetCursorIndex(1);
    // The lock must come after the request for 1. It then blocks the request for 2 and also stops
    // the step from returning the index to 0.
    SetCursorShapeLocked(true);
    SetCursorIndex(2);
    StepCursor(true, false, 1.0f);
    EXPECT_EQ(GetCursorIndex(), 1);
    SetCursorIndex(3); // an empty slot is refused anyway
    SetCursorShapeLocked(false);
    SetCursorIndex(3);
    EXPECT_EQ(GetCursorIndex(), 1);
    // The index has not changed since shape 1 was applied, yet passing true applies it again,
    // hence the second entry.
    ApplyCursor(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"shape 1", "shape 1"}));
}

TEST_F(CursorOperations, replacingAndReleasingSlotsDestroysTheirSystemCursors) {
    SetCursorSlot(1, &m_records[1]);
    // Setting the record a slot already holds destroys nothing. Only the different record on the
    // next line destroys cursor 1.
    SetCursorSlot(1, &m_records[1]);
    SetCursorSlot(1, &m_records[2]);
    SetCursorSlot(3, &m_records[3]);
    // Slot 7 is not taken: the release below destroys 2 and 3 but not 4.
    SetCursorSlot(7, &m_records[4]);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"destroy 1"}));
    ReleaseCursors();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"destroy 2", "destroy 3", "release clip"}));
    SetCursorSlot(1, &m_records[1]);
    // Unlike ReleaseCursors, this empties the slots without a destroy call, and the step that
    // follows finds no shape to apply.
    ForgetCursors();
    EXPECT_TRUE(Calls().empty());
    StepCursor(true, false, 1.0f);
    EXPECT_TRUE(Calls().empty());
}

// The cursor starts out shown, so the first call logs nothing, and the repeated hide adds no
// second entry.
TEST_F(CursorOperations, showingAndHidingCallTheSystemOnlyOnAChange) {
    ShowSystemCursor(true);
    ShowSystemCursor(false);
    ShowSystemCursor(false);
    ShowCursorResetIdle();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hide", "show"}));
}

} // namespace
