#pragma once
// Text conversion between UTF-8, UTF-16 and the ANSI code page (CP932, Shift-JIS), through iconv.

#include <cstddef>

namespace platform::os {

enum class TextEncoding {
    kUtf8,
    kUtf16, // this machine's order (little-endian), two bytes a unit
    kAnsi,  // CP932
};

// Converts exactly `sourceBytes` bytes (zeros included; no terminator is added) and returns the number
// of bytes written, or -1 when the result does not fit `destinationBytes` (the destination may then hold
// part of it). Source bytes that are not valid text of `from` become U+FFFD, and characters that `to`
// cannot hold become its default character ('?' for the ANSI code page, U+FFFD otherwise).
std::ptrdiff_t ConvertText(TextEncoding from, TextEncoding to, const void* source, std::size_t sourceBytes,
                           void* destination, std::size_t destinationBytes);

} // namespace platform::os
