/*
 * Unpacks a byte-coded stream in one forward pass, checking each read and write against its bound
 * first. A byte other than the marker stands for itself, a doubled marker for one marker byte, and
 * a marker followed by distance and length for a copy of earlier output. Any refusal logs the
 * offending position and ends the call with -1; bytes written until then stay in the output.
 */
#include "Engine/File/UnCompress.h"

#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

std::uint32_t Word(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    // Copied rather than cast, since the image pointer need not be aligned for a 32-bit read.
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

std::int32_t Refuse(const char* why, std::uint64_t at) {
    platform::os::DebugPrint("CUnCompress::ReqestLZSS: %s at 0x%llx\n", why,
                             static_cast<unsigned long long>(at));
    return -1;
}

} // namespace

std::int32_t CUnCompress::GetSize(const void* image, std::uint64_t imageSize) {
    if (image == nullptr || imageSize < 12) {
        return -1;
    }
    const std::uint32_t size = Word(static_cast<const std::uint8_t*>(image));
    // A larger size would turn negative as int32 and be mistaken for an error.
    return size > 0x7FFFFFFFu ? -1 : static_cast<std::int32_t>(size);
}

std::int32_t CUnCompress::ReqestLZSS(const void* image, std::uint64_t imageSize, void* output,
                                     std::uint64_t outputSize) {
    const std::int32_t unpacked = GetSize(image, imageSize);
    if (unpacked < 0) {
        return Refuse("no header", 0);
    }
    const auto* in = static_cast<const std::uint8_t*>(image);
    auto* out = static_cast<std::uint8_t*>(output);
    const std::uint64_t packedSize = Word(in + 4);
    const std::uint32_t markerWord = Word(in + 8);
    // Stream bytes are compared with the low byte only; the distance correction below uses the
    // whole word.
    const auto marker = static_cast<std::uint8_t>(markerWord);
    // The packed size counts from the start of the image, header included, as the loop starts at
    // offset 12. This check therefore bounds every read of the stream.
    if (packedSize > imageSize) {
        return Refuse("packed size past the image", packedSize);
    }
    // The smaller of the header's size and the caller's buffer bounds all writes.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(unpacked) < outputSize ? static_cast<std::uint64_t>(unpacked) : outputSize;
    if (limit > 0 && out == nullptr) {
        return Refuse("no output", 0);
    }
    std::uint64_t written = 0;
    for (std::uint64_t at = 12; at < packedSize;) {
        const std::uint8_t code = in[at];
        if (code != marker) {
            if (written >= limit) {
                return Refuse("output full", at);
            }
            out[written++] = code;
            ++at;
            continue;
        }
        if (at + 1 >= packedSize) {
            return Refuse("stream ends inside a code", at);
        }
        if (in[at + 1] == marker) {
            if (written >= limit) {
                return Refuse("output full", at);
            }
            out[written++] = marker;
            at += 2;
            continue;
        }
        if (at + 2 >= packedSize) {
            return Refuse("stream ends inside a back-reference", at);
        }
        std::uint32_t distance = in[at + 1];
        const std::uint32_t length = in[at + 2];
        // A distance equal to the marker would read as a doubled marker, so distances from the
        // marker up are stored one higher. With marker 5, a stored 6 means 5 and a stored 4 means
        // 4.
        if (distance > markerWord) {
            distance -= 1;
        }
        if (distance == 0 || distance > written) {
            return Refuse("back-reference before the output", at);
        }
        // The whole run is checked at once, so the copy loop needs no test of its own.
        if (written + length > limit) {
            return Refuse("output full", at);
        }
        // Byte by byte, so a run shorter than its length repeats itself.
        for (std::uint32_t i = 0; i < length; ++i) {
            // After "ab", distance 2 and length 5 append "ababa".
            out[written] = out[written - distance];
            ++written;
        }
        at += 3;
    }
    // May be less than the header's unpacked size: a stream that ends early between codes is not
    // refused.
    return static_cast<std::int32_t>(written);
}
