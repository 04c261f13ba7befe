/*
 * Finds one physical pad, reads it once per update and turns its state into a button word and four
 * stick bytes. A read goes from raw device state to a PhysicalTable of active inputs and analog
 * pushes, and from there through the active binding table to the results kept in g_pad. Detection
 * has to come first, since it decides whether the XInput path or the joystick path is read, and
 * XInput wins when both are present. The last raw state and table of each path are kept so that
 * the key-configuration queries can answer between reads. Apart from the atomic re-detect flag,
 * this state has no lock.
 */
#include "Source_Dx11/Io/GamePad.h"

#include "Source_Dx11/Io/InputDevices.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>

namespace Vyxlib {

using platform::input::AcquireResult;
using platform::input::Device;
using platform::input::JoystickState;
using platform::input::ReadResult;
using platform::input::XInputState;

namespace {

using BindingTable = std::array<std::array<int, kPadBindingSlots>, kBindingEntryCount>;

// Button entries take their input from the list; the entries after them follow the PhysicalInput
// order from kPhysLeftStickUp on. The sixth stick entry, for example, gets 14 + 5 = 19,
// kPhysRightStickDown, so reordering the stick enumerators changes the defaults.
constexpr BindingTable BuildDefaultBindings() {
    constexpr int kButtons[kButtonEntryCount] = {
        kPhysBack,
        kPhysStart,
        kPhysDpadUp,
        kPhysDpadRight,
        kPhysDpadDown,
        kPhysDpadLeft,
        kPhysLeftShoulder,
        kPhysRightShoulder,
        kPhysLeftThumb,
        kPhysRightThumb,
        kPhysLeftTrigger,
        kPhysRightTrigger,
        kPhysY,
        kPhysB,
        kPhysA,
        kPhysX,
    };
    BindingTable table{};
    for (int entry = 0; entry < kBindingEntryCount; ++entry) {
        table[entry][0] =
            entry < kButtonEntryCount ? kButtons[entry] : kPhysLeftStickUp + entry - kButtonEntryCount;
        // The empty slot has to be written out: the zero left by the initializer would mean
        // kPhysBack.
        table[entry][1] = kPhysNone;
    }
    return table;
}

constexpr BindingTable kDefaultBindings = BuildDefaultBindings();

struct GamePadState {
    // Edits land here even while customBindings is off, but they affect the mapping only once it
    // is on.
    BindingTable editable = kDefaultBindings;
    bool customBindings = false;
    // Product ids packed as product in the high half and vendor in the low half, the form
    // InitJoystick compares with JoystickInfo::productId.
    std::vector<std::uint32_t> xinputIds;
    bool hasXInputPad = false;
    bool joystick = false;
    // Sampled once in InitGamePad; a later change of the system setting is not seen until the next
    // init.
    bool screenSaverActive = false;
    std::uint32_t word = 0;
    StickBytes bytes;
    // The last read of each kind, for the key-configuration screen.
    XInputState lastXInput;
    JoystickState lastJoystick;
    PhysicalTable lastXInputTable;
    PhysicalTable lastJoystickTable;
};

GamePadState g_pad;
// Set by the window procedure on the main thread, taken by the update.
std::atomic<bool> g_redetectRequested{false};

// Both mapping functions fetch their table here, so button word and stick bytes follow the same
// choice. The reference points at live data: an edit shows at the next mapping.
const BindingTable& ActiveBindings() {
    return g_pad.customBindings ? g_pad.editable : kDefaultBindings;
}

bool ValidBinding(int entry, int slot) {
    return entry >= 0 && entry < kBindingEntryCount && slot >= 0 && slot < kPadBindingSlots;
}

// XInput: dead zone 1000 of 32767.
float XInputAnalog(int value, bool positive) {
    // The result is a magnitude from 0 to 1 for the asked direction and 0 for the opposite one.
    // Subtracting the dead zone first makes the push start from 0 instead of jumping. The divisors
    // differ because a signed 16-bit axis reaches 32767 up but -32768 down: both ends give exactly
    // 1.
    if (positive) {
        return value > 1000 ? static_cast<float>(value - 1000) / 31767.0f : 0.0f;
    }
    return value < -1000 ? static_cast<float>(value + 1000) / -31768.0f : 0.0f;
}

// DirectInput: dead zone 100 of 1000.
float JoystickAnalog(int value, bool positive) {
    // With the dead zone taken off, 900 steps remain: 550 gives 450 / 900 = 0.5, and 1000 gives 1.
    if (positive) {
        return value > 100 ? static_cast<float>(value - 100) / 900.0f : 0.0f;
    }
    return value < -100 ? static_cast<float>(value + 100) / -900.0f : 0.0f;
}

// Only ever sets, never clears, so several sources can feed one input, and the table must start
// zeroed.
void SetIf(PhysicalTable& table, int input, bool on) {
    if (on) {
        table.active[static_cast<std::size_t>(input)] = 1;
    }
}

// The digital and analog sides of one stick (up, down, left, right from `first`).
void SetStick(PhysicalTable& table, int first, float up, float down, float left, float right, bool upOn,
              bool downOn, bool leftOn, bool rightOn) {
    SetIf(table, first, upOn);
    SetIf(table, first + 1, downOn);
    SetIf(table, first + 2, leftOn);
    SetIf(table, first + 3, rightOn);
    // The analog array holds just the eight stick directions, so input 14 maps to index 0 and the
    // right stick, starting at 18, to index 4.
    const std::size_t base = static_cast<std::size_t>(first - kPhysLeftStickUp);
    table.analog[base] = up;
    table.analog[base + 1] = down;
    table.analog[base + 2] = left;
    table.analog[base + 3] = right;
}

// Indexed by the joystick's button number. The triggers are plain buttons here, and
// GetPressedPadInput reports buttons through this same list.
constexpr int kJoystickButtonInputs[12] = {kPhysX,
                                           kPhysA,
                                           kPhysB,
                                           kPhysY,
                                           kPhysLeftShoulder,
                                           kPhysRightShoulder,
                                           kPhysLeftTrigger,
                                           kPhysRightTrigger,
                                           kPhysBack,
                                           kPhysStart,
                                           kPhysLeftThumb,
                                           kPhysRightThumb};

// Looks at the digital side only, so a stick resting slightly off centre below the digital
// threshold does not count as activity.
bool AnyActive(const PhysicalTable& table) {
    return std::any_of(table.active.begin(), table.active.begin() + kPhysNone,
                       [](std::uint8_t v) { return v != 0; });
}

void Finish(const PhysicalTable& table) {
    g_pad.word = MapPadButtonBits(table);
    g_pad.bytes = MapStickBindings(table);
}

} // namespace

PhysicalTable MapXInputButtons(const XInputState& state) {
    using namespace platform::input;
    // The position in this list is used directly as the PhysicalInput value, so the order must
    // match enumerators 0 to 13.
    static constexpr std::uint16_t kBits[14] = {
        kXInputBack,
        kXInputStart,
        kXInputDpadUp,
        kXInputDpadRight,
        kXInputDpadDown,
        kXInputDpadLeft,
        kXInputLeftShoulder,
        kXInputRightShoulder,
        kXInputLeftThumb,
        kXInputRightThumb,
        kXInputY,
        kXInputB,
        kXInputA,
        kXInputX,
    };
    PhysicalTable table;
    for (int input = 0; input < 14; ++input) {
        SetIf(table, input, (state.buttons & kBits[input]) != 0);
    }
    // The digital side needs a much larger push than the analog one: at 5000 the analog value is
    // 4000 / 31767, about 0.13, while the direction is still inactive.
    SetStick(table, kPhysLeftStickUp, XInputAnalog(state.thumbLY, true), XInputAnalog(state.thumbLY, false),
             XInputAnalog(state.thumbLX, false), XInputAnalog(state.thumbLX, true), state.thumbLY >= 10001,
             state.thumbLY <= -10001, state.thumbLX <= -10001, state.thumbLX >= 10001);
    SetStick(table, kPhysRightStickUp, XInputAnalog(state.thumbRY, true), XInputAnalog(state.thumbRY, false),
             XInputAnalog(state.thumbRX, false), XInputAnalog(state.thumbRX, true), state.thumbRY >= 10001,
             state.thumbRY <= -10001, state.thumbRX <= -10001, state.thumbRX >= 10001);
    // Triggers are digital only; they have no place in the analog array, so a trigger bound to a
    // stick direction gives full deflection.
    SetIf(table, kPhysLeftTrigger, state.leftTrigger >= 101);
    SetIf(table, kPhysRightTrigger, state.rightTrigger >= 101);
    return table;
}

PhysicalTable MapDInputButtons(const JoystickState& state) {
    PhysicalTable table;
    // The first hat's eight positions, clockwise from up.
    static constexpr struct {
        std::uint32_t pov;
        int first;
        int second;
    } kHat[] = {
        {0, kPhysDpadUp, kPhysNone},       {4500, kPhysDpadUp, kPhysDpadRight},
        {9000, kPhysDpadRight, kPhysNone}, {13500, kPhysDpadRight, kPhysDpadDown},
        {18000, kPhysDpadDown, kPhysNone}, {22500, kPhysDpadDown, kPhysDpadLeft},
        {27000, kPhysDpadLeft, kPhysNone}, {31500, kPhysDpadLeft, kPhysDpadUp},
    };
    // Only exact positions match, so a centred hat sets nothing. A diagonal sets two neighbours:
    // 4500 activates both up and right.
    for (const auto& position : kHat) {
        if (state.pov[0] == position.pov) {
            SetIf(table, position.first, true);
            SetIf(table, position.second, position.second != kPhysNone);
        }
    }
    // Up is negative y; the second stick is z across and rotation z down.
    SetStick(table, kPhysLeftStickUp, JoystickAnalog(state.y, false), JoystickAnalog(state.y, true),
             JoystickAnalog(state.x, false), JoystickAnalog(state.x, true), state.y<-300, state.y> 300,
             state.x<-300, state.x> 300);
    SetStick(table, kPhysRightStickUp, JoystickAnalog(state.rz, false), JoystickAnalog(state.rz, true),
             JoystickAnalog(state.z, false), JoystickAnalog(state.z, true), state.rz<-300, state.rz> 300,
             state.z<-300, state.z> 300);
    for (int button = 0; button < 12; ++button) {
        // DirectInput reports a held button in the high bit of its byte.
        SetIf(table, kJoystickButtonInputs[button],
              (state.buttons[static_cast<std::size_t>(button)] & 0x80) != 0);
    }
    return table;
}

std::uint32_t MapPadButtonBits(const PhysicalTable& table) {
    const BindingTable& bindings = ActiveBindings();
    std::uint32_t word = 0;
    for (int entry = 0; entry < kButtonEntryCount; ++entry) {
        for (const int input : bindings[static_cast<std::size_t>(entry)]) {
            // Either slot is enough to set the entry's bit. The upper bound skips empty bindings,
            // and stick directions are allowed here, using their digital threshold.
            if (input >= 0 && input < kPhysNone && table.active[static_cast<std::size_t>(input)] != 0) {
                word |= BindingEntryBit(entry);
            }
        }
    }
    return word;
}

StickBytes MapStickBindings(const PhysicalTable& table) {
    const BindingTable& bindings = ActiveBindings();
    StickBytes bytes;
    // Opposite directions share one byte. Within a pass the later one overwrites the earlier, so
    // with buttons bound to both up and down held, down wins and the byte is 255.
    std::uint8_t* const axes[8] = {&bytes.leftY,  &bytes.leftY,  &bytes.leftX,  &bytes.leftX,
                                   &bytes.rightY, &bytes.rightY, &bytes.rightX, &bytes.rightX};
    bool done[8] = {};
    // First pass: buttons, triggers and the hat bound to a stick direction. They have no analog
    // value, so they push the axis to its end, and they mark the direction so that the analog pass
    // leaves it alone.
    for (int direction = 0; direction < 8; ++direction) {
        const bool negative = direction % 2 == 0; // up and left
        for (const int input : bindings[static_cast<std::size_t>(kBindLeftStickUp + direction)]) {
            const bool analogInput = input >= kPhysLeftStickUp && input <= kPhysRightStickRight;
            if (input >= 0 && input < kPhysNone && !analogInput &&
                table.active[static_cast<std::size_t>(input)] != 0) {
                *axes[direction] = negative ? 0 : 255;
                done[direction] = true;
                break;
            }
        }
    }
    for (int direction = 0; direction < 8; ++direction) {
        if (done[direction]) {
            continue;
        }
        const bool negative = direction % 2 == 0;
        // Second pass: real stick input for the directions still open. The first slot with a push
        // above zero is taken; a stick at rest falls through to the second slot.
        for (const int input : bindings[static_cast<std::size_t>(kBindLeftStickUp + direction)]) {
            if (input < kPhysLeftStickUp || input > kPhysRightStickRight) {
                continue;
            }
            const float a = table.analog[static_cast<std::size_t>(input - kPhysLeftStickUp)];
            if (a > 0.0f) {
                *axes[direction] =
                    static_cast<std::uint8_t>(negative ? 128.0f - 128.0f * a : 128.0f + 127.0f * a);
                break;
            }
        }
    }
    return bytes;
}

int DetectXInputDevices() {
    // Cleared before the source check, so a failed detection leaves an empty list rather than an
    // outdated one.
    g_pad.xinputIds.clear();
    platform::input::Source* source = GetInputSource();
    if (source == nullptr) {
        return -1;
    }
    for (const std::string& id : source->DeviceIds()) {
        // The "IG_" part of a device id marks a device that XInput serves; everything else is left
        // to DirectInput.
        if (id.find("IG_") == std::string::npos) {
            continue;
        }
        unsigned vid = 0;
        unsigned pid = 0;
        if (const auto at = id.find("VID_");
            at != std::string::npos && std::sscanf(id.c_str() + at, "VID_%4X", &vid) != 1) {
            vid = 0;
        }
        if (const auto at = id.find("PID_");
            at != std::string::npos && std::sscanf(id.c_str() + at, "PID_%4X", &pid) != 1) {
            pid = 0;
        }
        // An id with VID_1234 and PID_ABCD becomes 0xABCD1234. A part that is missing or
        // unreadable counts as 0.
        g_pad.xinputIds.push_back(pid << 16 | vid);
    }
    return 0;
}

// Refers to the live list, whose contents change with every detection; copy it to keep a snapshot.
const std::vector<std::uint32_t>& GetXInputIdList() {
    return g_pad.xinputIds;
}

// The id list is rebuilt first because it tells which attached joysticks are XInput pads seen a
// second time through DirectInput. This function only ever sets hasXInputPad, so a repeated
// detection goes through ExitJoystick first to clear it.
void InitJoystick() {
    DetectXInputDevices();
    platform::input::Source* source = GetInputSource();
    if (source == nullptr) {
        return;
    }
    const std::optional<std::uint64_t> preferred = source->PreferredJoystick();
    for (const platform::input::JoystickInfo& info : source->AttachedJoysticks()) {
        if (std::find(g_pad.xinputIds.begin(), g_pad.xinputIds.end(), info.productId) !=
            g_pad.xinputIds.end()) {
            g_pad.hasXInputPad = true;
            continue;
        }
        // The walk goes on past the created joystick, so that an XInput pad listed after it still wins.
        if (g_pad.joystick || (preferred && *preferred != info.instance)) {
            continue;
        }
        g_pad.joystick = source->OpenJoystick(info.instance);
    }
    if (g_pad.joystick) {
        const AcquireResult acquired = source->Acquire(Device::kJoystick);
        if (acquired != AcquireResult::kOk && acquired != AcquireResult::kAlreadyAcquired) {
            platform::os::DebugPrint("InitJoystick: the joystick cannot be acquired\n");
            source->Release(Device::kJoystick);
            g_pad.joystick = false;
        }
    }
}

// Needs the source still set to release the device, which is why it runs before the source is
// closed. The flags are cleared either way, so a second call releases nothing.
void ExitJoystick() {
    if (g_pad.joystick) {
        if (platform::input::Source* source = GetInputSource()) {
            source->Release(Device::kJoystick);
        }
        g_pad.joystick = false;
    }
    g_pad.xinputIds.clear();
    g_pad.hasXInputPad = false;
}

bool InitGamePad() {
    g_pad.word = 0;
    g_pad.bytes = StickBytes{};
    g_pad.customBindings = false;
    g_pad.lastXInput = {};
    g_pad.lastJoystick = {};
    g_pad.lastXInputTable = {};
    g_pad.lastJoystickTable = {};
    // A request still pending is dropped, since the detection that follows already covers it.
    g_redetectRequested = false;
    InitJoystick();
    g_pad.editable = kDefaultBindings;
    platform::input::Source* source = GetInputSource();
    g_pad.screenSaverActive = source != nullptr && source->ScreenSaverActive();
    return IsPadAvailable();
}

bool ReadXInputPad() {
    platform::input::Source* source = GetInputSource();
    XInputState state;
    // The first user index that answers is the pad; later ones are not looked at. A null source
    // skips the loop and ends in the same reset as a missing pad.
    for (int user = 0; source != nullptr && user < platform::input::kXInputUserCount; ++user) {
        if (source->GetXInputState(user, state)) {
            const PhysicalTable table = MapXInputButtons(state);
            g_pad.lastXInput = state;
            g_pad.lastXInputTable = table;
            Finish(table);
            return true;
        }
    }
    // A pad that went away must not keep answering the key-configuration screen.
    g_pad.lastXInput = {};
    g_pad.lastXInputTable = {};
    return false;
}

void ReadDInputPad() {
    platform::input::Source* source = GetInputSource();
    JoystickState state;
    if (source == nullptr || source->ReadJoystick(state) != ReadResult::kOk) {
        // Access to a DirectInput device can be lost, so a failed read asks for it again for later
        // updates. This update reports no input: the word and sticks stay as ReadGamePad reset
        // them.
        ReacquireDevice(Device::kJoystick);
        g_pad.lastJoystick = {};
        g_pad.lastJoystickTable = {};
        return;
    }
    const PhysicalTable table = MapDInputButtons(state);
    g_pad.lastJoystick = state;
    g_pad.lastJoystickTable = table;
    Finish(table);
    // Joystick input does not count as activity for the screen saver.
    if (g_pad.screenSaverActive && AnyActive(table)) {
        source->RestartIdleTimer();
    }
}

void ReadGamePad() {
    // Reset up front because the readers store results only on success; otherwise an unplugged pad
    // would leave its last buttons held.
    g_pad.word = 0;
    g_pad.bytes = StickBytes{};
    // Takes and clears the request in one step. Several requests before an update cause one
    // detection, and one that arrives during detection is kept for the next update.
    if (g_redetectRequested.exchange(false)) {
        ExitJoystick();
        InitJoystick();
    }
    if (g_pad.hasXInputPad) {
        ReadXInputPad();
    } else if (g_pad.joystick) {
        ReadDInputPad();
    }
}

// Sets only the flag, so the window procedure never touches the pad state; the work is done in the
// next ReadGamePad.
void RequestPadRedetect() {
    g_redetectRequested = true;
}

bool IsPadAvailable() {
    return g_pad.hasXInputPad || g_pad.joystick;
}
bool HasXInputPad() {
    return g_pad.hasXInputPad;
}
bool HasJoystick() {
    return g_pad.joystick;
}
std::uint32_t GetPadWord() {
    return g_pad.word;
}
StickBytes GetPadStickBytes() {
    return g_pad.bytes;
}

void SetCustomPadBindings(bool on) {
    g_pad.customBindings = on;
}
bool GetCustomPadBindings() {
    return g_pad.customBindings;
}

// Answers from the editable table even while the default bindings are in use.
int GetPadBinding(int entry, int slot) {
    return ValidBinding(entry, slot)
               ? g_pad.editable[static_cast<std::size_t>(entry)][static_cast<std::size_t>(slot)]
               : kPhysNone;
}

int GetDefaultPadBinding(int entry, int slot) {
    return ValidBinding(entry, slot)
               ? kDefaultBindings[static_cast<std::size_t>(entry)][static_cast<std::size_t>(slot)]
               : kPhysNone;
}

bool SetPadBinding(int physical, int entry, int slot) {
    // kPhysNone passes this check and empties the slot. Duplicates are not looked for: one input
    // may serve several entries.
    if (!ValidBinding(entry, slot) || physical < 0 || physical >= kPhysicalInputCount) {
        return false;
    }
    g_pad.editable[static_cast<std::size_t>(entry)][static_cast<std::size_t>(slot)] = physical;
    return true;
}

// Restores the table only; whether custom bindings are in use stays as it was.
void ResetPadBindings() {
    g_pad.editable = kDefaultBindings;
}

// Returns a single input from the last raw state, in a fixed order of precedence, independent of
// the bindings. Sticks need a stronger push than in play, so one pushed to 15000 is active in the
// table but not reported here.
int GetPressedPadInput() {
    using namespace platform::input;
    if (g_pad.hasXInputPad) {
        const XInputState& s = g_pad.lastXInput;
        struct ButtonInput {
            std::uint16_t bit;
            int input;
        };
        static constexpr ButtonInput kOrder[] = {
            {kXInputDpadUp, kPhysDpadUp},
            {kXInputDpadDown, kPhysDpadDown},
            {kXInputDpadLeft, kPhysDpadLeft},
            {kXInputDpadRight, kPhysDpadRight},
            {kXInputStart, kPhysStart},
            {kXInputBack, kPhysBack},
            {kXInputLeftThumb, kPhysLeftThumb},
            {kXInputRightThumb, kPhysRightThumb},
            {kXInputLeftShoulder, kPhysLeftShoulder},
            {kXInputRightShoulder, kPhysRightShoulder},
            {kXInputA, kPhysA},
            {kXInputB, kPhysB},
            {kXInputX, kPhysX},
            {kXInputY, kPhysY},
        };
        for (const ButtonInput& entry : kOrder) {
            if ((s.buttons & entry.bit) != 0) {
                return entry.input;
            }
        }
        // Each row is an axis and the sign that makes its direction positive, in PhysicalInput
        // order. A left y of -25000 fails row 0, passes row 1 as 25000 and returns
        // kPhysLeftStickDown.
        const int sticks[8][2] = {{s.thumbLY, 1}, {s.thumbLY, -1}, {s.thumbLX, -1}, {s.thumbLX, 1},
                                  {s.thumbRY, 1}, {s.thumbRY, -1}, {s.thumbRX, -1}, {s.thumbRX, 1}};
        for (int i = 0; i < 8; ++i) {
            if (sticks[i][0] * sticks[i][1] > 20000) {
                return kPhysLeftStickUp + i;
            }
        }
        if (s.leftTrigger > 100) {
            return kPhysLeftTrigger;
        }
        return s.rightTrigger > 100 ? kPhysRightTrigger : kPhysNone;
    }
    if (g_pad.joystick) {
        const JoystickState& s = g_pad.lastJoystick;
        // Straight positions only, clockwise like the D-pad enumerators: 18000 is index 2 and
        // gives kPhysDpadDown. A diagonal is passed over.
        const std::uint32_t hats[4] = {0, 9000, 18000, 27000};
        for (int i = 0; i < 4; ++i) {
            if (s.pov[0] == hats[i]) {
                return kPhysDpadUp + i;
            }
        }
        for (int button = 0; button < 12; ++button) {
            if ((s.buttons[static_cast<std::size_t>(button)] & 0x80) != 0) {
                return kJoystickButtonInputs[button];
            }
        }
        const int axes[8][2] = {{s.y, -1},  {s.y, 1},  {s.x, -1}, {s.x, 1},
                                {s.rz, -1}, {s.rz, 1}, {s.z, -1}, {s.z, 1}};
        for (int i = 0; i < 8; ++i) {
            if (axes[i][0] * axes[i][1] > 800) {
                return kPhysLeftStickUp + i;
            }
        }
    }
    return kPhysNone;
}

// Unlike GetPressedPadInput, this uses the mapped table with its lower stick thresholds, and the
// lowest enumerator wins. A hat at 31500 sets left (5) and up (2), so up is returned.
int GetAnyActivePhysicalInput() {
    const PhysicalTable& table = g_pad.hasXInputPad ? g_pad.lastXInputTable : g_pad.lastJoystickTable;
    for (int input = 0; input < kPhysNone; ++input) {
        if (table.active[static_cast<std::size_t>(input)] != 0) {
            return input;
        }
    }
    return kPhysNone;
}

} // namespace Vyxlib
