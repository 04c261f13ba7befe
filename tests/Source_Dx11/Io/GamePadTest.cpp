/*
 * Tests how XInput pads and DirectInput joysticks become the game's pad word, stick bytes and
 * pressed-input codes. The mapping tests need no device: they turn a state into a PhysicalTable
 * and run the default bindings over it. The other tests change a scripted source, advance with
 * Frame() and read the results through the pad functions and classes. Both kinds of device go
 * through the same table, so one helper checks the two sets of rows. Bindings and the custom
 * switch are global, so tests set the ones they depend on.
 */
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/Pad.h"
#include "tests/Source_Dx11/Io/InputFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

using platform::input::JoystickState;
using platform::input::XInputState;
using namespace platform::input;

// A physical state and the pad word and stick bytes the default bindings make of it.
template <typename State> struct MappingRow {
    const char* name;
    State state;
    std::uint32_t word;
    // Stick bytes run from 0 at full left or up to 255 at full right or down, with 128 at rest.
    int leftX, leftY, rightX, rightY;
};
using XInputRow = MappingRow<XInputState>;
using JoystickRow = MappingRow<JoystickState>;

template <typename State>
void ExpectDefaultMapping(const PhysicalTable& table, const MappingRow<State>& row) {
    // The switch is global and may have been left on, so it is turned off before the defaults are
    // checked.
    SetCustomPadBindings(false);
    EXPECT_EQ(MapPadButtonBits(table), row.word);
    const StickBytes bytes = MapStickBindings(table);
    EXPECT_EQ(bytes.leftX, row.leftX);
    EXPECT_EQ(bytes.leftY, row.leftY);
    EXPECT_EQ(bytes.rightX, row.rightX);
    EXPECT_EQ(bytes.rightY, row.rightY);
}

// Values follow XInput: positive Y is up, and the triggers run from 0 to 255. Arguments left out
// describe a pad at rest.
XInputState Pad(std::uint16_t buttons, std::int16_t lx = 0, std::int16_t ly = 0, std::int16_t rx = 0,
                std::int16_t ry = 0, std::uint8_t lt = 0, std::uint8_t rt = 0) {
    XInputState state;
    state.buttons = buttons;
    state.thumbLX = lx;
    state.thumbLY = ly;
    state.thumbRX = rx;
    state.thumbRY = ry;
    state.leftTrigger = lt;
    state.rightTrigger = rt;
    return state;
}

class XInputMappingTest : public testing::TestWithParam<XInputRow> {};

TEST_P(XInputMappingTest, givesTheDefaultPadWordAndStickBytes) {
    ExpectDefaultMapping(MapXInputButtons(GetParam().state), GetParam());
}

// A Y of 32767 is full up and gives byte 0, so the sign is turned round on the way. In the last
// row 16384 to the right and -16384 downwards both give 189, not the 192 that plain halving would
// suggest. Triggers at 100 do not set their buttons.
const XInputRow kXInputRows[] = {
    {"nothing", Pad(0), 0, 128, 128, 128, 128},
    {"A_is_cross", Pad(kXInputA), kPadCross, 128, 128, 128, 128},
    {"B_is_circle", Pad(kXInputB), kPadCircle, 128, 128, 128, 128},
    {"X_is_square", Pad(kXInputX), kPadSquare, 128, 128, 128, 128},
    {"Y_is_triangle", Pad(kXInputY), kPadTriangle, 128, 128, 128, 128},
    {"back_and_start", Pad(kXInputBack | kXInputStart), kPadSelect | kPadStart, 128, 128, 128, 128},
    {"shoulders", Pad(kXInputLeftShoulder | kXInputRightShoulder), kPadL1 | kPadR1, 128, 128, 128, 128},
    {"thumbs", Pad(kXInputLeftThumb | kXInputRightThumb), kPadL3 | kPadR3, 128, 128, 128, 128},
    {"dpad", Pad(kXInputDpadUp | kXInputDpadLeft), kPadUp | kPadLeft, 128, 128, 128, 128},
    {"both_triggers", Pad(0, 0, 0, 0, 0, 255, 255), kPadL2 | kPadR2, 128, 128, 128, 128},
    {"triggers_below_101", Pad(0, 0, 0, 0, 0, 100, 100), 0, 128, 128, 128, 128},
    {"left_stick_full_up", Pad(0, 0, 32767), 0, 128, 0, 128, 128},
    {"left_stick_full_left", Pad(0, -32768, 0), 0, 0, 128, 128, 128},
    {"left_stick_inside_dead_zone", Pad(0, 1000, -1000), 0, 128, 128, 128, 128},
    {"right_stick_half_right_and_down", Pad(0, 0, 0, 16384, -16384), 0, 128, 128, 189, 189},
};

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, XInputMappingTest, testing::ValuesIn(kXInputRows),
                         [](const testing::TestParamInfo<XInputRow>& row) { return row.param.name; });

// The hat value is in hundredths of a degree clockwise from up, as in DirectInput, so 9000 is
// right. Only the first hat is set.
JoystickState Stick(std::uint32_t pov, std::initializer_list<int> buttons, int x = 0, int y = 0, int z = 0,
                    int rz = 0) {
    JoystickState state;
    state.pov[0] = pov;
    for (const int button : buttons) {
        // Buttons are numbered from 1 in the rows but stored from 0, so button 2 sets element 1
        // and a 0 in the list would fall outside the array. DirectInput marks a pressed button
        // with the 0x80 bit.
        state.buttons[static_cast<std::size_t>(button - 1)] = 0x80;
    }
    state.x = x;
    state.y = y;
    state.z = z;
    state.rz = rz;
    return state;
}

class DInputMappingTest : public testing::TestWithParam<JoystickRow> {};

TEST_P(DInputMappingTest, givesTheDefaultPadWordAndStickBytes) {
    ExpectDefaultMapping(MapDInputButtons(GetParam().state), GetParam());
}

// The hat counts only at its eight exact directions: 4500 gives up and right together, while 1000
// gives nothing. Negative Y is up here, the opposite of XInput, yet both end in byte 0. Axes run
// from -1000 to 1000 in these rows, and 100 is still inside the dead zone.
const JoystickRow kJoystickRows[] = {
    {"centred", Stick(kPovCentred, {}), 0, 128, 128, 128, 128},
    {"hat_up", Stick(0, {}), kPadUp, 128, 128, 128, 128},
    {"hat_up_right", Stick(4500, {}), kPadUp | kPadRight, 128, 128, 128, 128},
    {"hat_down_left", Stick(22500, {}), kPadDown | kPadLeft, 128, 128, 128, 128},
    {"hat_left_up", Stick(31500, {}), kPadLeft | kPadUp, 128, 128, 128, 128},
    {"hat_off_the_eight", Stick(1000, {}), 0, 128, 128, 128, 128},
    {"buttons_1_to_4", Stick(kPovCentred, {1, 2, 3, 4}), kPadSquare | kPadCross | kPadCircle | kPadTriangle,
     128, 128, 128, 128},
    {"buttons_5_to_8", Stick(kPovCentred, {5, 6, 7, 8}), kPadL1 | kPadR1 | kPadL2 | kPadR2, 128, 128, 128,
     128},
    {"buttons_9_to_12", Stick(kPovCentred, {9, 10, 11, 12}), kPadSelect | kPadStart | kPadL3 | kPadR3, 128,
     128, 128, 128},
    {"left_stick_up_is_negative_y", Stick(kPovCentred, {}, 0, -1000), 0, 128, 0, 128, 128},
    {"left_stick_full_right", Stick(kPovCentred, {}, 1000, 0), 0, 255, 128, 128, 128},
    {"inside_dead_zone", Stick(kPovCentred, {}, 100, -100, 100, -100), 0, 128, 128, 128, 128},
    {"right_stick_is_z_and_rotation_z", Stick(kPovCentred, {}, 0, 0, -1000, 1000), 0, 128, 128, 0, 255},
};

INSTANTIATE_TEST_SUITE_P(Rows, DInputMappingTest, testing::ValuesIn(kJoystickRows),
                         [](const testing::TestParamInfo<JoystickRow>& row) { return row.param.name; });

TEST(PadBindings, outOfRangeEntriesAreRefusedAndReadAsNone) {
    // The binding table outlasts a test, so it is reset before the reads below compare it with the
    // defaults.
    ResetPadBindings();
    // The arguments are the physical input, the table entry and the column. Each of the three
    // calls has just one of them out of range: entry 24, column 2, then input 25. Bad reads give
    // kPhysNone instead of failing.
    EXPECT_FALSE(SetPadBinding(kPhysA, 24, 0));
    EXPECT_FALSE(SetPadBinding(kPhysA, 0, 2));
    EXPECT_FALSE(SetPadBinding(25, 0, 0));
    EXPECT_EQ(GetPadBinding(-1, 0), kPhysNone);
    EXPECT_EQ(GetDefaultPadBinding(0, 2), kPhysNone);
    EXPECT_EQ(GetPadBinding(kBindSelect, 0), kPhysBack);
    EXPECT_EQ(GetDefaultPadBinding(kBindL2, 0), kPhysLeftTrigger);
    EXPECT_EQ(GetDefaultPadBinding(kBindRightStickRight, 0), kPhysRightStickRight);
    EXPECT_EQ(GetDefaultPadBinding(kBindCross, 1), kPhysNone);
}

using GamePadFrames = test::InputFixture;

TEST_F(GamePadFrames, dpadBoundToLeftStickUpWithCustomBindingsPushesTheStickFullyUp) {
    m_source.ConnectXInput(0);
    // SetUp started the input layer before this pad was connected, so a new detection has to be
    // requested.
    RequestPadRedetect();
    ASSERT_TRUE(SetPadBinding(kPhysDpadUp, kBindLeftStickUp, 0));
    SetCustomPadBindings(true);
    m_source.SetXInput(0, Pad(kXInputDpadUp));
    Frame();
    EXPECT_EQ(GetPadStickBytes().leftY, 0);
    const CAnalogPad pad;
    EXPECT_FLOAT_EQ(pad.GetLeftY(), -1.0f);
    EXPECT_EQ(pad.GetDirHeld(0), kDirUp);
    // The extra binding adds to the d-pad's normal one: the same press moves the stick and still
    // sets the up bit.
    EXPECT_EQ(GetPadHeld() & kPadUp, kPadUp);

    // With the switch off the edited binding stays in the table but no longer acts, so the stick
    // returns to centre while the d-pad is still held.
    SetCustomPadBindings(false);
    Frame();
    EXPECT_EQ(GetPadStickBytes().leftY, 128);
}

TEST_F(GamePadFrames, bothTriggersFullyPressedReadAsHeldAndFullPress) {
    m_source.ConnectXInput(0);
    RequestPadRedetect();
    m_source.SetXInput(0, Pad(0, 0, 0, 0, 0, 255, 255));
    Frame();
    // Trigger values are used twice: as bits in the held word, and as an analog amount in
    // CPressPad, where 255 becomes 1.0.
    EXPECT_EQ(GetPadHeld() & 0x0C00u, 0x0C00u);
    const CPressPad press;
    EXPECT_FLOAT_EQ(press.GetLeft(), 1.0f);
    EXPECT_FLOAT_EQ(press.GetRight(), 1.0f);
}

// The expected input is a single physical code, even for states in which several inputs are
// active.
struct PressedRow {
    const char* name;
    XInputState state;
    int input;
};

class PressedXInputTest : public test::InputFixture, public testing::WithParamInterface<PressedRow> {};

TEST_P(PressedXInputTest, answersTheFirstActiveInputInTheScreensOrder) {
    m_source.ConnectXInput(0);
    RequestPadRedetect();
    m_source.SetXInput(0, GetParam().state);
    Frame();
    EXPECT_EQ(GetPressedPadInput(), GetParam().input);
}

// Rows with two active inputs fix the search order: A wins over Y, and d-pad down over start. The
// others fix the limits, which differ from those of the stick bytes: a stick must go beyond 20000,
// so 20001 counts and 20000 does not, and a trigger counts at 101.
const PressedRow kPressedRows[] = {
    {"nothing", Pad(0), kPhysNone},
    {"dpad_up_first", Pad(kXInputDpadUp | kXInputA), kPhysDpadUp},
    {"down_before_start", Pad(kXInputDpadDown | kXInputStart), kPhysDpadDown},
    {"A", Pad(kXInputA), kPhysA},
    {"A_before_Y", Pad(kXInputY | kXInputA), kPhysA},
    {"left_stick_up", Pad(0, 0, 20001), kPhysLeftStickUp},
    {"stick_at_20000_is_not_enough", Pad(0, 20000), kPhysNone},
    {"right_stick_left", Pad(0, 0, 0, -25000), kPhysRightStickLeft},
    {"right_trigger", Pad(0, 0, 0, 0, 0, 0, 101), kPhysRightTrigger},
};

INSTANTIATE_TEST_SUITE_P(Rows, PressedXInputTest, testing::ValuesIn(kPressedRows),
                         [](const testing::TestParamInfo<PressedRow>& row) { return row.param.name; });

TEST_F(GamePadFrames, pressedInputOfAJoystickTakesHatThenButtonsThenAxes) {
    const std::uint64_t stick = m_source.AttachJoystick(0x56781234u);
    RequestPadRedetect();
    // Hat, button and axis are all active at first. Each later state drops the one that was just
    // reported, so the next kind in the order comes to light.
    m_source.SetJoystick(stick, Stick(9000, {2}, 0, -900));
    Frame();
    EXPECT_EQ(GetPressedPadInput(), kPhysDpadRight);
    m_source.SetJoystick(stick, Stick(kPovCentred, {2}, 0, -900));
    Frame();
    EXPECT_EQ(GetPressedPadInput(), kPhysA);
    m_source.SetJoystick(stick, Stick(kPovCentred, {}, 0, -900));
    Frame();
    EXPECT_EQ(GetPressedPadInput(), kPhysLeftStickUp);
    EXPECT_EQ(GetAnyActivePhysicalInput(), kPhysLeftStickUp);
    m_source.DetachJoystick(stick);
    Frame();
    EXPECT_EQ(GetPressedPadInput(), kPhysNone);
}

TEST_F(GamePadFrames, joystickInputRestartsTheScreenSaversIdleTimer) {
    // SetUp has already started the input layer. It is shut down so that the second InitInput runs
    // with the screen saver active and the joystick attached.
    ExitInput();
    m_source.SetScreenSaverActive(true);
    const std::uint64_t stick = m_source.AttachJoystick(0x56781234u);
    ASSERT_EQ(InitInput(), 0);
    Frame();
    EXPECT_EQ(m_source.IdleTimerRestarts(), 0);
    m_source.SetJoystick(stick, Stick(kPovCentred, {1}));
    // The timer restarts once in each frame with joystick input, so two frames give two restarts,
    // while the idle frame before gave none.
    Frame(2);
    EXPECT_EQ(m_source.IdleTimerRestarts(), 2);
}

TEST_F(GamePadFrames, aFailedJoystickReadReacquiresAndGivesNothingThatFrame) {
    const std::uint64_t stick = m_source.AttachJoystick(0x56781234u);
    RequestPadRedetect();
    m_source.SetJoystick(stick, Stick(kPovCentred, {2}));
    Frame();
    ASSERT_EQ(GetPadHeld(), kPadCross);
    // Opening the joystick may already have acquired it, so the test counts from here.
    const int acquires = m_source.AcquireCalls(Device::kJoystick);
    m_source.QueueReadResults(Device::kJoystick, {ReadResult::kInputLost});
    // The first attempt to get the device back fails and the second works, both within one frame,
    // hence two more calls. That frame still reports nothing held.
    m_source.QueueAcquireResults(Device::kJoystick, {AcquireResult::kInputLost, AcquireResult::kOk});
    Frame();
    EXPECT_EQ(GetPadHeld(), 0u);
    EXPECT_EQ(m_source.AcquireCalls(Device::kJoystick), acquires + 2);
    Frame();
    EXPECT_EQ(GetPadHeld(), kPadCross);
    // The lost frame counted as a release, so a button that never physically moved is reported as
    // newly pressed.
    EXPECT_EQ(GetPadPressed(), kPadCross);
}

TEST_F(GamePadFrames, xinputIdsAreParsedFromTheDeviceList) {
    m_source.ConnectXInput(0, 0x0B12045Eu);
    m_source.AttachJoystick(0x56781234u);
    RequestPadRedetect();
    Frame();
    // The id list holds only the XInput pad's value. The other device is absent from it and is
    // found as a joystick instead.
    EXPECT_EQ(GetXInputIdList(), (std::vector<std::uint32_t>{0x0B12045Eu}));
    EXPECT_TRUE(HasXInputPad());
    EXPECT_TRUE(HasJoystick());
}

TEST_F(GamePadFrames, withoutTheDeviceListXInputPadsAreReadAsJoysticks) {
    // The device list is what tells XInput pads apart. Without it the same pad is still usable,
    // but as a joystick.
    m_source.SetDeviceListAvailable(false);
    m_source.ConnectXInput(0);
    RequestPadRedetect();
    Frame();
    EXPECT_FALSE(HasXInputPad());
    EXPECT_TRUE(HasJoystick());
}

TEST_F(GamePadFrames, thePreferredJoystickIsTheOneOpened) {
    m_source.AttachJoystick(0x11111111u);
    // The preferred device is attached second, so simply opening the first one found would fail
    // the test.
    const std::uint64_t preferred = m_source.AttachJoystick(0x22222222u);
    m_source.SetPreferredJoystick(preferred);
    RequestPadRedetect();
    Frame();
    EXPECT_EQ(m_source.OpenedJoystick(), preferred);
}

} // namespace
} // namespace Vyxlib
