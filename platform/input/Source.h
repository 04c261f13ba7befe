#pragma once
// The input devices as the engine sees them: XInput-shaped pads (four users), DirectInput-shaped joysticks,
// a DIK-indexed keyboard and a relative mouse. One source is current; tests install a scripted one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::input {

constexpr int kXInputUserCount = 4;

// Button bits of an XInput pad.
enum XInputButton : std::uint16_t {
    kXInputDpadUp = 0x0001,
    kXInputDpadDown = 0x0002,
    kXInputDpadLeft = 0x0004,
    kXInputDpadRight = 0x0008,
    kXInputStart = 0x0010,
    kXInputBack = 0x0020,
    kXInputLeftThumb = 0x0040,
    kXInputRightThumb = 0x0080,
    kXInputLeftShoulder = 0x0100,
    kXInputRightShoulder = 0x0200,
    kXInputA = 0x1000,
    kXInputB = 0x2000,
    kXInputX = 0x4000,
    kXInputY = 0x8000,
};

// Thumbs -32768..32767 with up positive, triggers 0..255.
struct XInputState {
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;
constexpr int kJoystickButtonCount = 128;
constexpr int kJoystickAxisRange = 1000;

// The extended joystick state: axes -1000..1000 (down and right positive), hats in hundredths of a degree
// clockwise from up (kPovCentred when centred), button bytes with the top bit set while down.
struct JoystickState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t rx = 0;
    std::int32_t ry = 0;
    std::int32_t rz = 0;
    std::array<std::int32_t, 2> sliders{};
    std::array<std::uint32_t, 4> pov{kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    std::array<std::uint8_t, kJoystickButtonCount> buttons{};
};

struct JoystickInfo {
    std::uint64_t instance = 0;  // stable while the device stays attached
    std::uint32_t productId = 0; // vendor id | product id << 16
    std::string name;
};

constexpr int kMouseButtonCount = 8;

// Motion and wheel since the previous read (wheel: 120 per notch, away from the user positive).
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;
    std::array<std::uint8_t, kMouseButtonCount> buttons{};
};

// Indexed by DIK code; the top bit is set while the key is down.
using KeyState = std::array<std::uint8_t, 256>;

enum class ReadResult : std::uint8_t {
    kOk,
    kInputLost,   // the device was taken away; acquire it again
    kNotAcquired, // the device was never acquired or was released
    kFailed,      // any other failure
};

enum class AcquireResult : std::uint8_t {
    kOk,
    kAlreadyAcquired,
    kInputLost,
    kFailed,
};

enum class Device : std::uint8_t { kKeyboard, kMouse, kJoystick };

class Source {
public:
    virtual ~Source() = default;

    // Starts and ends the source as a whole; false when no input can be had at all.
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // Device-instance strings of the attached pads in the system's device list; XInput-class pads carry
    // "IG_" and their "VID_xxxx" / "PID_xxxx".
    virtual std::vector<std::string> DeviceIds() = 0;
    // False when no pad is connected for the user.
    virtual bool GetXInputState(int user, XInputState& state) = 0;

    // Every attached game controller (XInput-class ones included), in the system's order.
    virtual std::vector<JoystickInfo> AttachedJoysticks() = 0;
    // The instance the system prefers, when it names one.
    virtual std::optional<std::uint64_t> PreferredJoystick() = 0;
    virtual bool OpenJoystick(std::uint64_t instance) = 0;
    virtual ReadResult ReadJoystick(JoystickState& state) = 0;

    virtual bool OpenKeyboard() = 0;
    virtual ReadResult ReadKeyboard(KeyState& state) = 0;
    virtual bool OpenMouse() = 0;
    virtual ReadResult ReadMouse(MouseState& state) = 0;

    virtual AcquireResult Acquire(Device device) = 0;
    virtual void Release(Device device) = 0;

    // Whether the screen saver is on, and a restart of the system's idle timer for input that the
    // system does not count as activity.
    virtual bool ScreenSaverActive() = 0;
    virtual void RestartIdleTimer() = 0;
};

// The program's own source, on SDL, made on first use (SdlSource.cpp).
Source& SystemSource();

// The source the engine reads: the SDL one unless a test installed another.
Source& CurrentSource();

class ScopedSource {
public:
    explicit ScopedSource(Source& source);
    ~ScopedSource();
    ScopedSource(const ScopedSource&) = delete;
    ScopedSource& operator=(const ScopedSource&) = delete;

private:
    Source* m_previous;
};

} // namespace platform::input
