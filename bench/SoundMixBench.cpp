// One 10 ms block (480 frames) of the sound kit's mix with 48 voices playing, 12 of them streamed
// Vorbis; counts the allocations made inside the mix (there must be none).
#include "bench/AllocCounter.h"
#include "platform/audio/AudioOutput.h"
#include "platform/kit/FileSystem.h"
#include "platform/kit/Sound.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/SoundWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

namespace kit = platform::kit;

// The library may run this function more than once to settle the iteration count, so the bank
// file, the kit and the players are set up and torn down on every call.
void MixBlock(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / "valkor_sound_bench";
    std::filesystem::create_directories(root / "GameData/sound");
    // 192000 samples, four seconds at 48 kHz. The same tone is stored as Vorbis in the bank file
    // and as PCM in the cue sheet.
    const auto tone = datakit::SineSamples(440.0f, 0.02f, 48000 * 4);
    datakit::WriteFileBytes(root / "GameData/sound/bench.awb",
                            datakit::WaveBankBytes({datakit::VorbisWave(tone, 1, 48000)}));
    kit::ScopedFsScript script(root);
    const kit::FsConfig fs;
    // The kit works in buffers that the caller owns. This vector and the two work vectors below
    // must neither be resized nor destroyed before the finalize calls at the end.
    std::vector<std::uint8_t> fsWork(static_cast<std::size_t>(kit::FsCalcWorkSize(fs)));
    kit::FsInitializeLibrary(fs, fsWork.data(), static_cast<std::int32_t>(fsWork.size()));
    const kit::SoundConfig config;
    std::vector<std::uint8_t> work(static_cast<std::size_t>(kit::SoundCalcWorkSize(config)));
    kit::SoundInitialize(config, work.data(), static_cast<std::int64_t>(work.size()));
    kit::SoundCreateStreamingManager(12, 768000);
    for (int pool = 0; pool < 3; ++pool) {
        // The three pools hold 32, 12 and 4 voices, 48 together, and the start loops below ask for
        // the same numbers.
        kit::SoundCreateVoicePool(pool, std::array{32, 12, 4}[static_cast<std::size_t>(pool)], 6, 48000);
    }
    // Cue 0 loops the PCM wave held in the sheet itself; cue 1 is the streamed one, whose data
    // comes from the bank file.
    const auto memory =
        datakit::CueSheetBytes({{"loop", 0, -1, 0, 1, false, 0}, {"stream", 1, -1, 0, 1, true, 0}},
                               {datakit::Pcm16Wave(tone, 1, 48000)});
    std::vector<std::uint8_t> sheetWork(static_cast<std::size_t>(
        kit::SoundSheetCalcWorkSize(memory.data(), static_cast<std::int64_t>(memory.size()))));
    kit::SoundSheet sheet = kit::SoundSheetLoad(memory.data(), static_cast<std::int64_t>(memory.size()),
                                                "GameData/sound/bench.awb", sheetWork.data(),
                                                static_cast<std::int64_t>(sheetWork.size()));
    const std::int32_t effects = kit::SoundPlayerCreate(0, 0);
    const std::int32_t voices = kit::SoundPlayerCreate(1, 64);
    const std::int32_t loops = kit::SoundPlayerCreate(2, 128);
    kit::SoundPlayerSetCue(effects, sheet, 0);
    for (int i = 0; i < 32; ++i) {
        kit::SoundPlayerStart(effects);
    }
    kit::SoundPlayerSetCue(voices, sheet, 1);
    for (int i = 0; i < 12; ++i) {
        kit::SoundPlayerStart(voices);
    }
    kit::SoundPlayerSetCue(loops, sheet, 0);
    for (int i = 0; i < 4; ++i) {
        kit::SoundPlayerStart(loops);
    }
    // The tick that refills the rings runs once before the first block is mixed.
    kit::SoundExecuteServer();
    // 480 frames of six samples each, 2880 floats.
    std::vector<float> out(480 * 6);
    std::int64_t blocks = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // A fresh span around the mix alone keeps the server tick's allocations out of the count.
        const bench::CAllocationSpan span;
        kit::SoundMix(out.data(), 480);
        allocations += span.News();
        benchmark::DoNotOptimize(out.data());
        // The server tick refills the rings, as the update worker does once a frame.
        if (++blocks % 2 == 0) {
            // Every second block, which is 20 ms of sound, the tick runs with the clock stopped,
            // so the figure stays that of the mix.
            state.PauseTiming();
            kit::SoundExecuteServer();
            state.ResumeTiming();
        }
    }
    state.counters["allocations_in_mix"] = static_cast<double>(allocations);
    // Reads 48 while all started voices are still playing; a lower value means the timing covers a
    // lighter load.
    state.counters["voices_in_use"] =
        kit::SoundGetVoicesInUse(0) + kit::SoundGetVoicesInUse(1) + kit::SoundGetVoicesInUse(2);
    // Sound is shut down before the file layer that was started ahead of it.
    kit::SoundFinalize();
    kit::FsFinalizeLibrary();
}
BENCHMARK(MixBlock)->Unit(benchmark::kMicrosecond);

} // namespace
