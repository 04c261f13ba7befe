/*
 * Turns one frame's button word and four stick bytes into held, pressed and repeat state for pad
 * 0, which the pad classes then read. SetPadButtons finds new presses against lastWord but does
 * not update it; the caller has to pass the word to SetLastPadWord afterwards, or a held button
 * counts as pressed again on the next frame. SetPadSticks keeps its own previous words. Both feed
 * the shared Repeat with separate counters, which ResetPadWork loads with the first delay.
 */
#include "Source_Dx11/Io/PadWork.h"

namespace Vyxlib {
namespace {

std::array<PadWork, kPadCount> g_padWork;

// Row order must match BindingEntry, whose value is the index: entry 14, kBindCross, gives
// kPadCross.
constexpr std::uint32_t kEntryBits[kButtonEntryCount] = {
    kPadSelect, kPadStart, kPadUp, kPadRight, kPadDown,     kPadLeft,   kPadL1,    kPadR1,
    kPadL3,     kPadR3,    kPadL2, kPadR2,    kPadTriangle, kPadCircle, kPadCross, kPadSquare,
};

PadWork& Work(int pad) {
    return g_padWork[pad >= 0 && pad < kPadCount ? pad : 0];
}

// Counts held bits down to a pulse every `interval` frames after `firstDelay`; released bits rearm.
std::uint32_t Repeat(std::uint32_t held, std::int32_t* counters, int count, std::int32_t firstDelay,
                     std::int32_t interval) {
    std::uint32_t pulses = 0;
    for (int bit = 0; bit < count; ++bit) {
        const std::uint32_t mask = 1u << bit;
        if ((held & mask) != 0) {
            // With a first delay of 16 and an interval of 6, a bit that goes down on frame 1 and
            // stays held pulses on frames 16, 22 and 28; the pulse on frame 1 is added by the
            // callers, which merge in the new presses.
            if (--counters[bit] < 1) {
                pulses |= mask;
                counters[bit] = interval;
            }
        } else {
            counters[bit] = firstDelay;
        }
    }
    return pulses;
}

// Diagonals set two bits: x 0.8 with y -0.8 gives kDirRight and kDirUp. Exactly 0.75 is still no
// direction.
std::uint32_t DirectionWord(float x, float y) {
    std::uint32_t word = 0;
    if (x < -0.75f) {
        word |= kDirLeft;
    } else if (x > 0.75f) {
        word |= kDirRight;
    }
    if (y < -0.75f) {
        word |= kDirUp;
    } else if (y > 0.75f) {
        word |= kDirDown;
    }
    return word;
}

} // namespace

std::uint32_t BindingEntryBit(int entry) {
    return entry >= 0 && entry < kButtonEntryCount ? kEntryBits[entry] : 0;
}

const PadWork& GetPadWork(int pad) {
    return Work(pad);
}

void ResetPadWork() {
    for (PadWork& work : g_padWork) {
        work = PadWork{};
        work.repeatCounters.fill(work.firstDelay);
        work.dirCounters.fill(work.firstDelay);
    }
}

// Leaves lastWord, the repeat counters and the direction words as they are.
void ClearPadWork() {
    PadWork& work = Work(0);
    work.pressed = 0;
    work.held = 0;
    work.repeat = 0;
    work.leftX = work.leftY = work.rightX = work.rightY = 0.0f;
}

void SetPadButtons(std::uint32_t word) {
    PadWork& work = Work(0);
    work.repeat = Repeat(word, work.repeatCounters.data(), kRepeatBitCount, work.firstDelay, work.interval);
    work.held = word;
    work.pressed = word & ~work.lastWord;
    work.repeat |= work.pressed;
}

float StickByteToFloat(std::uint8_t value) {
    // The result jumps at the edges of the dead zone: 111 gives about -0.13 and 145 about 0.14,
    // while 0 and 255 reach -1 and 1.
    if (value >= 112 && value <= 144) {
        return 0.0f;
    }
    return static_cast<float>(value) / 255.0f * 2.0f - 1.0f;
}

void SetPadSticks(std::uint8_t leftX, std::uint8_t leftY, std::uint8_t rightX, std::uint8_t rightY) {
    PadWork& work = Work(0);
    work.leftX = StickByteToFloat(leftX);
    work.leftY = StickByteToFloat(leftY);
    work.rightX = StickByteToFloat(rightX);
    work.rightY = StickByteToFloat(rightY);
    const std::uint32_t words[2] = {DirectionWord(work.leftX, work.leftY),
                                    DirectionWord(work.rightX, work.rightY)};
    for (int stick = 0; stick < 2; ++stick) {
        const std::uint32_t now = words[stick];
        // Counters 0 to 3 belong to the left stick, 4 to 7 to the right.
        work.dirRepeat[stick] =
            Repeat(now, work.dirCounters.data() + stick * 4, 4, work.firstDelay, work.interval);
        // Needs the held word of the previous frame, so it must come before dirHeld is
        // overwritten.
        work.dirReleased[stick] = work.dirHeld[stick] & ~now;
        work.dirHeld[stick] = now;
        work.dirPressed[stick] = now & ~work.dirPrevious[stick];
        work.dirRepeat[stick] |= work.dirPressed[stick];
        work.dirPrevious[stick] = now;
    }
}

void ScaleRightStick(bool x, bool y, float factor) {
    PadWork& work = Work(0);
    if (x) {
        work.rightX *= factor;
    }
    if (y) {
        work.rightY *= factor;
    }
}

void SetPadPressed(std::uint32_t value, int pad) {
    Work(pad).pressed = value;
}
void SetPadHeld(std::uint32_t value, int pad) {
    Work(pad).held = value;
}
void SetPadRepeat(std::uint32_t value, int pad) {
    Work(pad).repeat = value;
}
std::uint32_t GetPadPressed(int pad) {
    return Work(pad).pressed;
}
std::uint32_t GetPadHeld(int pad) {
    return Work(pad).held;
}
std::uint32_t GetPadRepeat(int pad) {
    return Work(pad).repeat;
}

void SetPadStickFloats(float leftX, float leftY, float rightX, float rightY) {
    PadWork& work = Work(0);
    work.leftX = leftX;
    work.leftY = leftY;
    work.rightX = rightX;
    work.rightY = rightY;
}

void SetLastPadWord(std::uint32_t word) {
    Work(0).lastWord = word;
}
void ClearLastPadWord() {
    Work(0).lastWord = 0;
}

float GetLeftTrigger(int pad) {
    return (Work(pad).held & kPadL2) != 0 ? 1.0f : 0.0f;
}
float GetRightTrigger(int pad) {
    return (Work(pad).held & kPadR2) != 0 ? 1.0f : 0.0f;
}

} // namespace Vyxlib
