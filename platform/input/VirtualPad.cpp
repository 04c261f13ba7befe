/*
 * Plays the hardware side for SDL: a virtual pad is attached as a device, and keyboard and mouse
 * events are pushed by hand. The constructor attaches and opens the pad, Set stages a whole state
 * and has SDL apply it, and Unplug detaches it. Values are converted the opposite way from
 * SdlSource, so a state set here can be read back there. Without an open pad, Set and Unplug do
 * nothing.
 */
#include "platform/input/VirtualPad.h"

#include "platform/os/DebugLog.h"

#include <SDL.h>
#include <algorithm>

namespace platform::input {
namespace {

constexpr int kJoystickAxes = 4;
constexpr int kJoystickButtons = 12;

SDL_Joystick* AsSdl(void* joystick) {
    return static_cast<SDL_Joystick*>(joystick);
}

// Clamps first, so the product fits an int and the result fits 16 bits. 500 gives 16383, which
// SdlAxisToJoystickAxis rounds back to 500.
Sint16 ToSdlAxis(std::int32_t value) {
    return static_cast<Sint16>(std::clamp(value, -kJoystickAxisRange, kJoystickAxisRange) * 32767 /
                               kJoystickAxisRange);
}

// XInput has up positive, SDL down. -32768 is clamped to 32767, so a stick fully down reads back
// as -32767.
Sint16 FlipY(std::int16_t value) {
    return static_cast<Sint16>(std::clamp(-static_cast<int>(value), -32768, 32767));
}

// A trigger's raw axis spans the whole range, resting at the bottom.
Sint16 TriggerAxis(std::uint8_t value) {
    // 257 is 65535 / 255, so 0 gives -32768, 128 gives 128 and 255 gives 32767.
    return static_cast<Sint16>(value * 257 - 32768);
}

Uint8 ToSdlHat(std::uint32_t pov) {
    switch (pov) {
    case 0:
        return SDL_HAT_UP;
    case 4500:
        return SDL_HAT_RIGHTUP;
    case 9000:
        return SDL_HAT_RIGHT;
    case 13500:
        return SDL_HAT_RIGHTDOWN;
    case 18000:
        return SDL_HAT_DOWN;
    case 22500:
        return SDL_HAT_LEFTDOWN;
    case 27000:
        return SDL_HAT_LEFT;
    case 31500:
        return SDL_HAT_LEFTUP;
    // Only the eight exact directions count; kPovCentred and angles in between, such as 4600,
    // centre the hat.
    default:
        return SDL_HAT_CENTERED;
    }
}

} // namespace

VirtualPad::VirtualPad(Kind kind, std::uint16_t vendor, std::uint16_t product, const char* name) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        os::DebugPrint("VirtualPad: no joystick support: %s\n", SDL_GetError());
        return;
    }
    // Set as soon as the subsystem is held, so the destructor gives it back even if attaching
    // fails below.
    m_subsystem = true;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = name;
    if (kind == Kind::kGameController) {
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        // Buttons are addressed by their SDL_GameControllerButton value, so the count must reach
        // past the highest one that Set writes.
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    } else {
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = kJoystickAxes;
        desc.nbuttons = kJoystickButtons;
        desc.nhats = 1;
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        os::DebugPrint("VirtualPad: attach failed: %s\n", SDL_GetError());
        return;
    }
    m_joystick = SDL_JoystickOpen(index);
    if (m_joystick == nullptr) {
        // A pad that cannot be opened is detached again, or it would stay in SDL's device list
        // with nothing to remove it.
        SDL_JoystickDetachVirtual(index);
        return;
    }
    // Kept because the device index may change while the pad is attached; Unplug finds the pad by
    // this instance.
    m_instance = static_cast<std::uint64_t>(SDL_JoystickInstanceID(AsSdl(m_joystick)));
    if (kind == Kind::kGameController) {
        // An axis starts at 0, which is halfway for a trigger, so the resting state has to be
        // written once.
        Set(XInputState{});
    }
}

VirtualPad::~VirtualPad() {
    Unplug();
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

void VirtualPad::Unplug() {
    if (m_joystick == nullptr) {
        return;
    }
    const int count = SDL_NumJoysticks();
    SDL_JoystickClose(AsSdl(m_joystick));
    m_joystick = nullptr;
    for (int i = 0; i < count; ++i) {
        // Detaching takes a device index, which is searched for now. The loop stops after it,
        // since removal shifts the indices that follow.
        if (static_cast<std::uint64_t>(SDL_JoystickGetDeviceInstanceID(i)) == m_instance) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void VirtualPad::Set(const XInputState& state) {
    SDL_Joystick* joystick = AsSdl(m_joystick);
    if (joystick == nullptr) {
        return;
    }
    struct ButtonBit {
        SDL_GameControllerButton button;
        XInputButton bit;
    };
    static constexpr ButtonBit kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, kXInputA},
        {SDL_CONTROLLER_BUTTON_B, kXInputB},
        {SDL_CONTROLLER_BUTTON_X, kXInputX},
        {SDL_CONTROLLER_BUTTON_Y, kXInputY},
        {SDL_CONTROLLER_BUTTON_BACK, kXInputBack},
        {SDL_CONTROLLER_BUTTON_START, kXInputStart},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kXInputLeftThumb},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kXInputRightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kXInputLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kXInputRightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kXInputDpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kXInputDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kXInputDpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kXInputDpadRight},
    };
    for (const ButtonBit& entry : kButtons) {
        // Every listed button is written, released ones too, so nothing stays down from an earlier
        // Set.
        SDL_JoystickSetVirtualButton(joystick, entry.button, (state.buttons & entry.bit) != 0 ? 1 : 0);
    }
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, state.thumbLX);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, FlipY(state.thumbLY));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, state.thumbRX);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, FlipY(state.thumbRY));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, TriggerAxis(state.leftTrigger));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TriggerAxis(state.rightTrigger));
    // The virtual setters only store values; they take effect with this update.
    SDL_JoystickUpdate();
}

void VirtualPad::Set(const JoystickState& state) {
    SDL_Joystick* joystick = AsSdl(m_joystick);
    if (joystick == nullptr) {
        return;
    }
    SDL_JoystickSetVirtualAxis(joystick, 0, ToSdlAxis(state.x));
    SDL_JoystickSetVirtualAxis(joystick, 1, ToSdlAxis(state.y));
    SDL_JoystickSetVirtualAxis(joystick, 2, ToSdlAxis(state.z));
    // The fourth raw axis carries rz because SdlSource reads axis 3 of a four-axis pad as rz. The
    // fields rx, ry and the sliders, further hats and buttons from the thirteenth on are not sent.
    SDL_JoystickSetVirtualAxis(joystick, 3, ToSdlAxis(state.rz));
    SDL_JoystickSetVirtualHat(joystick, 0, ToSdlHat(state.pov[0]));
    for (int i = 0; i < kJoystickButtons; ++i) {
        SDL_JoystickSetVirtualButton(joystick, i,
                                     (state.buttons[static_cast<std::size_t>(i)] & 0x80) != 0 ? 1 : 0);
    }
    SDL_JoystickUpdate();
}

namespace {

// The watch runs inside the push, on the calling thread, so an open SdlSource has taken the event
// in on return. The flush removes all queued events of this type, not just this one.
void Deliver(SDL_Event& event) {
    SDL_PushEvent(&event);
    // The queue is drained at once: the source listens to events as they are pushed.
    SDL_FlushEvent(event.type);
}

} // namespace

void PushKeyEvent(int scancode, bool down) {
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The scancode is the only key field Watch reads; the key symbol stays zero.
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    Deliver(event);
}

void PushMouseMotion(int dx, int dy) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEMOTION;
    // Only the relative motion is filled in; the pointer position stays zero.
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Deliver(event);
}

void PushMouseButton(int button, bool down) {
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Takes SDL's numbering, so 3 is the right button and lands at index 1 of the mouse state.
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Deliver(event);
}

void PushMouseWheel(int notches) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEWHEEL;
    // Positive is away from the user; 2 notches add 240 to the wheel that SdlSource reports.
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Deliver(event);
}

} // namespace platform::input
