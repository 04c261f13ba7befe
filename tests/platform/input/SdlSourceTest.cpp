/*
 * Drives an SdlSource with virtual pads and pushed key and mouse events, then checks the state it
 * reports in XInput and DirectInput terms. The fixture opens the source and acquires keyboard and
 * mouse; joystick tests open and acquire their own stick, since its instance id exists only once
 * the pad is attached. A VirtualPad plugs in for its lifetime, so the order of construction and
 * destruction in a test is the order of plugging and unplugging. The tests at the end check the
 * plain axis and hat conversions without a source.
 */
#include "platform/input/SdlSource.h"
#include "platform/input/VirtualPad.h"

#include "platform/input/Dik.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace platform::input {
namespace {

class SdlSourceTest : public testing::Test {
protected:
    // A fatal failure here skips the test body, but gtest still runs TearDown and so closes the
    // source.
    void SetUp() override {
        ASSERT_TRUE(m_source.Open());
        ASSERT_TRUE(m_source.OpenKeyboard());
        ASSERT_TRUE(m_source.OpenMouse());
        ASSERT_EQ(m_source.Acquire(Device::kKeyboard), AcquireResult::kOk);
        ASSERT_EQ(m_source.Acquire(Device::kMouse), AcquireResult::kOk);
    }
    void TearDown() override { m_source.Close(); }

    // Takes a fresh list on each call and returns a pointer into m_joysticks, so the next Find
    // invalidates the earlier result. Returns null when no attached joystick has that instance id.
    const JoystickInfo* Find(std::uint64_t instance) {
        m_joysticks = m_source.AttachedJoysticks();
        auto it = std::find_if(m_joysticks.begin(), m_joysticks.end(),
                               [instance](const JoystickInfo& info) { return info.instance == instance; });
        return it != m_joysticks.end() ? &*it : nullptr;
    }

    SdlSource m_source;
    std::vector<JoystickInfo> m_joysticks;
};

TEST_F(SdlSourceTest, gameControllerReadsAsAnXInputUserInXInputRanges) {
    VirtualPad pad(VirtualPad::Kind::kGameController, 0x045E, 0x028E, "test xpad");
    ASSERT_TRUE(pad.Attached());
    XInputState set;
    set.buttons = kXInputA | kXInputDpadLeft | kXInputStart | kXInputRightShoulder;
    set.thumbLX = -20000;
    set.thumbLY = 30000; // up
    set.thumbRX = 32767;
    // XInput counts y upwards and SDL downwards, so the sign flips on the way in and again on the
    // way out. -32768 would become 32768, one more than a 16-bit axis can hold; it is held at
    // 32767 and reads back as -32767.
    set.thumbRY = -32768;
    set.leftTrigger = 255;
    set.rightTrigger = 128;
    pad.Set(set);

    XInputState read;
    ASSERT_TRUE(m_source.GetXInputState(0, read));
    EXPECT_EQ(read.buttons, set.buttons);
    EXPECT_EQ(read.thumbLX, -20000);
    EXPECT_EQ(read.thumbLY, 30000);
    EXPECT_EQ(read.thumbRX, 32767);
    EXPECT_EQ(read.thumbRY, -32767); // SDL's y range is one short at the top
    EXPECT_EQ(read.leftTrigger, 255);
    // The trigger passes through SDL's wider axis range and back, which may cost one unit in
    // rounding; the full value 255 has to survive exactly.
    EXPECT_NEAR(read.rightTrigger, 128, 1);
    // The one pad took user 0, so user 1 has to be reported as absent.
    EXPECT_FALSE(m_source.GetXInputState(1, read));
}

TEST_F(SdlSourceTest, gameControllerIsListedWithItsXInputDeviceIdAndProductId) {
    VirtualPad pad(VirtualPad::Kind::kGameController, 0x045E, 0x028E, "test xpad");
    ASSERT_TRUE(pad.Attached());
    const std::vector<std::string> ids = m_source.DeviceIds();
    ASSERT_EQ(ids.size(), 1u);
    // "IG_" in a device id is the usual mark of an XInput device, by which a DirectInput user can
    // leave it out and avoid reading the pad twice.
    EXPECT_NE(ids[0].find("VID_045E&PID_028E&IG_"), std::string::npos) << ids[0];
    const JoystickInfo* info = Find(pad.Instance());
    ASSERT_NE(info, nullptr);
    // The product id goes in the high 16 bits and the vendor id in the low ones: 0x028E and 0x045E
    // give 0x028E045E.
    EXPECT_EQ(info->productId, 0x028E045Eu);
}

TEST_F(SdlSourceTest, plainJoystickReadsInTheDirectInputShape) {
    VirtualPad pad(VirtualPad::Kind::kJoystick, 0x1234, 0x5678, "test stick");
    ASSERT_TRUE(pad.Attached());
    // A plain joystick must stay out of this list, or it would pass for an XInput pad.
    EXPECT_TRUE(m_source.DeviceIds().empty());
    const JoystickInfo* info = Find(pad.Instance());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->productId, 0x56781234u);

    JoystickState set;
    set.x = -1000;
    set.y = 500;
    set.z = 1000;
    set.rz = -300;
    // Hundredths of a degree clockwise from up: 13500 is 135 degrees, right and down.
    set.pov[0] = 13500;
    set.buttons[1] = 0x80;
    set.buttons[11] = 0x80;
    pad.Set(set);

    ASSERT_TRUE(m_source.OpenJoystick(pad.Instance()));
    ASSERT_EQ(m_source.Acquire(Device::kJoystick), AcquireResult::kOk);
    JoystickState read;
    ASSERT_EQ(m_source.ReadJoystick(read), ReadResult::kOk);
    EXPECT_EQ(read.x, -1000);
    EXPECT_EQ(read.y, 500);
    EXPECT_EQ(read.z, 1000);
    EXPECT_EQ(read.rz, -300);
    EXPECT_EQ(read.pov[0], 13500u);
    EXPECT_EQ(read.pov[1], kPovCentred);
    EXPECT_EQ(read.buttons[0], 0);
    EXPECT_EQ(read.buttons[1], 0x80);
    EXPECT_EQ(read.buttons[11], 0x80);
}

TEST_F(SdlSourceTest, unpluggedJoystickReportsTheInputLostAndCannotBeAcquired) {
    VirtualPad pad(VirtualPad::Kind::kJoystick, 0x1234, 0x5678, "test stick");
    ASSERT_TRUE(m_source.OpenJoystick(pad.Instance()));
    ASSERT_EQ(m_source.Acquire(Device::kJoystick), AcquireResult::kOk);
    // Unplugging after a successful Acquire is what makes the read report kInputLost; a device
    // that was not acquired gives kNotAcquired instead.
    pad.Unplug();
    JoystickState read;
    EXPECT_EQ(m_source.ReadJoystick(read), ReadResult::kInputLost);
    EXPECT_EQ(m_source.Acquire(Device::kJoystick), AcquireResult::kFailed);
    EXPECT_EQ(Find(pad.Instance()), nullptr);
}

TEST_F(SdlSourceTest, usersKeepTheirPadsAndANewPadTakesTheLowestFreeUser) {
    // Held by pointer so that it can be unplugged in mid-test while the second pad stays. Being
    // built first gives it user 0 and the second pad user 1.
    auto first = std::make_unique<VirtualPad>(VirtualPad::Kind::kGameController, 0x045E, 0x028E, "one");
    VirtualPad second(VirtualPad::Kind::kGameController, 0x045E, 0x028E, "two");
    XInputState set;
    set.buttons = kXInputB;
    second.Set(set);
    XInputState read;
    ASSERT_TRUE(m_source.GetXInputState(1, read));
    EXPECT_EQ(read.buttons, kXInputB);

    first.reset();
    // User 0 falls empty and the second pad must not move down into it, or a player would change
    // number when another one leaves.
    EXPECT_FALSE(m_source.GetXInputState(0, read));
    ASSERT_TRUE(m_source.GetXInputState(1, read));
    EXPECT_EQ(read.buttons, kXInputB);

    VirtualPad third(VirtualPad::Kind::kGameController, 0x045E, 0x028E, "three");
    // The new pad fills the gap at 0, although user 1 is still taken.
    EXPECT_TRUE(m_source.GetXInputState(0, read));
}

TEST_F(SdlSourceTest, keyEventsSetTheDikIndexedKeyState) {
    PushKeyEvent(82, true); // up arrow
    PushKeyEvent(4, true);  // A
    // A is pressed and released between two reads, so the read shows it as up: the key state is a
    // snapshot, not a record of presses.
    PushKeyEvent(4, false);
    KeyState keys;
    ASSERT_EQ(m_source.ReadKeyboard(keys), ReadResult::kOk);
    EXPECT_EQ(keys[kDikUp], 0x80);
    EXPECT_EQ(keys[kDikA], 0);
    // The up arrow counted as held from its press until this release.
    PushKeyEvent(82, false);
    ASSERT_EQ(m_source.ReadKeyboard(keys), ReadResult::kOk);
    EXPECT_EQ(keys[kDikUp], 0);
}

TEST_F(SdlSourceTest, mouseGivesMotionAndWheelSinceTheLastReadAndHeldButtons) {
    PushMouseMotion(3, -4);
    PushMouseMotion(5, 1);
    PushMouseWheel(-2);
    PushMouseButton(3, true); // right
    PushMouseButton(4, true); // first extra
    MouseState mouse;
    // Motion adds up between reads: 3 + 5 = 8 and -4 + 1 = -3. A wheel notch counts 120, so -2
    // gives -240. SDL numbers the right button 3 and DirectInput has it at index 1; SDL's 4 lands
    // at index 3.
    ASSERT_EQ(m_source.ReadMouse(mouse), ReadResult::kOk);
    EXPECT_EQ(mouse.x, 8);
    EXPECT_EQ(mouse.y, -3);
    EXPECT_EQ(mouse.wheel, -240);
    EXPECT_EQ(mouse.buttons[0], 0);
    EXPECT_EQ(mouse.buttons[1], 0x80);
    EXPECT_EQ(mouse.buttons[3], 0x80);

    PushMouseButton(3, false);
    // Reading used up the motion and wheel, so they start again from 0, while a button without a
    // release event stays down.
    ASSERT_EQ(m_source.ReadMouse(mouse), ReadResult::kOk);
    EXPECT_EQ(mouse.x, 0);
    EXPECT_EQ(mouse.wheel, 0);
    EXPECT_EQ(mouse.buttons[1], 0);
    EXPECT_EQ(mouse.buttons[3], 0x80);
}

TEST_F(SdlSourceTest, unacquiredDevicesAreNotRead) {
    m_source.Release(Device::kKeyboard);
    KeyState keys;
    EXPECT_EQ(m_source.ReadKeyboard(keys), ReadResult::kNotAcquired);
    // SetUp acquires no joystick, so this covers a device that was not acquired at all, next to
    // the keyboard that was acquired and then released.
    JoystickState joystick;
    EXPECT_EQ(m_source.ReadJoystick(joystick), ReadResult::kNotAcquired);
}

struct RangeRow {
    std::int16_t sdl;
    std::int32_t joystick;
};
void PrintTo(const RangeRow& row, std::ostream* out) {
    *out << "axis " << row.sdl;
}

class SdlAxisRangeTest : public testing::TestWithParam<RangeRow> {};

TEST_P(SdlAxisRangeTest, scalesToPlusMinusOneThousand) {
    EXPECT_EQ(SdlAxisToJoystickAxis(GetParam().sdl), GetParam().joystick);
}

// The negative end is one longer than the positive one, and both -32768 and -32767 must land on
// -1000. 16384 * 1000 / 32767 is just over 500, and 33 * 1000 / 32767 just over 1, so small
// deflections are not lost.
INSTANTIATE_TEST_SUITE_P(Axes, SdlAxisRangeTest,
                         testing::Values(RangeRow{-32768, -1000}, RangeRow{-32767, -1000}, RangeRow{0, 0},
                                         RangeRow{16384, 500}, RangeRow{32767, 1000}, RangeRow{33, 1}));

// The hat is a bit mask of up 1, right 2, down 4 and left 8; diagonals set two bits, so 0x09 is up
// and left, 315 degrees. A centred hat needs its own value because 0 already means up.
TEST(SdlHatToPov, givesHundredthsOfADegreeClockwiseFromUp) {
    EXPECT_EQ(SdlHatToPov(0x01), 0u);     // up
    EXPECT_EQ(SdlHatToPov(0x03), 4500u);  // right and up
    EXPECT_EQ(SdlHatToPov(0x04), 18000u); // down
    EXPECT_EQ(SdlHatToPov(0x09), 31500u); // left and up
    EXPECT_EQ(SdlHatToPov(0x00), kPovCentred);
}

} // namespace
} // namespace platform::input
