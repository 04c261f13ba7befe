// Any bytes as a movie file (header included): refused, or read frame by frame without reading or
// writing past a buffer. Sizes are capped so a header cannot ask for huge frames.
#include "platform/kit/MovieContainer.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::kit::CMovieSource source;
    if (!source.Open(platform::kit::OpenMovieMemory(data, size), "fuzz")) {
        return 0;
    }
    const platform::kit::MovieFileHeader& header = source.Header();
    if (header.width > 256 || header.height > 256) {
        return 0;
    }
    std::vector<std::uint8_t> frame(platform::kit::MovieFrameBytes(header.width, header.height));
    for (int i = 0; i < 64 && source.DecodeNext(frame.data()); ++i) {
    }
    return 0;
}
