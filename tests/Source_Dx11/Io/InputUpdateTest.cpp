/*
 * Drives the input layer with set-up keyboard, mouse and pad states and checks the pad words,
 * stick values and cursor that come out. The InputUpdate tests put a device state into m_source,
 * run Frame, then construct CPad or CAnalogPad to read what that update produced. A pad that is
 * connected or removed is taken into account by RequestPadRedetect, or by the device-change
 * message, followed by an update. The window tests send messages through WndProc and look at the
 * same results. HotPlug calls UpdateInput itself on virtual pads and pairs InitInput with
 * ExitInput.
 */
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/Cursor.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "platform/input/Dik.h"
#include "platform/input/VirtualPad.h"
#include "platform/window/WindowMessage.h"
#include "tests/Source_Dx11/Io/InputFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vyxlib {
namespace {

using namespace platform::input;

XInputState Buttons(std::uint16_t buttons, std::int16_t lx = 0) {
    XInputState state;
    state.buttons = buttons;
    state.thumbLX = lx;
    return state;
}

class InputUpdate : public test::InputFixture {
protected:
    // Only prepares user 0: the re-detection is a request, so the pad's state shows up after the
    // next Frame.
    void PlugXInput(const XInputState& state) {
        m_source.ConnectXInput(0);
        m_source.SetXInput(0, state);
        RequestPadRedetect();
    }
};

TEST_F(InputUpdate, aHeldPadButtonRepeatsOnFrames1_16_22_28) {
    PlugXInput(Buttons(kXInputA));
    std::vector<int> repeat;
    std::vector<int> pressed;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        const CPad pad;
        EXPECT_EQ(pad.m_held, kPadCross);
        if ((pad.m_repeat & kPadCross) != 0) {
            repeat.push_back(frame);
        }
        if ((pad.m_pressed & kPadCross) != 0) {
            pressed.push_back(frame);
        }
    }
    // The first repeat comes 15 frames after the press and the following ones 6 frames apart: 1, 1
    // + 15 = 16, 22, 28. The next would be 34, past the 30 frames run here.
    EXPECT_EQ(repeat, (std::vector<int>{1, 16, 22, 28}));
    EXPECT_EQ(pressed, (std::vector<int>{1}));
}

TEST_F(InputUpdate, theKeyboardWinsAnAxisOverThePadAndButtonsAreOred) {
    PlugXInput(Buttons(kXInputB, 32767));
    m_source.SetKeyDown(kDikA, true);
    m_source.SetKeyDown(kDikK, true);
    Frame();
    const CAnalogPad analog;
    // The pad pushes the stick fully right and the A key asks for left. The result is exactly -1,
    // so the two are not added up. Buttons do combine: K gives cross and the pad's B gives circle.
    EXPECT_FLOAT_EQ(analog.GetLeftX(), -1.0f);
    EXPECT_EQ(analog.GetDirHeld(0), kDirLeft);
    EXPECT_EQ(CPad().m_held, kPadCross | kPadCircle);

    m_source.SetKeyDown(kDikA, false);
    Frame();
    EXPECT_FLOAT_EQ(CAnalogPad().GetLeftX(), 1.0f);
}

TEST_F(InputUpdate, anXInputPadIsPreferredOverAnotherPad) {
    // Both pads are connected at once and report different things, so a mix would show: cross and
    // a full right stick here, triangle and a centred stick on the XInput pad.
    const std::uint64_t other = m_source.AttachJoystick(0x56781234u);
    JoystickState state;
    state.buttons[1] = 0x80; // cross on that pad
    state.x = 1000;
    m_source.SetJoystick(other, state);
    PlugXInput(Buttons(kXInputY));
    Frame();
    EXPECT_TRUE(HasXInputPad());
    EXPECT_EQ(CPad().m_held, kPadTriangle);
    EXPECT_FLOAT_EQ(CAnalogPad().GetLeftX(), 0.0f);

    // Without the XInput pad the other one is read.
    m_source.DisconnectXInput(0);
    RequestPadRedetect();
    Frame();
    EXPECT_FALSE(HasXInputPad());
    EXPECT_EQ(CPad().m_held, kPadCross);
    EXPECT_FLOAT_EQ(CAnalogPad().GetLeftX(), 1.0f);
}

TEST_F(InputUpdate, theFirstConnectedXInputUserIsRead) {
    m_source.ConnectXInput(2);
    m_source.ConnectXInput(3);
    // Users 0 and 1 are not connected, so the search has to pass over them. User 2 holds square
    // and user 3 cross, and a result of square alone means that user 3 was not merged in.
    m_source.SetXInput(2, Buttons(kXInputX));
    m_source.SetXInput(3, Buttons(kXInputA));
    RequestPadRedetect();
    Frame();
    EXPECT_EQ(CPad().m_held, kPadSquare);
}

TEST_F(InputUpdate, anXInputPadThatIsGoneGivesNothingUntilReDetection) {
    PlugXInput(Buttons(kXInputA));
    Frame();
    m_source.DisconnectXInput(0);
    Frame();
    EXPECT_EQ(CPad().m_held, 0u);
    // Availability is the result of the last detection, not of the last read. The missing pad
    // therefore still counts as available here, although it already reads as zero.
    EXPECT_TRUE(IsPadAvailable());
    RequestPadRedetect();
    Frame();
    EXPECT_FALSE(IsPadAvailable());
}

TEST_F(InputUpdate, whileBlockedEverythingReadsZeroAndAHeldButtonIsPressedAgainAfter) {
    PlugXInput(Buttons(kXInputA, 32767));
    // Three frames put the button well past its press, so a press seen after the block can't be
    // left over from the first one.
    Frame(3);
    SetInputBlocked(true);
    EXPECT_TRUE(IsPointerDisabled());
    Frame();
    const CPad blocked;
    EXPECT_EQ(blocked.m_held | blocked.m_pressed | blocked.m_repeat, 0u);
    EXPECT_FLOAT_EQ(CAnalogPad().GetLeftX(), 0.0f);
    SetInputBlocked(false);
    Frame();
    // The pad's state never changed. The blocked update left the held word at zero, so the first
    // update after it sees the button go from up to down again.
    EXPECT_EQ(CPad().m_pressed, kPadCross);
    EXPECT_FLOAT_EQ(CAnalogPad().GetLeftX(), 1.0f);
}

TEST_F(InputUpdate, theMouseTurnsTheRightStickUnlessTheKeyboardOrAnOptionSaysOtherwise) {
    SetGameplayInputMode(true);
    EXPECT_TRUE(GetGameplayInputMode());
    EXPECT_TRUE(GetCustomPadBindings());
    SetMouse(200, 0);
    Frame();
    // A fast mouse may go past the 1.0 of a fully pushed stick, up to 1.15. The movement stays set
    // for the second update, where the numpad key replaces it with -1.
    EXPECT_FLOAT_EQ(CAnalogPad().GetRightX(), 1.15f);
    m_source.SetKeyDown(kDikNumpad4, true);
    Frame();
    EXPECT_FLOAT_EQ(CAnalogPad().GetRightX(), -1.0f);
}

TEST_F(InputUpdate, gameplayModeAlsoSetsTheShellsCursorFlag) {
    SetGameplayInputMode(true);
    EXPECT_TRUE(GetCursorGameMode());
    EXPECT_TRUE(GetGameplayMouse());
    SetGameplayInputMode(false);
    EXPECT_FALSE(GetCursorGameMode());
    EXPECT_FALSE(GetCustomKeyBindings());
}

TEST_F(InputUpdate, withoutASourceTheUpdateGivesNoInput) {
    // The layer is ended first so that InitInput opens the source again, this time with the
    // failure in place. The later Frame must cope with an update that has no source.
    ExitInput();
    m_source.SetOpenFails(true);
    EXPECT_EQ(InitInput(), -1);
    Frame();
    EXPECT_EQ(CPad().m_held, 0u);
    EXPECT_FALSE(IsPadAvailable());
}

TEST_F(InputUpdate, missingDevicesStayAbsentAndTheOthersWork) {
    ExitInput();
    m_source.SetDeviceCreatable(Device::kKeyboard, false);
    m_source.ConnectXInput(0);
    m_source.SetXInput(0, Buttons(kXInputA));
    ASSERT_EQ(InitInput(), 0);
    // L is held on a keyboard that could not be created. The held word must be cross alone, from
    // the pad, and InitInput still reports success with a device missing.
    m_source.SetKeyDown(kDikL, true);
    Frame();
    EXPECT_EQ(CPad().m_held, kPadCross);
}

TEST_F(InputUpdate, theWindowProcedureReachesTheInputLayer) {
    namespace win = platform::window;
    // The position is packed as in a Windows mouse message, x in the low 16 bits and y in the high
    // 16. The shift binds tighter than the OR, giving 45 * 65536 + 120.
    WndProc(nullptr, win::kMessageMouseMove, 0, 120 | 45 << 16);
    EXPECT_TRUE(HasCursorMoved());
    Frame();
    EXPECT_EQ(GetMouseCursorX(), 120);
    EXPECT_EQ(GetMouseCursorY(), 45);

    WndProc(nullptr, win::kMessageNcButtonDown, 2, 0); // right button on the frame
    SetMouse(0, 0, 0, 0, 0x80);
    Frame();
    EXPECT_EQ(GetMouseButtonState(kMouseRight), 0);
    EXPECT_EQ(GetMouseButtonState(kMouseLeft), 0);

    m_source.ConnectXInput(0);
    m_source.SetXInput(0, Buttons(kXInputA));
    // Stands in for a direct RequestPadRedetect: the pad connected just above is read because this
    // message asks for the detection.
    WndProc(nullptr, win::kMessageDeviceChange, win::kDeviceNodesChanged, 0);
    Frame();
    EXPECT_EQ(CPad().m_held, kPadCross);

    WndProc(nullptr, win::kMessageKillFocus, 0, 0);
    EXPECT_TRUE(IsInputBlocked());
    Frame();
    EXPECT_EQ(CPad().m_held, 0u);
    // Getting the focus back lifts the block that losing it set, and the button still held on the
    // pad counts as a new press.
    WndProc(nullptr, win::kMessageActivate, win::kActivateActive, 0);
    EXPECT_FALSE(IsInputBlocked());
    Frame();
    EXPECT_EQ(CPad().m_pressed, kPadCross);
}

TEST_F(InputUpdate, theWindowProcedureNoLongerReachesTheLayerAfterItEnds) {
    ExitInput();
    // Ending the layer has to take its callbacks out of the window procedure, and starting it
    // again has to put them back.
    EXPECT_EQ(GetWindowProcHooks().mouseMove, nullptr);
    EXPECT_EQ(GetWindowProcHooks().devicesChanged, nullptr);
    ASSERT_EQ(InitInput(), 0);
    EXPECT_NE(GetWindowProcHooks().mouseMove, nullptr);
}

// Real SDL devices: virtual pads plugged in and out while the layer runs.
class HotPlug : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitInput(), 0); }
    void TearDown() override { ExitInput(); }
};

TEST_F(HotPlug, anXInputPadPluggedInAndOutIsPickedUpAndDropped) {
    UpdateInput();
    EXPECT_FALSE(IsPadAvailable());
    {
        // The inner block sets the pad's lifetime: it is unplugged when the block ends, before the
        // second re-detection is requested.
        VirtualPad pad(VirtualPad::Kind::kGameController, 0x045E, 0x028E, "hot-plug xpad");
        ASSERT_TRUE(pad.Attached());
        RequestPadRedetect(); // as the window procedure does on the device-change message
        pad.Set(Buttons(kXInputA, -32768));
        UpdateInput();
        EXPECT_TRUE(HasXInputPad());
        EXPECT_EQ(CPad().m_pressed, kPadCross);
        EXPECT_FLOAT_EQ(CAnalogPad().GetLeftX(), -1.0f);
    }
    RequestPadRedetect();
    UpdateInput();
    EXPECT_FALSE(IsPadAvailable());
    EXPECT_EQ(CPad().m_held, 0u);
}

TEST_F(HotPlug, anotherPadPluggedInIsReadAsAJoystickAndDroppedWhenPulled) {
    VirtualPad pad(VirtualPad::Kind::kJoystick, 0x1234, 0x5678, "hot-plug stick");
    ASSERT_TRUE(pad.Attached());
    RequestPadRedetect();
    JoystickState state;
    // The hat angle is in hundredths of a degree clockwise from up, so 27000 is 270 degrees, which
    // is left. An axis at -1000 is fully pushed and reads as -1.
    state.pov[0] = 27000;
    state.buttons[9] = 0x80; // START
    state.rz = -1000;
    pad.Set(state);
    UpdateInput();
    EXPECT_TRUE(HasJoystick());
    EXPECT_FALSE(HasXInputPad());
    EXPECT_EQ(CPad().m_held, kPadLeft | kPadStart);
    EXPECT_FLOAT_EQ(CAnalogPad().GetRightY(), -1.0f);

    // Pulling the pad has two stages: without re-detection its buttons only read as zero, and
    // after re-detection it is no longer available.
    pad.Unplug();
    UpdateInput();
    EXPECT_EQ(CPad().m_held, 0u);
    RequestPadRedetect();
    UpdateInput();
    EXPECT_FALSE(IsPadAvailable());
}

} // namespace
} // namespace Vyxlib
