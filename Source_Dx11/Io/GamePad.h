#pragma once
// One physical pad (XInput or DirectInput) turned into the pad word and stick bytes through a
// binding table the player can change.

#include "Source_Dx11/Io/PadWork.h"
#include "platform/input/Source.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vyxlib {

enum PhysicalInput : int {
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
    kPhysY,
    kPhysB,
    kPhysA,
    kPhysX,
    kPhysLeftStickUp,
    kPhysLeftStickDown,
    kPhysLeftStickLeft,
    kPhysLeftStickRight,
    kPhysRightStickUp,
    kPhysRightStickDown,
    kPhysRightStickLeft,
    kPhysRightStickRight,
    kPhysLeftTrigger,
    kPhysRightTrigger,
    kPhysNone, // never active; an empty binding
    kPhysicalInputCount,
};

constexpr int kPadBindingSlots = 2;

// Which physical inputs are active (1), and how far each stick direction is pushed (0 to 1).
struct PhysicalTable {
    std::array<std::uint8_t, kPhysicalInputCount> active{};
    std::array<float, 8> analog{}; // physical inputs 14 to 21
};

struct StickBytes {
    std::uint8_t leftX = kStickCentre;
    std::uint8_t leftY = kStickCentre;
    std::uint8_t rightX = kStickCentre;
    std::uint8_t rightY = kStickCentre;
};

PhysicalTable MapXInputButtons(const platform::input::XInputState& state);
PhysicalTable MapDInputButtons(const platform::input::JoystickState& state);
std::uint32_t MapPadButtonBits(const PhysicalTable& table);
StickBytes MapStickBindings(const PhysicalTable& table);

bool InitGamePad();
void InitJoystick();
void ExitJoystick();
// Rebuilds XInputIdList from the system's device list.
int DetectXInputDevices();
const std::vector<std::uint32_t>& GetXInputIdList();

// Step 6 of the per-frame update: re-detects when asked, then reads the one pad.
void ReadGamePad();
bool ReadXInputPad();
void ReadDInputPad();
void RequestPadRedetect();

bool IsPadAvailable();
bool HasXInputPad();
bool HasJoystick();
std::uint32_t GetPadWord();
StickBytes GetPadStickBytes();

void SetCustomPadBindings(bool on);
bool GetCustomPadBindings();
// Out-of-range entries or slots: getters answer kPhysNone, the setter writes nothing.
int GetPadBinding(int entry, int slot);
int GetDefaultPadBinding(int entry, int slot);
bool SetPadBinding(int physical, int entry, int slot);
void ResetPadBindings();

int GetPressedPadInput();
int GetAnyActivePhysicalInput();

} // namespace Vyxlib
