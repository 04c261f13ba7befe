/*
 * Compresses greedily: at each position it searches the last 254 bytes for the longest repeat and
 * writes either a three-byte code or one literal.
 */
#include "tools/datakit/LzssWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>
#include <array>

namespace datakit {

std::vector<std::uint8_t> LzssPack(const std::vector<std::uint8_t>& data) {
    // The rarest byte is the marker, so doubled markers are rare.
    std::array<std::size_t, 256> counts{};
    for (std::uint8_t byte : data) {
        ++counts[byte];
    }
    // Ties go to the lowest value; if some byte never occurs, the marker has a count of zero and
    // no literal needs doubling.
    const auto marker =
        static_cast<std::uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
    ByteWriter out;
    out.U32(static_cast<std::uint32_t>(data.size()));
    out.U32(0);
    out.U32(marker);
    for (std::size_t at = 0; at < data.size();) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        for (std::size_t distance = 1; distance <= 254 && distance <= at; ++distance) {
            std::size_t length = 0;
            // The match may run past its own start: ten equal bytes become one literal and a code
            // of distance 1, length 9.
            while (length < 255 && at + length < data.size() &&
                   data[at + length] == data[at + length - distance]) {
                ++length;
            }
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
            }
        }
        // A code takes three bytes, so four is the shortest repeat that saves anything.
        if (bestLength >= 4) {
            // Stored distances above the marker are read back one lower.
            const std::size_t stored = bestDistance < marker ? bestDistance : bestDistance + 1;
            // The shift keeps the stored distance from equalling the marker, which would read as a
            // doubled literal. With marker 5, distance 4 stays 4 and 5 becomes 6; the limit of 254
            // keeps the result within a byte.
            out.U8(marker);
            out.U8(static_cast<std::uint8_t>(stored));
            out.U8(static_cast<std::uint8_t>(bestLength));
            at += bestLength;
            continue;
        }
        out.U8(data[at]);
        if (data[at] == marker) {
            out.U8(marker);
        }
        ++at;
    }
    out.PatchU32(4, static_cast<std::uint32_t>(out.Size()));
    return out.Take();
}

} // namespace datakit
