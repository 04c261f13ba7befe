/*
 * Feeds the engine's input calls from SDL along two paths. Pads and joysticks are looked up in
 * SDL's device list and read through open handles, while keyboard and mouse events reach Watch as
 * they are pushed, are gathered in State under its lock and are copied out by the reads. Open must
 * come first, since it registers Watch and keyboard and mouse depend on it. A keyboard, mouse or
 * joystick is then opened, acquired and read, in that order; pads need only Open and are matched
 * to users at each GetXInputState.
 */
#include "platform/input/SdlSource.h"

#include "platform/input/Dik.h"
#include "platform/os/DebugLog.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform::input {

struct SdlSource::State {
    // True between a successful Open and Close; it keeps the event watch and the SDL subsystems
    // from being taken or given back twice.
    bool open = false;
    // Indexed by XInput user. Null marks a free user; any other entry is a handle owned here,
    // closed on unplugging or in Close.
    std::array<SDL_GameController*, kXInputUserCount> users{};
    std::vector<SDL_JoystickID> known; // instances that are users or are no game controllers
    // Owned; opened by OpenJoystick and closed by Release.
    SDL_Joystick* joystick = nullptr;
    // Both arrays are indexed by Device. An Open call sets created, which Acquire requires;
    // Acquire sets acquired, which the reads require.
    std::array<bool, 3> created{};
    std::array<bool, 3> acquired{};

    // Written by the event watch on the pumping thread, read on the update worker.
    std::mutex lock;
    // The lock covers keys and mouse only. The remaining fields are used without it, so the calls
    // that change them must not overlap.
    KeyState keys{};
    // Motion and wheel are running sums that ReadMouse empties; buttons hold the current level.
    MouseState mouse{};
};

namespace {

// Relies on the enumerators counting from 0 to 2; another Device needs longer arrays in State.
std::size_t Index(Device device) {
    return static_cast<std::size_t>(device);
}

// DirectInput's mouse buttons are left, right, middle, then the extra ones.
int MouseButtonIndex(std::uint8_t sdlButton) {
    // SDL numbers the middle button 2 and the right one 3, so those two swap places here.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // With eight buttons this takes SDL numbers 4 to 8 to indices 3 to 7. A higher number
        // gives -1, which Watch drops before it can index past the array.
        return sdlButton >= SDL_BUTTON_X1 && sdlButton < SDL_BUTTON_X1 + kMouseButtonCount - 3
                   ? sdlButton - SDL_BUTTON_X1 + 3
                   : -1;
    }
}

// Runs inside SDL's event push, on the pushing thread, and sees each event whether or not the
// device is acquired. The lock is held just for the update, so a read waits only briefly.
int Watch(void* userdata, SDL_Event* event) {
    auto* state = static_cast<SdlSource::State*>(userdata);
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::uint8_t dik = ScancodeToDik(event->key.keysym.scancode);
        // Zero means the scancode has no DIK code, so the key is ignored.
        if (dik != 0) {
            const std::lock_guard guard(state->lock);
            state->keys[dik] = event->type == SDL_KEYDOWN ? 0x80 : 0x00;
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        const std::lock_guard guard(state->lock);
        // Several motions can arrive between two reads, so they are added up: 3 and then 4 give x
        // = 7.
        state->mouse.x += event->motion.xrel;
        state->mouse.y += event->motion.yrel;
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports the opposite sign; negating it keeps "away from the user"
        // positive.
        const int notches =
            event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
        const std::lock_guard guard(state->lock);
        state->mouse.wheel += notches * 120;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int index = MouseButtonIndex(event->button.button);
        if (index >= 0) {
            const std::lock_guard guard(state->lock);
            state->mouse.buttons[static_cast<std::size_t>(index)] =
                event->type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
        }
        break;
    }
    default:
        break;
    }
    // SDL ignores the result of an event watch, so the event stays in the queue for others.
    return 1;
}

// Device indices shift as pads come and go, so the index is looked up from the instance right
// before use and not stored.
int DeviceIndexOf(SDL_JoystickID instance) {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
            return i;
        }
    }
    return -1;
}

// Keeps each user on its pad while it stays attached; new pads take the lowest free user. Devices already
// looked at are remembered, since telling a game controller from a joystick means a mapping search.
void RefreshUsers(SdlSource::State& state) {
    // Freeing the users of unplugged pads first lets a new pad take such a place in the same call.
    // With pads on users 0 and 1, losing the first and adding another puts the new one on 0 and
    // leaves 1 alone.
    for (SDL_GameController*& controller : state.users) {
        if (controller != nullptr && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
    }
    bool opened = false;
    std::vector<SDL_JoystickID> present;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(i);
        const bool known = std::find(state.known.begin(), state.known.end(), instance) != state.known.end();
        if (known || !SDL_IsGameController(i)) {
            present.push_back(instance);
            continue;
        }
        auto free = std::find(state.users.begin(), state.users.end(), nullptr);
        if (free == state.users.end()) {
            // With all users taken the pad is not remembered, so later calls look at it again and
            // seat it once a user is free.
            continue;
        }
        *free = SDL_GameControllerOpen(i);
        // A failed open leaves the user null and the instance out of the list, so it is tried
        // again next time.
        if (*free != nullptr) {
            opened = true;
            present.push_back(instance);
        }
    }
    // The list is rebuilt from attached devices only, which drops the instances that have gone.
    state.known = std::move(present);
    // Opening rests the triggers; the pad's current state comes with the next update.
    if (opened) {
        SDL_GameControllerUpdate();
    }
}

// SDL's stick axes grow downwards, XInput's upwards. Negating -32768 gives 32768, which does not
// fit 16 bits, so it is clamped to 32767.
std::int16_t FlipY(std::int16_t value) {
    return static_cast<std::int16_t>(std::clamp(-static_cast<int>(value), -32768, 32767));
}

} // namespace

// Scales to -1000..1000, rounding to nearest: half the divisor is added away from zero because
// integer division truncates. 16384 gives 16400383 / 32767 = 500, and both -32768 and -32767 give
// -1000.
std::int32_t SdlAxisToJoystickAxis(std::int16_t value) {
    const int scaled = value * kJoystickAxisRange;
    const int rounded = (scaled + (scaled < 0 ? -16383 : 16383)) / 32767;
    return std::clamp(rounded, -kJoystickAxisRange, kJoystickAxisRange);
}

// SDL's controller triggers run from 0 to 32767. 16384 gives 4194303 / 32767 = 128, full travel
// gives 255, and a negative value is clamped to 0.
std::uint8_t SdlTriggerToXInput(std::int16_t value) {
    return static_cast<std::uint8_t>(std::clamp((value * 255 + 16383) / 32767, 0, 255));
}

std::uint32_t SdlHatToPov(std::uint8_t hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    // Covers the centred hat and any combination that is no direction, such as up with down.
    default:
        return kPovCentred;
    }
}

SdlSource::SdlSource() : m_state(std::make_unique<State>()) {}

SdlSource::~SdlSource() {
    Close();
}

bool SdlSource::Open() {
    if (m_state->open) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        os::DebugPrint("SdlSource: no game controller support: %s\n", SDL_GetError());
        return false;
    }
    // SDL keeps the raw State pointer, so the watch must be removed before State is destroyed; the
    // destructor sees to that through Close.
    SDL_AddEventWatch(Watch, m_state.get());
    m_state->open = true;
    return true;
}

void SdlSource::Close() {
    if (!m_state->open) {
        return;
    }
    // The watch goes first so that no event reaches State during the teardown. Handles are closed
    // before the subsystem that owns them is quit.
    SDL_DelEventWatch(Watch, m_state.get());
    for (SDL_GameController*& controller : m_state->users) {
        if (controller != nullptr) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
    }
    // Forgetting the instances makes the next Open examine and seat every pad afresh.
    m_state->known.clear();
    Release(Device::kJoystick);
    Release(Device::kKeyboard);
    Release(Device::kMouse);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    m_state->open = false;
}

std::vector<std::string> SdlSource::DeviceIds() {
    std::vector<std::string> ids;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        char id[64];
        // Gives strings such as SDL\VID_1234&PID_ABCD&IG_00\3, the last part being the instance,
        // which keeps two pads of one model apart.
        std::snprintf(id, sizeof id, "SDL\\VID_%04X&PID_%04X&IG_00\\%d", SDL_JoystickGetDeviceVendor(i),
                      SDL_JoystickGetDeviceProduct(i), static_cast<int>(SDL_JoystickGetDeviceInstanceID(i)));
        ids.emplace_back(id);
    }
    return ids;
}

// Every successful call starts from a blank state; on false the caller's state is left untouched.
bool SdlSource::GetXInputState(int user, XInputState& state) {
    if (!m_state->open || user < 0 || user >= kXInputUserCount) {
        return false;
    }
    // Plugging and unplugging are noticed here, so any user's query may seat or drop pads for all
    // four.
    RefreshUsers(*m_state);
    SDL_GameController* controller = m_state->users[static_cast<std::size_t>(user)];
    if (controller == nullptr) {
        return false;
    }
    struct ButtonBit {
        SDL_GameControllerButton button;
        XInputButton bit;
    };
    static constexpr ButtonBit kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kXInputDpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kXInputDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kXInputDpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kXInputDpadRight},
        {SDL_CONTROLLER_BUTTON_START, kXInputStart},
        {SDL_CONTROLLER_BUTTON_BACK, kXInputBack},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kXInputLeftThumb},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kXInputRightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kXInputLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kXInputRightShoulder},
        {SDL_CONTROLLER_BUTTON_A, kXInputA},
        {SDL_CONTROLLER_BUTTON_B, kXInputB},
        {SDL_CONTROLLER_BUTTON_X, kXInputX},
        {SDL_CONTROLLER_BUTTON_Y, kXInputY},
    };
    state = {};
    for (const ButtonBit& entry : kButtons) {
        if (SDL_GameControllerGetButton(controller, entry.button) != 0) {
            state.buttons = static_cast<std::uint16_t>(state.buttons | entry.bit);
        }
    }
    state.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    state.thumbLY = FlipY(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    state.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    state.thumbRY = FlipY(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    state.leftTrigger =
        SdlTriggerToXInput(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger =
        SdlTriggerToXInput(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    return true;
}

std::vector<JoystickInfo> SdlSource::AttachedJoysticks() {
    std::vector<JoystickInfo> joysticks;
    if (!m_state->open) {
        return joysticks;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        JoystickInfo info;
        info.instance = static_cast<std::uint64_t>(SDL_JoystickGetDeviceInstanceID(i));
        // Vendor 0x1234 and product 0xABCD give 0xABCD1234. Widening before the shift keeps the
        // product's high bit out of a signed int.
        info.productId = static_cast<std::uint32_t>(SDL_JoystickGetDeviceVendor(i)) |
                         static_cast<std::uint32_t>(SDL_JoystickGetDeviceProduct(i)) << 16;
        const char* name = SDL_JoystickNameForIndex(i);
        // A device may have no name, and a std::string must not be built from null.
        info.name = name != nullptr ? name : "";
        joysticks.push_back(std::move(info));
    }
    return joysticks;
}

// The system keeps no preferred joystick here.
std::optional<std::uint64_t> SdlSource::PreferredJoystick() {
    return std::nullopt;
}

bool SdlSource::OpenJoystick(std::uint64_t instance) {
    // The previous joystick is closed even if the new one turns out to be missing, so a failure
    // leaves none open.
    Release(Device::kJoystick);
    const int index = DeviceIndexOf(static_cast<SDL_JoystickID>(instance));
    if (index < 0) {
        return false;
    }
    m_state->joystick = SDL_JoystickOpen(index);
    if (m_state->joystick == nullptr) {
        os::DebugPrint("SdlSource: joystick %d cannot be opened: %s\n", index, SDL_GetError());
        return false;
    }
    m_state->created[Index(Device::kJoystick)] = true;
    return true;
}

// Copies the values SDL gathered at its last update; nothing is polled here.
ReadResult SdlSource::ReadJoystick(JoystickState& state) {
    SDL_Joystick* joystick = m_state->joystick;
    if (joystick == nullptr || !m_state->acquired[Index(Device::kJoystick)]) {
        return ReadResult::kNotAcquired;
    }
    if (!SDL_JoystickGetAttached(joystick)) {
        // The loss is reported once; later reads answer kNotAcquired. The handle stays until
        // Release or the next OpenJoystick.
        m_state->acquired[Index(Device::kJoystick)] = false;
        return ReadResult::kInputLost;
    }
    state = {};
    // Axes in DirectInput's order; a four-axis pad has its second stick on z and rotation z.
    const int axes = SDL_JoystickNumAxes(joystick);
    std::int32_t* const kOrder[] = {&state.x,  &state.y,  &state.z,          &state.rx,
                                    &state.ry, &state.rz, &state.sliders[0], &state.sliders[1]};
    // Axes past the eighth are dropped, and absent ones stay 0 from the reset above.
    for (int i = 0; i < axes && i < 8; ++i) {
        std::int32_t* target = axes == 4 && i == 3 ? &state.rz : kOrder[i];
        *target = SdlAxisToJoystickAxis(SDL_JoystickGetAxis(joystick, i));
    }
    const int hats = std::min(SDL_JoystickNumHats(joystick), static_cast<int>(state.pov.size()));
    for (int i = 0; i < hats; ++i) {
        state.pov[static_cast<std::size_t>(i)] = SdlHatToPov(SDL_JoystickGetHat(joystick, i));
    }
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), kJoystickButtonCount);
    for (int i = 0; i < buttons; ++i) {
        state.buttons[static_cast<std::size_t>(i)] = SDL_JoystickGetButton(joystick, i) != 0 ? 0x80 : 0;
    }
    return ReadResult::kOk;
}

// There is no separate handle for the keyboard or the mouse: they can be had whenever the source
// is open and its watch is collecting events.
bool SdlSource::OpenKeyboard() {
    m_state->created[Index(Device::kKeyboard)] = m_state->open;
    return m_state->open;
}

ReadResult SdlSource::ReadKeyboard(KeyState& state) {
    if (!m_state->acquired[Index(Device::kKeyboard)]) {
        return ReadResult::kNotAcquired;
    }
    const std::lock_guard guard(m_state->lock);
    state = m_state->keys;
    return ReadResult::kOk;
}

bool SdlSource::OpenMouse() {
    m_state->created[Index(Device::kMouse)] = m_state->open;
    return m_state->open;
}

ReadResult SdlSource::ReadMouse(MouseState& state) {
    if (!m_state->acquired[Index(Device::kMouse)]) {
        return ReadResult::kNotAcquired;
    }
    // Copying and clearing under one lock keeps motion that arrives in between from being lost.
    // Buttons are not cleared, since a held button sends no further events.
    const std::lock_guard guard(m_state->lock);
    state = m_state->mouse;
    m_state->mouse.x = 0;
    m_state->mouse.y = 0;
    m_state->mouse.wheel = 0;
    return ReadResult::kOk;
}

AcquireResult SdlSource::Acquire(Device device) {
    const std::size_t index = Index(device);
    if (!m_state->created[index]) {
        return AcquireResult::kFailed;
    }
    // created is set for the joystick only along with its handle, so the handle is not null here.
    // Checking attachment before the acquired flag makes an unplugged joystick fail instead of
    // answering kAlreadyAcquired.
    if (device == Device::kJoystick && !SDL_JoystickGetAttached(m_state->joystick)) {
        return AcquireResult::kFailed;
    }
    if (m_state->acquired[index]) {
        return AcquireResult::kAlreadyAcquired;
    }
    m_state->acquired[index] = true;
    return AcquireResult::kOk;
}

// Clears created as well, so the device must be opened again before Acquire can succeed. Releasing
// a device that is not open does no harm.
void SdlSource::Release(Device device) {
    const std::size_t index = Index(device);
    m_state->acquired[index] = false;
    m_state->created[index] = false;
    if (device == Device::kJoystick && m_state->joystick != nullptr) {
        SDL_JoystickClose(m_state->joystick);
        m_state->joystick = nullptr;
    }
}

bool SdlSource::ScreenSaverActive() {
    // Asks whether the screen saver is enabled, not whether it is showing.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

// Suspending the screen saver resets the display server's idle timer; resuming it at once keeps it on.
void SdlSource::RestartIdleTimer() {
    // A screen saver that is already disabled is left alone, as the enabling call would switch it
    // back on.
    if (ScreenSaverActive()) {
        SDL_DisableScreenSaver();
        SDL_EnableScreenSaver();
    }
}

Source& SystemSource() {
    // Built on the first call and not opened here; its destructor closes it at program exit.
    static SdlSource sdl;
    return sdl;
}

} // namespace platform::input
