#pragma once
// Restores a packed file image: a 12-byte header (unpacked size, packed size, marker word) and an
// LZSS-style code stream of literals and back-references.

#include <cstdint>

class CUnCompress {
public:
    // The unpacked size of an image of `imageSize` bytes; -1 when the header is missing or says more
    // than 2 GiB.
    static std::int32_t GetSize(const void* image, std::uint64_t imageSize);
    // Writes the unpacked bytes; returns how many, or -1 (with a debug-log line) for an image whose
    // packed size passes its end, whose stream breaks off, refers back before the start of the output,
    // or would write past `outputSize` or the unpacked size.
    static std::int32_t ReqestLZSS(const void* image, std::uint64_t imageSize, void* output,
                                   std::uint64_t outputSize);
};
