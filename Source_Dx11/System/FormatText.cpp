/*
 * Prints through vsnprintf into the caller's buffer and leaves an empty string when formatting
 * fails.
 */
#include "Source_Dx11/System/FormatText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace Vyxlib {

namespace {
constexpr std::size_t kFormatTextLimit = 512;
}

int FormatText(char* buffer, std::size_t count, const char* format, ...) {
    if (buffer == nullptr || count == 0) {
        return 0;
    }
    const std::size_t limit = std::min(count, kFormatTextLimit);
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, limit, format, args);
    va_end(args);
    if (written < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the uncut length: 600 characters in a 512-byte buffer are reported as 511.
    return static_cast<int>(std::min(static_cast<std::size_t>(written), limit - 1));
}

} // namespace Vyxlib
