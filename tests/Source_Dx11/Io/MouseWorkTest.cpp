/*
 * Checks how raw mouse movement, wheel and buttons become button states, clicks, drags, pad bits,
 * a right stick and cursor positions. A test sets the mouse state, which stays as set until it is
 * changed, and runs Frame to advance the button counters and timers by one update. In menus the
 * wheel and right button act as pad buttons. SetGameplayInputMode(true) switches to the mouse
 * bindings and lets movement turn the right stick. Cursor tests use SetLiveCursor, whose position
 * is taken over by the next Frame.
 */
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "tests/Source_Dx11/Io/InputFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

using namespace platform::input;

class MouseFrames : public test::InputFixture {
protected:
    // One update with the left button as given; returns the left button's state after it.
    int Left(bool down, int x = 0, int y = 0) {
        // A button byte has its high bit set while the button is down, as in DirectInput. The
        // arguments after x and y are the wheel, then the left button, then the right.
        SetMouse(x, y, 0, down ? 0x80 : 0);
        Frame();
        return GetMouseButtonState(kMouseLeft);
    }
    void Right(bool down) {
        SetMouse(0, 0, 0, 0, down ? 0x80 : 0);
        Frame();
    }
};

TEST_F(MouseFrames, aShortPressIsPressedThenHeldThenReleasedAndClicks) {
    std::vector<int> states;
    for (int frame = 0; frame < 10; ++frame) {
        states.push_back(Left(true));
        if (frame == 0) {
            EXPECT_TRUE(IsMouseJustPressed(kMouseLeft));
        }
    }
    // A held button reads as pressed for its first four updates and as held from the fifth on, so
    // "pressed" is not a one-frame edge. IsMouseJustPressed is the query that gives the edge.
    EXPECT_EQ(states, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    // Ten updates with the button down are longer than 9 but not longer than 10, so the comparison
    // is strict.
    EXPECT_TRUE(IsMouseHeldLongerThan(kMouseLeft, 9));
    EXPECT_FALSE(IsMouseHeldLongerThan(kMouseLeft, 10));
    EXPECT_EQ(Left(false), kMouseReleased);
    // A click is known only at the release and lasts for that one update.
    EXPECT_TRUE(IsMouseLeftClicked());
    EXPECT_EQ(Left(false), kMouseIdle);
    EXPECT_FALSE(IsMouseLeftClicked());
}

TEST_F(MouseFrames, aLongPressIsNoClick) {
    // The ten-frame press above still clicks and this twenty-frame press does not, so the limit
    // lies between the two.
    for (int frame = 0; frame < 20; ++frame) {
        Left(true);
    }
    EXPECT_EQ(Left(false), kMouseReleased);
    EXPECT_FALSE(IsMouseLeftClicked());
}

TEST_F(MouseFrames, aDoubleClickGivesTwoPressesAndTwoClicks) {
    int clicks = 0;
    int presses = 0;
    for (int round = 0; round < 2; ++round) {
        for (int frame = 0; frame < 3; ++frame) {
            Left(true);
            presses += IsMouseJustPressed(kMouseLeft) ? 1 : 0;
            // Clicks are counted while the button is down as well, so a click reported early or
            // twice would push the total above 2.
            clicks += IsMouseLeftClicked() ? 1 : 0;
        }
        Left(false);
        clicks += IsMouseLeftClicked() ? 1 : 0;
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MouseFrames, aDragHasADirectionAndEndsWithoutAClick) {
    // Five frames take the button past its four pressed updates into the held state before the
    // movement starts.
    for (int frame = 0; frame < 5; ++frame) {
        Left(true);
    }
    Left(true, -12, 9);
    EXPECT_EQ(GetMouseDragDirection(kMouseLeft), kDragDownLeft);
    // The diagonal (-12, 9) splits into 12 to the left and 9 down, as y grows downwards. A
    // direction opposite to the movement reads as 0, not as a negative number.
    EXPECT_EQ(GetMouseDragMagnitude(kMouseLeft, kDragLeft), 12);
    EXPECT_EQ(GetMouseDragMagnitude(kMouseLeft, kDragDown), 9);
    EXPECT_EQ(GetMouseDragMagnitude(kMouseLeft, kDragUp), 0);
    Left(true, 3, -5); // inside the threshold: no direction, still a drag
    EXPECT_EQ(GetMouseDragDirection(kMouseLeft), kDragNone);
    EXPECT_EQ(Left(false), kMouseReleased);
    EXPECT_EQ(GetMouseDragDirection(kMouseLeft), kDragEnded);
    // The button was down for seven frames, short enough for a click by its length alone. The drag
    // is what rules the click out.
    EXPECT_FALSE(IsMouseLeftClicked());
    Left(false);
    EXPECT_EQ(GetMouseDragDirection(kMouseLeft), kDragNone);
}

TEST_F(MouseFrames, freeMovementHasADirectionWhateverTheButtons) {
    SetMouse(0, -30);
    Frame();
    EXPECT_EQ(GetMouseMoveDirection(), kDragUp);
    EXPECT_EQ(GetMouseMoveMagnitude(kDragUp), 30);
    SetMouse(8, 8);
    Frame();
    EXPECT_EQ(GetMouseMoveDirection(), kDragDownRight);
    EXPECT_TRUE(IsMouseMovingX());
}

TEST_F(MouseFrames, titleBarClicksAreSuppressedForThreeFrames) {
    OnNonClientMouseMessage(kNcLeftDown);
    std::vector<int> states;
    for (int frame = 0; frame < 4; ++frame) {
        // The state is read before this pass's update. The three zeros are thus the read before
        // any update and those after the first and second, and the press shows after the third.
        states.push_back(GetMouseButtonState(kMouseLeft));
        Left(true);
    }
    states.push_back(GetMouseButtonState(kMouseLeft));
    EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 1, 1}));
}

TEST_F(MouseFrames, titleBarSuppressionKeepsGameplayButtonsOut) {
    SetGameplayInputMode(true);
    OnNonClientMouseMessage(kNcRightDown);
    SetMouse(0, 0, 0, 0, 0x80);
    std::vector<std::uint32_t> held;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        // Here the word is read after the update, and it is still zero after the third. The bound
        // bit is worked out within the update, so it arrives with the fourth.
        held.push_back(GetPadHeld());
    }
    EXPECT_EQ(held, (std::vector<std::uint32_t>{0, 0, 0, kPadTriangle}));
}

TEST_F(MouseFrames, inMenusTheWheelMovesLikeTheDpadAndARightClickCancels) {
    // One wheel notch is 120. Up and down are different bits, so reversing the wheel gives a new
    // press without an idle frame in between.
    SetMouse(0, 0, 120);
    Frame();
    EXPECT_EQ(GetPadPressed(), kPadUp);
    SetMouse(0, 0, -120);
    Frame();
    EXPECT_EQ(GetPadPressed(), kPadDown);
    SetMouse(0, 0, 0);
    Right(true);
    // The cancel comes with the release, not with the press, and is gone again one update later.
    Right(false);
    EXPECT_EQ(GetPadPressed(), kPadCircle);
    Right(false);
    EXPECT_EQ(GetPadHeld(), 0u);
}

TEST_F(MouseFrames, gameplayButtonsGiveTheirBindings) {
    SetGameplayInputMode(true);
    // Left and a third button are down together and their two bindings are ORed. The state stays
    // set, so the next Frame reads the same buttons through the changed bindings.
    SetMouse(0, 0, 0, 0x80, 0, 0x80);
    Frame();
    EXPECT_EQ(GetPadHeld(), kPadR2 | kPadSquare);
    SetMouseBinding(0, kBindCross);
    // Button entries run from 0 to 15, so 16 is the first value that gives no bit. The third
    // button, still down, then adds nothing to cross.
    SetMouseBinding(2, 16); // a stick entry binds nothing
    Frame();
    EXPECT_EQ(GetPadHeld(), kPadCross);
    // An index past the last binding returns -1 instead of reading beyond the table.
    EXPECT_EQ(GetMouseBinding(4), -1);
    ResetMouseBindings();
    EXPECT_EQ(GetMouseBinding(3), kBindL1);
}

TEST_F(MouseFrames, gameplayWheelGivesItsBitFromAFullNotchOrWhileItIsHeld) {
    SetGameplayInputMode(true);
    SetMouse(0, 0, 120);
    Frame();
    EXPECT_EQ(GetPadHeld(), 0u); // history was empty
    SetMouse(0, 0, 240);
    Frame();
    EXPECT_EQ(GetPadHeld(), kPadL1);
    SetMouse(0, 0, 0);
    // The wheel last moved on the second update. Updates three to seven still find that movement
    // among their last five, and the eighth no longer does.
    Frame(5);
    EXPECT_EQ(GetPadHeld(), kPadL1); // held alone and the wheel moved in the last five frames
    Frame();
    EXPECT_EQ(GetPadHeld(), 0u);
}

TEST_F(MouseFrames, disablingThePointerSilencesEveryQueryForItsFrames) {
    DisablePointerFor(30);
    int quiet = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SetMouse(20, 0, 120, (frame % 2) != 0 ? 0x80 : 0);
        // The queries run before this pass's Frame, so pass 0 sees the full 30 and pass 30 is the
        // first with the timer at zero. Constant movement and wheel make sure that later passes
        // are not quiet by chance, which leaves exactly 30.
        quiet += GetMouseButtonState(kMouseLeft) == 0 && GetMouseMoveDirection() == 0 &&
                         GetMouseWheel() == 0 && !WheelActiveInLast(30) && !IsMouseMovingX()
                     ? 1
                     : 0;
        Frame();
    }
    EXPECT_EQ(quiet, 30);
    EXPECT_FALSE(IsPointerDisabled());
    EXPECT_EQ(GetPointerDisableTimer(), 0);
    // A negative duration must not leave the pointer disabled.
    DisablePointerFor(-5);
    EXPECT_FALSE(IsPointerDisabled());
}

TEST_F(MouseFrames, aFailedReadReacquiresAndResetsTheButtons) {
    Left(true);
    ASSERT_EQ(GetMouseButtonState(kMouseLeft), kMousePressed);
    // One failed read is queued while the button stays down, so the idle state comes from the
    // failure and not from a release. The next read succeeds and counts as a fresh press.
    m_source.QueueReadResults(Device::kMouse, {ReadResult::kNotAcquired});
    Frame();
    EXPECT_EQ(GetMouseButtonState(kMouseLeft), kMouseIdle);
    EXPECT_EQ(Left(true), kMousePressed);
}

TEST_F(MouseFrames, activationThatIsNotAPlainAcquireStartsTheButtonsAfresh) {
    for (int frame = 0; frame < 6; ++frame) {
        Left(true);
    }
    ASSERT_EQ(GetMouseButtonState(kMouseLeft), kMouseHeld);
    OnMouseActivate(1); // the mouse is still acquired
    EXPECT_EQ(Left(true), kMousePressed);
    EXPECT_TRUE(IsMouseJustPressed(kMouseLeft));

    // With the mouse released, activation is an ordinary acquire, and the press already running
    // goes on instead of starting again.
    m_source.Release(Device::kMouse);
    OnMouseActivate(2); // a plain acquire keeps the buttons
    Left(true);
    EXPECT_FALSE(IsMouseJustPressed(kMouseLeft));
    OnMouseActivate(0); // deactivation does nothing
    Left(true);
    EXPECT_FALSE(IsMouseJustPressed(kMouseLeft));
}

TEST_F(MouseFrames, theCursorIsTakenOncePerUpdateAndMappedToTheVirtualScreen) {
    SetLiveCursor(640, 360);
    EXPECT_TRUE(IsMouseActive());
    EXPECT_TRUE(HasCursorMoved());
    Frame();
    EXPECT_FALSE(HasCursorMoved());
    EXPECT_FALSE(IsMouseActive());
    EXPECT_EQ(GetMouseCursorX(), 640);
    const MouseDrawArea area{1280, 720, 0, 0};
    // The area is scaled to 1920 by 1080: 640 * 1920 / 1280 = 960 and 360 * 1080 / 720 = 540.
    EXPECT_FLOAT_EQ(GetMouseVirtualX(area), 960.0f);
    EXPECT_FLOAT_EQ(GetMouseVirtualY(area), 540.0f);
    SetLiveCursor(600, 360);
    // No Frame has run since the cursor moved, so the position taken is still 640. The difference
    // is taken minus live, 40 * 1.5 = 60, which makes a move to the left positive.
    EXPECT_FLOAT_EQ(GetMouseVirtualMoveX(area), 60.0f);
    const MouseDrawArea boxed{1280, 720, 40, 0};
    // The border counts on both sides of both widths: 1920 + 2 * 40 = 2000 and 1280 + 2 * 40 =
    // 1360, which gives about 941.2.
    EXPECT_FLOAT_EQ(GetMouseVirtualX(boxed), 640.0f * 2000.0f / 1360.0f);
}

// One window size and cursor position with the point expected on a 960 by 544 panel.
struct TouchRow {
    const char* name;
    int windowWidth, windowHeight, cursorX, cursorY;
    float x, y; // on the draw area's panel
};

class MouseTouchTest : public MouseFrames, public testing::WithParamInterface<TouchRow> {};

TEST_P(MouseTouchTest, mapsTheCursorOntoThePanelOfTheDrawArea) {
    const TouchRow& row = GetParam();
    SetLiveCursor(row.cursorX, row.cursorY);
    Frame();
    const TouchPoint point = GetMouseTouchInDrawArea(row.windowWidth, row.windowHeight);
    EXPECT_NEAR(point.x, row.x, 0.01f);
    EXPECT_NEAR(point.y, row.y, 0.01f);
}

// In 1280x800 the image is 720 high with bars of (800 - 720) / 2 = 40, so y = 40 is its top edge
// and y = 5 clamps to it. In 2560x1080 the image is 1920 wide from x = 320 to 2240, so x = 2500
// clamps to 960. The last row's ratio of 1.8 is close enough to 16:9 to go without bars.
const TouchRow kTouchRows[] = {
    {"sixteen_by_nine_centre", 1280, 720, 640, 360, 480.0f, 272.0f},
    {"letterboxed_top_of_the_image", 1280, 800, 0, 40, 0.0f, 0.0f},
    {"letterboxed_bar_clamps", 1280, 800, 1280, 5, 960.0f, 0.0f},
    {"pillarboxed_left_edge", 2560, 1080, 320, 540, 0.0f, 272.0f},
    {"pillarboxed_bar_clamps", 2560, 1080, 2500, 1080, 960.0f, 544.0f},
    {"near_sixteen_by_nine_uses_the_window", 1800, 1000, 900, 500, 480.0f, 272.0f},
};

INSTANTIATE_TEST_SUITE_P(Rows, MouseTouchTest, testing::ValuesIn(kTouchRows),
                         [](const testing::TestParamInfo<TouchRow>& row) { return row.param.name; });

TEST_F(MouseFrames, touchInTheWindowUsesTheWholeWindow) {
    SetLiveCursor(320, 600);
    Frame();
    const TouchPoint point = GetMouseTouchInWindow(1280, 800);
    // Bars are ignored here: 320 / 1280 * 960 = 240 and 600 / 800 * 544 = 408. An empty window
    // gives the origin, with no division by its size.
    EXPECT_FLOAT_EQ(point.x, 240.0f);
    EXPECT_FLOAT_EQ(point.y, 408.0f);
    const TouchPoint none = GetMouseTouchInWindow(0, 0);
    EXPECT_FLOAT_EQ(none.x, 0.0f);
}

// The mouse's movement turns the right stick by an offset from the centre that grows with its speed.
TEST_F(MouseFrames, fasterMouseMovementTurnsTheCameraFaster) {
    SetGameplayInputMode(true);
    float previous = 0.0f;
    // The speeds rise and each result must be strictly larger than the one before, so the limit of
    // 1.15 may not be reached before the last speed.
    for (const int speed : {6, 20, 60, 100, 123}) {
        SetMouse(speed, 0);
        Frame();
        const float x = CAnalogPad().GetRightX();
        EXPECT_GT(x, previous) << speed;
        previous = x;
    }
    EXPECT_FLOAT_EQ(previous, 1.15f);

    SetMouse(-6, -300);
    Frame();
    const CAnalogPad pad;
    EXPECT_LT(pad.GetRightX(), 0.0f);
    // The slowest movement that counts still turns the camera gently, while -300 on the other axis
    // stops at the limit.
    EXPECT_GT(pad.GetRightX(), -0.2f);
    EXPECT_FLOAT_EQ(pad.GetRightY(), -1.15f);
}

TEST_F(MouseFrames, mouseStickKeepsTheThresholdAndTheDeadZoneEdge) {
    SetGameplayInputMode(true);
    SetMouse(5, -5);
    Frame();
    EXPECT_EQ(GetMouseStickBytes().rightX, 128);
    EXPECT_EQ(GetMouseStickBytes().rightY, 128);
    SetMouse(6, -6);
    Frame();
    // A movement of 5 leaves the stick centred at 128. A movement of 6 jumps by 17 to 145, the
    // first byte above the dead zone, and to 111 on the other side. A smaller jump would be lost
    // when the byte is converted.
    EXPECT_EQ(GetMouseStickBytes().rightX, 145);
    EXPECT_EQ(GetMouseStickBytes().rightY, 111);
}

TEST_F(MouseFrames, mouseStickIsOffInMenusAndWhenDisabled) {
    // The movement stays at 60 throughout, so each zero below comes from the condition set just
    // before it: menu mode, the disabled flag, the enabled flag and the title bar.
    SetMouse(60, 0);
    Frame();
    EXPECT_FLOAT_EQ(CAnalogPad().GetRightX(), 0.0f);
    SetGameplayInputMode(true);
    SetMouseStickDisabled(true);
    Frame();
    EXPECT_FLOAT_EQ(CAnalogPad().GetRightX(), 0.0f);
    SetMouseStickDisabled(false);
    SetMouseStickEnabled(false);
    Frame();
    EXPECT_FLOAT_EQ(CAnalogPad().GetRightX(), 0.0f);
    SetMouseStickEnabled(true);
    OnNonClientMouseMessage(kNcMove);
    Frame();
    EXPECT_FLOAT_EQ(CAnalogPad().GetRightX(), 0.0f);
}

} // namespace
} // namespace Vyxlib
