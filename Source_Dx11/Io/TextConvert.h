#pragma once
// Character-set conversions of the system texts: UTF-8, UTF-16 and the ANSI code page (Shift-JIS).
// Each converts exactly the given number of source units, adds no terminator of its own, and returns 0,
// or -1 when the result does not fit the destination (sizes count the destination's units).

#include <cstddef>

namespace Vyxlib {

// Conversions between the ANSI code page and UTF-8 go through UTF-16 text of at most this many units.
constexpr std::size_t kConvertWideLimit = 260;

// Characters the code page lacks become its default character.
int ConvertUtf8ToAnsi(char* destination, std::size_t size, const char* source, std::size_t count);
int ConvertUtf16ToAnsi(char* destination, std::size_t size, const char16_t* source, std::size_t count);
int ConvertAnsiToUtf8(char* destination, std::size_t size, const char* source, std::size_t count);
int ConvertAnsiToUtf16(char16_t* destination, std::size_t size, const char* source, std::size_t count);
int ConvertUtf8ToUtf16(char16_t* destination, std::size_t size, const char* source, std::size_t count);
int ConvertUtf16ToUtf8(char* destination, std::size_t size, const char16_t* source, std::size_t count);

} // namespace Vyxlib
