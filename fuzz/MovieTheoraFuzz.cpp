// Any bytes after a valid Theora movie header: refused, or decoded frame by frame without reading or
// writing past a buffer.
#include "platform/kit/MovieContainer.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Puts a fixed, valid header in front of the input, so the fuzzed bytes begin where the movie's
// data begins, then opens the result from memory and decodes until no frame is left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::kit::MovieFileHeader header{};
    std::memcpy(header.magic, platform::kit::kMovieMagic, 4);
    header.version = platform::kit::kMovieVersion;
    header.codec = static_cast<std::uint16_t>(platform::kit::MovieCodec::kTheora);
    header.width = 64;
    header.height = 36;
    header.frameCount = 8;
    header.rateNumerator = 30;
    header.rateDenominator = 1;
    std::vector<std::uint8_t> file(sizeof(header) + size);
    std::memcpy(file.data(), &header, sizeof(header));
    // An empty input can come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) {
        std::memcpy(file.data() + sizeof(header), data, size);
    }
    platform::kit::CMovieSource source;
    if (!source.Open(platform::kit::OpenMovieMemory(file.data(), file.size()), "fuzz")) {
        return 0;
    }
    // The picture size is the fixed one above, so one buffer serves each frame.
    std::vector<std::uint8_t> frame(platform::kit::MovieFrameBytes(header.width, header.height));
    while (source.DecodeNext(frame.data())) {
    }
    return 0;
}
