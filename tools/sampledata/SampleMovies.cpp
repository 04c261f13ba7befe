#include "tools/sampledata/SampleMovies.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/MovieWriter.h"

#include <array>
#include <cstdio>

namespace sampledata {

namespace {

constexpr std::array<SampleMovie, 7> kMovies = {{
    {14386, "movie/logo_00.vmv", 3.0f},
    {14387, "movie/logo_01.vmv", 3.0f},
    {14391, "movie/ending.vmv", 3.0f},
    {14392, "movie/ending_arcade.vmv", 3.0f},
    {14393, "movie/promotion.vmv", 3.0f},
    {14388, "movie/opening.vmv", 6.0f},
    {14394, "movie/movie_14394.vmv", 1.0f},
}};

// The type code of a file read by path rather than as a block.
constexpr std::uint8_t kPlainFile = 1;

} // namespace

std::span<const SampleMovie> SampleMovies() {
    return kMovies;
}

bool WriteSampleMovies(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    // Movies of one length are the same bytes: each length is encoded once.
    float encodedSeconds = -1.0f;
    std::vector<std::uint8_t> bytes;
    for (const SampleMovie& movie : kMovies) {
        if (movie.seconds != encodedSeconds) {
            datakit::MovieDesc desc;
            desc.width = kSampleMovieWidth;
            desc.height = kSampleMovieHeight;
            desc.frameCount = static_cast<std::uint32_t>(movie.seconds * 30.0f);
            // Flat bars need few bits; the fastest encoder setting keeps the generation short.
            desc.quality = kSampleMovieQuality;
            datakit::MovieSound sound;
            sound.samples = datakit::MovieTone(movie.seconds, sound.rate, kSampleToneHertz, 0.5f);
            bytes = datakit::WriteTheoraMovie(
                desc,
                [&](std::uint32_t index, std::uint8_t* frame) {
                    datakit::FillMoviePattern(desc.width, desc.height, index, frame);
                },
                &sound);
            encodedSeconds = movie.seconds;
        }
        if (bytes.empty() || !datakit::WriteFileBytes(gameData / movie.name, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write movie %d\n", movie.id);
            return false;
        }
        names.Add(movie.id, {movie.name, kPlainFile, 255, 0});
    }
    return true;
}

} // namespace sampledata
