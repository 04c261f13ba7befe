/*
 * Converts text in two passes through iconv: source bytes to UTF-32 code points, then code points
 * to the target encoding. Each pass repairs what iconv rejects by writing a substitute, stepping
 * past the bad input and resuming, so bad text does not fail a conversion. The iconv descriptors
 * are opened on first use, cached per thread and reset before each reuse.
 */
#include "platform/os/CodePage.h"

#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <string_view>
#include <vector>

namespace platform::os {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Sizes the descriptor arrays, which are indexed by the value of `TextEncoding`; a new encoding
// needs this count raised as well as its cases in the switches below.
constexpr std::size_t kEncodingCount = 3;
// With the byte order named, iconv neither expects nor writes a byte-order mark, and the units
// match `char32_t` in a little-endian machine's memory.
constexpr const char* kUnicodeName = "UTF-32LE";

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::kUtf8:
        return "UTF-8";
    case TextEncoding::kUtf16:
        return "UTF-16LE";
    case TextEncoding::kAnsi:
        return "CP932";
    }
    return "UTF-8";
}

// The step used to get past bad input: one byte for UTF-8 and CP932, two for UTF-16 so that the
// walk stays aligned on units.
std::size_t UnitBytes(TextEncoding encoding) {
    return encoding == TextEncoding::kUtf16 ? 2 : 1;
}

iconv_t Invalid() {
    return reinterpret_cast<iconv_t>(-1);
}

// Every conversion goes through UTF-32, so a thread keeps one decoder and one encoder per encoding
// (an iconv descriptor holds shift state and must not be shared between threads).
class Descriptors {
public:
    Descriptors() {
        // iconv_open reports failure as -1, so that value, not zero, marks a slot as not open.
        m_decoders.fill(Invalid());
        m_encoders.fill(Invalid());
    }
    ~Descriptors() {
        for (iconv_t cd : m_decoders) {
            Close(cd);
        }
        for (iconv_t cd : m_encoders) {
            Close(cd);
        }
    }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;

    iconv_t Decoder(TextEncoding from) { return Get(m_decoders, kUnicodeName, from, false); }
    iconv_t Encoder(TextEncoding to) { return Get(m_encoders, kUnicodeName, to, true); }

private:
    static void Close(iconv_t cd) {
        if (cd != Invalid()) {
            iconv_close(cd);
        }
    }

    static iconv_t Get(std::array<iconv_t, kEncodingCount>& slots, const char* unicode, TextEncoding encoding,
                       bool toEncoding) {
        iconv_t& cd = slots[static_cast<std::size_t>(encoding)];
        // A failed open leaves the slot invalid, so the next request tries again and logs again.
        if (cd == Invalid()) {
            const char* name = EncodingName(encoding);
            cd = toEncoding ? iconv_open(name, unicode) : iconv_open(unicode, name);
            if (cd == Invalid()) {
                DebugPrint("platform::os::ConvertText: no iconv conversion between %s and %s\n", name,
                           unicode);
            }
        } else {
            // Returns a cached descriptor to its initial state, since the previous conversion may
            // have stopped partway.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        return cd;
    }

    std::array<iconv_t, kEncodingCount> m_decoders;
    std::array<iconv_t, kEncodingCount> m_encoders;
};

Descriptors& ThreadDescriptors() {
    // Built on a thread's first conversion; its destructor closes the descriptors when the thread
    // exits.
    thread_local Descriptors descriptors;
    return descriptors;
}

// Source text to code points; an invalid or cut-off unit becomes U+FFFD and the walk goes on after it.
bool Decode(iconv_t cd, TextEncoding from, const void* source, std::size_t sourceBytes,
            std::vector<char32_t>& codes) {
    // No unit decodes to more than one code point.
    codes.resize(sourceBytes / UnitBytes(from) + 1);
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(static_cast<const char*>(source));
    std::size_t inLeft = sourceBytes;
    char* out = reinterpret_cast<char*>(codes.data());
    std::size_t outLeft = codes.size() * sizeof(char32_t);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        // EILSEQ is invalid input and EINVAL a sequence cut off at the end; both are repaired
        // below, and any other error ends the conversion. The extra slot leaves room for a cut-off
        // tail: 3 bytes of UTF-16 get 3 / 2 + 1 = 2 slots, one for the whole unit and one for the
        // odd byte's U+FFFD.
        if ((errno != EILSEQ && errno != EINVAL) || outLeft < sizeof(char32_t)) {
            return false;
        }
        std::memcpy(out, &kReplacement, sizeof(kReplacement));
        out += sizeof(char32_t);
        outLeft -= sizeof(char32_t);
        // The odd last byte of UTF-16 is shorter than a unit, so the step is capped to keep
        // `inLeft` from wrapping below zero.
        const std::size_t skip = std::min(UnitBytes(from), inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Trims the unused slots. The UTF-8 bytes 41 FF 42 get 4 slots, fill 3 (A, U+FFFD, B) and
    // leave 4 bytes, so one slot is dropped.
    codes.resize(codes.size() - outLeft / sizeof(char32_t));
    return true;
}

// The default character of an encoding, in that encoding.
std::string_view DefaultCharacter(TextEncoding to) {
    switch (to) {
    case TextEncoding::kUtf8:
        return "\xEF\xBF\xBD";
    case TextEncoding::kUtf16:
        return "\xFD\xFF";
    case TextEncoding::kAnsi:
        return "?";
    }
    return "?";
}

// Code points to the destination; a code point the encoding lacks becomes its default character.
std::ptrdiff_t Encode(iconv_t cd, TextEncoding to, const std::vector<char32_t>& codes, void* destination,
                      std::size_t destinationBytes) {
    char* in = const_cast<char*>(reinterpret_cast<const char*>(codes.data()));
    std::size_t inLeft = codes.size() * sizeof(char32_t);
    char* out = static_cast<char*>(destination);
    std::size_t outLeft = destinationBytes;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno != EILSEQ) {
            return -1; // E2BIG: the destination is full
        }
        // The substitute is already in the target encoding and is copied past iconv. For U+1F600
        // to CP932, one byte '?' is written and four input bytes are skipped.
        const std::string_view fallback = DefaultCharacter(to);
        if (outLeft < fallback.size()) {
            return -1;
        }
        std::memcpy(out, fallback.data(), fallback.size());
        out += fallback.size();
        outLeft -= fallback.size();
        in += sizeof(char32_t);
        inLeft -= sizeof(char32_t);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Stateless encodings only, so there is no shift sequence to flush.
    return static_cast<std::ptrdiff_t>(destinationBytes - outLeft);
}

} // namespace

std::ptrdiff_t ConvertText(TextEncoding from, TextEncoding to, const void* source, std::size_t sourceBytes,
                           void* destination, std::size_t destinationBytes) {
    // Tested before the pointers, so empty input succeeds even with null ones.
    if (sourceBytes == 0) {
        return 0;
    }
    // A null destination fails, so it cannot be used to ask for the needed size.
    if (source == nullptr || destination == nullptr) {
        return -1;
    }
    Descriptors& descriptors = ThreadDescriptors();
    const iconv_t decoder = descriptors.Decoder(from);
    const iconv_t encoder = descriptors.Encoder(to);
    if (decoder == Invalid() || encoder == Invalid()) {
        return -1;
    }
    std::vector<char32_t> codes;
    if (!Decode(decoder, from, source, sourceBytes, codes)) {
        return -1;
    }
    return Encode(encoder, to, codes, destination, destinationBytes);
}

} // namespace platform::os
