// Any bytes as a cue sheet: parsed, loaded with its in-memory waves decoded, a cue of it started and
// mixed, then released.
#include "platform/kit/Sound.h"

#include <cstdint>
#include <vector>

// Starts the sound system once, on the first input, and keeps its player for later inputs, while
// each sheet lives only within one call.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace kit = platform::kit;
    static std::int32_t player = [] {
        // Static, so the memory given to the sound system outlasts this lambda.
        static std::vector<std::uint8_t> work(static_cast<std::size_t>(kit::SoundCalcWorkSize({})));
        kit::SoundInitialize({}, work.data(), static_cast<std::int64_t>(work.size()));
        kit::SoundCreateVoicePool(0, 4, 6, 48000);
        return kit::SoundPlayerCreate(0, 0);
    }();
    const std::int64_t need = kit::SoundSheetCalcWorkSize(data, static_cast<std::int64_t>(size));
    // A negative size is refused before the cast to size_t below would turn it into a huge one.
    if (need < 0 || need > (64 << 20)) {
        return 0;
    }
    std::vector<std::uint8_t> copy(data, data + size);
    std::vector<std::uint8_t> work(static_cast<std::size_t>(need));
    kit::SoundSheet sheet =
        kit::SoundSheetLoad(copy.data(), static_cast<std::int64_t>(copy.size()), nullptr, work.data(), need);
    if (sheet == nullptr) {
        return 0;
    }
    // At most four cues go to the same player, one after another, before the single mix.
    for (std::int32_t i = 0; i < kit::SoundSheetCueCount(sheet) && i < 4; ++i) {
        kit::SoundSheetCueName(sheet, i);
        kit::SoundPlayerSetCue(player, sheet, kit::SoundSheetCueIdByIndex(sheet, i));
        kit::SoundPlayerStart(player);
    }
    float out[256 * 6];
    kit::SoundMix(out, 256);
    kit::SoundExecuteServer();
    // Released while the copy and the work memory it was loaded with still exist.
    kit::SoundSheetRelease(sheet);
    return 0;
}
