#pragma once
// A pad that exists only in SDL's device list, so that tests plug pads in and out at run time and set
// exactly what they report. A game-controller pad is set in XInput terms, a plain one in DirectInput terms.

#include "platform/input/Source.h"

namespace platform::input {

class VirtualPad {
public:
    enum class Kind : std::uint8_t {
        kGameController, // an XInput-class pad
        kJoystick,       // four axes, one hat, twelve buttons
    };

    // Plugs the pad in; Attached() tells whether that worked.
    VirtualPad(Kind kind, std::uint16_t vendor, std::uint16_t product, const char* name);
    // Pulls it out.
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return m_joystick != nullptr; }
    std::uint64_t Instance() const { return m_instance; }
    void Unplug();

    void Set(const XInputState& state);
    // Sets x, y, z, rz, the first hat and the first twelve buttons.
    void Set(const JoystickState& state);

private:
    void* m_joystick = nullptr;
    std::uint64_t m_instance = 0;
    bool m_subsystem = false;
};

// Synthetic keyboard and mouse events, delivered as if the main thread had pumped them.
void PushKeyEvent(int scancode, bool down);
void PushMouseMotion(int dx, int dy);
// Buttons in SDL's numbering: 1 left, 2 middle, 3 right, 4 and 5 the extra ones.
void PushMouseButton(int button, bool down);
void PushMouseWheel(int notches);

} // namespace platform::input
