#pragma once
// Conversions between UTF-8, UTF-16 and the ANSI code page, which here is CP932 (Shift-JIS).
// Each converts exactly `count` source units and writes no terminator; the result is the number of units
// written, or -1 when the input is malformed or the result does not fit `capacity` units.

#include <cstddef>
#include <cstdint>

namespace platform::os {

// Characters the code page lacks become '?'.
int Utf16ToAnsi(const char16_t* source, std::size_t count, char* destination, std::size_t capacity);
int AnsiToUtf16(const char* source, std::size_t count, char16_t* destination, std::size_t capacity);
int Utf8ToUtf16(const char* source, std::size_t count, char16_t* destination, std::size_t capacity);
int Utf16ToUtf8(const char16_t* source, std::size_t count, char* destination, std::size_t capacity);

} // namespace platform::os
