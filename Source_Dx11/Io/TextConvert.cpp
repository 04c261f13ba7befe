/*
 * Converts strings between UTF-8, UTF-16 and the ANSI code page by handing them to the platform's
 * ConvertText. A pair with UTF-16 on one side takes a single call, while UTF-8 to ANSI and back
 * runs two calls through a stack buffer. Callers count in units of their character type, the
 * platform layer in bytes, and the helpers here translate between the two and reduce the outcome
 * to 0 or -1.
 */
#include "Source_Dx11/Io/TextConvert.h"

#include "platform/os/CodePage.h"

#include <array>
#include <bit>

namespace Vyxlib {
namespace {

using platform::os::TextEncoding;

// UTF-16 text is handed to the code-page layer in this machine's order.
static_assert(std::endian::native == std::endian::little);

template <typename Out, typename In>
std::ptrdiff_t Convert(TextEncoding from, TextEncoding to, Out* destination, std::size_t size,
                       const In* source, std::size_t count) {
    // Both lengths are scaled to bytes here, and the return value is in bytes too, negative on
    // failure.
    return platform::os::ConvertText(from, to, source, count * sizeof(In), destination, size * sizeof(Out));
}

int Result(std::ptrdiff_t written) {
    return written < 0 ? -1 : 0;
}

// Through a UTF-16 buffer of kConvertWideLimit units, as the two-step conversions always were.
int ConvertThroughWide(TextEncoding from, TextEncoding to, char* destination, std::size_t size,
                       const char* source, std::size_t count) {
    // This limits the intermediate text, whatever the destination's size: text needing 261 UTF-16
    // units fails with -1.
    std::array<char16_t, kConvertWideLimit> wide{};
    const std::ptrdiff_t wideBytes =
        Convert(from, TextEncoding::kUtf16, wide.data(), wide.size(), source, count);
    if (wideBytes < 0) {
        return -1;
    }
    // The byte count must be turned back into units, since Convert multiplies by the unit size
    // again: 10 bytes are 5 units.
    return Result(Convert(TextEncoding::kUtf16, to, destination, size, wide.data(),
                          static_cast<std::size_t>(wideBytes) / sizeof(char16_t)));
}

} // namespace

int ConvertUtf8ToAnsi(char* destination, std::size_t size, const char* source, std::size_t count) {
    return ConvertThroughWide(TextEncoding::kUtf8, TextEncoding::kAnsi, destination, size, source, count);
}

int ConvertUtf16ToAnsi(char* destination, std::size_t size, const char16_t* source, std::size_t count) {
    return Result(Convert(TextEncoding::kUtf16, TextEncoding::kAnsi, destination, size, source, count));
}

int ConvertAnsiToUtf8(char* destination, std::size_t size, const char* source, std::size_t count) {
    return ConvertThroughWide(TextEncoding::kAnsi, TextEncoding::kUtf8, destination, size, source, count);
}

int ConvertAnsiToUtf16(char16_t* destination, std::size_t size, const char* source, std::size_t count) {
    return Result(Convert(TextEncoding::kAnsi, TextEncoding::kUtf16, destination, size, source, count));
}

int ConvertUtf8ToUtf16(char16_t* destination, std::size_t size, const char* source, std::size_t count) {
    return Result(Convert(TextEncoding::kUtf8, TextEncoding::kUtf16, destination, size, source, count));
}

int ConvertUtf16ToUtf8(char* destination, std::size_t size, const char16_t* source, std::size_t count) {
    return Result(Convert(TextEncoding::kUtf16, TextEncoding::kUtf8, destination, size, source, count));
}

} // namespace Vyxlib
