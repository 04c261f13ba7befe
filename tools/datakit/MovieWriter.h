#pragma once
// Writes movie files for the movie kit (platform/kit/MovieContainer.h): the 32-byte header, then raw
// 4:2:0 frames or an Ogg stream with Theora video and an optional Vorbis sound track.

#include "platform/kit/MovieContainer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace datakit {

struct MovieDesc {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t rateNumerator = 30;
    std::uint32_t rateDenominator = 1;
    std::uint8_t alpha = 0;
    // Theora quality 0..63 and the encoder's speed level (-1: its fastest).
    std::int32_t quality = 48;
    std::int32_t speedLevel = -1;
};

// Fills one packed 4:2:0 frame (platform::kit::MovieFrameBytes) for frame `index`.
using MovieFrameSource = std::function<void(std::uint32_t index, std::uint8_t* frame)>;

// Mono or stereo float samples for the sound track.
struct MovieSound {
    std::int32_t channels = 1;
    std::int32_t rate = 48000;
    std::vector<float> samples; // interleaved
    float quality = 0.0f;       // Vorbis VBR quality -0.1..1
};

// BT.601 studio range: Y 16..235, U and V 16..240 around 128.
struct StudioYuv {
    std::uint8_t y, u, v;
};
StudioYuv RgbToStudioYuv(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The test pattern: eight colour bars that move one bar width a second at 30 fps, over a strip of
// blocks that spell the frame number in binary (bit 0 at the left; white is 1). Bars and blocks sit on
// even pixels, so the chroma of every 2 x 2 cell is one colour.
inline constexpr std::uint32_t kPatternNumberBits = 12;
void FillMoviePattern(std::uint32_t width, std::uint32_t height, std::uint32_t index, std::uint8_t* frame);
// The bar colour (RGB) under pixel (x, y) of the pattern, or the block's colour in the number strip.
std::array<std::uint8_t, 3> MoviePatternRgb(std::uint32_t width, std::uint32_t height, std::uint32_t index,
                                            std::uint32_t x, std::uint32_t y);
// A sine tone, mono.
std::vector<float> MovieTone(float seconds, std::int32_t rate, float hertz, float amplitude);

std::vector<std::uint8_t> WriteRawMovie(const MovieDesc& desc, const MovieFrameSource& frames);
// Empty when the encoder refuses the settings.
std::vector<std::uint8_t> WriteTheoraMovie(const MovieDesc& desc, const MovieFrameSource& frames,
                                           const MovieSound* sound = nullptr);

} // namespace datakit
