#pragma once
// A source whose devices are exactly what a test sets: each read returns the state last set, reads and
// acquires can be made to fail, and pads are plugged in and out by calls.

#include "platform/input/Source.h"

#include <deque>

namespace platform::input {

class ScriptedSource final : public Source {
public:
    // Pads. A pad with an XInput user also appears in the device list and among the joysticks.
    void ConnectXInput(int user, std::uint32_t productId = 0x028E045Eu);
    void DisconnectXInput(int user);
    void SetXInput(int user, const XInputState& state);
    // A pad outside XInput; returns its instance.
    std::uint64_t AttachJoystick(std::uint32_t productId, std::string name = "joystick");
    void DetachJoystick(std::uint64_t instance);
    void SetJoystick(std::uint64_t instance, const JoystickState& state);
    void SetPreferredJoystick(std::optional<std::uint64_t> instance) { m_preferred = instance; }
    void SetDeviceListAvailable(bool available) { m_deviceListAvailable = available; }

    void SetKeyDown(std::uint8_t dik, bool down) { m_keys[dik] = down ? 0x80 : 0; }
    void ReleaseAllKeys() { m_keys = {}; }
    void SetMouse(const MouseState& state) { m_mouse = state; }
    MouseState& Mouse() { return m_mouse; }

    void SetOpenFails(bool fails) { m_openFails = fails; }
    void SetDeviceCreatable(Device device, bool creatable) { m_creatable[Index(device)] = creatable; }
    // The next reads of the device answer these results in turn (then kOk again).
    void QueueReadResults(Device device, std::initializer_list<ReadResult> results);
    void QueueAcquireResults(Device device, std::initializer_list<AcquireResult> results);
    void SetScreenSaverActive(bool active) { m_screenSaver = active; }

    // What the engine did.
    std::optional<std::uint64_t> OpenedJoystick() const { return m_joystick; }
    int AcquireCalls(Device device) const { return m_acquireCalls[Index(device)]; }
    int IdleTimerRestarts() const { return m_idleRestarts; }
    bool IsOpen() const { return m_open; }

    bool Open() override;
    void Close() override;
    std::vector<std::string> DeviceIds() override;
    bool GetXInputState(int user, XInputState& state) override;
    std::vector<JoystickInfo> AttachedJoysticks() override;
    std::optional<std::uint64_t> PreferredJoystick() override { return m_preferred; }
    bool OpenJoystick(std::uint64_t instance) override;
    ReadResult ReadJoystick(JoystickState& state) override;
    bool OpenKeyboard() override { return m_creatable[Index(Device::kKeyboard)]; }
    ReadResult ReadKeyboard(KeyState& state) override;
    bool OpenMouse() override { return m_creatable[Index(Device::kMouse)]; }
    ReadResult ReadMouse(MouseState& state) override;
    AcquireResult Acquire(Device device) override;
    void Release(Device device) override;
    bool ScreenSaverActive() override { return m_screenSaver; }
    void RestartIdleTimer() override { ++m_idleRestarts; }

private:
    struct Pad {
        JoystickInfo info;
        int user = -1; // XInput user, or -1
        XInputState xinput;
        JoystickState joystick;
    };

    static std::size_t Index(Device device) { return static_cast<std::size_t>(device); }
    Pad* Find(std::uint64_t instance);
    Pad* FindUser(int user);
    ReadResult NextRead(Device device);

    bool m_open = false;
    bool m_openFails = false;
    bool m_deviceListAvailable = true;
    bool m_screenSaver = false;
    std::vector<Pad> m_pads;
    std::uint64_t m_nextInstance = 1;
    std::optional<std::uint64_t> m_preferred;
    std::optional<std::uint64_t> m_joystick;
    std::array<bool, 3> m_creatable{true, true, true};
    std::array<bool, 3> m_acquired{};
    std::array<int, 3> m_acquireCalls{};
    std::array<std::deque<ReadResult>, 3> m_reads;
    std::array<std::deque<AcquireResult>, 3> m_acquires;
    KeyState m_keys{};
    MouseState m_mouse{};
    int m_idleRestarts = 0;
};

} // namespace platform::input
