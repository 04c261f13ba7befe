#pragma once
// The input source on SDL: game controllers are the XInput-class pads (users 0 to 3 in the order they
// were met), every SDL joystick is also listed in the DirectInput shape, and the keyboard and mouse are
// collected from the event queue as it is pumped (on the main thread) and read on the update worker.

#include "platform/input/Source.h"

#include <memory>

namespace platform::input {

class SdlSource final : public Source {
public:
    SdlSource();
    ~SdlSource() override;
    SdlSource(const SdlSource&) = delete;
    SdlSource& operator=(const SdlSource&) = delete;

    bool Open() override;
    void Close() override;
    std::vector<std::string> DeviceIds() override;
    bool GetXInputState(int user, XInputState& state) override;
    std::vector<JoystickInfo> AttachedJoysticks() override;
    std::optional<std::uint64_t> PreferredJoystick() override;
    bool OpenJoystick(std::uint64_t instance) override;
    ReadResult ReadJoystick(JoystickState& state) override;
    bool OpenKeyboard() override;
    ReadResult ReadKeyboard(KeyState& state) override;
    bool OpenMouse() override;
    ReadResult ReadMouse(MouseState& state) override;
    AcquireResult Acquire(Device device) override;
    void Release(Device device) override;
    bool ScreenSaverActive() override;
    void RestartIdleTimer() override;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// Maps between SDL's and DirectInput's ranges; exposed for tests.
std::int32_t SdlAxisToJoystickAxis(std::int16_t value);
std::uint32_t SdlHatToPov(std::uint8_t hat);
std::uint8_t SdlTriggerToXInput(std::int16_t value);

} // namespace platform::input
