// Any bytes as the data of an in-memory Vorbis wave: decoded as a sheet load decodes it.
#include "platform/kit/SoundFormat.h"
#include "platform/kit/SoundWave.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    platform::kit::WaveRecord wave{};
    wave.format = static_cast<std::uint32_t>(platform::kit::WaveFormat::kVorbis);
    wave.channels = 1u + data[0] % 2u;
    wave.rate = data[1] % 2 == 0 ? 48000u : 22050u;
    wave.frames = 48000;
    wave.size = static_cast<std::uint32_t>(size - 2);
    std::vector<float> out(std::size_t{wave.frames} * wave.channels);
    platform::kit::DecodeWave(data + 2, wave, out.data());
    return 0;
}
