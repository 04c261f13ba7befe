// Any bytes as a wave bank file: the header table is parsed, and a sheet whose cue streams wave 0 of it
// is played through the file-system kit for a few ticks.
#include "platform/kit/FileSystem.h"
#include "platform/kit/Sound.h"
#include "platform/kit/SoundFormat.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/SoundWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace kit = platform::kit;
    // The process id keeps fuzzers running side by side from overwriting each other's bank.
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("valkor_fuzz_awb_" + std::to_string(getpid()));
    static std::vector<std::uint8_t> sheetBytes = datakit::CueSheetBytes({{"s", 0, -1, 0, 1, true, 0}}, {});
    // Runs once, in dependency order: the directory, the file system, the sound kit, its voices
    // and streaming, then the player. The work buffers are static because the kit goes on using
    // them after the lambda returns.
    static std::int32_t player = [] {
        std::filesystem::create_directories(root / "GameData");
        static kit::ScopedFsScript script(root);
        static std::vector<std::uint8_t> fs(static_cast<std::size_t>(kit::FsCalcWorkSize({})));
        kit::FsInitializeLibrary({}, fs.data(), static_cast<std::int32_t>(fs.size()));
        static std::vector<std::uint8_t> work(static_cast<std::size_t>(kit::SoundCalcWorkSize({})));
        kit::SoundInitialize({}, work.data(), static_cast<std::int64_t>(work.size()));
        kit::SoundCreateVoicePool(0, 4, 6, 48000);
        kit::SoundCreateStreamingManager(12, 768000);
        return kit::SoundPlayerCreate(0, 0);
    }();
    kit::AwbHeader header;
    // The result is not looked at: a refused table is still written out and played, so the
    // streaming path meets it too.
    kit::ParseAwbTable(data, size, size, &header);
    {
        // The inner scope closes the stream, which flushes the bytes before the sheet load opens
        // the bank by its path. Truncation removes the tail of a longer earlier input.
        std::ofstream file(root / "GameData/bank.awb", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::uint8_t> work(static_cast<std::size_t>(
        kit::SoundSheetCalcWorkSize(sheetBytes.data(), static_cast<std::int64_t>(sheetBytes.size()))));
    kit::SoundSheet sheet =
        kit::SoundSheetLoad(sheetBytes.data(), static_cast<std::int64_t>(sheetBytes.size()),
                            "GameData/bank.awb", work.data(), static_cast<std::int64_t>(work.size()));
    kit::SoundPlayerSetCue(player, sheet, 0);
    kit::SoundPlayerStart(player);
    // Room for six floats for each of the 512 frames mixed per tick.
    float out[512 * 6];
    // The server runs before each mix, so that playback state moves on between the three blocks.
    for (int tick = 0; tick < 3; ++tick) {
        kit::SoundExecuteServer();
        kit::SoundMix(out, 512);
    }
    // The sheet lives in the local work buffer and has to go before that does. The player stays
    // for the next input.
    kit::SoundSheetRelease(sheet);
    return 0;
}
