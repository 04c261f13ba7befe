#pragma once
// Bounded formatted print for debug messages.

#include <cstddef>

namespace Vyxlib {

// At most 512 bytes are written whatever count says, terminator included; longer output is cut.
// Returns the number of characters stored (without the terminator).
int FormatText(char* buffer, std::size_t count, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace Vyxlib
