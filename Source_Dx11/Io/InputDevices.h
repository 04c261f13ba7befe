#pragma once
// What the pad, keyboard and mouse code share: the device source of the running input layer.

#include "platform/input/Source.h"

namespace Vyxlib {

// Null before the input layer starts and after it ends.
platform::input::Source* GetInputSource();
void SetInputSource(platform::input::Source* source);

// Acquires a device again after a failed read, repeating while it answers that the input is lost
// (a few attempts at most; the device then gives nothing this frame).
platform::input::AcquireResult ReacquireDevice(platform::input::Device device);

} // namespace Vyxlib
