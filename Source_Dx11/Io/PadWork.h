#pragma once
// The console-pad vocabulary every device is turned into, and the per-frame pad state the game reads.

#include <array>
#include <cstdint>

namespace Vyxlib {

enum PAD_BUTTON : std::uint32_t {
    kPadUp = 0x0001,
    kPadRight = 0x0002,
    kPadDown = 0x0004,
    kPadLeft = 0x0008,
    kPadCircle = 0x0010,
    kPadTriangle = 0x0020,
    kPadSquare = 0x0040,
    kPadCross = 0x0080,
    kPadR1 = 0x0100,
    kPadL1 = 0x0200,
    kPadR2 = 0x0400,
    kPadL2 = 0x0800,
    kPadR3 = 0x1000,
    kPadL3 = 0x2000,
    kPadStart = 0x4000,
    kPadSelect = 0x8000,
};

// What a binding table lists, in its row order.
enum BindingEntry : int {
    kBindSelect,
    kBindStart,
    kBindUp,
    kBindRight,
    kBindDown,
    kBindLeft,
    kBindL1,
    kBindR1,
    kBindL3,
    kBindR3,
    kBindL2,
    kBindR2,
    kBindTriangle,
    kBindCircle,
    kBindCross,
    kBindSquare,
    kBindLeftStickUp,
    kBindLeftStickDown,
    kBindLeftStickLeft,
    kBindLeftStickRight,
    kBindRightStickUp,
    kBindRightStickDown,
    kBindRightStickLeft,
    kBindRightStickRight,
    kBindingEntryCount,
};
constexpr int kButtonEntryCount = 16;

// The PAD_BUTTON bit of a button entry (0 to 15); 0 for anything else.
std::uint32_t BindingEntryBit(int entry);

// Stick direction bits.
enum StickDirection : std::uint32_t {
    kDirUp = 1,
    kDirRight = 2,
    kDirDown = 4,
    kDirLeft = 8,
};

constexpr std::uint8_t kStickCentre = 128;
constexpr int kPadCount = 4;
constexpr int kRepeatBitCount = 17;

struct TouchRecord {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    std::array<std::uint32_t, 4> flags{};
};

struct PadWork {
    std::uint32_t lastWord = 0;
    std::uint32_t pressed = 0;
    std::uint32_t held = 0;
    std::uint32_t repeat = 0;
    std::array<std::int32_t, kRepeatBitCount> repeatCounters{};
    std::int32_t firstDelay = 16;
    std::int32_t interval = 6;
    float leftX = 0.0f;
    float leftY = 0.0f;
    float rightX = 0.0f;
    float rightY = 0.0f;
    std::array<float, 3> acceleration{};
    std::array<float, 3> velocity{};
    std::array<float, 3> orientation{};
    std::array<std::int32_t, 8> dirCounters{};
    // Per stick: 0 left, 1 right.
    std::array<std::uint32_t, 2> dirPressed{};
    std::array<std::uint32_t, 2> dirHeld{};
    std::array<std::uint32_t, 2> dirRepeat{};
    std::array<std::uint32_t, 2> dirReleased{};
    std::array<std::uint32_t, 2> dirPrevious{};
    TouchRecord touch;
};

// Only pad 0 is filled; the others stay as reset. Written by the input update on the update worker.
const PadWork& GetPadWork(int pad = 0);
void ResetPadWork();
void ClearPadWork();

// One frame of the merged button word: edges and auto-repeat.
void SetPadButtons(std::uint32_t word);
// One frame of the four stick bytes: floats, direction words and their repeat.
void SetPadSticks(std::uint8_t leftX, std::uint8_t leftY, std::uint8_t rightX, std::uint8_t rightY);
// 0 inside 112..144, else b / 255 * 2 - 1.
float StickByteToFloat(std::uint8_t value);
// Scales one right-stick float (the mouse's camera movement).
void ScaleRightStick(bool x, bool y, float factor);

void SetPadPressed(std::uint32_t value, int pad = 0);
void SetPadHeld(std::uint32_t value, int pad = 0);
void SetPadRepeat(std::uint32_t value, int pad = 0);
std::uint32_t GetPadPressed(int pad = 0);
std::uint32_t GetPadHeld(int pad = 0);
std::uint32_t GetPadRepeat(int pad = 0);
void SetPadStickFloats(float leftX, float leftY, float rightX, float rightY);
void SetLastPadWord(std::uint32_t word);
void ClearLastPadWord();
// The trigger values of a pad: 1.0 while L2 resp. R2 is held.
float GetLeftTrigger(int pad = 0);
float GetRightTrigger(int pad = 0);

} // namespace Vyxlib
