#include "platform/os/CodePage.h"

#include "platform/os/DebugLog.h"

#include <cerrno>
#include <iconv.h>

namespace platform::os {
namespace {

constexpr const char* kAnsi = "CP932";
constexpr const char* kUtf16 = "UTF-16LE";
constexpr const char* kUtf8 = "UTF-8";

// One conversion through iconv. With `replace`, an input unit the target lacks becomes '?' (its source
// is UTF-16: a surrogate pair is skipped whole).
int Convert(const char* from, const char* to, const char* source, std::size_t bytes, char* destination,
            std::size_t capacity, std::size_t targetUnit, bool replace) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        DebugPrint("CodePage: no conversion from %s to %s\n", from, to);
        return -1;
    }
    char* in = const_cast<char*>(source);
    std::size_t inLeft = bytes;
    char* out = destination;
    std::size_t outLeft = capacity * targetUnit;
    int result = 0;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == EILSEQ && replace && inLeft >= 2) {
            if (outLeft < 1) {
                result = -1;
                break;
            }
            const auto unit = static_cast<std::uint16_t>(static_cast<std::uint8_t>(in[0]) |
                                                         static_cast<std::uint8_t>(in[1]) << 8);
            const std::size_t skip = unit >= 0xD800 && unit < 0xDC00 && inLeft >= 4 ? 4 : 2;
            in += skip;
            inLeft -= skip;
            *out++ = '?';
            --outLeft;
            continue;
        }
        result = -1;
        break;
    }
    iconv_close(cd);
    if (result < 0) {
        return -1;
    }
    return static_cast<int>((capacity * targetUnit - outLeft) / targetUnit);
}

} // namespace

int Utf16ToAnsi(const char16_t* source, std::size_t count, char* destination, std::size_t capacity) {
    return Convert(kUtf16, kAnsi, reinterpret_cast<const char*>(source), count * 2, destination, capacity, 1,
                   true);
}

int AnsiToUtf16(const char* source, std::size_t count, char16_t* destination, std::size_t capacity) {
    return Convert(kAnsi, kUtf16, source, count, reinterpret_cast<char*>(destination), capacity, 2, false);
}

int Utf8ToUtf16(const char* source, std::size_t count, char16_t* destination, std::size_t capacity) {
    return Convert(kUtf8, kUtf16, source, count, reinterpret_cast<char*>(destination), capacity, 2, false);
}

int Utf16ToUtf8(const char16_t* source, std::size_t count, char* destination, std::size_t capacity) {
    return Convert(kUtf16, kUtf8, reinterpret_cast<const char*>(source), count * 2, destination, capacity, 1,
                   false);
}

} // namespace platform::os
